// The sheet makers of the surface commands bound to an engine library: exports of the table's own
// type directly, the others through adapters that copy what the export scales in place, pass the
// export's extra arguments, and give the fitted and trimmed faces the hand-over (scale mark, save
// under the title, facets) the other sheet exports do themselves.
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/model_header.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "solids/binding/engine_bind_thunks.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"

namespace {

// The exports' own types where they differ from the table's.
typedef bool (*SweepFn)(int32_t, int32_t, uint8_t);
typedef bool (*TriangleFn)(const double*);
typedef bool (*PlaneFn)(double*, double*, double*, double, int32_t*, uint8_t, double, double);
typedef bool (*CylinderFn)(double*, const double*, double, double*);
typedef bool (*ConeFn)(double*, const double*, double, double*, double*, double, double);
typedef bool (*FitDataFn)(const TrimmedFaceData*, int32_t*, int32_t*, double, uint8_t, int32_t);
typedef bool (*FitRecordFn)(const TrimmedFaceRecord*, int32_t*, int32_t*, double, int32_t, int32_t);
typedef bool (*TrimmedDataFn)(const TrimmedFaceData*, int32_t*, int32_t*, double);
typedef bool (*FacetFn)(int32_t, double, const void*);

constexpr int32_t TRIANGLE_POINTS = 35;

double ModelScale() { return ModelHeader_UsableGeomScale(Db_Header()); }

bool Vector(const double* in, double out[3])
{
    if (in == nullptr) return false;
    std::memcpy(out, in, 3 * sizeof(double));
    return true;
}

template <int32_t E> struct Sheets {
    template <class F> static F Export(int32_t ordinal) { return reinterpret_cast<F>(Kernel_EngineEntry(E, ordinal)); }
    template <class F> static void Direct(F* slot, int32_t ordinal)
    {
        *slot = KernelBind_EngineBuilds(E, ordinal) ? Export<F>(ordinal) : nullptr;
    }

    // A fitted or trimmed body goes into the model like the sheets the engine hands over itself:
    // marked with the geometry scale factor, saved under its title, faceted. A body that cannot be
    // saved is deleted again.
    static bool HandOver(int32_t body, const char* title)
    {
        Export<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(body, ModelScale());
        if (!Export<SolidSaveBodyFn>(SOLID_ORD_SAVE_BODY)(body, title, 0)) {
            Export<SolidDeleteEntityFn>(SOLID_ORD_DELETE_ENTITY)(body);
            return false;
        }
        const ModelHeader* h = Db_Header();
        if (h != nullptr)
            Export<FacetFn>(SOLID_ORD_FACET_BODY)(body, ModelHeader_FacetQuality(h),
                                                  reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS);
        return true;
    }

    // The path runs from its own start (the caller reverses a path's records beforehand).
    static bool Sweep(int32_t profile, int32_t path)
    {
        return Export<SweepFn>(SOLID_ORD_CREATE_SWEEP)(profile, path, 0);
    }
    static bool Triangle(const double* points, int32_t count)
    {
        if (points == nullptr || count != TRIANGLE_POINTS) return false;
        return Export<TriangleFn>(SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS)(points);
    }
    // The export divides its points by the scale factor in place: copies keep the caller's.
    static bool Plane(const double origin[3], const double normal[3], const double xAxis[3], double offset,
                      int32_t* handle, int32_t makeBody, double width, double height)
    {
        double o[3], n[3], x[3];
        if (!Vector(origin, o) || !Vector(normal, n) || !Vector(xAxis, x)) return false;
        if (makeBody == 0 && handle == nullptr) return false;
        return Export<PlaneFn>(SOLID_ORD_MAKE_PLANAR_SURFACE)(o, n, x, offset, handle, makeBody != 0 ? 1 : 0, width,
                                                              height);
    }
    static bool Cylinder(const double base[3], const double axis[3], double height, const double start[3])
    {
        double b[3], a[3], s[3];
        if (!Vector(base, b) || !Vector(axis, a) || !Vector(start, s)) return false;
        return Export<CylinderFn>(SOLID_ORD_MAKE_CYLINDRICAL_FACE)(b, a, height, s);
    }
    static bool Cone(const double base[3], const double axis[3], double height, const double bottomStart[3],
                     const double topStart[3], double bottomRadius, double topRadius)
    {
        double b[3], a[3], s[3], t[3];
        if (!Vector(base, b) || !Vector(axis, a) || !Vector(bottomStart, s) || !Vector(topStart, t)) return false;
        return Export<ConeFn>(SOLID_ORD_MAKE_CONICAL_FACE)(b, a, height, s, t, bottomRadius, topRadius);
    }
    // One outer loop of the caller's entries; each engine reads its own face record.
    static bool BestFit(const TrimCurveEntry* entries, int32_t count, double tolerance, const char* title)
    {
        if (entries == nullptr || count < 1 || count > SOLID_TRIM_MAX_CURVES) return false;
        std::vector<TrimCurveEntry> copy(entries, entries + count);
        int32_t body = 0, face = 0;
        bool made = false;
        if (E == 0) {
            TrimmedFaceData d{};
            d.outerLoops = 1;
            d.curveCount = count;
            d.curves = copy.data();
            made = Export<FitDataFn>(SOLID_ORD_MAKE_BEST_FIT_FACE)(&d, &body, &face, tolerance, 0, 0);
        } else {
            TrimmedFaceRecord r{};
            r.outerLoops = 1;
            r.curveCount = count;
            r.curves = copy.data();
            made = Export<FitRecordFn>(SOLID_ORD_MAKE_BEST_FIT_FACE)(&r, &body, &face, tolerance, 0, 0);
        }
        return made && body != 0 && HandOver(body, title);
    }
    static bool Trimmed(int32_t surface, const TrimCurveEntry* entries, int32_t count, double tolerance,
                        const char* title)
    {
        if (entries == nullptr || count < 1 || count > SOLID_TRIM_MAX_CURVES) return false;
        std::vector<TrimCurveEntry> copy(entries, entries + count);
        TrimmedFaceData d{};
        d.surface = surface;
        d.outerLoops = 1;
        d.curveCount = count;
        d.curves = copy.data();
        int32_t body = 0, face = 0;
        return Export<TrimmedDataFn>(SOLID_ORD_MAKE_TRIMMED_FACE)(&d, &body, &face, tolerance) && body != 0 &&
               HandOver(body, title);
    }

    static void Fill(SolidEngine* t)
    {
        Direct(&t->makeExtrudedFace, SOLID_ORD_MAKE_EXTRUDED_FACE);
        Direct(&t->makeRevolvedFace, SOLID_ORD_MAKE_REVOLVED_FACE);
        Direct(&t->makeRuledFace, SOLID_ORD_MAKE_RULED_FACE);
        Direct(&t->makeLoftedFace, SOLID_ORD_MAKE_LOFTED_FACE);
        Direct(&t->makeFaceFromPoints, SOLID_ORD_MAKE_FACE_FROM_POINTS);
        Direct(&t->makeSphericalSurface, SOLID_ORD_MAKE_SPHERICAL_SURFACE);
        Direct(&t->makeSPCurveFrom3D, SOLID_ORD_MAKE_SP_CURVE_FROM_3D);
        Direct(&t->makeBCurveFromLine, SOLID_ORD_MAKE_B_CURVE_FROM_LINE);
        auto adapted = [](int32_t ordinal, auto fn) { return KernelBind_EngineBuilds(E, ordinal) ? fn : nullptr; };
        t->createSweep = adapted(SOLID_ORD_CREATE_SWEEP, &Sweep);
        t->makeTriangularFaceFromPoints = adapted(SOLID_ORD_MAKE_TRIANGULAR_FACE_FROM_POINTS, &Triangle);
        t->makePlanarSurface = adapted(SOLID_ORD_MAKE_PLANAR_SURFACE, &Plane);
        t->makeCylindricalFace = adapted(SOLID_ORD_MAKE_CYLINDRICAL_FACE, &Cylinder);
        t->makeConicalFace = adapted(SOLID_ORD_MAKE_CONICAL_FACE, &Cone);
        t->makeBestFitFace = adapted(SOLID_ORD_MAKE_BEST_FIT_FACE, &BestFit);
        // The second engine's trimmed face cuts an existing face, not a bare surface: not this entry.
        t->makeTrimmedFace = E == 0 ? adapted(SOLID_ORD_MAKE_TRIMMED_FACE, &Trimmed) : nullptr;
    }
};

}  // namespace

void KernelBind_Sheets(int32_t engine, SolidEngine* table)
{
    if (table == nullptr) return;
    if (engine == 0) Sheets<0>::Fill(table);
    if (engine == 1) Sheets<1>::Fill(table);
}
