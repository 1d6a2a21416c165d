// Mesh-location transfer between the paired runs of linked faces: curve chains ordered end to end,
// the longer run's curve split at the shorter run's inner vertex in either direction (its nodes
// then lie on the shorter run's nodes), and the refusal when the vertex already meets a vertex.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/curve_mesh_segments_record.h"
#include "geometry/curve_eval.h"
#include "mesh/mesh_autosize_transfer.h"
#include "mesh/mesh_curve_sizes.h"
#include "tests/geometry/surface_fixture.h"

TEST(CurveChain, OrderedEndToEndFromAFreeEnd)
{
    struct Case {
        std::string name;
        std::vector<CurveChainEntry> in;
        bool ok;
        std::vector<int32_t> order;  // curve IDs, negative when passed from end to start
    } cases[] = {
        {"in order", {{1, 10, 11, 2, false}, {2, 11, 12, 2, false}, {3, 12, 13, 2, false}}, true, {1, 2, 3}},
        {"shuffled and turned",
         {{2, 12, 11, 2, false}, {1, 10, 11, 2, false}, {3, 12, 13, 2, false}},
         true,
         {1, -2, 3}},
        {"listed from the far end",
         {{3, 12, 13, 2, false}, {2, 11, 12, 2, false}, {1, 10, 11, 2, false}},
         true,
         {-3, -2, -1}},
        {"first listed starts at its end", {{1, 11, 10, 2, false}, {2, 11, 12, 2, false}}, true, {-1, 2}},
        {"a branch", {{1, 10, 11, 2, false}, {2, 11, 12, 2, false}, {3, 11, 13, 2, false}}, false, {}},
        {"apart", {{1, 10, 11, 2, false}, {2, 12, 13, 2, false}}, false, {}},
    };
    for (Case& c : cases) {
        ASSERT_EQ(Mesh_ChainCurvePairs(&c.in), c.ok) << c.name;
        if (!c.ok) continue;
        std::vector<int32_t> got;
        for (const auto& e : c.in) got.push_back(e.reversed ? -e.curve : e.curve);
        EXPECT_EQ(got, c.order) << c.name;
        Mesh_ReverseCurveChain(&c.in);
        for (size_t i = 0; i < got.size(); i++)
            EXPECT_EQ(c.in[i].reversed ? -c.in[i].curve : c.in[i].curve, -got[got.size() - 1 - i]) << c.name;
    }
}

namespace {

class TransferTest : public SurfaceTest {
protected:
    static int32_t LineIds(int32_t a, int32_t b)
    {
        CurveRecord c;
        Ent_InitCurve(&c, CURVE_LINE, a, b, 0, 0, 0);
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        EXPECT_TRUE(Ent_StoreCurve(id, &c, nullptr, false));
        return id;
    }
    static std::vector<double> NodeX(int32_t curve)
    {
        std::vector<double> t, x;
        EXPECT_TRUE(Mesh_CurveNodeParams(curve, &t));
        CurveRecord c;
        static BsplineRecord b;
        EXPECT_TRUE(Curve_ReadById(curve, &c, &b));
        for (double p : t) {
            double xyz[3];
            EXPECT_TRUE(Curve_EvalPoint(&c, &b, p, xyz));
            x.push_back(xyz[0]);
        }
        std::sort(x.begin(), x.end());
        return x;
    }
};

}  // namespace

// Run F: 0..3 in 3 elements, 3..10 in 7; run E: 0..5 in 5, 5..8 in 3, 8..10 in 2, listed either
// way round. E's first curve is split at x = 3 (3 elements before, 2 after in the direction the
// chain passes it), and F's curves then take E's node locations: every node on a whole x.
TEST_F(TransferTest, LongerRunSplitAtTheShorterRunsVertex)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "E runs from 10 to 0" : "E runs from 0 to 10");
        const double y = reversed ? 5.0 : 0.0;
        const int32_t p0 = Pt(0, y), p3 = Pt(3, y), p10 = Pt(10, y);
        const int32_t f1 = LineIds(p0, p3), f2 = LineIds(p3, p10);
        const int32_t q0 = Pt(0, y), q5 = Pt(5, y), q8 = Pt(8, y), q10 = Pt(10, y);
        const int32_t e1 = reversed ? LineIds(q5, q0) : LineIds(q0, q5);
        const int32_t e2 = reversed ? LineIds(q8, q5) : LineIds(q5, q8);
        const int32_t e3 = reversed ? LineIds(q10, q8) : LineIds(q8, q10);
        const struct {
            int32_t curve, count;
        } sizes[] = {{f1, 3}, {f2, 7}, {e1, 5}, {e2, 3}, {e3, 2}};
        for (const auto& z : sizes) ASSERT_TRUE(Mesh_SetCurveSize(z.curve, z.count, 1.0));
        Msg_SetErrorOccurred(false);
        // E listed from its far end when reversed, so that its chain must be turned round.
        Mesh_TransferCustomMeshPoints(
            {{0, 0, {f1, f2}}, {0, 0, reversed ? std::vector<int32_t>{e3, e2, e1} : std::vector<int32_t>{e1, e2, e3}}});
        EXPECT_FALSE(Msg_ErrorOccurred());
        CurveMeshSegmentsRecord rec;
        ASSERT_TRUE(Mesh_ReadCustomMesh(e1, &rec));
        EXPECT_EQ(rec.word[0] & CURVE_MESH_COUNT_MASK, reversed ? 2 : 3);
        EXPECT_NEAR(rec.end[0], reversed ? 0.4 : 0.6, 1e-6);
        EXPECT_EQ(rec.word[1] & CURVE_MESH_COUNT_MASK, reversed ? 3 : 2);
        EXPECT_EQ(rec.end[1], 1.0f);
        for (const auto& z : sizes) {
            const std::vector<double> x = NodeX(z.curve);
            EXPECT_EQ(x.size(), static_cast<size_t>(z.count + 1)) << z.curve;
            for (double v : x) EXPECT_NEAR(v, std::round(v), 1e-5) << "curve " << z.curve;
        }
        EXPECT_NEAR(NodeX(f2)[1], 4.0, 1e-5);
    }
}

TEST_F(TransferTest, VertexOnAVertexIsReportedAndNothingMoves)
{
    // Where the vertices coincide nothing needs moving and nothing is reported.
    {
        const int32_t a0 = Pt(0, 9), a3 = Pt(3, 9), a10 = Pt(10, 9), b0 = Pt(0, 9), b3 = Pt(3, 9), b10 = Pt(10, 9);
        const int32_t g1 = LineIds(a0, a3), g2 = LineIds(a3, a10), h1 = LineIds(b0, b3), h2 = LineIds(b3, b10);
        for (int32_t c : {g1, g2, h1, h2}) ASSERT_TRUE(Mesh_SetCurveSize(c, c == g1 || c == h1 ? 3 : 7, 1.0));
        Msg_SetErrorOccurred(false);
        Mesh_TransferCustomMeshPoints({{0, 0, {g1, g2}}, {0, 0, {h1, h2}}});
        EXPECT_FALSE(Msg_ErrorOccurred());
    }
    // F's vertex at x = 3 is reached after 3 elements of E, at E's vertex x = 5.
    const int32_t p0 = Pt(0, 0), p3 = Pt(3, 0), p10 = Pt(10, 0);
    const int32_t q0 = Pt(0, 0), q5 = Pt(5, 0), q10 = Pt(10, 0);
    const int32_t f1 = LineIds(p0, p3), f2 = LineIds(p3, p10), e1 = LineIds(q0, q5), e2 = LineIds(q5, q10);
    for (int32_t c : {f1, f2, e1, e2}) ASSERT_TRUE(Mesh_SetCurveSize(c, c == f1 || c == e1 ? 3 : 7, 1.0));
    Msg_SetErrorOccurred(false);
    Mesh_TransferCustomMeshPoints({{0, 0, {f1, f2}}, {0, 0, {e1, e2}}});
    EXPECT_TRUE(Msg_ErrorOccurred());
    for (int32_t c : {e1, e2, f1, f2}) {
        CurveRecord cr;
        static BsplineRecord b;
        ASSERT_TRUE(Curve_ReadById(c, &cr, &b));
        EXPECT_EQ(cr.meshDivisions & CURVE_MESH_CUSTOM, 0) << c;
    }
}

// Two runs that close on themselves (whole loops around the square 0..4): F's vertex at x = 1
// lies inside E's curve 0..3, and F runs the other way round from E in the second case. The
// chains are started at a vertex both runs share, E's curve is split there and F's next curve
// takes E's locations.
TEST_F(TransferTest, ClosedRunsSplitLikeOpenOnes)
{
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "F runs clockwise" : "F runs the way E does");
        const double y = turned ? 10.0 : 0.0;
        const int32_t p0 = Pt(0, y), p1 = Pt(1, y), p4 = Pt(4, y), p44 = Pt(4, y + 4), p04 = Pt(0, y + 4);
        auto line = [&](int32_t a, int32_t b) { return turned ? LineIds(b, a) : LineIds(a, b); };
        const std::vector<int32_t> f = {line(p0, p1), line(p1, p4), line(p4, p44), line(p44, p04), line(p04, p0)};
        const int32_t q0 = Pt(0, y), q3 = Pt(3, y), q4 = Pt(4, y), q44 = Pt(4, y + 4), q04 = Pt(0, y + 4),
                      q02 = Pt(0, y + 2);
        const std::vector<int32_t> e = {LineIds(q0, q3),   LineIds(q3, q4),   LineIds(q4, q44),
                                        LineIds(q44, q04), LineIds(q04, q02), LineIds(q02, q0)};
        const int32_t fCounts[] = {2, 2, 4, 4, 4}, eCounts[] = {3, 1, 4, 4, 2, 2};
        for (size_t i = 0; i < f.size(); i++) ASSERT_TRUE(Mesh_SetCurveSize(f[i], fCounts[i], 1.0));
        for (size_t i = 0; i < e.size(); i++) ASSERT_TRUE(Mesh_SetCurveSize(e[i], eCounts[i], 1.0));
        Msg_SetErrorOccurred(false);
        Mesh_TransferCustomMeshPoints({{0, 0, f}, {0, 0, e}});
        EXPECT_FALSE(Msg_ErrorOccurred());
        CurveMeshSegmentsRecord rec;
        ASSERT_TRUE(Mesh_ReadCustomMesh(e[0], &rec));
        EXPECT_EQ(rec.word[0] & CURVE_MESH_COUNT_MASK, 2);
        EXPECT_NEAR(rec.end[0], 1.0 / 3.0, 1e-6);
        EXPECT_EQ(rec.word[1] & CURVE_MESH_COUNT_MASK, 1);
        const std::vector<double> split = NodeX(e[0]), next = NodeX(f[1]);
        const std::vector<double> wantSplit = {0, 0.5, 1, 3}, wantNext = {1, 3, 4};
        ASSERT_EQ(split.size(), wantSplit.size());
        ASSERT_EQ(next.size(), wantNext.size());
        for (size_t i = 0; i < split.size(); i++) EXPECT_NEAR(split[i], wantSplit[i], 1e-5);
        for (size_t i = 0; i < next.size(); i++) EXPECT_NEAR(next[i], wantNext[i], 1e-5);
    }
}
