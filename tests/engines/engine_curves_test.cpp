// Curves in both engine libraries: knot compression, records to kernel curves and back to the
// program's record (checked with an evaluator of our own against closed forms), lines, arcs,
// circles and Bezier segments, reversing, intervals, joining, the pole limit and hostile records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "platform/lib/library.h"

namespace {

typedef bool (*MakeBCurveFn)(const BCurveData*, int32_t*);
typedef bool (*ReverseFn)(int32_t);
typedef bool (*IntervalFn)(int32_t, double*, double*);
typedef bool (*FromLineFn)(const double*, int32_t*);
typedef bool (*FromArcFn)(const double*, const double*, double, const double*, const double*, double*, double*,
                          int32_t*);
typedef bool (*FromCircleFn)(const double*, double*, const double*, int32_t*);
typedef bool (*FromBezierFn)(const double*, const double*, const double*, const double*, int32_t*);
typedef bool (*JoinFn)(int32_t, int32_t, int32_t*);
typedef bool (*ConvertFn)(int32_t, BCurveData*);
typedef bool (*MakeLineFn)(int32_t*, const double*, const double*);
typedef bool (*EllipseFn)(double*, double*, double*, double, double, double*, double*, int32_t*);
typedef bool (*ScaleFn)(int32_t*, double, double);
typedef bool (*CopyFn)(int32_t, int32_t*, double*, double*);
typedef bool (*MakeBSurfFn)(BSurfData*, int32_t*);
typedef bool (*BodyFromBSurfFn)(int32_t, double*, int32_t*);

TEST(KnotCompression, Table)
{
    struct Case {
        std::vector<double> flat, knots;
        std::vector<int32_t> mult;
    } cases[] = {
        {{0, 0, 0, 0, 1, 1, 1, 1}, {0, 1}, {4, 4}},                            // clamped cubic
        {{0, 0, 0.5, 0.5 + 5e-9, 1, 1}, {0, 0.5, 1}, {2, 2, 2}},               // near-equal interior pair
        {{0, 0, 0, 1, 2, 3, 3, 3 + 6e-9}, {0, 1, 2, 3 + 6e-9}, {3, 1, 1, 3}},  // last knot joins its run
        {{0, 0, 1, 1}, {0, 1}, {2, 2}},                                        // single span, degree 1
        {{0, 4e-9, 8e-9, 1.2e-8, 1, 1, 1, 1}, {0, 1.2e-8, 1}, {3, 1, 4}},      // run compared with its first
    };
    for (const Case& c : cases) {
        std::vector<double> k;
        std::vector<int32_t> m;
        SolidCurve_CompressKnots(c.flat.data(), static_cast<int32_t>(c.flat.size()), &k, &m);
        ASSERT_EQ(k.size(), c.knots.size());
        EXPECT_EQ(m, c.mult);
        for (size_t i = 0; i < k.size(); ++i) EXPECT_EQ(k[i], c.knots[i]) << i;  // values kept exactly
    }
}

// Our own evaluation of a program record: de Boor on homogeneous vertices.
void EvalRecord(const BCurveData& r, double t, double out[3])
{
    const int32_t p = r.degree, n = r.vertexCount, dim = r.vertexDim;
    const double* k = r.knots;
    int32_t span = p;
    while (span < n - 1 && t >= k[span + 1]) ++span;
    std::vector<double> d(static_cast<size_t>(p + 1) * 4);
    for (int32_t j = 0; j <= p; ++j) {
        const double* v = r.vertices + static_cast<size_t>(span - p + j) * dim;
        for (int c = 0; c < 3; ++c) d[j * 4 + c] = v[c];
        d[j * 4 + 3] = dim == 4 ? v[3] : 1.0;
    }
    for (int32_t rr = 1; rr <= p; ++rr)
        for (int32_t j = p; j >= rr; --j) {
            const int32_t i = span - p + j;
            const double den = k[i + p - rr + 1] - k[i];
            const double a = den > 0 ? (t - k[i]) / den : 0.0;
            for (int c = 0; c < 4; ++c) d[j * 4 + c] = (1 - a) * d[(j - 1) * 4 + c] + a * d[j * 4 + c];
        }
    for (int c = 0; c < 3; ++c) out[c] = d[p * 4 + c] / d[p * 4 + 3];
}

double Dist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

void EngineCurvesText(int32_t, const char*, ...) {}
void EngineCurvesMessage(int32_t, int32_t, ...) {}
int32_t g_stores = 0, g_next = 0;
std::vector<int32_t> g_edges, g_faces;  // edge and face handles reported
bool EngineCurvesRecord(int32_t op, int32_t kind, int32_t handle, int32_t, int32_t* id, void*)
{
    if (op == SOLID_OP_STORE) ++g_stores;
    if (op == SOLID_OP_STORE && kind == SOLID_KIND_CURVE) g_edges.push_back(handle);
    if (op == SOLID_OP_STORE && kind == SOLID_KIND_SURFACE) g_faces.push_back(handle);
    if (*id == SOLID_NEW_ID) *id = ++g_next;
    return true;
}

struct EngineCurvesEngineCase {
    const char* name;
    const char* path;
    bool second;
};

class EngineCurves : public ::testing::TestWithParam<EngineCurvesEngineCase> {
protected:
    LibHandle lib = nullptr;
    LibEntry e[SOLID_ENTRY_COUNT] = {};
    std::string dir;
    double header[4840 / 8] = {};
    std::vector<void*> owned;

    template <class F> F Get(int32_t ord) const { return reinterpret_cast<F>(e[ord - 1]); }
    void SetUp() override
    {
        g_edges.clear();
        g_faces.clear();
        char tmpl[] = "/tmp/enginecurvesXXXXXX";
        dir = mkdtemp(tmpl);
        lib = Lib_Load(GetParam().path);
        ASSERT_NE(lib, nullptr) << Lib_LastError();
        ASSERT_EQ(Lib_BindEntries(lib, e, SOLID_ENTRY_COUNT), 0);
        header[4664 / 8] = 1.0;
        Get<SolidIOFn>(SOLID_ORD_IO)(EngineCurvesText, EngineCurvesMessage, EngineCurvesRecord, header,
                                     (dir + "/model").c_str());
        uint8_t rollback = 0;
        ASSERT_TRUE(Get<SolidStartFn>(SOLID_ORD_START)(&rollback, 0));
        Occ_Start();
        OccFile_Start();
    }
    void TearDown() override
    {
        for (void* p : owned) Get<SolidFreeFn>(SOLID_ORD_FREE)(p);
        Get<SolidEndFn>(SOLID_ORD_END)();
        OccFile_Reset();
        Occ_End();
        const std::string cmd = "rm -rf " + dir;
        if (std::system(cmd.c_str()) != 0) ADD_FAILURE() << cmd;
    }
    // The program record of a curve; its arrays are freed at the end of the test.
    bool Convert(int32_t curve, BCurveData* r)
    {
        *r = BCurveData{};
        r->kind = -1;
        if (!Get<ConvertFn>(SOLID_ORD_CONVERT_EDGE_TO_TARKO_CURVE)(curve, r)) return false;
        if (r->vertices != nullptr) owned.push_back(r->vertices);
        if (r->knots != nullptr) owned.push_back(r->knots);
        return true;
    }
    // A converted B-spline's point at the fraction f of its knot range.
    static void At(const BCurveData& r, double f, double out[3])
    {
        const double a = r.knots[r.degree], b = r.knots[r.vertexCount];
        EvalRecord(r, a + (b - a) * f, out);
    }
    // A block made in this program's kernel session, opened whole in the engine.
    int32_t Block()
    {
        const double c[3] = {0, 0, 0}, d[3] = {10, 20, 30};
        int32_t b = 0;
        EXPECT_EQ(Occ_MakeBlock(c, d, &b), OCC_OK);
        return Open(b);
    }
    int32_t Open(int32_t b)
    {
        std::string data;
        EXPECT_EQ(Occ_WriteContainer(&b, 1, false, false, &data), OCC_OK);
        const std::string path = dir + "/block.part";
        EXPECT_EQ(OccFile_WritePart(path.c_str(), OCC_FILE_FORMAT_TEXT, data, "SCH=TEST;"), OCC_FILE_OK);
        int32_t handle = 0;
        EXPECT_TRUE(Get<SolidOpenBodyFn>(SOLID_ORD_OPEN_BODY)(path.c_str(), &handle, 0, nullptr));
        return handle;
    }
    std::vector<int32_t> Edges(int32_t body)
    {
        int32_t n = 0, *ids = nullptr;
        EXPECT_TRUE(Get<bool (*)(int32_t, int32_t*, int32_t**)>(SOLID_ORD_GET_CURVE_LIST)(body, &n, &ids));
        std::vector<int32_t> out(ids, ids + n);
        Get<SolidFreeFn>(SOLID_ORD_FREE)(ids);
        return out;
    }
    bool Make(const BCurveData& d, int32_t* c) { return Get<MakeBCurveFn>(SOLID_ORD_MAKE_B_CURVE)(&d, c); }
};

// A clamped cubic of n poles on a wave, with uniform interior knots.
struct Wave {
    std::vector<double> v, k;
    BCurveData d{};
    explicit Wave(int32_t n)
    {
        for (int32_t i = 0; i < n; ++i) {
            v.push_back(i);
            v.push_back(std::sin(i * 0.7));
            v.push_back(0.1 * i * i / n);
        }
        for (int i = 0; i < 4; ++i) k.push_back(0.0);
        for (int32_t i = 1; i < n - 3; ++i) k.push_back(static_cast<double>(i) / (n - 3));
        for (int i = 0; i < 4; ++i) k.push_back(1.0);
        d.degree = 3;
        d.vertexCount = n;
        d.vertexDim = 3;
        d.vertices = v.data();
        d.knotCount = static_cast<int32_t>(k.size());
        d.knots = k.data();
        d.start = 0.0;
        d.end = 1.0;
    }
};

TEST_P(EngineCurves, ArcIsOnItsCircle)
{
    const double centre[3] = {1, 2, 3}, normal[3] = {0, 0, 1}, start[3] = {3.1, 2, 3}, end[3] = {1, 4, 3};
    double t0 = -1, t1 = -1;
    int32_t arc = 0;
    ASSERT_TRUE(Get<FromArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(centre, normal, 2.0, start, end, &t0, &t1, &arc));
    EXPECT_LT(t0, t1);
    BCurveData r;
    ASSERT_TRUE(Convert(arc, &r));
    ASSERT_EQ(r.kind, SOLID_CURVE_KIND_BSPLINE);
    EXPECT_EQ(r.rational, 1);
    EXPECT_EQ(r.vertexDim, 4);
    EXPECT_EQ(r.periodic, 0);
    const double radius = GetParam().second ? 2.1 : 2.0;  // the second engine takes it from the start point
    double first[3], last[3];
    At(r, 0.0, first);
    At(r, 1.0, last);
    EXPECT_NEAR(first[0], 1 + radius, 1e-12);
    EXPECT_NEAR(last[1], 2 + radius, 1e-12);
    for (int i = 0; i <= 100; ++i) {
        double p[3];
        At(r, i / 100.0, p);
        EXPECT_NEAR(Dist(p, centre), radius, 1e-12) << i;
        EXPECT_NEAR(p[2], 3.0, 1e-12);
        EXPECT_GE(p[0], 1 - 1e-12);  // the quarter anticlockwise about +z
        EXPECT_GE(p[1], 2 - 1e-12);
    }
    // Coincident start and end, a zero normal, NaN: refused.
    const double zero[3] = {0, 0, 0}, nan[3] = {std::nan(""), 0, 0};
    EXPECT_FALSE(Get<FromArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(centre, normal, 2.0, start, start, &t0, &t1, &arc));
    EXPECT_FALSE(Get<FromArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(centre, zero, 2.0, start, end, &t0, &t1, &arc));
    EXPECT_FALSE(Get<FromArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(centre, normal, 2.0, nan, end, &t0, &t1, &arc));
}

TEST_P(EngineCurves, LineCircleBezierAgainstClosedForms)
{
    // A line comes back as its two end points.
    const double six[6] = {0, 0, 0, 3, 4, 0};
    int32_t line = 0;
    ASSERT_TRUE(Get<FromLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(six, &line));
    BCurveData r;
    ASSERT_TRUE(Convert(line, &r));
    EXPECT_EQ(r.kind, SOLID_CURVE_KIND_LINE);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(r.vertices[i], six[i], 1e-15);
    const double same[6] = {1, 1, 1, 1, 1, 1};
    EXPECT_FALSE(Get<FromLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(same, &line));

    // A circle: its normal normalised in place, every point at the radius, ends meeting.
    const double centre[3] = {0, 0, 1}, point[3] = {2, 0, 1};
    double normal[3] = {0, 0, 2};
    int32_t circle = 0;
    ASSERT_TRUE(Get<FromCircleFn>(SOLID_ORD_MAKE_B_CURVE_FROM_CIRCLE)(centre, normal, point, &circle));
    EXPECT_EQ(normal[2], 1.0);
    ASSERT_TRUE(Convert(circle, &r));
    ASSERT_EQ(r.kind, SOLID_CURVE_KIND_BSPLINE);
    EXPECT_EQ(r.closed, 1);
    EXPECT_EQ(r.periodic, 0);
    for (int i = 0; i <= 100; ++i) {
        double p[3];
        At(r, i / 100.0, p);
        EXPECT_NEAR(Dist(p, centre), 2.0, 1e-12) << i;
    }
    double p0[3];
    At(r, 0.0, p0);
    EXPECT_LT(Dist(p0, point), 1e-12);  // starts at the given point

    // A cubic Bezier segment against its Bernstein form.
    const double b[4][3] = {{0, 0, 0}, {1, 2, 0}, {3, 2, 1}, {4, 0, 0}};
    int32_t bez = 0;
    ASSERT_TRUE(Get<FromBezierFn>(SOLID_ORD_MAKE_B_CURVE_FROM_BEZIER)(b[0], b[1], b[2], b[3], &bez));
    ASSERT_TRUE(Convert(bez, &r));
    ASSERT_EQ(r.kind, SOLID_CURVE_KIND_BSPLINE);
    for (int i = 0; i <= 100; ++i) {
        const double t = i / 100.0, s = 1 - t;
        double want[3], got[3];
        for (int c = 0; c < 3; ++c)
            want[c] = s * s * s * b[0][c] + 3 * s * s * t * b[1][c] + 3 * s * t * t * b[2][c] + t * t * t * b[3][c];
        At(r, t, got);
        EXPECT_LT(Dist(want, got), 1e-12) << i;
    }
}

TEST_P(EngineCurves, RecordRoundTripAndPoleLimit)
{
    Wave w(7);
    int32_t c = 0;
    ASSERT_TRUE(Make(w.d, &c));
    BCurveData r;
    ASSERT_TRUE(Convert(c, &r));
    ASSERT_EQ(r.kind, SOLID_CURVE_KIND_BSPLINE);
    ASSERT_EQ(r.vertexCount, 7);
    ASSERT_EQ(r.degree, 3);
    for (int i = 0; i < 11; ++i) EXPECT_NEAR(r.knots[i], w.k[i], 1e-12) << i;  // 7 + 3 + 1 knots
    for (int i = 0; i <= 50; ++i) {
        double a[3], b[3];
        EvalRecord(w.d, i / 50.0, a);
        At(r, i / 50.0, b);
        EXPECT_LT(Dist(a, b), 1e-9) << i;
    }

    // A rational record with unit weights is the same curve.
    std::vector<double> h;
    for (size_t i = 0; i < w.v.size(); i += 3) h.insert(h.end(), {w.v[i], w.v[i + 1], w.v[i + 2], 1.0});
    BCurveData rat = w.d;
    rat.rational = 1;
    rat.vertexDim = 4;
    rat.vertices = h.data();
    int32_t c2 = 0;
    ASSERT_TRUE(Make(rat, &c2));
    BCurveData r2;
    ASSERT_TRUE(Convert(c2, &r2));
    double a[3], b[3];
    At(r, 0.37, a);
    At(r2, 0.37, b);
    EXPECT_LT(Dist(a, b), 1e-12);

    // Reversing twice gives the curve back; once, it runs the other way.
    ASSERT_TRUE(Get<ReverseFn>(SOLID_ORD_REVERSE_B_CURVE)(c));
    ASSERT_TRUE(Convert(c, &r2));
    At(r2, 0.0, a);
    EXPECT_LT(Dist(a, &w.v[18]), 1e-12);
    ASSERT_TRUE(Get<ReverseFn>(SOLID_ORD_REVERSE_B_CURVE)(c));
    ASSERT_TRUE(Convert(c, &r2));
    for (int i = 0; i <= 10; ++i) {
        At(r, i / 10.0, a);
        At(r2, i / 10.0, b);
        EXPECT_LT(Dist(a, b), 1e-12);
    }

    // 300 poles: re-fitted to at most 110 by the first engine, refused by the second.
    Wave big(300);
    int32_t cb = 0;
    ASSERT_TRUE(Make(big.d, &cb));
    BCurveData rb;
    rb.vertexCount = -5;
    if (GetParam().second) {
        EXPECT_FALSE(Convert(cb, &rb));
        EXPECT_EQ(rb.kind, -1);  // the record as it was
    } else {
        ASSERT_TRUE(Convert(cb, &rb));
        EXPECT_LE(rb.vertexCount, 110);
        EXPECT_EQ(rb.knots[0], rb.knots[rb.degree]);  // clamped
        double s[3], e[3], bs[3], be[3];
        At(rb, 0, s);
        At(rb, 1, e);
        EvalRecord(big.d, 0, bs);
        EvalRecord(big.d, 1, be);
        EXPECT_LT(Dist(s, bs), 1e-9);
        EXPECT_LT(Dist(e, be), 1e-9);
    }
}

TEST_P(EngineCurves, IntervalsAndRanges)
{
    Wave w(7);
    w.d.start = 0.0;
    w.d.end = 0.5;
    int32_t c = 0;
    ASSERT_TRUE(Make(w.d, &c));
    double t0 = -1, t1 = -1;
    ASSERT_TRUE(Get<IntervalFn>(SOLID_ORD_B_CURVE_GET_INTERVAL)(c, &t0, &t1));
    EXPECT_EQ(t0, 0.0);
    EXPECT_EQ(t1, GetParam().second ? 1.0 : 0.5);  // the first engine cuts the wanted range out
    BCurveData r;
    ASSERT_TRUE(Convert(c, &r));
    double end[3], want[3];
    At(r, 1.0, end);
    EvalRecord(w.d, GetParam().second ? 1.0 : 0.5, want);
    EXPECT_LT(Dist(end, want), 1e-9);
}

TEST_P(EngineCurves, HostileRecordsGiveFalse)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Bad {
        const char* what;
        void (*spoil)(BCurveData*, std::vector<double>* v, std::vector<double>* k);
    } cases[] = {
        {"knot count short", [](BCurveData* d, std::vector<double>*, std::vector<double>*) { --d->knotCount; }},
        {"vertex count above arrays",
         [](BCurveData* d, std::vector<double>*, std::vector<double>*) { d->vertexCount = 1 << 30; }},
        {"degree 0", [](BCurveData* d, std::vector<double>*, std::vector<double>*) { d->degree = 0; }},
        {"degree 40",
         [](BCurveData* d, std::vector<double>*, std::vector<double>*) {
             d->degree = 40;
             d->knotCount = d->vertexCount + 41;
         }},
        {"decreasing knots", [](BCurveData*, std::vector<double>*, std::vector<double>* k) { (*k)[5] = 0.9; }},
        {"NaN vertex", [](BCurveData*, std::vector<double>* v, std::vector<double>*) { (*v)[4] = std::nan(""); }},
        {"NaN knot", [](BCurveData*, std::vector<double>*, std::vector<double>* k) { (*k)[4] = std::nan(""); }},
        {"null knots", [](BCurveData* d, std::vector<double>*, std::vector<double>*) { d->knots = nullptr; }},
        {"vertex near the double range",
         [](BCurveData*, std::vector<double>* v, std::vector<double>*) { (*v)[2] = 1e300; }},
        {"interior knot too often", [](BCurveData*, std::vector<double>*,
                                       std::vector<double>* k) { (*k)[4] = (*k)[5] = (*k)[6] = (*k)[7] = 0.5; }},
    };
    (void)nan;
    for (const Bad& b : cases) {
        Wave w(8);
        b.spoil(&w.d, &w.v, &w.k);
        int32_t c = 12345;
        EXPECT_FALSE(Make(w.d, &c)) << b.what;
        EXPECT_EQ(c, 12345) << b.what;
    }
    // A zero weight in a rational record.
    Wave w(5);
    std::vector<double> h;
    for (size_t i = 0; i < w.v.size(); i += 3) h.insert(h.end(), {w.v[i], w.v[i + 1], w.v[i + 2], 1.0});
    h[7] = 0.0;
    w.d.rational = 1;
    w.d.vertexDim = 4;
    w.d.vertices = h.data();
    int32_t c = 0;
    EXPECT_FALSE(Make(w.d, &c));
    EXPECT_FALSE(Get<MakeBCurveFn>(SOLID_ORD_MAKE_B_CURVE)(nullptr, &c));
    BCurveData r;
    EXPECT_FALSE(Convert(987654, &r));
    EXPECT_FALSE(Get<ReverseFn>(SOLID_ORD_REVERSE_B_CURVE)(987654));
}

TEST_P(EngineCurves, JoinMeetingLinesRefuseGap)
{
    const double l1[6] = {0, 0, 0, 3, 0, 0}, l2[6] = {3, 0, 0, 3, 4, 0}, gap[6] = {3, 1e-6, 0, 3, 4, 0};
    int32_t a = 0, b = 0, g = 0, j = 0;
    ASSERT_TRUE(Get<FromLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(l1, &a));
    ASSERT_TRUE(Get<FromLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(l2, &b));
    ASSERT_TRUE(Get<FromLineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE)(gap, &g));
    ASSERT_TRUE(Get<JoinFn>(SOLID_ORD_JOIN_B_CURVES)(a, b, &j));
    BCurveData r;
    ASSERT_TRUE(Convert(j, &r));
    ASSERT_EQ(r.kind, SOLID_CURVE_KIND_BSPLINE);
    EXPECT_EQ(r.degree, 3);
    // Length over each knot span (the corner sits on a knot), every point on one of the lines.
    double length = 0, prev[3], p[3];
    At(r, 0, prev);
    EXPECT_LT(Dist(prev, l1), 1e-12);
    const int32_t spans = 200;
    for (int32_t s = r.degree; s < r.vertexCount; ++s) {
        const double ka = r.knots[s], kb = r.knots[s + 1];
        if (!(kb > ka)) continue;
        for (int32_t i = 1; i <= spans; ++i) {
            EvalRecord(r, ka + (kb - ka) * i / spans, p);
            EXPECT_TRUE(std::fabs(p[1]) < 1e-9 || std::fabs(p[0] - 3) < 1e-9) << p[0] << " " << p[1];
            length += Dist(prev, p);
            for (int c = 0; c < 3; ++c) prev[c] = p[c];
        }
    }
    EXPECT_NEAR(length, 7.0, 1e-9);
    EXPECT_LT(Dist(prev, l2 + 3), 1e-12);
    // Reversed second line: still joined, from the first's start.
    int32_t j2 = 0;
    ASSERT_TRUE(Get<ReverseFn>(SOLID_ORD_REVERSE_B_CURVE)(b) || GetParam().second);
    ASSERT_TRUE(Get<JoinFn>(SOLID_ORD_JOIN_B_CURVES)(a, b, &j2));
    EXPECT_FALSE(Get<JoinFn>(SOLID_ORD_JOIN_B_CURVES)(a, g, &j)) << "joined across a 1e-6 gap";
}

TEST_P(EngineCurves, TrimmedCirclesEllipsesScaledAndCopiedCurves)
{
    const bool second = GetParam().second;
    const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x1[3] = {1, 0, 0}, y1[3] = {0, 1, 0};
    double t0 = -1, t1 = -1;
    int32_t c = 0;
    // A copy of an arc: the first engine reports the source's interval, the second 0 to 1.
    int32_t arc = 0, copy = 0;
    ASSERT_TRUE(Get<FromArcFn>(SOLID_ORD_MAKE_B_CURVE_FROM_ARC)(o, z, 1.0, x1, y1, &t0, &t1, &arc));
    double c0 = -1, c1 = -1;
    ASSERT_TRUE(Get<CopyFn>(SOLID_ORD_COPY_B_CURVE)(arc, &copy, &c0, &c1));
    EXPECT_NE(copy, arc);
    EXPECT_EQ(c0, second ? 0.0 : t0);
    EXPECT_EQ(c1, second ? 1.0 : t1);
    BCurveData r;
    ASSERT_TRUE(Convert(copy, &r));
    double p[3];
    At(r, 0.5, p);
    EXPECT_NEAR(p[0], std::sqrt(0.5), 1e-12);  // the copy's midpoint halfway round the quarter
    EXPECT_FALSE(Get<CopyFn>(SOLID_ORD_COPY_B_CURVE)(987654, &copy, &c0, &c1));

    if (second) {  // the second engine has no bare line, trimmed circle, ellipse or scaling
        // a refusing entry of its own type, without arguments (the sanitizer build checks the type)
        EXPECT_FALSE(reinterpret_cast<bool (*)()>(reinterpret_cast<void (*)()>(Get<MakeLineFn>(SOLID_ORD_MAKE_LINE)))());
        return;
    }
    // A bare line runs over 0 to its length.
    const double e345[3] = {3, 4, 0};
    ASSERT_TRUE(Get<MakeLineFn>(SOLID_ORD_MAKE_LINE)(&c, o, e345));
    ASSERT_TRUE(Get<IntervalFn>(SOLID_ORD_B_CURVE_GET_INTERVAL)(c, &t0, &t1));
    EXPECT_EQ(t0, 0.0);
    EXPECT_NEAR(t1, 5.0, 1e-15);
    EXPECT_FALSE(Get<MakeLineFn>(SOLID_ORD_MAKE_LINE)(&c, o, o));

    // A trimmed circle from start to end: t0 = 0, t1 the angle.
    ASSERT_TRUE(Get<FromArcFn>(SOLID_ORD_MAKE_ARC)(o, z, 1.0, x1, y1, &t0, &t1, &c));
    EXPECT_EQ(t0, 0.0);
    EXPECT_NEAR(t1, M_PI / 2, 1e-12);
    EXPECT_FALSE(Get<FromArcFn>(SOLID_ORD_MAKE_ARC)(o, z, 1.0, x1, x1, &t0, &t1, &c));

    // Ellipses: the whole one for equal ends, else the arc between the parameters that does not
    // cross the seam; directions normalised in the caller's arrays.
    const double a = 3, b = 2;
    double centre[3] = {0, 0, 0}, major[3] = {2, 0, 0}, other[3] = {0, 5, 0};
    double s[3] = {a * std::cos(5.0), b * std::sin(5.0), 0}, e[3] = {a * std::cos(1.0), b * std::sin(1.0), 0};
    ASSERT_TRUE(Get<EllipseFn>(SOLID_ORD_MAKE_ELLIPSE)(centre, major, other, a, b, s, e, &c));
    EXPECT_EQ(major[0], 1.0);
    EXPECT_EQ(other[1], 1.0);
    ASSERT_TRUE(Convert(c, &r));
    At(r, 0.0, p);
    EXPECT_NEAR(p[0], a * std::cos(1.0), 1e-9);
    EXPECT_NEAR(p[1], b * std::sin(1.0), 1e-9);
    for (int i = 0; i <= 100; ++i) {
        At(r, i / 100.0, p);
        EXPECT_NEAR(p[0] * p[0] / (a * a) + p[1] * p[1] / (b * b), 1.0, 1e-12) << i;
        EXPECT_LE(p[0], a * std::cos(1.0) + 1e-9);  // round by -x, not across the seam at +x
    }
    double s2[3] = {a, 0, 0}, e2[3] = {a, 0, 0};
    ASSERT_TRUE(Get<EllipseFn>(SOLID_ORD_MAKE_ELLIPSE)(centre, major, other, a, b, s2, e2, &c));
    ASSERT_TRUE(Convert(c, &r));
    EXPECT_EQ(r.closed, 1);

    // Scaling by 2 replaces the curve with a line to (2, 0, 0) and deletes the old one.
    ASSERT_TRUE(Get<MakeLineFn>(SOLID_ORD_MAKE_LINE)(&c, o, x1));
    const int32_t old = c;
    ASSERT_TRUE(Get<ScaleFn>(SOLID_ORD_SCALE_B_CURVE)(&c, 2.0, 1e-6));
    EXPECT_NE(c, old);
    ASSERT_TRUE(Convert(c, &r));
    ASSERT_EQ(r.kind, SOLID_CURVE_KIND_LINE);
    EXPECT_NEAR(r.vertices[3], 2.0, 1e-15);
    EXPECT_FALSE(Convert(old, &r));
}

TEST_P(EngineCurves, SurfaceRecordsAndSheets)
{
    // A rational bilinear patch with repeated knot values written out (and a near-equal pair).
    std::vector<double> v = {1, 2, 3, 0.5, 1, 6, 3, 0.5, 5, 2, 3, 0.5, 5, 6, 3, 0.5};
    std::vector<double> uk = {0, 0, 1, 1}, vk = {0, 5e-9, 2, 2};
    BSurfData d{};
    d.uDegree = d.vDegree = 1;
    d.uCount = d.vCount = 2;
    d.vertexDim = 4;
    d.rational = 1;
    d.vertices = v.data();
    d.uKnotCount = d.vKnotCount = 4;
    d.uKnots = uk.data();
    d.vKnots = vk.data();
    int32_t surf = 0;
    if (GetParam().second) {
        EXPECT_FALSE(reinterpret_cast<bool (*)()>(reinterpret_cast<void (*)()>(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)))());
        return;
    }
    // Refused records leave the caller's arrays alone.
    BSurfData bad = d;
    bad.vKnotCount = 3;
    EXPECT_FALSE(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)(&bad, &surf));
    EXPECT_EQ(v[0], 1.0);
    ASSERT_TRUE(Get<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF)(&d, &surf));
    EXPECT_EQ(v[0], 0.5);  // homogeneous in the caller's array now
    EXPECT_EQ(v[1], 1.0);
    EXPECT_EQ(v[2], 1.5);
    EXPECT_EQ(v[3], 0.5);
    EXPECT_EQ(vk[0], 0.0);  // a run keeps its first value
    EXPECT_EQ(vk[1], 2.0);
    double box[4] = {1, 0, 0.25, 2};
    int32_t body = 0;
    ASSERT_TRUE(Get<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF)(surf, box, &body));
    EXPECT_EQ(box[0], 0.25);
    EXPECT_EQ(box[2], 1.0);
    EXPECT_TRUE(Get<SolidBodyTestFn>(SOLID_ORD_IS_BODY_SHEET)(body));
    // An empty box and one beyond the surface's range (which the kit's face maker cannot take).
    double empty[4] = {0, 1, 1, 1}, beyond[4] = {0, 0, 1e6, 2};
    EXPECT_FALSE(Get<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF)(surf, empty, &body));
    EXPECT_FALSE(Get<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF)(surf, beyond, &body));
    // Scaling a surface by 2 replaces it by one twice the size over the same parameters: its
    // sheet over the same box has four times the area (the IGES reader brings its surfaces into
    // kernel units so; the surface was refused and stayed in model units).
    typedef double (*AreaFn)(int32_t, uint8_t);
    const int32_t unscaled = surf;
    ASSERT_TRUE(Get<ScaleFn>(SOLID_ORD_SCALE_B_CURVE)(&surf, 2.0, 1e-6));
    EXPECT_NE(surf, unscaled);
    int32_t grown = 0;
    double same[4] = {0.25, 0, 1, 2};
    ASSERT_TRUE(Get<BodyFromBSurfFn>(SOLID_ORD_MAKE_BODY_FROM_B_SURF)(surf, same, &grown));
    const double a = Get<AreaFn>(SOLID_ORD_AREA_FACE)(body, 1), b = Get<AreaFn>(SOLID_ORD_AREA_FACE)(grown, 1);
    ASSERT_GT(a, 0.0);
    EXPECT_NEAR(b, 4.0 * a, 1e-9 * b);
}

TEST_P(EngineCurves, SplitEdgeAtAPoint)
{
    typedef bool (*SplitFn)(int32_t, const double*);
    typedef bool (*EvalFn)(int32_t, double, double*);
    const int32_t body = Block();
    ASSERT_NE(body, 0);
    ASSERT_EQ(Edges(body).size(), 12u);
    ASSERT_FALSE(g_edges.empty());
    const std::vector<int32_t> edges = g_edges;
    double mid[3];
    ASSERT_TRUE(Get<EvalFn>(SOLID_ORD_EVAL_CURVE)(edges[0], 0.5, mid));
    // A point off the edge (the first engine; the second cuts at the nearest point), an end point
    // and NaN are refused; the body keeps its edges.
    double off[3] = {mid[0], mid[1], mid[2]};
    off[0] += 0.01;
    off[1] += 0.01;
    off[2] += 0.01;
    double end[3];
    ASSERT_TRUE(Get<EvalFn>(SOLID_ORD_EVAL_CURVE)(edges[0], 0.0, end));
    const double nan[3] = {std::nan(""), 0, 0};
    for (const double* p : {static_cast<const double*>(off), static_cast<const double*>(end), nan})
        if (p != off || !GetParam().second) {
            EXPECT_FALSE(Get<SplitFn>(SOLID_ORD_SPLIT_EDGE)(edges[0], p));
        }
    EXPECT_EQ(Edges(body).size(), 12u);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body));
    // At the middle: one edge more, the body valid and reported again.
    g_stores = 0;
    ASSERT_TRUE(Get<SplitFn>(SOLID_ORD_SPLIT_EDGE)(edges[0], mid));
    EXPECT_EQ(Edges(body).size(), 13u);
    EXPECT_GT(g_stores, 0);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body));
}

// A cylinder of radius 2 and height 5: constant-parameter curves of its side are lines of its
// height (constant angle) and circles of its radius (constant height).
TEST_P(EngineCurves, ConstantParameterCurvesOfACylinder)
{
    typedef bool (*IsoFn)(int32_t, uint8_t, uint8_t, double, double, uint8_t);
    typedef bool (*PlanarFn)(int32_t, double*);
    const bool second = GetParam().second;
    const double base[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    int32_t made = 0;
    ASSERT_EQ(Occ_MakeCylinder(base, axis, 2.0, 5.0, &made), OCC_OK);
    const int32_t body = Open(made);
    int32_t side = 0;
    for (int32_t f : g_faces) {
        double n[3];
        if (!Get<PlanarFn>(SOLID_ORD_FACE_IS_PLANAR)(f, n)) side = f;
    }
    ASSERT_NE(side, 0);
    const IsoFn iso = Get<IsoFn>(SOLID_ORD_MAKE_CONSTANT_PARAMETER_CURVE);
    if (second) {
        EXPECT_FALSE(iso(side, 1, 1, 1.0, 2.5, 0));  // imprints only
    } else {
        // Without imprint: two wire bodies, a line of the height and a circle of the radius.
        g_edges.clear();
        ASSERT_TRUE(iso(side, 1, 1, 1.0, 2.5, 0));
        int lines = 0, circles = 0;
        for (int32_t e : g_edges) {
            BCurveData r;
            ASSERT_TRUE(Convert(e, &r));
            if (r.kind == SOLID_CURVE_KIND_LINE) {
                ++lines;
                EXPECT_NEAR(Dist(r.vertices, r.vertices + 3), 5.0, 1e-9);
                EXPECT_NEAR(std::hypot(r.vertices[0], r.vertices[1]), 2.0, 1e-9);
            } else {
                ++circles;
                EXPECT_EQ(r.closed, 1);
                for (int i = 0; i <= 20; ++i) {
                    double p[3];
                    At(r, i / 20.0, p);
                    EXPECT_NEAR(std::hypot(p[0], p[1]), 2.0, 1e-9);
                    EXPECT_NEAR(p[2], 2.5, 1e-9);
                }
            }
        }
        EXPECT_EQ(lines, 1);
        EXPECT_EQ(circles, 1);
        EXPECT_EQ(Edges(body).size(), 3u);            // the cylinder itself unchanged
        EXPECT_FALSE(iso(side, 0, 1, 1.0, 99.0, 0));  // a height outside the face
    }
    // Imprinted: the line of constant angle splits the side; the body gains edges and stays valid.
    const size_t before = Edges(body).size();
    ASSERT_TRUE(second ? iso(side, 0, 1, 1.0, 2.5, 1) : iso(side, 1, 0, 1.0, 2.5, 1));
    EXPECT_GT(Edges(body).size(), before);
    EXPECT_TRUE(Get<SolidCheckBodyFn>(SOLID_ORD_CHECK_BODY)(body));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, EngineCurves,
                         ::testing::Values(EngineCurvesEngineCase{"First", TARKO_PARAENGINE, false},
                                           EngineCurvesEngineCase{"Second", TARKO_ACISENGINE, true}),
                         [](const ::testing::TestParamInfo<EngineCurvesEngineCase>& i) {
                             return std::string(i.param.name);
                         });

}  // namespace
