// The first engine's rules for blends, shells, offsets, stitching and face removal, and its own
// entries beside them: stitching the sheets of faces into bodies, deleting faces from a solid and
// one-face sheets bounded by curves.
#include "engines/common/solid_blend.h"
#include "engines/common/solid_sheets.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_prims.h"
#include "engines/paraengine/para_internal.h"

extern const SolidBlendRules SOLID_ENGINE_BLEND_RULES;
const SolidBlendRules SOLID_ENGINE_BLEND_RULES = SOLID_BLEND_FIRST_ENGINE;

// The tolerance in kernel units.
PARA_EXPORT bool Solid_StitchSurfaces(const int32_t* faces, int32_t n, uint8_t* sewn, uint8_t* mended, int32_t* count,
                                      double tolerance)
{
    return SolidPrims_Guarded([&] { return SolidBlend_StitchSurfaces(faces, n, sewn, mended, count, tolerance); });
}
PARA_EXPORT bool Solid_DeleteFaces(const int32_t* faces, int32_t n)
{
    return SolidPrims_Guarded([&] { return SolidBlend_DeleteFaces(faces, n); });
}
// The tolerance in kernel units; the curves' own data, the data's surface and box are not needed
// for a planar face.
PARA_EXPORT bool Solid_MakeTrimmedPlanarFace(const TrimmedFaceData* data, int32_t* sheet, int32_t* face,
                                             double tolerance)
{
    return SolidPrims_Guarded([&] { return SolidBlend_TrimmedPlanarFace(data, sheet, face, tolerance); });
}
PARA_EXPORT bool Solid_MakeBestFitFace(const TrimmedFaceData* data, int32_t* body, int32_t* face, double,
                                       uint8_t useSurface, int32_t surface)
{
    return SolidPrims_Guarded([&] { return SolidBlend_BestFitFace(data, body, face, useSurface != 0, surface); });
}
