// The face, edge, loop and feature entries of one engine library, over the shared queries with
// the engine's own rule table (SOLID_ENGINE_EVAL_RULES, defined by each engine).
#include "engines/common/solid_engine.h"
#include "engines/common/solid_eval.h"
#include "platform/occ/occ.h"

// The extern matters: a const at namespace scope is otherwise local to its source file, so the
// engine's definition needs this linkage too, or the link fails.
extern const SolidEvalRules SOLID_ENGINE_EVAL_RULES;

// C linkage leaves the parameter types out of the symbol, which lets a definition here replace the
// parameterless weak stub of the same name. The linker compares names only: a misspelt entry would
// leave the stub answering false, with no error.
#define SOLID_EVAL_EXPORT extern "C" __attribute__((visibility("default")))

namespace {
// The table decides u and v exchange by surface kind. The first engine's mask is 64, so only kind
// 6 is exchanged; the second's is 8 + 16 + 32 + 64 = 120, so kinds 3 to 6 are. Kind 5 is thus
// exchanged in one engine and not in the other.
const SolidEvalRules& EvalRules() { return SOLID_ENGINE_EVAL_RULES; }
}  // namespace

SOLID_EVAL_EXPORT bool Solid_UVtoXYZ(int32_t face, const double uv[2], double xyz[3])
{
    return SolidEval_UVtoXYZ(EvalRules(), face, uv, xyz);
}
SOLID_EVAL_EXPORT bool Solid_SurfaceXYZtoUV(int32_t face, const double xyz[3], double uv[2])
{
    return SolidEval_SurfaceXYZtoUV(EvalRules(), face, xyz, uv);
}
// Differs from the surface query above for a point with no nearest point on the face: under the
// second engine's rules the surface's own parameters stand in.
SOLID_EVAL_EXPORT bool Solid_XYZtoUV(int32_t face, const double xyz[3], double uv[2])
{
    return SolidEval_XYZtoUV(EvalRules(), face, xyz, uv);
}
SOLID_EVAL_EXPORT bool Solid_RationalUVtoUV(int32_t face, const double f[2], double uv[2])
{
    return SolidEval_RationalUVtoUV(EvalRules(), face, f, uv);
}
SOLID_EVAL_EXPORT bool Solid_RationalUVtoXYZ(int32_t face, const double f[2], double xyz[3])
{
    return SolidEval_RationalUVtoXYZ(EvalRules(), face, f, xyz);
}
SOLID_EVAL_EXPORT bool Solid_EvalFaceNormal(int32_t face, const double uv[2], double n[3])
{
    return SolidEval_FaceNormal(EvalRules(), face, uv, n);
}
SOLID_EVAL_EXPORT bool Solid_EvalFaceTangents(int32_t face, const double uv[2], double du[3], double dv[3])
{
    return SolidEval_FaceTangents(EvalRules(), face, uv, du, dv);
}
SOLID_EVAL_EXPORT bool Solid_EvalFaceContainment(int32_t face, int32_t n, const double* f, uint8_t* inside, double* xyz)
{
    return SolidEval_FaceContainment(EvalRules(), face, n, f, inside, xyz);
}
// The one entry here without a return value, so the caller learns of an adjustment through
// changed, u and v.
SOLID_EVAL_EXPORT void Solid_AdjustClosedParam(int32_t face, double uref, double vref, double* u, double* v,
                                               int32_t* changed)
{
    SolidEval_AdjustClosedParam(EvalRules(), face, uref, vref, u, v, changed);
}
// Under the second engine's rules poleInU is always set and tells nothing; under the first's it
// must be read to know which parameter the pole value belongs to.
SOLID_EVAL_EXPORT bool Solid_FaceHasPole(int32_t face, double* pole, uint8_t* poleInU)
{
    return SolidEval_FaceHasPole(EvalRules(), face, pole, poleInU);
}
SOLID_EVAL_EXPORT bool Solid_FaceIsFourSided(int32_t face, int32_t ids[4])
{
    return SolidEval_FaceIsFourSided(face, ids);
}
SOLID_EVAL_EXPORT bool Solid_FaceIsClosed(int32_t face, uint8_t* uClosed, uint8_t* vClosed, double* uPeriod,
                                          double* vPeriod)
{
    return SolidEval_FaceIsClosed(EvalRules(), face, uClosed, vClosed, uPeriod, vPeriod);
}
SOLID_EVAL_EXPORT bool Solid_FaceIsPlanar(int32_t face, double normal[3])
{
    return SolidEval_FaceIsPlanar(face, normal);
}

// The first engine's vertex rule applies at exactly 0 or 1; a fraction such as 1e-12 is evaluated
// on the curve.
SOLID_EVAL_EXPORT bool Solid_EvalCurve(int32_t edge, double t, double xyz[3])
{
    return SolidEval_EvalCurve(EvalRules(), edge, t, xyz);
}
SOLID_EVAL_EXPORT bool Solid_EvalCurveTangent(int32_t edge, double t, double dir[3])
{
    return SolidEval_EvalCurveTangent(edge, t, dir);
}
SOLID_EVAL_EXPORT bool Solid_EvalCurveEndTangent(int32_t edge, uint8_t atStart, double dir[3])
{
    return SolidEval_EvalCurveEndTangent(edge, atStart, dir);
}
// The rules set two things here: the period tolerance, 1e-6 in the first engine and 1e-8 in the
// second, and whether -1 on a periodic curve becomes 1, which only the first does.
SOLID_EVAL_EXPORT bool Solid_XYZtoS(int32_t edge, const double xyz[3], double* t)
{
    return SolidEval_XYZtoS(EvalRules(), edge, xyz, t);
}
// A line curve; an edge without a curve (a pole's) is not straight.
SOLID_EVAL_EXPORT bool Solid_EdgeIsStraight(int32_t edge)
{
    try {
        // The curve test comes first so that the straightness query is never made on an edge
        // without a curve.
        return Occ_EdgeHasCurve(edge) && Occ_EdgeIsStraight(edge);
    } catch (...) {
        // An exception must not leave through the C interface, so a failed query reads as not
        // straight.
        return false;
    }
}

SOLID_EVAL_EXPORT bool Solid_GetPointList(int32_t entity, int32_t* count, int32_t** ids)
{
    return SolidTopo_List(entity, OCC_CLASS_VERTEX, count, ids);
}
SOLID_EVAL_EXPORT bool Solid_GetCurveList(int32_t entity, int32_t* count, int32_t** ids)
{
    return SolidTopo_List(entity, OCC_CLASS_EDGE, count, ids);
}
SOLID_EVAL_EXPORT bool Solid_GetFaceList(int32_t entity, int32_t* count, int32_t** ids)
{
    return SolidTopo_List(entity, OCC_CLASS_FACE, count, ids);
}
// Fills the caller's own array of two, whereas the list entries above hand back a pointer to
// allocated memory.
SOLID_EVAL_EXPORT bool Solid_GetCurveEndpoints(int32_t edge, int32_t ids[2])
{
    return SolidTopo_CurveEndpoints(edge, ids);
}
SOLID_EVAL_EXPORT int32_t Solid_GetBodyUsing(int32_t entity) { return SolidTopo_BodyUsing(entity); }
SOLID_EVAL_EXPORT bool Solid_GetAttachedFaceList(int32_t entity, int32_t* count, uint8_t* twoSided, int32_t** ids)
{
    return SolidTopo_AttachedFaces(entity, count, twoSided, ids);
}
SOLID_EVAL_EXPORT bool Solid_GetOrderedFaceCurveList(int32_t face, int32_t* loops, int32_t* entries, int32_t** ids)
{
    return SolidTopo_OrderedFaceCurves(face, loops, entries, ids);
}
SOLID_EVAL_EXPORT bool Solid_GetSmallLoopList(int32_t entity, uint8_t innerOnly, double size, int32_t* count,
                                              int32_t** loops)
{
    return SolidTopo_SmallLoops(entity, innerOnly, size, count, loops);
}
SOLID_EVAL_EXPORT bool Solid_EdgeFindInternalLoop(int32_t edge, int32_t* loop)
{
    return SolidTopo_EdgeInternalLoop(edge, loop);
}
// Here ids is the caller's array and capacity its limit; no separate count comes back.
SOLID_EVAL_EXPORT bool Solid_LoopFindFeature(int32_t loop, int32_t capacity, int32_t* ids)
{
    return SolidTopo_LoopFeature(loop, capacity, ids);
}
