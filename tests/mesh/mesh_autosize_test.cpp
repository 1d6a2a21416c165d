// Automatic mesh sizing on a scratch model: the run's initial sizing and stage order, the arc
// refinement by ratio, the balancing of opposite sides, the vertex grading and its ratio solver.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/curve_mesh_segments_record.h"
#include "geometry/curve_length.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_autosize_groups.h"
#include "mesh/mesh_curve_sizes.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/support/analytic_engine.h"

namespace {

constexpr int32_t SURFACES = 20;
constexpr int32_t CURVES = 21;

class AutoSizeTest : public SurfaceTest {
protected:
    void TearDown() override
    {
        Db_DeleteSet(DBT_ID_BITS, SURFACES);
        Db_DeleteSet(DBT_ID_BITS, CURVES);
        SurfaceTest::TearDown();
    }
    static int32_t LineIds(int32_t a, int32_t b)
    {
        CurveRecord c;
        Ent_InitCurve(&c, CURVE_LINE, a, b, 0, 0, 0);
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        EXPECT_TRUE(Ent_StoreCurve(id, &c, nullptr, false));
        return id;
    }
    static int32_t Count(int32_t curve) { return Curve_DivisionCount(curve, true); }
    static std::vector<double> Lengths(int32_t curve)
    {
        std::vector<double> t;
        EXPECT_TRUE(Mesh_CurveNodeParams(curve, &t));
        CurveRecord c;
        static BsplineRecord b;
        EXPECT_TRUE(Curve_ReadById(curve, &c, &b));
        std::vector<double> len;
        for (size_t i = 1; i < t.size(); i++) len.push_back(Curve_LengthBetween(&c, &b, t[i - 1], t[i]));
        return len;
    }
    static int32_t Arc(double degrees, double radius)
    {
        auto at = [&](double a) {
            const double r = a * M_PI / 180.0;
            return Vec3{radius * std::cos(r), radius * std::sin(r), 0};
        };
        return Curve(CURVE_ARC, {{0, 0, 0}, at(0), at(degrees / 2), at(degrees)});
    }
};

TEST(AutoSizeRatio, ArcCountsAndChordRatio)
{
    struct Row {
        double angle;
        int32_t n;
        double ratio;
        int32_t want;
    };
    const Row rows[] = {
        {90, 2, 0.1, 4},    // 45 degrees gives 0.207, 22.5 gives 0.0995
        {90, 8, 0.1, 8},    // already fine
        {360, 1, 0.1, 16},  // a full turn: 0.5 at one element, first count at or below 0.1
        {90, 0, 0.1, 0},    // no count stays no count
        {90, 2, 0.0, 2},    // ratio off
    };
    for (const Row& r : rows) EXPECT_EQ(Mesh_ArcCountForRatio(r.angle, r.n, r.ratio), r.want) << r.angle << " " << r.n;
    // The chord measure is half the tangent of half the subtended angle.
    const double centre[3] = {0, 0, 0}, a[3] = {1, 0, 0}, b[3] = {0, 1, 0}, far[3] = {-3, 0, 0};
    EXPECT_NEAR(Mesh_ChordRatio(a, b, centre), (1 - std::cos(M_PI / 2)) / (2 * std::sin(M_PI / 2)), 1e-12);
    // A chord longer than the diameter must fail any ratio test, not produce NaN.
    EXPECT_GT(Mesh_ChordRatio(a, far, centre), 1e29);
}

TEST_F(AutoSizeTest, CurvatureStageGrowsArcsAndLeavesLines)
{
    const int32_t arc = Arc(90, 10), line = Line({0, 0, 0}, {10, 0, 0});
    ASSERT_TRUE(Mesh_SetCurveSize(arc, 2, 1.0));
    ASSERT_TRUE(Mesh_SetCurveSize(line, 2, 1.0));
    IdList_Add(DBT_ID_BITS, CURVES, arc);
    IdList_Add(DBT_ID_BITS, CURVES, line);
    Mesh_RefineCurvesByCurvature(CURVES, 1.0, 0.1);
    EXPECT_EQ(Count(arc), 4);
    EXPECT_EQ(Count(line), 2);
    // No layer records appear as a side effect.
    EXPECT_FALSE(Db_RecordExists(33, 0, 100));
}

TEST_F(AutoSizeTest, SilentRunSizesEveryCurveFromTheMeanLength)
{
    // A 12 x 6 rectangle: mean curve length 9, element size 1.5.
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {12, 0, 0}, {12, 6, 0}, {0, 6, 0});
    IdList_Add(DBT_ID_BITS, SURFACES, s);
    ASSERT_EQ(Mesh_ComputeSolidSizes(0, SURFACES, 1, 0, 1), 1);
    const SurfaceRecord sr = ReadSurface(s);
    EXPECT_EQ(Count(sr.curve[0]), 8);
    EXPECT_EQ(Count(sr.curve[1]), 4);
    EXPECT_EQ(Count(sr.curve[2]), 8);
    EXPECT_EQ(Count(sr.curve[3]), 4);
    // Every curve sized now: a second silent run changes nothing.
    ASSERT_TRUE(Mesh_SetCurveSize(sr.curve[0], 3, 1.0));
    ASSERT_TRUE(Mesh_SetCurveSize(sr.curve[2], 3, 1.0));
    ASSERT_EQ(Mesh_ComputeSolidSizes(0, SURFACES, 1, 0, 1), 1);
    EXPECT_EQ(Count(sr.curve[0]), 3);
    // The scratch curve list is gone after the run.
    EXPECT_EQ(IdList_Next(DBT_ID_BITS, 3, -1), ID_NONE_UP);
}

TEST_F(AutoSizeTest, OppositeSidesAreBalanced)
{
    struct Row {
        double size;
        int32_t wantShort;  // count on the 10-long side after balancing (it starts with 4)
    };
    // Sides 10 and 12 with 4 and 6 elements: at size 2, v = 10 / 6 / 2 = 0.83 and the short
    // side gains 2; at size 0.5, v = 3.33 and the free-meshed surface is left alone.
    for (const Row& r : {Row{2.0, 6}, Row{0.5, 4}}) {
        const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {10, 0, 0}, {11, 8, 0}, {-1, 8, 0});
        const SurfaceRecord sr = ReadSurface(s);
        ASSERT_TRUE(Mesh_SetCurveSize(sr.curve[0], 4, 1.0));
        ASSERT_TRUE(Mesh_SetCurveSize(sr.curve[2], 6, 1.0));
        ASSERT_TRUE(Mesh_SetCurveSize(sr.curve[1], 5, 1.0));
        ASSERT_TRUE(Mesh_SetCurveSize(sr.curve[3], 5, 1.0));
        Db_DeleteSet(DBT_ID_BITS, SURFACES);
        IdList_Add(DBT_ID_BITS, SURFACES, s);
        Mesh_BalanceMappedSurfaces(SURFACES, r.size);
        EXPECT_EQ(Count(sr.curve[0]), r.wantShort) << r.size;
        EXPECT_EQ(Count(sr.curve[2]), 6) << r.size;
        EXPECT_EQ(Count(sr.curve[1]), 5) << r.size;
    }
}

TEST_F(AutoSizeTest, CustomCurveGainsElementsInItsLongestInterval)
{
    const int32_t line = Line({0, 0, 0}, {10, 0, 0});
    int32_t at = 0;
    ASSERT_TRUE(Mesh_AddMeshPoint(line, 0.2, 1, 0, 1.0, 0, 0, &at));
    ASSERT_TRUE(Mesh_AddMeshPoint(line, 1.0, 2, 0, 1.0, 0, 0, &at));
    Mesh_SetCurveCount(line, 5);
    CurveMeshSegmentsRecord rec;
    ASSERT_TRUE(Mesh_ReadCustomMesh(line, &rec));
    EXPECT_NEAR(rec.end[0], 0.2, 1e-6);
    EXPECT_EQ(rec.word[0] & CURVE_MESH_COUNT_MASK, 1);
    EXPECT_EQ(rec.word[1] & CURVE_MESH_COUNT_MASK, 4);
    EXPECT_EQ(Count(line), 5);
}

TEST(AutoSizeGrading, CountsAndRatioCoverTheLength)
{
    struct Row {
        double L, g0, g1, S, R;
    };
    const Row rows[] = {{100, 1, 10, 10, 3}, {50, 0.5, 0.5, 5, 2}, {30, 1, 1, 10, 1.5}, {12, 1, 4, 6, 3}};
    for (const Row& r : rows) {
        double g0 = r.g0, g1 = r.g1, q = r.R;
        int32_t c0 = 0, c1 = 0;
        Mesh_GradedCounts(r.L, &g0, &g1, r.S, &q, &c0, &c1);
        ASSERT_GE(c0, 1);
        ASSERT_GE(c1, 1);
        EXPECT_GT(q, 1.0);
        EXPECT_NEAR(g0, q * r.g0, 1e-9);
        double total = 0;
        for (int32_t k = 1; k <= c0; k++) total += std::min(std::pow(q, k) * r.g0, r.S);
        for (int32_t k = 1; k <= c1; k++) total += std::min(std::pow(q, k) * r.g1, r.S);
        EXPECT_NEAR(total, r.L, 0.1 * std::min(r.g0, r.g1) + 1e-9) << r.L;
    }
    // Too short for both end sizes: two elements in their ratio, summing to the length.
    double g0 = 1, g1 = 3, q = 3;
    int32_t c0 = 0, c1 = 0;
    Mesh_GradedCounts(3.5, &g0, &g1, 10, &q, &c0, &c1);
    EXPECT_EQ(c0 + c1, 2);
    EXPECT_NEAR(g0 + g1, 3.5, 1e-12);
    EXPECT_NEAR(g1 / g0, 3, 1e-12);
}

TEST_F(AutoSizeTest, VertexGradingStartsNearTheSmallNeighbour)
{
    // A fine line (elements of 1) meets a coarse one (elements of 10) at the origin.
    const int32_t a = Pt(-10, 0, 0), o = Pt(0, 0, 0), b = Pt(100, 0, 0);
    const int32_t fine = LineIds(a, o), coarse = LineIds(o, b);
    ASSERT_TRUE(Mesh_SetCurveSize(fine, 10, 1.0));
    ASSERT_TRUE(Mesh_SetCurveSize(coarse, 10, 1.0));
    IdList_Add(DBT_ID_BITS, CURVES, fine);
    IdList_Add(DBT_ID_BITS, CURVES, coarse);
    Mesh_GradeAtVertices(CURVES, 10.0, 3.0);
    EXPECT_EQ(Count(fine), 10);  // its end elements are no larger than 3 times any neighbour
    const std::vector<double> len = Lengths(coarse);
    ASSERT_GE(len.size(), 3u);
    double sum = 0;
    for (double l : len) sum += l;
    EXPECT_NEAR(sum, 100.0, 1e-6);
    EXPECT_GT(len[0], 1.0);
    EXPECT_LE(len[0], 3.0 + 1e-6);
    for (size_t i = 1; i < len.size(); i++) EXPECT_GE(len[i], len[i - 1] - 1e-6) << i;
    for (size_t i = 1; i < len.size(); i++) EXPECT_LE(len[i] / len[i - 1], 3.0 + 1e-6) << i;
}

}  // namespace

namespace {

class EdgeGroupTest : public AutoSizeTest {
protected:
    // Lines of the given lengths along x, each with its count.
    static std::vector<int32_t> Lines(std::initializer_list<std::pair<double, int32_t>> rows)
    {
        std::vector<int32_t> ids;
        double y = 0;
        for (const auto& [len, n] : rows) {
            ids.push_back(Line({0, y, 0}, {len, y, 0}));
            EXPECT_TRUE(Mesh_SetCurveSize(ids.back(), n, 1.0));
            y += 1;
        }
        return ids;
    }
};

TEST_F(EdgeGroupTest, SharedMembersMergeAndCountsSpreadByLength)
{
    // a (6) and b+c (2 + 1) form group 0; b+c also forms group 0 of a second list with d (4):
    // the groups merge, d sets the target 6, and b+c gain 3 in the ratio of their lengths 2 : 1.
    const std::vector<int32_t> id = Lines({{6, 6}, {4, 2}, {2, 1}, {5, 4}});
    const int32_t a = id[0], b = id[1], c = id[2], d = id[3];
    std::vector<EdgeGroupList> lists(2);
    lists[0].push_back({0, 0, {a}});
    lists[0].push_back({0, 0, {b, c}});
    lists[1].push_back({0, 0, {b, c}});
    lists[1].push_back({0, 0, {d}});
    lists[1].push_back({0, 0, {d}});  // a repeated member counts once
    ASSERT_TRUE(Mesh_EqualizeEdgeGroups(&lists));
    EXPECT_EQ(Count(a), 6);
    EXPECT_EQ(Count(d), 6);
    EXPECT_EQ(Count(b), 4);
    EXPECT_EQ(Count(c), 2);
    EXPECT_EQ(Count(b) + Count(c), 6) << "the member meets the target exactly";
}

TEST_F(EdgeGroupTest, FixedMembersSetTheTargetAndConflictsAreReported)
{
    // The large group {a, b} (5) + {c, d} (7) settles first: a and b share the 2 extra elements
    // and are fixed; the single-curve group {a} + {e} then takes a's fixed count though e
    // carries more.
    std::vector<int32_t> id = Lines({{1, 3}, {1, 2}, {1, 4}, {1, 3}, {1, 9}});
    std::vector<EdgeGroupList> lists(1);
    lists[0].push_back({1, 0, {id[0], id[1]}});
    lists[0].push_back({1, 0, {id[2], id[3]}});
    lists[0].push_back({1, 1, {id[0]}});
    lists[0].push_back({1, 1, {id[4]}});
    ASSERT_TRUE(Mesh_EqualizeEdgeGroups(&lists));
    EXPECT_EQ(Count(id[0]), 4);
    EXPECT_EQ(Count(id[1]), 3);
    EXPECT_EQ(Count(id[2]) + Count(id[3]), 7);
    EXPECT_EQ(Count(id[4]), 4);

    // Two fully fixed members that disagree: reported once, their curves left alone.
    const std::vector<int32_t> f = Lines({{1, 3}, {1, 5}, {1, 7}});
    const int32_t fixed = 40;
    IdList_Add(DBT_ID_BITS, fixed, f[0]);
    IdList_Add(DBT_ID_BITS, fixed, f[1]);
    const EdgeGroup members[] = {{0, 0, {f[0]}}, {0, 0, {f[1]}}, {0, 0, {f[2]}}};
    EXPECT_FALSE(Mesh_EqualizeEdgeGroup(members, 3, fixed));
    EXPECT_EQ(Count(f[0]), 3);
    EXPECT_EQ(Count(f[1]), 5);
    EXPECT_EQ(Count(f[2]), 7);
    Db_DeleteSet(DBT_ID_BITS, fixed);
}

}  // namespace

namespace {

class SmallFeatureTest : public AutoSizeTest {
protected:
    void SetUp() override
    {
        AutoSizeTest::SetUp();
        AnalyticEngine::Install();
    }
    void TearDown() override
    {
        Kernel_ResetEngines();
        AutoSizeTest::TearDown();
    }
};

TEST_F(SmallFeatureTest, SmallHoleIsCappedAndTheOuterLoopKept)
{
    using AE = AnalyticEngine;
    struct Case {
        double holeSide;  // in face parameters (the plane face spans 10 x 10)
        int32_t want;     // total on the hole after the stage
    };
    // A hole of side 1 (perimeter 4, 4/pi = 1.27 below 2) is cut to 6 elements; a hole of side
    // 2 (8/pi = 2.55) is no small feature and keeps its 16.
    for (const Case c : {Case{0.1, 6}, Case{0.2, 16}}) {
        int32_t handle = 0;
        const int32_t face = AE::AddFace(AE::PLANE, &handle);
        std::vector<int32_t>& loop = AE::Get().faces[handle].loop;
        const double outer[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
        for (int k = 0; k < 4; k++)
            loop.push_back(AE::AddEdge(handle, outer[k][0], outer[k][1], outer[k + 1][0], outer[k + 1][1], 5));
        loop.push_back(0);
        const double a = 0.4, b = 0.4 + c.holeSide;
        const double hole[5][2] = {{a, a}, {a, b}, {b, b}, {b, a}, {a, a}};
        std::vector<int32_t> holeCurves;
        for (int k = 0; k < 4; k++) {
            holeCurves.push_back(AE::AddEdge(handle, hole[k][0], hole[k][1], hole[k + 1][0], hole[k + 1][1], 4));
            loop.push_back(holeCurves.back());
        }
        loop.push_back(0);
        Db_DeleteSet(DBT_ID_BITS, SURFACES);
        IdList_Add(DBT_ID_BITS, SURFACES, face);
        Mesh_LimitSmallFeatures(SURFACES, 6, 2.0);
        int32_t total = 0;
        for (int32_t id : holeCurves) {
            total += Count(id);
            EXPECT_GE(Count(id), 1);
        }
        EXPECT_EQ(total, c.want) << c.holeSide;
        for (int k = 0; k < 4; k++) EXPECT_EQ(Count(loop[k]), 5);
    }
}

}  // namespace

namespace {

TEST_F(AutoSizeTest, SampledSplinesFollowTheElementSizeAndCurvature)
{
    struct Case {
        std::vector<Vec3> ctrl;
        double size, ratio;
        bool changed;
    };
    const Case cases[] = {
        {{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 1.0, 0.1, true},    // straight: the chord limit alone
        {{{0, 0, 0}, {5, 5, 0}, {10, 0, 0}}, 2.0, 0.02, true},   // a bow: curvature adds nodes
        {{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 0.01, 0.1, false},  // every sample kept: no change
    };
    for (const Case& c : cases) {
        const int32_t id = BSpline(c.ctrl, 3);
        ASSERT_TRUE(Mesh_SetCurveSize(id, 2, 1.0));
        Db_DeleteSet(DBT_ID_BITS, CURVES);
        IdList_Add(DBT_ID_BITS, CURVES, id);
        Mesh_RefineCurvesByCurvature(CURVES, c.size, c.ratio);
        if (!c.changed) {
            EXPECT_EQ(Count(id), 2);
            continue;
        }
        CurveMeshSegmentsRecord rec;
        ASSERT_TRUE(Mesh_ReadCustomMesh(id, &rec));
        std::vector<double> t;
        ASSERT_TRUE(Mesh_CurveNodeParams(id, &t));
        ASSERT_GE(t.size(), 3u);
        EXPECT_EQ(t.back(), 1.0);
        for (size_t i = 1; i + 1 < t.size(); i++)
            EXPECT_NEAR(t[i] * 199, std::round(t[i] * 199), 1e-3) << "a location of a kept sample";
        CurveRecord cr;
        static BsplineRecord b;
        ASSERT_TRUE(Curve_ReadById(id, &cr, &b));
        for (size_t i = 1; i < t.size(); i++) {
            double p[3], q[3];
            ASSERT_TRUE(Curve_EvalPoint(&cr, &b, t[i - 1], p));
            ASSERT_TRUE(Curve_EvalPoint(&cr, &b, t[i], q));
            const double chord = std::sqrt((q[0] - p[0]) * (q[0] - p[0]) + (q[1] - p[1]) * (q[1] - p[1]));
            EXPECT_LE(chord, c.size + 1e-9) << i;
        }
        if (c.ratio < 0.05) EXPECT_GT(t.size(), 12u) << "the bow needs more than its length / size";
    }
}

}  // namespace

namespace {

// Bad input: a curve without length is reported and left unsized while the others are sized;
// a group spreading a count beyond the largest count clamps it, reports the clamp and leaves the
// word's flag bits clear.
TEST_F(EdgeGroupTest, BadCurvesAndOverlargeCountsAreReportedNotWritten)
{
    auto printed = [](const char* text) {
        for (int32_t i = 1; i <= Msg_LineCount(); i++)
            if (ScratchModelTest::Line(i).find(text) != std::string::npos) return true;
        return false;
    };
    const int32_t s = Quad(SURF_BILINEAR, {0, 0, 0}, {6, 0, 0}, {6, 3, 0}, {6, 3, 0});
    IdList_Add(DBT_ID_BITS, SURFACES, s);
    Msg_SetErrorOccurred(false);
    ASSERT_EQ(Mesh_ComputeSolidSizes(0, SURFACES, 1, 0, 1), 1);
    EXPECT_TRUE(Msg_ErrorOccurred());
    EXPECT_TRUE(printed("has no length; its size is left unchanged."));
    const SurfaceRecord sr = ReadSurface(s);
    EXPECT_EQ(Count(sr.curve[2]), 0) << "the curve without length stays unsized";
    EXPECT_GT(Count(sr.curve[0]), 0);
    EXPECT_GT(Count(sr.curve[1]), 0);

    const std::vector<int32_t> id = Lines({{1, 60000}, {1, 60000}, {1, 5}});
    std::vector<EdgeGroupList> lists(1);
    lists[0].push_back({0, 0, {id[0], id[1]}});
    lists[0].push_back({0, 0, {id[2]}});
    Mesh_EqualizeEdgeGroups(&lists);
    CurveRecord c;
    static BsplineRecord b;
    ASSERT_TRUE(Curve_ReadById(id[2], &c, &b));
    EXPECT_EQ(c.meshDivisions & CURVE_MESH_COUNT_MASK, 65535);
    EXPECT_EQ(c.meshDivisions & ~CURVE_MESH_COUNT_MASK & ~CURVE_MESH_BY_LENGTH, 0) << "no count spilled into the flags";
    EXPECT_TRUE(printed("65535"));
}

}  // namespace
