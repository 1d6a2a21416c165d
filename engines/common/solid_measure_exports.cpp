// The measuring and projection entries of one engine library, over the shared routines with the
// engine's own rule table (SOLID_ENGINE_MEASURE_RULES, defined by each engine).
#include "engines/common/solid_measure.h"

extern const SolidMeasureRules SOLID_ENGINE_MEASURE_RULES;

#define SOLID_MEASURE_EXPORT extern "C" __attribute__((visibility("default")))

SOLID_MEASURE_EXPORT double Solid_LengthCurve(int32_t edge) { return SolidMeasure_LengthCurve(edge); }
SOLID_MEASURE_EXPORT double Solid_PartialLengthCurve(int32_t edge, double f0, double f1)
{
    return SolidMeasure_PartialLengthCurve(SOLID_ENGINE_MEASURE_RULES, edge, f0, f1);
}
SOLID_MEASURE_EXPORT double Solid_AreaFace(int32_t entity, uint8_t accurate)
{
    return SolidMeasure_AreaFace(entity, accurate);
}
SOLID_MEASURE_EXPORT bool Solid_MassProp(int32_t entity, double* amount, double cog[3], double inertia[9],
                                         double* periphery)
{
    if (amount == nullptr || cog == nullptr || inertia == nullptr || periphery == nullptr) return false;
    return SolidMeasure_MassProp(SOLID_ENGINE_MEASURE_RULES, entity, amount, cog, inertia, periphery);
}
SOLID_MEASURE_EXPORT bool Solid_BodyBox(int32_t entity, double box[6])
{
    return box != nullptr && SolidMeasure_BodyBox(entity, box);
}
SOLID_MEASURE_EXPORT bool Solid_ProjectOntoSurfaces(int32_t n, const int32_t* faces, const double xyz[3], double out[3])
{
    return xyz != nullptr && out != nullptr && SolidMeasure_ProjectOntoSurfaces(n, faces, xyz, out);
}
SOLID_MEASURE_EXPORT bool Solid_ProjectOntoSolid(int32_t body, const double xyz[3], double out[3])
{
    return xyz != nullptr && out != nullptr &&
           SolidMeasure_ProjectOntoSolid(SOLID_ENGINE_MEASURE_RULES, body, xyz, out);
}
// The method flag chooses nothing here: both methods give the nearest point of the edge.
SOLID_MEASURE_EXPORT bool Solid_ProjectOntoCurve(int32_t edge, const double xyz[3], uint8_t, double out[3])
{
    return xyz != nullptr && out != nullptr &&
           SolidMeasure_ProjectOntoCurve(SOLID_ENGINE_MEASURE_RULES, edge, xyz, out);
}
// Kernel units throughout: the caller divides by the body's scale factor before and multiplies after.
// The second engine meets the whole curve whatever the interval says.
SOLID_MEASURE_EXPORT bool Solid_FindFaceCurveIntersect(int32_t face, int32_t curve, const double interval[2],
                                                       const double ref[3], double out[3])
{
    return out != nullptr &&
           SolidMeasure_FaceCurveIntersect(SOLID_ENGINE_MEASURE_RULES, face, curve, interval, ref, out);
}
