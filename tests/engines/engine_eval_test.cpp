// Face, edge, loop and feature queries of both engine libraries on bodies built here: round trips
// between parameters and points on every surface kind, normals, the engines' conventions (poles,
// closed directions, the face parameter factor), edge fractions, ordered loops, small loops, the
// feature walk, capacities and hostile input; and gmsh's mesh of a body lying on the faces.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_engine.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"

namespace {

typedef bool (*UVtoXYZFn)(int32_t, const double*, double*);
typedef bool (*XYZtoUVFn)(int32_t, const double*, double*);
typedef bool (*NormalFn)(int32_t, const double*, double*);
typedef bool (*TangentsFn)(int32_t, const double*, double*, double*);
typedef bool (*ContainmentFn)(int32_t, int32_t, const double*, uint8_t*, double*);
typedef void (*AdjustFn)(int32_t, double, double, double*, double*, int32_t*);
typedef bool (*PoleFn)(int32_t, double*, uint8_t*);
typedef bool (*FourFn)(int32_t, int32_t*);
typedef bool (*ClosedFn)(int32_t, uint8_t*, uint8_t*, double*, double*);
typedef bool (*PlanarFn)(int32_t, double*);
typedef bool (*CurveFn)(int32_t, double, double*);
typedef bool (*EndTangentFn)(int32_t, uint8_t, double*);
typedef bool (*XYZtoSFn)(int32_t, const double*, double*);
typedef bool (*ListFn)(int32_t, int32_t*, int32_t**);
typedef bool (*EndpointsFn)(int32_t, int32_t*);
typedef int32_t (*BodyUsingFn)(int32_t);
typedef bool (*AttachedFn)(int32_t, int32_t*, uint8_t*, int32_t**);
typedef bool (*OrderedFn)(int32_t, int32_t*, int32_t*, int32_t**);
typedef bool (*SmallLoopsFn)(int32_t, uint8_t, double, int32_t*, int32_t**);
typedef bool (*InternalLoopFn)(int32_t, int32_t*);
typedef bool (*FeatureFn)(int32_t, int32_t, int32_t*);

constexpr int32_t FEATURE_CAPACITY = 500;  // what the program passes

struct Reported {
    std::map<int32_t, int32_t> faces, edges, vertices;  // engine handle -> program ID
    int32_t next = 0;
};
Reported g_r;

bool EngineEvalRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void*)
{
    if (op != SOLID_OP_STORE) return true;
    if (*id == SOLID_NEW_ID) *id = ++g_r.next;
    if (kind == SOLID_KIND_SURFACE) g_r.faces[handle] = *id;
    if (kind == SOLID_KIND_CURVE) g_r.edges[handle] = *id;
    if (kind == SOLID_KIND_POINT) g_r.vertices[handle] = *id;
    return true;
}
void EngineEvalText(int32_t, const char*, ...) {}
void EngineEvalMessage(int32_t, int32_t, ...) {}

struct EngineEvalEngineCase {
    const char* name;
    const char* path;
    bool second;  // the second engine's conventions
};

double EngineEvalDist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
double Dot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

class EngineEval : public ::testing::TestWithParam<EngineEvalEngineCase> {
protected:
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    std::string dir;
    double header[4840 / 8] = {};

    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }
    void SetUp() override
    {
        g_r = Reported{};
        char tmpl[] = "/tmp/engineevalXXXXXX";
        dir = mkdtemp(tmpl);
        lib = Lib_Load(GetParam().path);
        ASSERT_NE(lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT), 0);
        header[4664 / 8] = 1.0;
        Get<SolidIOFn>(SOLID_ORD_IO)(EngineEvalText, EngineEvalMessage, EngineEvalRecord, header,
                                     (dir + "/model").c_str());
        uint8_t rollback = 0;
        ASSERT_TRUE(Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
        Occ_Start();
        OccFile_Start();
    }
    void TearDown() override
    {
        Get<SolidEndFn>(SOLID_ORD_END)();
        OccFile_Reset();
        Occ_End();
        const std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }

    // A body made in this program's kernel session, opened whole in the engine and reported.
    int32_t Open(int32_t body, const char* name, double scale = 1.0)
    {
        std::string data;
        EXPECT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
        const std::string path = dir + "/" + name + ".part";
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        g_r.faces.clear();
        g_r.edges.clear();
        g_r.vertices.clear();
        int32_t handle = 0;
        EXPECT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &handle, 0, nullptr));
        if (scale != 1.0) {
            EXPECT_EQ(Get<SolidSetScaleFn>(SOLID_ORD_SET_SCALE)(handle, scale), 0);
        }
        return handle;
    }
    int32_t Block(const char* name = "block")
    {
        const double c[3] = {0, 0, 0}, d[3] = {10, 20, 30};
        int32_t b = 0;
        EXPECT_EQ(Occ_MakeBlock(c, d, &b), OCC_OK);
        return Open(b, name);
    }
    // A plate 40 x 20 x 2 with three through holes of diameter 2, 4 and 6.
    int32_t Plate()
    {
        const double c[3] = {0, 0, 0}, d[3] = {40, 20, 2}, axis[3] = {0, 0, 1};
        int32_t plate = 0;
        EXPECT_EQ(Occ_MakeBlock(c, d, &plate), OCC_OK);
        const double radii[3] = {1, 2, 3}, xs[3] = {8, 20, 32};
        for (int i = 0; i < 3; ++i) {
            const double base[3] = {xs[i], 10, -1};
            int32_t tool = 0, cut = 0;
            EXPECT_EQ(Occ_MakeCylinder(base, axis, radii[i], 4, &tool), OCC_OK);
            EXPECT_EQ(Occ_Subtract(plate, tool, &cut), OCC_OK);
            plate = cut;
        }
        return Open(plate, "plate");
    }
    bool Planar(int32_t face, double n[3]) { return Get<PlanarFn>(SOLID_ORD_FACE_IS_PLANAR)(face, n); }
    // The face with the given outward normal among planar faces (0 when none).
    int32_t FaceWithNormal(double x, double y, double z)
    {
        for (const auto& [f, id] : g_r.faces) {
            double n[3];
            const double want[3] = {x, y, z};
            if (Planar(f, n) && Dot(n, want) > 0.999) return f;
        }
        return 0;
    }
    int32_t CurvedFace()
    {
        for (const auto& [f, id] : g_r.faces) {
            double n[3];
            if (!Planar(f, n)) return f;
        }
        return 0;
    }
    std::vector<int32_t> TakeList(int32_t* ids, int32_t count)
    {
        std::vector<int32_t> out(ids, ids + count);
        EXPECT_TRUE(Get<SolidFreeFn>(SOLID_ORD_FREE)(ids));
        return out;
    }
};

// Points at box fractions go to parameters and back to the same points on every surface kind,
// in a body of scale 1 and of scale 25.4; normals are unit vectors across the tangents.
TEST_P(EngineEval, RoundTripsOnEveryFaceKind)
{
    struct Shape {
        const char* name;
        double scale;
    };
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const Shape shapes[] = {{"block", 1}, {"cylinder", 1}, {"cone", 1},       {"sphere", 1},
                            {"torus", 1}, {"spline", 1},   {"cylinder", 25.4}};
    const double fractions[][2] = {{0.3, 0.6}, {0.71, 0.2}, {0.5, 0.5}, {0.05, 0.93}};
    for (const Shape& s : shapes) {
        int32_t b = 0;
        const std::string n = s.name;
        if (n == "block") {
            const double d[3] = {10, 20, 30};
            ASSERT_EQ(Occ_MakeBlock(o, d, &b), OCC_OK);
        } else if (n == "cylinder") {
            ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &b), OCC_OK);
        } else if (n == "cone") {
            ASSERT_EQ(Occ_MakeCone(o, z, 6, 0, 9, &b), OCC_OK);
        } else if (n == "sphere") {
            ASSERT_EQ(Occ_MakeSphere(o, 7, &b), OCC_OK);
        } else if (n == "torus") {
            ASSERT_EQ(Occ_MakeTorus(o, z, 10, 3, &b), OCC_OK);
        } else {
            int32_t cyl = 0;
            ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &cyl), OCC_OK);
            ASSERT_EQ(Occ_ConvertToSpline(cyl, &b), OCC_OK);
        }
        Open(b, s.name, s.scale);
        ASSERT_FALSE(g_r.faces.empty()) << n;
        int32_t inner = 0;
        for (const auto& [f, id] : g_r.faces) {
            for (const auto& fr : fractions) {
                SCOPED_TRACE(n + " face " + std::to_string(id) + " at " + std::to_string(fr[0]) + "," +
                             std::to_string(fr[1]) + " scale " + std::to_string(s.scale));
                double uv[2], p[3], q[3], back[2], atFraction[3];
                ASSERT_TRUE(Get<XYZtoUVFn>(SOLID_ORD_RATIONAL_UV_TO_UV)(f, fr, uv));
                ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(f, uv, p));
                ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_RATIONAL_UV_TO_XYZ)(f, fr, atFraction));
                EXPECT_LT(EngineEvalDist(p, atFraction), 1e-9 * s.scale);
                uint8_t inside = 0;
                double contained[3] = {0, 0, 0};
                ASSERT_TRUE(Get<ContainmentFn>(SOLID_ORD_EVAL_FACE_CONTAINMENT)(f, 1, fr, &inside, contained));
                if (!inside) continue;  // a fraction of the box outside the face (a cone's triangle)
                ++inner;
                EXPECT_LT(EngineEvalDist(contained, p), 1e-9 * s.scale);
                ASSERT_TRUE(Get<XYZtoUVFn>(SOLID_ORD_XYZ_TO_UV)(f, p, back));
                ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(f, back, q));
                EXPECT_LT(EngineEvalDist(p, q), 1e-9 * s.scale);
                ASSERT_TRUE(Get<XYZtoUVFn>(SOLID_ORD_SURFACE_XYZ_TO_UV)(f, p, back));
                ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(f, back, q));
                EXPECT_LT(EngineEvalDist(p, q), 1e-9 * s.scale);
                double nrm[3], du[3], dv[3];
                ASSERT_TRUE(Get<NormalFn>(SOLID_ORD_EVAL_FACE_NORMAL)(f, uv, nrm));
                EXPECT_NEAR(Dot(nrm, nrm), 1.0, 1e-12);
                ASSERT_TRUE(Get<TangentsFn>(SOLID_ORD_EVAL_FACE_TANGENTS)(f, uv, du, dv));
                EXPECT_NEAR(Dot(nrm, du), 0.0, 1e-9 * (1 + std::sqrt(Dot(du, du))));
                EXPECT_NEAR(Dot(nrm, dv), 0.0, 1e-9 * (1 + std::sqrt(Dot(dv, dv))));
                // Closed forms: the outward normal of a sphere and of a cylinder's side.
                if (n == "sphere") {
                    for (int k = 0; k < 3; ++k) EXPECT_NEAR(nrm[k], p[k] / 7.0, 1e-9);
                }
                if (n == "cylinder" && std::fabs(nrm[2]) < 0.5) {
                    const double r = std::hypot(p[0], p[1]);
                    EXPECT_NEAR(nrm[0], p[0] / r, 1e-9);
                    EXPECT_NEAR(nrm[1], p[1] / r, 1e-9);
                }
            }
        }
        EXPECT_GE(inner, 2 * static_cast<int32_t>(g_r.faces.size())) << n;
    }
}

// Where each engine puts poles and closed directions, and what the face parameter factor does.
TEST_P(EngineEval, PolesClosureAndPlanarityFollowTheEngineConventions)
{
    const bool second = GetParam().second;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int32_t b = 0;
    // Sphere: poles at the latitude ends, in v for the first engine and in u for the second.
    ASSERT_EQ(Occ_MakeSphere(o, 7, &b), OCC_OK);
    Open(b, "sphere");
    int32_t sphere = g_r.faces.begin()->first;
    double pole = 0, up = 0, vp = 0;
    uint8_t inU = 9, uc = 9, vc = 9;
    ASSERT_TRUE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(sphere, &pole, &inU));
    EXPECT_NEAR(pole, M_PI / 2, 1e-12);
    EXPECT_EQ(inU, second ? 1 : 0);
    ASSERT_TRUE(Get<ClosedFn>(SOLID_ORD_FACE_IS_CLOSED)(sphere, &uc, &vc, &up, &vp));
    EXPECT_EQ(uc, second ? 0 : 1);
    EXPECT_EQ(vc, second ? 1 : 0);
    EXPECT_NEAR(second ? vp : up, 2 * M_PI, 1e-12);
    // Under a parameter factor the pole stays a parameter of the pole point, whichever parameter
    // the factor scales (u above 1, v below).
    for (const double factor : {0.5, 2.0}) {
        SCOPED_TRACE(factor);
        ASSERT_EQ(Get<SolidFaceSetReparamFn>(SOLID_ORD_FACE_SET_REPARAM)(sphere, factor), 0);
        ASSERT_TRUE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(sphere, &pole, &inU));
        double atPole[2] = {0.3, 0.3}, point[3];
        atPole[inU ? 0 : 1] = pole;
        ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(sphere, atPole, point));
        const double north[3] = {0, 0, 7};
        EXPECT_LT(EngineEvalDist(point, north), 1e-9);
        ASSERT_EQ(Get<SolidFaceDeleteReparamFn>(SOLID_ORD_FACE_DELETE_REPARAM)(sphere), 0);
    }
    // Cone down to its apex: a pole in the same direction as the sphere's.
    ASSERT_EQ(Occ_MakeCone(o, z, 6, 0, 9, &b), OCC_OK);
    Open(b, "cone");
    const int32_t cone = CurvedFace();
    ASSERT_NE(cone, 0);
    ASSERT_TRUE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(cone, &pole, &inU));
    EXPECT_EQ(inU, second ? 1 : 0);
    // The pole value is a parameter of the apex: it evaluates to the apex point.
    double apexUV[2] = {0.3, 0.3}, apex[3];
    apexUV[inU ? 0 : 1] = pole;
    ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(cone, apexUV, apex));
    const double top[3] = {0, 0, 9};
    EXPECT_LT(EngineEvalDist(apex, top), 1e-9);
    // A frustum has none.
    ASSERT_EQ(Occ_MakeCone(o, z, 6, 2, 9, &b), OCC_OK);
    Open(b, "frustum");
    EXPECT_FALSE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(CurvedFace(), &pole, &inU));
    // Cylinder: u closed with period 2 pi, pi under a factor of 2; not planar, no pole, four-sided
    // (two circles and the seam twice); block faces planar with outward normals and four-sided.
    ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &b), OCC_OK);
    Open(b, "cylinder");
    const int32_t side = CurvedFace();
    double nrm[3];
    EXPECT_FALSE(Planar(side, nrm));
    EXPECT_FALSE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(side, &pole, &inU));
    ASSERT_TRUE(Get<ClosedFn>(SOLID_ORD_FACE_IS_CLOSED)(side, &uc, &vc, &up, &vp));
    EXPECT_EQ(uc, 1);
    EXPECT_EQ(vc, 0);
    EXPECT_NEAR(up, 2 * M_PI, 1e-12);
    // Across the seam: values near the seam go to the reference's side, far ones move a period.
    struct Adjust {
        double u, uref, want;
        int32_t changed;
    };
    const Adjust adjust[] = {
        {0.00001, 6.2, 2 * M_PI, 1}, {0.3, 6.2, 0.3 + 2 * M_PI, 1}, {0.0, 0.1, 0.0, 1}, {3.0, 3.2, 3.0, 0}};
    for (const Adjust& a : adjust) {
        double u = a.u, v = 4.0;
        int32_t changed = 7;
        Get<AdjustFn>(SOLID_ORD_ADJUST_CLOSED_PARAM)(side, a.uref, 4.0, &u, &v, &changed);
        EXPECT_NEAR(u, a.want, 1e-12) << a.u << " " << a.uref;
        EXPECT_EQ(v, 4.0);
        EXPECT_EQ(changed, a.changed) << a.u << " " << a.uref;
    }
    int32_t ids[4];
    EXPECT_TRUE(Get<FourFn>(SOLID_ORD_FACE_IS_FOUR_SIDED)(side, ids));
    // The side of a solid cylinder: its neighbours are the two caps, and its seam counts as a
    // two-sided edge.
    int32_t count = 0, *list = nullptr;
    uint8_t two = 0;
    ASSERT_TRUE(Get<AttachedFn>(SOLID_ORD_GET_ATTACHED_FACE_LIST)(side, &count, &two, &list));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(two, 1);
    Get<SolidFreeFn>(SOLID_ORD_FREE)(list);
    // The factor 2 halves u on the way out: the same point at half the u.
    double uv[2] = {1.0, 3.0}, p[3], q[3];
    ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(side, uv, p));
    ASSERT_EQ(Get<SolidFaceSetReparamFn>(SOLID_ORD_FACE_SET_REPARAM)(side, 2.0), 0);
    ASSERT_TRUE(Get<ClosedFn>(SOLID_ORD_FACE_IS_CLOSED)(side, &uc, &vc, &up, &vp));
    EXPECT_NEAR(up, M_PI, 1e-12);
    uv[0] = 0.5;
    ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(side, uv, q));
    EXPECT_LT(EngineEvalDist(p, q), 1e-12);
    double back[2];
    ASSERT_TRUE(Get<XYZtoUVFn>(SOLID_ORD_XYZ_TO_UV)(side, q, back));
    EXPECT_NEAR(back[0], 0.5, 1e-9);
    EXPECT_NEAR(back[1], 3.0, 1e-9);

    Block();
    int32_t four = 0;
    for (const auto& [f, id] : g_r.faces) {
        ASSERT_TRUE(Planar(f, nrm));
        // Outward: the normal points away from the block's centre.
        double c[3];
        const double mid[2] = {0.5, 0.5};
        ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_RATIONAL_UV_TO_XYZ)(f, mid, c));
        const double out[3] = {c[0] - 5, c[1] - 10, c[2] - 15};
        EXPECT_GT(Dot(nrm, out), 0.0);
        // Pairs outside the box are outside: flags 0 and their points left alone.
        const double outside[4] = {1.5, 0.5, -0.2, 0.5};
        uint8_t flags[2] = {7, 7};
        double pts[6] = {9, 9, 9, 9, 9, 9};
        ASSERT_TRUE(Get<ContainmentFn>(SOLID_ORD_EVAL_FACE_CONTAINMENT)(f, 2, outside, flags, pts));
        EXPECT_EQ(flags[0] + flags[1], 0);
        for (double x : pts) EXPECT_EQ(x, 9.0);
        four += Get<FourFn>(SOLID_ORD_FACE_IS_FOUR_SIDED)(f, ids);
        std::set<int32_t> abs;
        for (int32_t id : ids) abs.insert(std::abs(id));
        EXPECT_EQ(abs.size(), 4u);
        for (int32_t a : abs) EXPECT_TRUE(a > 0 && a <= g_r.next);
        uint8_t c1, c2;
        EXPECT_FALSE(Get<ClosedFn>(SOLID_ORD_FACE_IS_CLOSED)(f, &c1, &c2, &up, &vp));
        double u = 0.001, v = 0.001;
        int32_t changed = 5;
        Get<AdjustFn>(SOLID_ORD_ADJUST_CLOSED_PARAM)(f, 100.0, 100.0, &u, &v, &changed);
        EXPECT_EQ(changed, 0);
        EXPECT_EQ(u, 0.001);
    }
    EXPECT_EQ(four, 6);
}

// Per surface kind, which program parameter runs around the axis: u on every kind for the first
// engine; v on cones, spheres and tori for the second (latitude in u), u on cylinders and splines.
TEST_P(EngineEval, ParameterDirectionsPerSurfaceKind)
{
    const bool second = GetParam().second;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    struct Kind {
        const char* name;
        bool aroundInU;  // for the second engine (always u for the first)
    };
    const Kind kinds[] = {{"cylinder", true}, {"cone", false}, {"sphere", false}, {"torus", false}, {"spline", true}};
    for (const Kind& k : kinds) {
        const std::string n = k.name;
        int32_t b = 0;
        if (n == "cylinder") {
            ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &b), OCC_OK);
        }
        if (n == "cone") {
            ASSERT_EQ(Occ_MakeCone(o, z, 6, 0, 9, &b), OCC_OK);
        }
        if (n == "sphere") {
            ASSERT_EQ(Occ_MakeSphere(o, 7, &b), OCC_OK);
        }
        if (n == "torus") {
            ASSERT_EQ(Occ_MakeTorus(o, z, 10, 3, &b), OCC_OK);
        }
        if (n == "spline") {
            int32_t cyl = 0;
            ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &cyl), OCC_OK);
            ASSERT_EQ(Occ_ConvertToSpline(cyl, &b), OCC_OK);
        }
        Open(b, k.name);
        const int32_t f = CurvedFace();
        ASSERT_NE(f, 0) << n;
        const double fr[2] = {0.37, 0.41};
        double uv[2], p[3], du[3], dv[3];
        ASSERT_TRUE(Get<XYZtoUVFn>(SOLID_ORD_RATIONAL_UV_TO_UV)(f, fr, uv));
        ASSERT_TRUE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(f, uv, p));
        ASSERT_TRUE(Get<TangentsFn>(SOLID_ORD_EVAL_FACE_TANGENTS)(f, uv, du, dv));
        const double r = std::hypot(p[0], p[1]);
        const double around[3] = {-p[1] / r, p[0] / r, 0};
        const double cu = std::fabs(Dot(du, around)) / std::sqrt(Dot(du, du));
        const double cv = std::fabs(Dot(dv, around)) / std::sqrt(Dot(dv, dv));
        const bool inU = second ? k.aroundInU : true;
        EXPECT_NEAR(inU ? cu : cv, 1.0, 1e-9) << n;
        EXPECT_NEAR(inU ? cv : cu, 0.0, 1e-9) << n;
        // A closed direction is the one around the axis (the torus is closed both ways).
        uint8_t uc = 0, vc = 0;
        double up = 0, vp = 0;
        if (n != "cone") {
            ASSERT_TRUE(Get<ClosedFn>(SOLID_ORD_FACE_IS_CLOSED)(f, &uc, &vc, &up, &vp)) << n;
            EXPECT_EQ(inU ? uc : vc, 1) << n;
            if (n != "torus") {
                EXPECT_EQ(inU ? vc : uc, 0) << n;
            }
        }
    }
}

// Edge fractions follow the edge's own direction, in model units; the nearest fraction of a
// point; a closed edge brings a point near its end just below 1.
TEST_P(EngineEval, EdgeFractionsTangentsAndNearestPoints)
{
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    for (double scale : {1.0, 2.0}) {
        const double c[3] = {0, 0, 0}, d[3] = {10, 20, 30};
        int32_t made = 0;
        ASSERT_EQ(Occ_MakeBlock(c, d, &made), OCC_OK);
        Open(made, scale == 1.0 ? "block1" : "block2", scale);
        const int32_t body =
            g_r.faces.empty() ? 0 : Get<BodyUsingFn>(SOLID_ORD_GET_BODY_USING)(g_r.faces.begin()->first);
        EXPECT_GT(body, 0);
        for (const auto& [edge, id] : g_r.edges) {
            double a[3], m[3], q[3], t = -1, dir[3], end[3];
            ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 0.0, a));
            ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 1.0, end));
            ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 0.25, m));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(m[k], a[k] + 0.25 * (end[k] - a[k]), 1e-9);
            // Its ends are its vertices, start first.
            int32_t ends[2] = {0, 0};
            ASSERT_TRUE(Get<EndpointsFn>(SOLID_ORD_GET_CURVE_ENDPOINTS)(edge, ends));
            EXPECT_NE(ends[0], ends[1]);
            ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE_TANGENT)(edge, 0.5, dir));
            const double len = EngineEvalDist(a, end);
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(dir[k], (end[k] - a[k]) / len, 1e-12);
            ASSERT_TRUE(Get<EndTangentFn>(SOLID_ORD_EVAL_CURVE_END_TANGENT)(edge, 1, q));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], dir[k], 1e-12);
            ASSERT_TRUE(Get<EndTangentFn>(SOLID_ORD_EVAL_CURVE_END_TANGENT)(edge, 0, q));
            for (int k = 0; k < 3; ++k) EXPECT_NEAR(q[k], dir[k], 1e-12);
            // A point off the edge, level with the quarter and beyond the end.
            const double off[3] = {m[0] + 3 * (dir[1] == 0 && dir[2] == 0 ? 0 : 1), m[1] + 3 * (dir[1] == 0 ? 1 : 0),
                                   m[2]};
            ASSERT_TRUE(Get<XYZtoSFn>(SOLID_ORD_XYZ_TO_S)(edge, off, &t));
            EXPECT_NEAR(t, 0.25, 1e-9);
            const double beyond[3] = {end[0] + dir[0] * len, end[1] + dir[1] * len, end[2] + dir[2] * len};
            ASSERT_TRUE(Get<XYZtoSFn>(SOLID_ORD_XYZ_TO_S)(edge, beyond, &t));
            EXPECT_NEAR(t, 2.0, 1e-9);
        }
    }
    int32_t b = 0;
    ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &b), OCC_OK);
    Open(b, "cylinder");
    int32_t circles = 0;
    for (const auto& [edge, id] : g_r.edges) {
        double a[3], end[3], near[3], t = -1;
        ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 0.0, a));
        ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 1.0, end));
        if (EngineEvalDist(a, end) > 1e-9) continue;  // the seam
        ++circles;
        ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 0.999, near));
        ASSERT_TRUE(Get<XYZtoSFn>(SOLID_ORD_XYZ_TO_S)(edge, near, &t));
        EXPECT_NEAR(t, 0.999, 1e-9);
        ASSERT_TRUE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, 0.001, near));
        ASSERT_TRUE(Get<XYZtoSFn>(SOLID_ORD_XYZ_TO_S)(edge, near, &t));
        EXPECT_NEAR(t, 0.001, 1e-9);
    }
    EXPECT_EQ(circles, 2);
}

// Lists in program IDs, neighbours, ordered loops of a plate with holes, small loops and the
// feature behind each hole.
TEST_P(EngineEval, TopologyLoopsAndFeaturesOfAPlateWithThreeHoles)
{
    Block();
    const int32_t top = FaceWithNormal(0, 0, 1);
    ASSERT_NE(top, 0);
    const int32_t body = Get<BodyUsingFn>(SOLID_ORD_GET_BODY_USING)(top);
    EXPECT_GT(body, 0);
    int32_t count = 0, *ids = nullptr;
    ASSERT_TRUE(Get<ListFn>(SOLID_ORD_GET_POINT_LIST)(top, &count, &ids));
    EXPECT_EQ(TakeList(ids, count).size(), 4u);
    ASSERT_TRUE(Get<ListFn>(SOLID_ORD_GET_CURVE_LIST)(top, &count, &ids));
    const std::vector<int32_t> topEdges = TakeList(ids, count);
    EXPECT_EQ(topEdges.size(), 4u);
    uint8_t two = 0;
    ASSERT_TRUE(Get<AttachedFn>(SOLID_ORD_GET_ATTACHED_FACE_LIST)(top, &count, &two, &ids));
    std::vector<int32_t> around = TakeList(ids, count);
    EXPECT_EQ(around.size(), 4u);
    EXPECT_EQ(two, 1);
    EXPECT_EQ(std::count(around.begin(), around.end(), g_r.faces[top]), 0);
    const int32_t anEdge = g_r.edges.begin()->first;
    ASSERT_TRUE(Get<ListFn>(SOLID_ORD_GET_FACE_LIST)(anEdge, &count, &ids));
    EXPECT_EQ(TakeList(ids, count).size(), 2u);
    ASSERT_TRUE(Get<ListFn>(SOLID_ORD_GET_POINT_LIST)(anEdge, &count, &ids));
    EXPECT_EQ(TakeList(ids, count).size(), 2u);
    int32_t loops = 0, entries = 0;
    ASSERT_TRUE(Get<OrderedFn>(SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST)(top, &loops, &entries, &ids));
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(entries, 5);
    std::vector<int32_t> run = TakeList(ids, entries);
    EXPECT_EQ(run[4], 0);
    // Each edge of the block is used once with and once against its direction.
    std::map<int32_t, int32_t> signs;
    for (const auto& [f, id] : g_r.faces) {
        ASSERT_TRUE(Get<OrderedFn>(SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST)(f, &loops, &entries, &ids));
        for (int32_t v : TakeList(ids, entries)) signs[std::abs(v)] += v > 0 ? 1 : v < 0 ? -1 : 0;
    }
    signs.erase(0);
    EXPECT_EQ(signs.size(), 12u);
    for (const auto& [id, sum] : signs) EXPECT_EQ(sum, 0) << id;

    Plate();
    const int32_t plateTop = FaceWithNormal(0, 0, 1);
    ASSERT_NE(plateTop, 0);
    ASSERT_TRUE(Get<OrderedFn>(SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST)(plateTop, &loops, &entries, &ids));
    run = TakeList(ids, entries);
    EXPECT_EQ(loops, 4);
    // The outer loop first: four straight edges, then the three hole circles (one edge each).
    ASSERT_GE(run.size(), 5u);
    EXPECT_EQ(run[4], 0);
    EXPECT_EQ(std::count(run.begin(), run.end(), 0), 4);
    EXPECT_EQ(static_cast<int32_t>(run.size()), entries);
    // Small loops: holes of diameter 2 and 4 are small for size 4.1, not the one of 6.
    int32_t* small = nullptr;
    ASSERT_TRUE(Get<SmallLoopsFn>(SOLID_ORD_GET_SMALL_LOOP_LIST)(plateTop, 1, 4.1, &count, &small));
    const std::vector<int32_t> smallTop = TakeList(small, count);
    EXPECT_EQ(smallTop.size(), 2u);
    small = reinterpret_cast<int32_t*>(1);
    EXPECT_FALSE(Get<SmallLoopsFn>(SOLID_ORD_GET_SMALL_LOOP_LIST)(plateTop, 1, 1.9, &count, &small));
    EXPECT_EQ(count, 0);
    EXPECT_EQ(small, nullptr);  // nothing small: no array is handed out
    // The feature walk from each hole loop of the top face finds that hole's wall, not the top face.
    ASSERT_TRUE(Get<SmallLoopsFn>(SOLID_ORD_GET_SMALL_LOOP_LIST)(plateTop, 1, 100.0, &count, &small));
    const std::vector<int32_t> holes = TakeList(small, count);
    ASSERT_EQ(holes.size(), 3u);
    std::set<int32_t> walls;
    for (int32_t loop : holes) {
        int32_t feature[FEATURE_CAPACITY] = {};
        ASSERT_TRUE(Get<FeatureFn>(SOLID_ORD_LOOP_FIND_FEATURE)(loop, FEATURE_CAPACITY, feature));
        int32_t faces = 0;
        for (int32_t v : feature)
            if (v < 0) {
                ++faces;
                walls.insert(v);
                EXPECT_NE(-v, g_r.faces[plateTop]);
            }
        EXPECT_EQ(faces, 1);
        // A list too short for the feature stops at its capacity and says so.
        int32_t shortList[3] = {0, 0, 12345};
        EXPECT_FALSE(Get<FeatureFn>(SOLID_ORD_LOOP_FIND_FEATURE)(loop, 2, shortList));
        EXPECT_EQ(shortList[2], 12345);
    }
    EXPECT_EQ(walls.size(), 3u);
    // A hole's circle edge has exactly one internal loop; an outer edge has none.
    int32_t holeEdges = 0;
    for (const auto& [edge, id] : g_r.edges) {
        int32_t loop = 0;
        if (Get<InternalLoopFn>(SOLID_ORD_EDGE_FIND_INTERNAL_LOOP)(edge, &loop)) {
            ++holeEdges;
            EXPECT_NE(loop, 0);
        }
    }
    EXPECT_EQ(holeEdges, 6);  // three holes, top and bottom
    // The outer loop is not a hole: no feature.
    int32_t feature[8] = {};
    ASSERT_TRUE(Get<SmallLoopsFn>(SOLID_ORD_GET_SMALL_LOOP_LIST)(plateTop, 0, 1000.0, &count, &small));
    const std::vector<int32_t> all = TakeList(small, count);
    ASSERT_EQ(all.size(), 4u);
    int32_t outer = 0;
    for (int32_t l : all)
        if (std::find(holes.begin(), holes.end(), l) == holes.end()) outer = l;
    EXPECT_FALSE(Get<FeatureFn>(SOLID_ORD_LOOP_FIND_FEATURE)(outer, 8, feature));
}

// Wrong kinds of handles and non-finite or huge input give the failure value, never a crash or
// a hang.
TEST_P(EngineEval, HostileInputFails)
{
    Block();
    const int32_t face = g_r.faces.begin()->first, edge = g_r.edges.begin()->first;
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    double out[3] = {1, 2, 3}, t = 0;
    const double bad[][3] = {{nan, 0, 0}, {0, inf, 0}, {1e300, 0, 0}};
    for (const auto& b : bad) {
        EXPECT_FALSE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(face, b, out));
        EXPECT_FALSE(Get<XYZtoUVFn>(SOLID_ORD_XYZ_TO_UV)(face, b, out));
        EXPECT_FALSE(Get<XYZtoUVFn>(SOLID_ORD_SURFACE_XYZ_TO_UV)(face, b, out));
        EXPECT_FALSE(Get<NormalFn>(SOLID_ORD_EVAL_FACE_NORMAL)(face, b, out));
        EXPECT_FALSE(Get<XYZtoUVFn>(SOLID_ORD_RATIONAL_UV_TO_UV)(face, b, out));
        EXPECT_FALSE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(edge, b[0] + b[1], out));
        EXPECT_FALSE(Get<XYZtoSFn>(SOLID_ORD_XYZ_TO_S)(edge, b, &t));
    }
    double u = nan, v = 0;
    int32_t changed = 3;
    Get<AdjustFn>(SOLID_ORD_ADJUST_CLOSED_PARAM)(face, 0, 0, &u, &v, &changed);
    EXPECT_EQ(changed, 0);
    // An edge where a face is wanted, a face where an edge is, and a dead handle.
    const double uv[2] = {0.5, 0.5};
    int32_t ids[4], count = 0, *list = nullptr;
    uint8_t flag = 0;
    for (int32_t h : {edge, 987654}) {
        EXPECT_FALSE(Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(h, uv, out));
        EXPECT_FALSE(Get<FourFn>(SOLID_ORD_FACE_IS_FOUR_SIDED)(h, ids));
        EXPECT_FALSE(Get<PlanarFn>(SOLID_ORD_FACE_IS_PLANAR)(h, out));
        EXPECT_FALSE(Get<PoleFn>(SOLID_ORD_FACE_HAS_POLE)(h, out, &flag));
        EXPECT_FALSE(Get<OrderedFn>(SOLID_ORD_GET_ORDERED_FACE_CURVE_LIST)(h, &count, &count, &list));
        EXPECT_FALSE(Get<FeatureFn>(SOLID_ORD_LOOP_FIND_FEATURE)(h, 4, ids));
    }
    for (int32_t h : {face, 987654}) {
        EXPECT_FALSE(Get<CurveFn>(SOLID_ORD_EVAL_CURVE)(h, 0.5, out));
        EXPECT_FALSE(Get<XYZtoSFn>(SOLID_ORD_XYZ_TO_S)(h, out, &t));
        EXPECT_FALSE(Get<EndpointsFn>(SOLID_ORD_GET_CURVE_ENDPOINTS)(h, ids));
        EXPECT_FALSE(Get<InternalLoopFn>(SOLID_ORD_EDGE_FIND_INTERNAL_LOOP)(h, ids));
    }
    EXPECT_EQ(Get<BodyUsingFn>(SOLID_ORD_GET_BODY_USING)(987654), -1);
}

// gmsh meshes the sphere-capped cylinder's boundary representation; every node lies on some face
// and a parameter round trip brings it back to itself.
TEST_P(EngineEval, GmshNodesProjectOntoTheFaces)
{
    if (std::system("gmsh --version >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh not found";
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    int32_t cyl = 0, hole = 0, body = 0;
    ASSERT_EQ(Occ_MakeCylinder(o, z, 5, 12, &cyl), OCC_OK);
    const double base[3] = {0, 0, -1};
    ASSERT_EQ(Occ_MakeCylinder(base, z, 2, 14, &hole), OCC_OK);
    ASSERT_EQ(Occ_Subtract(cyl, hole, &body), OCC_OK);
    std::string data, brep;
    ASSERT_EQ(Occ_WriteContainer(&body, 1, false, false, &data), OCC_OK);
    ASSERT_TRUE(Occ_ContainerToBrep(data.data(), data.size(), &brep));
    {
        std::ofstream f(dir + "/tube.brep");
        f << brep;
    }
    Open(body, "tube");
    const std::string cmd = "cd " + dir + " && gmsh tube.brep -2 -format msh2 -o tube.msh >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    std::ifstream in(dir + "/tube.msh");
    std::string line;
    while (std::getline(in, line) && line != "$Nodes") {}
    int32_t n = 0;
    in >> n;
    ASSERT_GT(n, 50);
    for (int32_t i = 0; i < n; ++i) {
        int32_t tag;
        double p[3];
        in >> tag >> p[0] >> p[1] >> p[2];
        double best = 1e30;
        for (const auto& [f, id] : g_r.faces) {
            double uv[2], q[3];
            if (!Get<XYZtoUVFn>(SOLID_ORD_XYZ_TO_UV)(f, p, uv) || !Get<UVtoXYZFn>(SOLID_ORD_UV_TO_XYZ)(f, uv, q))
                continue;
            best = std::min(best, EngineEvalDist(p, q));
        }
        EXPECT_LT(best, 1e-6) << "node " << tag;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EngineEval,
                         ::testing::Values(EngineEvalEngineCase{"First", TARKO_PARAENGINE, false},
                                           EngineEvalEngineCase{"Second", TARKO_ACISENGINE, true}),
                         [](const ::testing::TestParamInfo<EngineEvalEngineCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
