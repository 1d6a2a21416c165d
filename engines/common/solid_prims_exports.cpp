// The primitive, Boolean, cutting, sweeping and transform entries both engine libraries export,
// over the shared routines with the engine's own rule table (SOLID_ENGINE_PRIMS_RULES, defined by
// each engine).

#include "engines/common/solid_prims.h"

extern const SolidPrimsRules SOLID_ENGINE_PRIMS_RULES;

#define SOLID_PRIMS_EXPORT extern "C" __attribute__((visibility("default")))

SOLID_PRIMS_EXPORT bool Solid_MakePrimitive(int32_t kind, const double d[3], const double origin[3],
                                            const double xdir[3], const double ydir[3], int32_t* body)
{
    return SolidPrims_Guarded(
        [&] { return SolidPrims_MakePrimitive(SOLID_ENGINE_PRIMS_RULES, kind, d, origin, xdir, ydir, body); });
}
SOLID_PRIMS_EXPORT bool Solid_Boolean(int32_t target, int32_t tool, int32_t op)
{
    return SolidPrims_Guarded([&] { return SolidPrims_Boolean(SOLID_ENGINE_PRIMS_RULES, target, tool, op); });
}
SOLID_PRIMS_EXPORT bool Solid_CutSolidWithPlane(int32_t body, const double point[3], const double normal[3],
                                                const double xdir[3], double size)
{
    return SolidPrims_Guarded(
        [&] { return SolidPrims_CutWithPlane(SOLID_ENGINE_PRIMS_RULES, body, point, normal, xdir, size); });
}
// The pieces of a plane cut already share their cut faces' edges: nothing further to imprint.
SOLID_PRIMS_EXPORT bool Solid_CutSolidWithPlaneLocal(int32_t body, const double point[3], const double normal[3],
                                                     const double xdir[3], double size)
{
    return SolidPrims_Guarded(
        [&] { return SolidPrims_CutWithPlane(SOLID_ENGINE_PRIMS_RULES, body, point, normal, xdir, size); });
}
SOLID_PRIMS_EXPORT bool Solid_CutSolidWithFace(int32_t body, int32_t face)
{
    return SolidPrims_Guarded([&] { return SolidPrims_CutWithFace(SOLID_ENGINE_PRIMS_RULES, body, face); });
}
SOLID_PRIMS_EXPORT bool Solid_TranslateBody(int32_t body, const double v[3])
{
    return SolidPrims_Guarded([&] { return SolidPrims_Translate(body, v); });
}
SOLID_PRIMS_EXPORT bool Solid_RotateBody(int32_t body, const double point[3], const double axis[3], double degrees)
{
    return SolidPrims_Guarded([&] { return SolidPrims_Rotate(body, point, axis, degrees); });
}
SOLID_PRIMS_EXPORT bool Solid_ReflectBody(int32_t body, const double point[3], double normal[3])
{
    return SolidPrims_Guarded([&] { return SolidPrims_Reflect(SOLID_ENGINE_PRIMS_RULES, body, point, normal); });
}
SOLID_PRIMS_EXPORT bool Solid_ScaleBody(int32_t body, const double centre[3], double factor)
{
    return SolidPrims_Guarded([&] { return SolidPrims_Scale(body, centre, factor); });
}
// The angle in radians, at most a full turn; the point in kernel units.
SOLID_PRIMS_EXPORT bool Solid_RevolveFaceIntoSolid(const double point[3], const double axis[3], double angle,
                                                   int32_t body)
{
    return SolidPrims_Guarded([&] { return SolidPrims_Revolve(SOLID_ENGINE_PRIMS_RULES, body, point, axis, angle); });
}
// The first engine passes two curves; the second an edge pair and a byte to start from the path's end.
SOLID_PRIMS_EXPORT bool Solid_CreateSweep(int32_t profile, int32_t path, uint8_t reversePath)
{
    return SolidPrims_Guarded([&] {
        return SolidPrims_Sweep(SOLID_ENGINE_PRIMS_RULES, profile, path,
                                !SOLID_ENGINE_PRIMS_RULES.sweepFromNearEnd && reversePath != 0);
    });
}
SOLID_PRIMS_EXPORT bool Solid_CheckBodyBodyIntersection(int32_t a, int32_t b)
{
    return SolidPrims_Guarded([&] { return SolidPrims_Clash(a, b); });
}
