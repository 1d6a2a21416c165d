// Adapters from the program-side solid-engine table to the engine libraries' exports, one set per
// engine (each calls its own engine's entry by ordinal), and the curve makers only the first engine has.
#include "solids/binding/engine_bind_thunks.h"

#include "engines/common/solid_engine.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// Exports the second engine leaves as stand-ins: the bare line and the trimmed circle are the
// first engine's own curve makers; so are the cone sheet, the sheets through points, curves on
// surfaces and the trimmed faces of a surface.
constexpr int32_t KERNEL_FIRST_ENGINE_ONLY[] = {SOLID_ORD_MAKE_LINE,
                                                SOLID_ORD_MAKE_ARC,
                                                SOLID_ORD_MAKE_CONICAL_FACE,
                                                SOLID_ORD_MAKE_FACE_FROM_POINTS,
                                                SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS,
                                                SOLID_ORD_MAKE_SP_CURVE_FROM_3D,
                                                SOLID_ORD_MAKE_TRIMMED_PLANAR_FACE};

template <int32_t E, class F> F Export(int32_t ordinal) { return reinterpret_cast<F>(Kernel_EngineEntry(E, ordinal)); }

// The exports' own types.
typedef bool (*UVFn)(int32_t, const double*, double*);
typedef bool (*TangentsFn)(int32_t, const double*, double*, double*);
typedef bool (*ProjectCurveFn)(int32_t, const double*, uint8_t, double*);
typedef bool (*FaceCurveFn)(int32_t, int32_t, const double*, const double*, double*);
typedef bool (*CircleFn)(const double*, double*, const double*, int32_t*);
typedef bool (*DeleteSheetFaceFn)(int32_t, uint8_t);
typedef bool (*SmallLoopsFn)(int32_t, uint8_t, double, int32_t*, int32_t**);
typedef double (*AreaFn)(int32_t, uint8_t);

template <int32_t E> struct Thunks {
    static bool UVtoXYZ(int32_t face, double u, double v, double out[3])
    {
        const double uv[2] = {u, v};
        return Export<E, UVFn>(SOLID_ORD_UV_TO_XYZ)(face, uv, out);
    }
    static bool RationalUVtoXYZ(int32_t face, double u, double v, double out[3])
    {
        const double f[2] = {u, v};
        return Export<E, UVFn>(SOLID_ORD_RATIONAL_UV_TO_XYZ)(face, f, out);
    }
    // u and v are written only when the point was placed.
    static bool XYZtoUV(int32_t face, const double location[3], double* u, double* v)
    {
        if (u == nullptr || v == nullptr) return false;
        double uv[2] = {*u, *v};
        if (!Export<E, UVFn>(SOLID_ORD_XYZ_TO_UV)(face, location, uv)) return false;
        *u = uv[0];
        *v = uv[1];
        return true;
    }
    static bool FaceNormal(int32_t face, double u, double v, double normal[3])
    {
        const double uv[2] = {u, v};
        return Export<E, UVFn>(SOLID_ORD_EVAL_FACE_NORMAL)(face, uv, normal);
    }
    static bool FaceTangents(int32_t face, double u, double v, double du[3], double dv[3])
    {
        const double uv[2] = {u, v};
        return Export<E, TangentsFn>(SOLID_ORD_EVAL_FACE_TANGENTS)(face, uv, du, dv);
    }
    static bool ProjectOntoCurve(int32_t edge, const double position[3], bool bounded, double out[3])
    {
        return Export<E, ProjectCurveFn>(SOLID_ORD_PROJECT_ONTO_CURVE)(edge, position, bounded ? 1 : 0, out);
    }
    static bool FaceCurveIntersect(int32_t face, int32_t curve, double t0, double t1, const double reference[3],
                                   double out[3])
    {
        const double interval[2] = {t0, t1};
        return Export<E, FaceCurveFn>(SOLID_ORD_FIND_FACE_CURVE_INTERSECT)(face, curve, interval, reference, out);
    }
    // The export normalises the normal in its argument: a copy keeps the caller's.
    static bool CircleCurve(const double centre[3], const double normal[3], const double onCircle[3], int32_t* curve)
    {
        if (normal == nullptr) return false;
        double n[3] = {normal[0], normal[1], normal[2]};
        return Export<E, CircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(centre, n, onCircle, curve);
    }
    static bool DeleteSheetFace(int32_t face, int32_t mode)
    {
        return Export<E, DeleteSheetFaceFn>(SOLID_ORD_DELETE_FACE_FROM_SHEET_BODY)(face, mode != 0 ? 1 : 0);
    }
    static bool SmallLoops(int32_t body, int32_t mode, double size, int32_t* count, int32_t** loops)
    {
        return Export<E, SmallLoopsFn>(SOLID_ORD_GET_SMALL_LOOP_LIST)(body, mode != 0 ? 1 : 0, size, count, loops);
    }
    static double Area(int32_t face, int32_t mode)
    {
        return Export<E, AreaFn>(SOLID_ORD_AREA_FACE)(face, mode != 0 ? 1 : 0);
    }
    // The engines answer the reparameterisation with a kit status: 0 when it was done.
    static bool SetReparam(int32_t face, double scale)
    {
        return Export<E, SolidFaceSetReparamFn>(SOLID_ORD_FACE_SET_REPARAM)(face, scale) == 0;
    }
    static bool DeleteReparam(int32_t face)
    {
        return Export<E, SolidFaceDeleteReparamFn>(SOLID_ORD_FACE_DELETE_REPARAM)(face) == 0;
    }

    static void Fill(SolidEngine* t)
    {
        t->uvToXYZ = UVtoXYZ;
        t->rationalUVtoXYZ = RationalUVtoXYZ;
        t->xyzToUV = XYZtoUV;
        t->evalFaceNormal = FaceNormal;
        t->evalFaceTangents = FaceTangents;
        t->projectOntoCurve = ProjectOntoCurve;
        t->findFaceCurveIntersect = FaceCurveIntersect;
        t->makeBCurveFromCircle = CircleCurve;
        t->deleteFaceFromSheetBody = DeleteSheetFace;
        t->getSmallLoopList = SmallLoops;
        t->areaFace = Area;
        t->faceSetReparam = SetReparam;
        t->faceDeleteReparam = DeleteReparam;
    }
};

}  // namespace

bool KernelBind_EngineBuilds(int32_t engine, int32_t ordinal)
{
    if (engine < 0 || engine >= KERNEL_ENGINE_COUNT || ordinal < 1 || ordinal > SOLID_ENTRY_COUNT) return false;
    if (engine == 0) return true;
    for (int32_t only : KERNEL_FIRST_ENGINE_ONLY)
        if (only == ordinal) return false;
    return true;
}

void KernelBind_Thunks(int32_t engine, SolidEngine* table)
{
    if (table == nullptr) return;
    if (engine == 0) Thunks<0>::Fill(table);
    if (engine == 1) Thunks<1>::Fill(table);
}
