// Curve lengths and divisions: exact arcs, a parabola against its closed form, partial lengths,
// the bias rule table, the automatic division counts, custom segments, spacing by length, and the
// equal-pieces march that stops at the end of the curve.
#include <cstring>

#include "core/records/curve_mesh_segments_record.h"
#include "geometry/curve_length.h"
#include "tests/geometry/geometry_fixture.h"
#include "tests/support/fake_engine.h"

namespace {

class CurveLengthTest : public GeometryTest {
public:
    static CurveRecord ReadCurve(int32_t id)
    {
        CurveRecord c;
        static BsplineRecord b;
        EXPECT_TRUE(Curve_ReadById(id, &c, &b));
        return c;
    }
    static void SetDefaults(double size, int32_t minimum)
    {
        uint8_t* h = reinterpret_cast<uint8_t*>(Db_Header());
        std::memcpy(h + 4576, &size, sizeof size);
        std::memcpy(h + 4628, &minimum, sizeof minimum);
    }
    // The stand-in engine's edge as a curve record.
    static CurveRecord FakeEdge()
    {
        CurveRecord edge{};
        edge.kind = CURVE_SOLID_EDGE;
        edge.edgeHandle = FakeEngine::EDGE;
        return edge;
    }
    static void SetPointSize(int32_t id, double size)
    {
        PointRecord p;
        ASSERT_TRUE(Get(DBT_POINT, SET_MAIN, id, &p));
        p.meshSize = size;
        ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, id, &p));
    }
};

TEST_F(CurveLengthTest, Lengths)
{
    const CurveRecord arc = ReadCurve(Curve(CURVE_ARC, {{0, 0, 0}, {2, 0, 0}, {0, 2, 0}, {-2, 0, 0}}));
    EXPECT_NEAR(Curve_Length(&arc, nullptr, false), 2 * M_PI, 1e-13);
    EXPECT_NEAR(Curve_LengthBetween(&arc, nullptr, 0.25, 0.75), M_PI, 1e-13);
    // y = 2x - x^2 on [0, 2] as a cubic Bezier: length sqrt(5) + asinh(2) / 2.
    const CurveRecord parabola =
        ReadCurve(Curve(CURVE_SPLINE, {{0, 0, 0}, {2.0 / 3, 4.0 / 3, 0}, {4.0 / 3, 4.0 / 3, 0}, {2, 0, 0}}));
    const double exact = std::sqrt(5.0) + std::asinh(2.0) / 2;
    EXPECT_NEAR(Curve_Length(&parabola, nullptr, false), exact, 1e-5);
    EXPECT_NEAR(Curve_Length(&parabola, nullptr, true), exact, 5e-3);
    EXPECT_NEAR(Curve_LengthBetween(&parabola, nullptr, 0, 0.5), exact / 2, 1e-5);
    EXPECT_EQ(Curve_LengthBetween(&parabola, nullptr, 0.7, 0.2), 0.0);
    const CurveRecord line = ReadCurve(Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}}));
    EXPECT_DOUBLE_EQ(Curve_LengthBetween(&line, nullptr, 0.7, 0.2), -5.0);
    EXPECT_NEAR(Curve_ParamAtDistance(&parabola, nullptr, true, exact / 2), 0.5, 1e-6);
    EXPECT_NEAR(Curve_ParamAtDistance(&parabola, nullptr, false, exact / 2), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(Curve_ParamAtDistance(&line, nullptr, false, 2.5), 0.75);
    double p[3];
    ASSERT_TRUE(Curve_PointAtFraction(&parabola, nullptr, 0.5, p));
    EXPECT_NEAR(p[0], 1.0, 1e-6);
    double v[] = {0.0, 0.25, 1.0};
    Curve_EvenParams(1, &line, nullptr, 3, v);
    EXPECT_EQ(v[1], 0.25);
}

TEST_F(CurveLengthTest, BiasRule)
{
    const int32_t G = CURVE_MESH_GEOMETRIC, C = CURVE_MESH_CENTER;
    struct {
        int32_t n;
        double b;
        int32_t centre, kind;
        std::vector<double> want;
    } rows[] = {
        {5, 2, 0, 0, {0, 0.166667, 0.388889, 0.666667, 1}},
        {5, 2, 0, G, {0, 0.171018, 0.386488, 0.657963, 1}},
        {5, 2, C, 0, {0, 0.333333, 0.5, 0.666667, 1}},
        {4, 2, C, 0, {0, 0.4, 0.6, 1}},
        {6, 3, C, 0, {0, 0.272727, 0.454545, 0.545455, 0.727273, 1}},
        {6, 3, C, G, {0, 0.285476, 0.450296, 0.545455, 0.714524, 1}},
        {3, 7, C, G, {0, 0.5, 1}},
    };
    for (const auto& r : rows)
        for (int32_t i = 0; i < r.n; i++)
            EXPECT_NEAR(Curve_BiasedParam(i, r.n, r.b, r.centre, r.kind, nullptr), r.want[i], 1e-6)
                << "N " << r.n << " b " << r.b << " i " << i;
    for (int32_t i = 0; i < 5; i++) EXPECT_DOUBLE_EQ(Curve_BiasedParam(i, 5, 1.0, C, G, nullptr), i / 4.0);
    EXPECT_DOUBLE_EQ(Curve_BiasedParam(1, 3, 2.0, 0, G, nullptr), Curve_BiasedParam(1, 3, 2.0, 0, 0, nullptr));
}

TEST_F(CurveLengthTest, AutomaticDivisions)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    CurveRecord c = ReadCurve(id);
    int32_t n, centre, kind;
    double bias, *params = nullptr;
    SetDefaults(1.0, 0);
    EXPECT_FALSE(Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params));
    EXPECT_EQ(n, 11);
    EXPECT_EQ(bias, 1.0);
    EXPECT_EQ(params, nullptr);
    SetDefaults(1.0, 30);
    Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params);
    EXPECT_EQ(n, 31);
    SetPointSize(c.point[0], 1.0);
    SetPointSize(c.point[1], 3.0);
    Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params);
    EXPECT_EQ(n, 6);
    EXPECT_FLOAT_EQ(bias, 3.0);
    EXPECT_FALSE(Curve_MeshDivisions(id, &c, nullptr, true, &n, &bias, &centre, &kind, &params));
}

TEST_F(CurveLengthTest, CustomSegments)
{
    const int32_t id = Curve(CURVE_LINE, {{0, 0, 0}, {10, 0, 0}});
    CurveRecord c = ReadCurve(id);
    c.meshDivisions = CURVE_MESH_CUSTOM | 1;
    ASSERT_TRUE(Put(DBT_CURVE, SET_MAIN, id, &c));
    static CurveMeshSegmentsRecord seg{};
    seg.word[0] = 2;
    seg.bias[0] = 1.0f;
    seg.end[0] = 0.5f;
    seg.word[1] = 3;
    seg.bias[1] = 2.0f;
    seg.end[1] = 1.0f;
    seg.word[2] = 40;  // after the end: not counted
    ASSERT_TRUE(Put(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, id, &seg));
    int32_t n, centre, kind;
    double bias, *params = nullptr;
    ASSERT_TRUE(Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params));
    ASSERT_EQ(n, 6);
    ASSERT_NE(params, nullptr);
    EXPECT_EQ(params[0], 0.0);
    EXPECT_GT(params[1], 0.0);
    EXPECT_LT(params[1], 0.5);
    EXPECT_EQ(params[2], 0.5);
    EXPECT_GT(params[3], 0.5);
    EXPECT_LT(params[4], 1.0);
    EXPECT_EQ(params[5], 1.0);
    Curve_FreeDivisions(&params);
    EXPECT_EQ(params, nullptr);
    EXPECT_EQ(Curve_DivisionCount(id, true), 5);
    EXPECT_EQ(Curve_DivisionCount(id, false), 1);
    EXPECT_EQ(Curve_DivisionCount(id + 100, true), 0);

    // A damaged record (no interval ends at 1.0) reads as no spacing instead of summing all
    // 160 slots: millions of nodes from one bad record.
    static CurveMeshSegmentsRecord bad{};
    for (int32_t s = 0; s < CURVE_MESH_SEGMENTS_MAX; s++) {
        bad.word[s] = 65535;
        bad.bias[s] = 1.0f;
        bad.end[s] = 0.5f * static_cast<float>(s + 1) / CURVE_MESH_SEGMENTS_MAX;
    }
    ASSERT_TRUE(Put(DBT_CURVE_MESH_SEGMENTS, SET_MAIN, id, &bad));
    EXPECT_EQ(Curve_DivisionCount(id, true), 0);
    params = nullptr;
    ASSERT_TRUE(Curve_MeshDivisions(id, &c, nullptr, false, &n, &bias, &centre, &kind, &params));
    EXPECT_EQ(n, 0);
    EXPECT_EQ(params, nullptr);
    EXPECT_EQ(Curve_CustomSegmentCount(&seg), 2);
}

TEST_F(CurveLengthTest, SpacingByLengthOnABSpline)
{
    const int32_t id = BSpline({{0, 0, 0}, {0.2, 3, 0}, {1, 3, 0}, {6, 0, 0}, {9, 1, 0}}, 4);
    CurveRecord c;
    static BsplineRecord b;
    Read(id, &c, &b);
    c.meshDivisions = 5 | CURVE_MESH_BY_LENGTH;
    c.meshBias = 1.0f;
    int32_t n, centre, kind;
    double bias, *params = nullptr;
    ASSERT_TRUE(Curve_MeshDivisions(id, &c, &b, false, &n, &bias, &centre, &kind, &params));
    ASSERT_EQ(n, 6);
    const double L = Curve_Length(&c, &b, false);
    for (int32_t i = 1; i < n; i++)
        EXPECT_NEAR(Curve_LengthBetween(&c, &b, params[i - 1], params[i]), L / 5, L * 2e-3) << i;
    // The same fractions back from parameters.
    std::vector<double> back(params, params + n);
    Curve_EvenParams(0, &c, &b, n, back.data());
    for (int32_t i = 0; i < n; i++) EXPECT_NEAR(back[i], i / 5.0, 2e-3) << i;
    Curve_FreeDivisions(&params);
    double pieces[4];
    Curve_ParamAtLengthStep(&c, &b, 3, pieces);
    for (int32_t i = 1; i <= 3; i++)
        EXPECT_NEAR(Curve_LengthBetween(&c, &b, pieces[i - 1], pieces[i]), L / 3, L * 2e-3) << i;
}

// An edge whose engine length exceeds its chords: the march ends at t = 1.
TEST_F(CurveLengthTest, EqualPiecesStopAtTheEnd)
{
    FakeEngine::Install(0);
    FakeEngine::Get().length = 20;
    CurveRecord edge = FakeEdge();
    double p[5];
    Curve_ParamAtLengthStep(&edge, nullptr, 4, p);
    EXPECT_EQ(p[0], 0.0);
    EXPECT_NEAR(p[1], 0.5, 1e-9);
    EXPECT_NEAR(p[2], 1.0, 1e-9);
    EXPECT_EQ(p[3], 1.0);
    EXPECT_EQ(p[4], 1.0);
}

}  // namespace

// A solid edge whose engine fraction is not its length fraction (the stand-in's edge runs from a
// to b as a power of t), with its end points as point records the way an imported edge has them:
// divisions asked by length lie evenly by length at the division points callers evaluate, while
// the automatic divisions and a mesh word spaced by parameter lie evenly in the edge's fraction.
TEST_F(CurveLengthTest, SolidEdgeDivisionsByLengthLieEvenlyByLength)
{
    FakeEngine::Install(0);
    SetDefaults(1, 0);
    CurveRecord edge = FakeEdge();
    edge.point[0] = 1;
    edge.point[1] = 2;
    const struct {
        const char* what;
        double power;
        int32_t word, n;
        bool byLength;  // the division points lie evenly by length, else evenly in t
    } CASES[] = {
        {"four elements by length, t to the power 1.5", 1.5, 4 | CURVE_MESH_BY_LENGTH, 5, true},
        {"four elements by length, t squared", 2.0, 4 | CURVE_MESH_BY_LENGTH, 5, true},
        {"four elements by parameter, t cubed", 3.0, 4, 5, false},
        {"automatic, t squared", 2.0, 0, 11, false},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.what);
        FakeEngine::Get().speedPower = c.power;
        edge.meshDivisions = c.word;
        edge.meshBias = 1.0f;
        int32_t n = 0, centre = 0, kind = 0;
        double bias = 0, *params = nullptr;
        Curve_MeshDivisions(0, &edge, nullptr, false, &n, &bias, &centre, &kind, &params);
        ASSERT_EQ(n, c.n);
        EXPECT_EQ(params != nullptr, c.byLength);
        for (int32_t i = 0; i < n; i++) {
            const double f = i / (n - 1.0);
            double p[3];
            ASSERT_TRUE(Curve_DivisionPoint(&edge, nullptr, i, n, bias, centre, kind, params, p));
            EXPECT_NEAR(p[0], 10.0 * (c.byLength ? f : std::pow(f, c.power)), 1e-4) << i;
        }
        Curve_FreeDivisions(&params);
    }
}

// The engine measures a piece of an edge between fractions of the edge's curve, which may run
// against the edge: on an edge whose fraction runs as t squared the piece from its start to its
// middle is a quarter of it, whichever way its curve runs (it was three quarters on a curve that
// runs the other way).
TEST_F(CurveLengthTest, PieceOfASolidEdgeIsMeasuredAlongTheEdge)
{
    FakeEngine::Install(0);
    FakeEngine::Get().speedPower = 2.0;
    CurveRecord edge = FakeEdge();
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "curve against the edge" : "curve along the edge");
        FakeEngine::Get().partialReversed = reversed;
        EXPECT_NEAR(Curve_LengthBetween(&edge, nullptr, 0.0, 0.5), 2.5, 1e-4);
        EXPECT_NEAR(Curve_LengthBetween(&edge, nullptr, 0.5, 1.0), 7.5, 1e-4);
    }
}
