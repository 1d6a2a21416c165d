// A recording stand-in for a solid engine: one straight edge from a to b (handle 7) whose measured
// length may be set apart from its geometry, and one face (handle 9) that meets every curve at a
// fixed point. Every call is recorded with the engine that was current when it came.
#pragma once
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "solids/binding/solid_bodies.h"
#include "engines/common/solid_sheets.h"
#include "solids/binding/engine_table.h"

struct FakeEngine {
    static FakeEngine& Get()
    {
        static FakeEngine f;
        return f;
    }
    double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
    double length = -1;        // below 0: the geometric length
    double xyzToSResult = -1;  // below 0: the true parameter
    double scale = 1.0;
    double speedPower = 1.0;       // the edge runs from a to b as t to this power (1: evenly)
    bool partialReversed = false;  // partial lengths measured along a curve that runs from b to a
    double meet[3] = {1, 2, 3};    // where the face meets a curve (engine units)
    std::vector<std::string> calls;
    // Sheets from curves: each made sheet's profile, range, vector or axis and value; refuseSheets
    // makes the sheet makers fail.
    struct Sheet {
        std::string kind;
        int32_t profile;
        double t0, t1, point[3], vector[3], value;
    };
    std::vector<Sheet> sheets;
    bool refuseSheets = false;

    static constexpr int32_t EDGE = 7, FACE = 9;

    void Reset() { *this = FakeEngine(); }
    static void Log(const char* what)
    {
        Get().calls.push_back(std::string(what) + "@" + std::to_string(Kernel_Selected()));
    }
    static bool EvalCurve(int32_t edge, double t, double out[3])
    {
        Log("EvalCurve");
        if (edge != EDGE) return false;
        const double s = std::pow(t, Get().speedPower);
        for (int i = 0; i < 3; i++) out[i] = Get().a[i] + s * (Get().b[i] - Get().a[i]);
        return true;
    }
    static bool Tangent(int32_t edge, double, double out[3])
    {
        Log("EvalCurveTangent");
        if (edge != EDGE) return false;
        for (int i = 0; i < 3; i++) out[i] = Get().b[i] - Get().a[i];
        return true;
    }
    static double Param(const double p[3])
    {
        double d2 = 0, t = 0;
        for (int i = 0; i < 3; i++) {
            const double e = Get().b[i] - Get().a[i];
            d2 += e * e;
            t += (p[i] - Get().a[i]) * e;
        }
        return d2 > 0 ? t / d2 : 0;
    }
    static bool XyzToS(int32_t edge, const double p[3], double* t)
    {
        Log("XYZtoS");
        if (edge != EDGE) return false;
        *t = Get().xyzToSResult >= 0 ? Get().xyzToSResult : Param(p);
        return true;
    }
    static bool Project(int32_t edge, const double p[3], bool bounded, double out[3])
    {
        Log(bounded ? "ProjectOntoCurve(1)" : "ProjectOntoCurve(0)");
        if (edge != EDGE) return false;
        double t = Param(p);
        if (bounded) t = t < 0 ? 0 : (t > 1 ? 1 : t);
        for (int i = 0; i < 3; i++) out[i] = Get().a[i] + t * (Get().b[i] - Get().a[i]);
        return true;
    }
    static double Geometric()
    {
        return std::sqrt(std::pow(Get().b[0] - Get().a[0], 2) + std::pow(Get().b[1] - Get().a[1], 2) +
                         std::pow(Get().b[2] - Get().a[2], 2));
    }
    static double Length(int32_t)
    {
        Log("LengthCurve");
        return Get().length >= 0 ? Get().length : Geometric();
    }
    static double Partial(int32_t, double t1, double t2)
    {
        Log("PartialLengthCurve");
        const double p = Get().speedPower;
        if (Get().partialReversed) return Geometric() * (std::pow(1 - t1, p) - std::pow(1 - t2, p));
        return Geometric() * (std::pow(t2, p) - std::pow(t1, p));
    }
    static double Scale(int32_t, int32_t)
    {
        Log("FindScale");
        return Get().scale;
    }
    static bool MakeLine(int32_t* curve, const double*, const double*)
    {
        Log("MakeLine");
        *curve = 21;
        return true;
    }
    static bool LineCurve(const double*, int32_t* curve)
    {
        Log("MakeBCurveFromLine");
        *curve = 21;
        return true;
    }
    static bool ToBSpline(const CurveRecord*, const BsplineRecord*, double*, double*, double, int32_t* h)
    {
        Log("CurveToBSpline");
        *h = 22;
        return true;
    }
    static bool FaceCurve(int32_t face, int32_t curve, double, double, const double*, double out[3])
    {
        Log(("FindFaceCurveIntersect(" + std::to_string(curve) + ")").c_str());
        if (face != FACE || curve == 0) return false;
        for (int i = 0; i < 3; i++) out[i] = Get().meet[i];
        return true;
    }
    // The face is the plane z = 0 with parameters (x, y); lists hold the edge's ID 5 and -1.
    static bool UvToXyz(int32_t face, double u, double v, double out[3])
    {
        Log("UVtoXYZ");
        if (face != FACE) return false;
        out[0] = u;
        out[1] = v;
        out[2] = 0;
        return true;
    }
    static bool XyzToUv(int32_t face, const double p[3], double* u, double* v)
    {
        Log("XYZtoUV");
        if (face != FACE) return false;
        *u = p[0];
        *v = p[1];
        return true;
    }
    static bool FaceNormal(int32_t face, double, double, double n[3])
    {
        Log("EvalFaceNormal");
        if (face != FACE) return false;
        n[0] = n[1] = 0;
        n[2] = 1;
        return true;
    }
    static bool List(int32_t, int32_t* count, int32_t** list)
    {
        Log("GetList");
        *list = static_cast<int32_t*>(std::malloc(2 * sizeof(int32_t)));
        (*list)[0] = 5;
        (*list)[1] = -1;
        *count = 2;
        return true;
    }
    static bool Sheet3(const char* kind, int32_t profile, double t0, double t1, const double* p, const double* v,
                       double value)
    {
        Log(kind);
        if (Get().refuseSheets) return false;
        Sheet sh{kind, profile, t0, t1, {p[0], p[1], p[2]}, {v[0], v[1], v[2]}, value};
        Get().sheets.push_back(sh);
        return true;
    }
    static bool Extruded(int32_t h, double t0, double t1, const double* p, const double* v, double length)
    {
        return Sheet3("MakeExtrudedFace", h, t0, t1, p, v, length);
    }
    static bool Revolved(int32_t h, double t0, double t1, const double* p, const double* v, double angle)
    {
        return Sheet3("MakeRevolvedFace", h, t0, t1, p, v, angle);
    }
    static bool Sweep(int32_t profile, int32_t path)
    {
        const double none[3] = {0, 0, 0};
        return Sheet3("CreateSweep", profile, 0, 0, none, none, path);
    }
    static bool Ruled(int32_t a, int32_t b, uint8_t reverseFirst, uint8_t keepSecond, double a0, double a1, double b0,
                      double b1)
    {
        const double p[3] = {a0, a1, static_cast<double>(reverseFirst)},
                     v[3] = {b0, b1, static_cast<double>(keepSecond)};
        return Sheet3("MakeRuledFace", a, 0, 0, p, v, b);
    }
    static bool Lofted(const CurveSpan* spans, int32_t count)
    {
        const double none[3] = {0, 0, 0};
        return count > 0 && Sheet3("MakeLoftedFace", spans[0].curve, spans[0].start, spans[0].end, none, none, count);
    }
    bool refusePointSheets = false;
    std::vector<double> points;  // the points of the last sheet through points
    static bool FromPoints(const double* points, int32_t rows, int32_t perRow)
    {
        Log("MakeFaceFromPoints");
        if (Get().refusePointSheets) return false;
        Get().points.assign(points, points + 3 * rows * perRow);
        Sheet sh{"MakeFaceFromPoints", rows, 0, 0, {points[0], points[1], points[2]}, {0, 0, 0}, double(perRow)};
        Get().sheets.push_back(sh);
        return true;
    }
    static bool Triangular(const double* points, int32_t count)
    {
        Log("MakeTriangularFaceFromPoints");
        if (Get().refusePointSheets) return false;
        Get().points.assign(points, points + 3 * count);
        Sheet sh{"MakeTriangularFaceFromPoints", count, 0, 0, {points[0], points[1], points[2]}, {0, 0, 0}, 0};
        Get().sheets.push_back(sh);
        return true;
    }
    // A bare plane (no sheet body) is handle PLANE; its origin, normal and X axis are kept.
    static constexpr int32_t PLANE = 30;
    double plane[3][3] = {};
    bool refusePlane = false;
    static bool Plane(const double* o, const double* n, const double* x, double, int32_t* handle, int32_t body,
                      double w, double h)
    {
        if (body == 1) return Sheet3("MakePlanarSurface", 0, w, h, o, n, 0);
        Log("MakePlanarSurface(bare)");
        if (Get().refusePlane || handle == nullptr) return false;
        for (int k = 0; k < 3; k++) Get().plane[0][k] = o[k], Get().plane[1][k] = n[k], Get().plane[2][k] = x[k];
        *handle = PLANE;
        return true;
    }
    static bool Interval(int32_t, double* t0, double* t1)
    {
        Log("BCurveGetInterval");
        *t0 = 0, *t1 = 1;
        return true;
    }
    // Each space curve lies on the plane as one curve on the surface, handles 101, 102, ...
    int32_t onSurface = 0;
    static bool OnSurface(int32_t surface, int32_t, int32_t* count, int32_t* curves, double, double, double)
    {
        Log("MakeSPCurveFrom3D");
        if (surface != PLANE) return false;
        *count = 1;
        curves[0] = 101 + Get().onSurface++;
        return true;
    }
    static bool Trimmed(int32_t surface, const TrimCurveEntry* entries, int32_t count, double tolerance,
                        const char* title)
    {
        const double range[3] = {entries[0].start, entries[0].end, static_cast<double>(entries[count - 1].curve)};
        const double none[3] = {0, 0, 0};
        Get().lastTitle = title;
        return Sheet3("MakeTrimmedFace", surface, tolerance, 0, range, none, count);
    }
    static bool Cylinder(const double* b, const double* a, double h, const double* start)
    {
        return Sheet3("MakeCylindricalFace", 0, 0, 0, start, a, h + 0 * b[0]);
    }
    static bool Cone(const double* b, const double* a, double h, const double* bottom, const double*, double rb,
                     double rt)
    {
        return Sheet3("MakeConicalFace", 0, rb, rt, bottom, a, h + 0 * b[0]);
    }
    static bool Sphere(const double* c, const double* polar, const double*, double r)
    {
        return Sheet3("MakeSphericalSurface", 0, 0, 0, c, polar, r);
    }
    std::string lastTitle;
    static bool BestFit(const TrimCurveEntry* entries, int32_t count, double tolerance, const char* title)
    {
        const double range[3] = {entries[0].start, entries[0].end, static_cast<double>(entries[0].loop)};
        const double none[3] = {0, 0, 0};
        Get().lastTitle = title;
        return Sheet3("MakeBestFitFace", count, tolerance, 0, range, none, count);
    }
    static void Free(void* p)
    {
        Log("Free");
        std::free(p);
    }
    static const SolidEngine* Table()
    {
        static SolidEngine e = [] {
            SolidEngine t{};
            t.evalCurve = EvalCurve;
            t.evalCurveTangent = Tangent;
            t.xyzToS = XyzToS;
            t.projectOntoCurve = Project;
            t.lengthCurve = Length;
            t.partialLengthCurve = Partial;
            t.findScale = Scale;
            t.makeLine = MakeLine;
            t.makeBCurveFromLine = LineCurve;
            t.curveToBSpline = ToBSpline;
            t.findFaceCurveIntersect = FaceCurve;
            t.uvToXYZ = UvToXyz;
            t.rationalUVtoXYZ = UvToXyz;
            t.xyzToUV = XyzToUv;
            t.evalFaceNormal = FaceNormal;
            t.getCurveList = List;
            t.getPointList = List;
            t.getFaceList = List;
            t.free = Free;
            t.makeExtrudedFace = Extruded;
            t.makeRevolvedFace = Revolved;
            t.createSweep = Sweep;
            t.makeRuledFace = Ruled;
            t.makeLoftedFace = Lofted;
            t.makeFaceFromPoints = FromPoints;
            t.makeTriangularFaceFromPoints = Triangular;
            t.makePlanarSurface = Plane;
            t.makeCylindricalFace = Cylinder;
            t.makeConicalFace = Cone;
            t.makeSphericalSurface = Sphere;
            t.makeBestFitFace = BestFit;
            t.bCurveGetInterval = Interval;
            t.makeSPCurveFrom3D = OnSurface;
            t.makeTrimmedFace = Trimmed;
            return t;
        }();
        return &e;
    }
    // Binds the fake as engine `index` and selects the other one, so that a path that forgets to
    // select the record's engine finds no engine.
    static void Install(int32_t index)
    {
        Get().Reset();
        Kernel_ResetEngines();
        Kernel_RegisterEngine(index, Table());
        Kernel_Select(1 - index);
    }
};

// A box with a hole for the feature searches: the body's curve and face lists, edge lengths and
// face areas by handle, and one internal loop (the hole) whose feature lists its edges and face.
struct FakeBoxWithHole {
    static FakeBoxWithHole& Get()
    {
        static FakeBoxWithHole f;
        return f;
    }
    static constexpr int32_t BODY = 100, HOLE_LOOP = 501;
    double holeSize = 5.0;                                   // the hole's feature size
    std::vector<int32_t> curves, faces;                      // program IDs of the body's edges and faces
    std::vector<int32_t> holeFeature;                        // curve IDs, negated surface IDs
    std::vector<int32_t> holeEdges;                          // edge handles that lie on the hole's loop
    std::vector<std::pair<int32_t, double>> lengths, areas;  // by handle
    void Reset() { *this = FakeBoxWithHole(); }
    static int32_t* Copy(const std::vector<int32_t>& v)
    {
        int32_t* p = static_cast<int32_t*>(std::malloc((v.size() + 1) * sizeof(int32_t)));
        for (size_t i = 0; i < v.size(); i++) p[i] = v[i];
        return p;
    }
    static bool Curves(int32_t body, int32_t* count, int32_t** list)
    {
        if (body != BODY) return false;
        *list = Copy(Get().curves);
        *count = static_cast<int32_t>(Get().curves.size());
        return true;
    }
    static bool Faces(int32_t body, int32_t* count, int32_t** list)
    {
        if (body != BODY) return false;
        *list = Copy(Get().faces);
        *count = static_cast<int32_t>(Get().faces.size());
        return true;
    }
    static bool SmallLoops(int32_t body, int32_t, double size, int32_t* count, int32_t** loops)
    {
        if (body != BODY) return false;
        std::vector<int32_t> found;
        if (Get().holeSize < size) found.push_back(HOLE_LOOP);
        *loops = Copy(found);
        *count = static_cast<int32_t>(found.size());
        return true;
    }
    static bool Feature(int32_t loop, int32_t max, int32_t* table)
    {
        if (loop != HOLE_LOOP) return false;
        for (size_t i = 0; i < Get().holeFeature.size() && static_cast<int32_t>(i) < max; i++)
            table[i] = Get().holeFeature[i];
        return true;
    }
    static bool EdgeLoop(int32_t edge, int32_t* loop)
    {
        for (int32_t e : Get().holeEdges)
            if (e == edge) {
                *loop = HOLE_LOOP;
                return true;
            }
        return false;
    }
    static double Lookup(const std::vector<std::pair<int32_t, double>>& v, int32_t handle)
    {
        for (const auto& it : v)
            if (it.first == handle) return it.second;
        return 1e30;
    }
    static double Length(int32_t edge) { return Lookup(Get().lengths, edge); }
    static double Area(int32_t face, int32_t) { return Lookup(Get().areas, face); }
    static void Free(void* p) { std::free(p); }
    static const SolidEngine* Table()
    {
        static SolidEngine e = [] {
            SolidEngine t{};
            t.free = Free;
            t.getCurveList = Curves;
            t.getFaceList = Faces;
            t.getSmallLoopList = SmallLoops;
            t.loopFindFeature = Feature;
            t.edgeFindInternalLoop = EdgeLoop;
            t.lengthCurve = Length;
            t.areaFace = Area;
            return t;
        }();
        return &e;
    }
};

// The stand-in as a loadable engine library (built from fake_engine_library.cc): its entry table
// binds every ordinal but FAKE_DROP_ORDINAL (and the one after it), reports FAKE_VERSION, and
// starts unless FAKE_START_FAILS; the start clears the roll-back flag when FAKE_NO_ROLLBACK. Its
// model load fails after handing over bodies 501 and 502; Solid_GetThick of a handle tells whether
// it was deleted. Its edge conversion hands back B-splines sized by the edge handle.
#ifdef FAKE_ENGINE_LIBRARY
#include "engines/common/solid_curves.h"
#include "platform/lib/lib_entry_table.h"

#ifndef FAKE_DROP_ORDINAL
#define FAKE_DROP_ORDINAL 0
#endif
#ifndef FAKE_VERSION
#define FAKE_VERSION 7.1
#endif
#ifndef FAKE_START_FAILS
#define FAKE_START_FAILS 0
#endif
#ifndef FAKE_NO_ROLLBACK
#define FAKE_NO_ROLLBACK 0
#endif

namespace fake_library {
inline bool Stub() { return false; }
inline bool Version(double* v, int32_t* major, int32_t* minor, int32_t* point)
{
    *v = FAKE_VERSION;
    *major = static_cast<int32_t>(FAKE_VERSION);
    *minor = 0;
    *point = 0;
    return true;
}
inline const char* Io(SolidTextPrinter, SolidMessagePrinter, SolidRecordCallback, const void*, const char*)
{
    return "fake";
}
inline bool Start(uint8_t* rollback, uint8_t)
{
    if (FAKE_NO_ROLLBACK) *rollback = 0;
    return !FAKE_START_FAILS;
}
inline bool End() { return true; }
inline bool Free(void* block)
{
    std::free(block);
    return true;
}
inline std::vector<int32_t>& Deleted()
{
    static std::vector<int32_t> d;
    return d;
}
inline bool LoadModel(const char*, uint8_t, double, int32_t* bodies, int32_t* count)
{
    bodies[0] = 501;
    bodies[1] = 502;
    *count = 2;
    return false;
}
inline bool DeleteEntity(int32_t handle)
{
    Deleted().push_back(handle);
    return true;
}
inline double WasDeleted(int32_t handle)
{
    for (int32_t h : Deleted())
        if (h == handle) return 1.0;
    return 0.0;
}
// The edge conversion hands back a B-spline whose size the edge handle gives: points * 100 +
// degree, e.g. 11103 for 111 points of degree 3; a degree of 0 stands for degree 3 with one knot
// fewer than points + order.
inline bool ConvertEdge(int32_t edge, BCurveData* d)
{
    const int32_t points = edge / 100, degree = edge % 100 == 0 ? 3 : edge % 100;
    if (points < 2 || points > 1000) return false;
    d->kind = SOLID_CURVE_KIND_BSPLINE;
    d->degree = degree;
    d->vertexCount = points;
    d->vertexDim = 3;
    d->knotCount = points + degree + 1 - (edge % 100 == 0 ? 1 : 0);
    d->vertices = static_cast<double*>(std::malloc(sizeof(double) * 3 * points));
    d->knots = static_cast<double*>(std::malloc(sizeof(double) * d->knotCount));
    for (int32_t i = 0; i < points; ++i) {
        d->vertices[3 * i] = i;
        d->vertices[3 * i + 1] = d->vertices[3 * i + 2] = 0;
    }
    // Clamped knots: degree + 1 zeros, the inner ones evenly spaced, degree + 1 ones.
    for (int32_t k = 0; k < d->knotCount; ++k) {
        const int32_t inner = k - degree;
        const int32_t spans = points - degree;
        d->knots[k] = inner <= 0 ? 0.0 : inner >= spans ? 1.0 : static_cast<double>(inner) / spans;
    }
    return true;
}
// No edge belongs to a body here, so the model's scale applies to every converted edge.
inline int32_t BodyUsing(int32_t) { return 0; }
// Keeps no roll-back marks: the binding then forgets the undo levels, as with an engine that cannot.
inline bool Checkpoint(int32_t, int32_t) { return false; }
inline const LibEntry* Entries()
{
    static LibEntry table[SOLID_ENTRY_COUNT];
    for (int32_t k = 1; k <= SOLID_ENTRY_COUNT; ++k) table[k - 1] = reinterpret_cast<LibEntry>(&Stub);
    table[SOLID_ORD_VERSION - 1] = reinterpret_cast<LibEntry>(&Version);
    table[SOLID_ORD_IO - 1] = reinterpret_cast<LibEntry>(&Io);
    table[SOLID_ORD_START - 1] = reinterpret_cast<LibEntry>(&Start);
    table[SOLID_ORD_END - 1] = reinterpret_cast<LibEntry>(&End);
    table[SOLID_ORD_FREE - 1] = reinterpret_cast<LibEntry>(&Free);
    table[SOLID_ORD_LOAD_MODEL - 1] = reinterpret_cast<LibEntry>(&LoadModel);
    table[SOLID_ORD_DELETE_ENTITY - 1] = reinterpret_cast<LibEntry>(&DeleteEntity);
    table[SOLID_ORD_GET_THICK - 1] = reinterpret_cast<LibEntry>(&WasDeleted);
    table[SOLID_ORD_CONVERT_EDGE_TO_TARKO_CURVE - 1] = reinterpret_cast<LibEntry>(&ConvertEdge);
    table[SOLID_ORD_GET_BODY_USING - 1] = reinterpret_cast<LibEntry>(&BodyUsing);
    table[SOLID_ORD_CHECKPOINT - 1] = reinterpret_cast<LibEntry>(&Checkpoint);
    if (FAKE_DROP_ORDINAL > 0) {
        table[FAKE_DROP_ORDINAL - 1] = nullptr;
        if (FAKE_DROP_ORDINAL < SOLID_ENTRY_COUNT) table[FAKE_DROP_ORDINAL] = nullptr;
    }
    return table;
}
}  // namespace fake_library
#endif
