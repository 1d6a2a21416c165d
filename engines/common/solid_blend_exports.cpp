// The blend, shell, offset, two-body stitch and sheet-face removal entries both engine libraries
// export, over the shared routines with the engine's own rule table (SOLID_ENGINE_BLEND_RULES,
// defined by each engine).

#include "engines/common/solid_blend.h"
#include "engines/common/solid_prims.h"

extern const SolidBlendRules SOLID_ENGINE_BLEND_RULES;

#define SOLID_BLEND_EXPORT extern "C" __attribute__((visibility("default")))

// The size in kernel units (the caller divided by the body's scale factor); chamfer non-zero
// chamfers, zero fillets.
SOLID_BLEND_EXPORT bool Solid_BlendEdges(const int32_t* edges, int32_t n, double size, uint8_t chamfer)
{
    return SolidPrims_Guarded(
        [&] { return SolidBlend_BlendEdges(SOLID_ENGINE_BLEND_RULES, edges, n, size, chamfer != 0); });
}
// The faces are left open; the thickness in model units.
SOLID_BLEND_EXPORT bool Solid_HollowBody(int32_t body, const int32_t* faces, int32_t n, double thickness)
{
    return SolidPrims_Guarded([&] { return SolidBlend_Hollow(SOLID_ENGINE_BLEND_RULES, body, faces, n, thickness); });
}
SOLID_BLEND_EXPORT bool Solid_CreateOffsetFace(int32_t face, double distance, uint8_t report, int32_t* sheet)
{
    return SolidPrims_Guarded(
        [&] { return SolidBlend_OffsetFace(SOLID_ENGINE_BLEND_RULES, face, distance, report != 0, sheet); });
}
SOLID_BLEND_EXPORT bool Solid_StitchTwoBodies(int32_t a, int32_t b, int32_t* out, double tolerance)
{
    return SolidPrims_Guarded([&] { return SolidBlend_StitchTwo(SOLID_ENGINE_BLEND_RULES, a, b, out, tolerance); });
}
// The flag asks for the mid-surface fallback, which the face removal here never needs.
SOLID_BLEND_EXPORT bool Solid_DeleteFaceFromSheetBody(int32_t face, uint8_t)
{
    return SolidPrims_Guarded([&] { return SolidBlend_DeleteSheetFace(SOLID_ENGINE_BLEND_RULES, face); });
}
