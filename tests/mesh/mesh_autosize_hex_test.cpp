// Base and top choice for swept hex sizing: preferences from the faces' shapes (holed, many-sided,
// triangular faces and the refusals), the candidate comparison, turning a loop to a side and the
// refusal report with its colouring.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/records/surface_record.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_autosize_hex.h"
#include "tests/geometry/surface_fixture.h"

namespace {

TEST(HexSweepFaces, PreferencesFromTheFacesShapes)
{
    // {loops, sides} per face; faces are numbered from 1 in order.
    struct Case {
        std::vector<std::pair<int32_t, int32_t>> shapes;
        int32_t message, u, v;
    };
    const std::vector<Case> cases = {
        {{{1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 4}}, 0, 0, 0},          // brick: no preference
        {{{1, 3}, {1, 4}, {1, 4}, {1, 4}, {1, 3}}, 0, 1, 5},                  // prism: the two ends
        {{{1, 3}, {1, 4}, {1, 4}, {1, 4}, {1, 4}}, MSG_HEX_TRIANGLES, 0, 0},  // one triangle
        {{{2, 0}, {1, 4}, {1, 4}, {1, 4}, {1, 4}, {1, 4}}, MSG_HEX_BLIND_HOLE, 0, 0},
        {{{1, 4}, {2, 0}, {1, 4}, {1, 4}, {1, 4}, {2, 0}}, 0, 2, 6},  // through hole
        {{{2, 0}, {2, 0}, {2, 0}, {1, 4}}, MSG_HEX_HOLES, 0, 0},
        {{{1, 6}, {1, 4}, {1, 4}, {1, 6}}, 0, 1, 4},  // L-extrusion ends
        {{{1, 6}, {1, 4}, {1, 4}, {1, 4}}, 0, 1, 0},  // one many-sided face
        {{{1, 5}, {1, 5}, {1, 5}, {1, 4}}, MSG_HEX_MANY_SIDED, 0, 0},
    };
    for (size_t k = 0; k < cases.size(); k++) {
        std::vector<SweepFaceShape> faces;
        for (size_t i = 0; i < cases[k].shapes.size(); i++)
            faces.push_back({static_cast<int32_t>(i + 1), cases[k].shapes[i].first, cases[k].shapes[i].second});
        int32_t u = -1, v = -1;
        EXPECT_EQ(Mesh_PreferredSweepFaces(faces, &u, &v), cases[k].message) << "case " << k;
        if (cases[k].message == 0) {
            EXPECT_EQ(u, cases[k].u) << "case " << k;
            EXPECT_EQ(v, cases[k].v) << "case " << k;
        }
    }
}

TEST(HexSweepFaces, CandidateComparison)
{
    double best = 0;
    int32_t count = 0;
    EXPECT_TRUE(Mesh_BetterSweepCandidate(0.2, 4, &best, &count));   // ties and better win
    EXPECT_FALSE(Mesh_BetterSweepCandidate(0.1, 4, &best, &count));  // worse corners lose
    EXPECT_EQ(best, 0.2);
    EXPECT_TRUE(Mesh_BetterSweepCandidate(0.3, 6, &best, &count));  // many entries: counts decide
    EXPECT_FALSE(Mesh_BetterSweepCandidate(0.4, 5, &best, &count));
    EXPECT_EQ(count, 6);
    EXPECT_TRUE(Mesh_BetterSweepCandidate(0.9, 3, &best, &count));  // a sharp corner: values decide
    EXPECT_FALSE(Mesh_BetterSweepCandidate(0.6, 9, &best, &count));
    EXPECT_EQ(best, 0.9);
}

TEST(HexSweepFaces, LoopTurnedSoTheCurvesSideStartsIt)
{
    // Loop of five curves on four sides; side 1 is the run of curves 12 and 13.
    int32_t curves[6] = {10, 11, 12, 13, 14, 0}, sides[6] = {3, 0, 1, 1, 2, 0};
    ASSERT_TRUE(Mesh_RotateLoopToSide(-13, 6, curves, sides));
    EXPECT_EQ(std::vector<int32_t>(curves, curves + 6), (std::vector<int32_t>{12, 13, 14, 10, 11, 0}));
    EXPECT_EQ(std::vector<int32_t>(sides, sides + 6), (std::vector<int32_t>{1, 1, 2, 3, 0, 0}));
    // A side run that wraps round the list's end starts at its first entry.
    int32_t c2[5] = {20, 21, 22, 23, 0}, s2[5] = {0, 1, 2, 0, 0};
    ASSERT_TRUE(Mesh_RotateLoopToSide(20, 5, c2, s2));
    EXPECT_EQ(std::vector<int32_t>(c2, c2 + 4), (std::vector<int32_t>{23, 20, 21, 22}));
    EXPECT_FALSE(Mesh_RotateLoopToSide(99, 5, c2, s2));
}

class HexReportTest : public SurfaceTest {};

TEST_F(HexReportTest, RefusalPrintsAndColoursWhenAsked)
{
    const int32_t a = Quad(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const int32_t b = Quad(0, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
    Mesh_ReportHexFailure(7, MSG_HEX_NO_BASE, {a}, false, true);
    EXPECT_NE(LastLine().find("Solid 7 can not be hex meshed. Unable to identify"), std::string::npos) << LastLine();
    EXPECT_NE(ReadSurface(a).color, 4);
    Mesh_ReportHexFailure(7, MSG_HEX_SIZING, {a, b}, true, false);
    EXPECT_EQ(ReadSurface(a).color, 4);
    EXPECT_EQ(ReadSurface(b).color, 4);
}

bool operator==(const SweepLink& a, const SweepLink& b)
{
    return a.first == b.first && a.second == b.second && a.solid == b.solid;
}

TEST(HexSweepFaces, SweepsChainedThroughCoincidentFaces)
{
    // Faces: solid s has base 10s + 1 and top 10s + 2.
    struct Case {
        const char* name;
        std::vector<SweepFaces> records;
        std::vector<int32_t> pairs;
        std::vector<SweepLink> links;
        std::vector<int32_t> leftover;
    };
    const std::vector<Case> cases = {
        {"alone", {{11, 12, 1}}, {}, {{11, 12, 1}}, {}},
        {"stacked", {{11, 12, 1}, {21, 22, 2}}, {12, 21}, {{11, 12, 1}, {12, 21, 0}, {21, 22, 2}}, {}},
        {"second upside down", {{11, 12, 1}, {21, 22, 2}}, {12, 22}, {{11, 12, 1}, {12, 22, 0}, {22, 21, -2}}, {}},
        {"chain found from a top", {{11, 12, 1}, {21, 22, 2}}, {11, 21}, {{12, 11, -1}, {11, 21, 0}, {21, 22, 2}}, {}},
        // Each top on the other's base: cut open before the link back into the base's partner.
        {"ring", {{11, 12, 1}, {21, 22, 2}}, {12, 21, 22, 11}, {{22, 11, 0}, {11, 12, 1}, {12, 21, 0}}, {}},
        {"partners held by no record", {{11, 12, 1}}, {11, 91, 12, 92}, {{11, 12, 1}}, {1}},
    };
    for (const Case& c : cases) {
        std::vector<int32_t> leftover;
        const std::vector<SweepLink> links = Mesh_ChainSweepFaces(c.records, c.pairs, &leftover);
        EXPECT_EQ(links.size(), c.links.size()) << c.name;
        for (size_t i = 0; i < std::min(links.size(), c.links.size()); i++)
            EXPECT_TRUE(links[i] == c.links[i]) << c.name << " link " << i << ": " << links[i].first << "->"
                                                << links[i].second << " (" << links[i].solid << ")";
        EXPECT_EQ(leftover, c.leftover) << c.name;
    }
}

TEST(HexSweepFaces, SharedGroupsCopySolidRunsOfFacePairs)
{
    // Solid 1 sweeps along curves {1, 2} (group 0), solid 2 along {5, 6}; a face pair matches
    // run {1} with run {5} and run {3} with run {7}, whose solid members hold one curve each.
    std::vector<EdgeGroupList> lists = {
        {{3, 0, {1, 2}}, {1, 1, {3}}},
        {{3, 0, {5, 6}}, {1, 1, {7}}},
        {{0, 0, {1}}, {0, 0, {5}}, {0, 1, {3}}, {0, 1, {7}}, {0, 2, {2}}, {0, 2, {6}}},
    };
    Mesh_AddSharedEdgeGroups(&lists);
    const EdgeGroupList& pairs = lists.back();
    ASSERT_EQ(pairs.size(), 8u);  // one new group: runs {1, 2} and {5, 6}; the pair of 2 and 6 is then handled
    EXPECT_EQ(pairs[6].kind, 5);
    EXPECT_EQ(pairs[6].group, 3);
    EXPECT_EQ(pairs[6].curves, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(pairs[7].group, 3);
    EXPECT_EQ(pairs[7].curves, (std::vector<int32_t>{5, 6}));
    // Unequal curve counts: nothing is added.
    std::vector<EdgeGroupList> uneven = {{{3, 0, {1, 2}}}, {{3, 0, {5, 6, 8}}}, {{0, 0, {1}}, {0, 0, {5}}}};
    Mesh_AddSharedEdgeGroups(&uneven);
    EXPECT_EQ(uneven.back().size(), 2u);
}

TEST_F(HexReportTest, SweepLinksWrittenAndOldLinksDropped)
{
    const int32_t a = Quad(0, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0});
    const int32_t b = Quad(0, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
    const int32_t c = Quad(0, {0, 0, 2}, {1, 0, 2}, {1, 1, 2}, {0, 1, 2});
    // a was linked to c before; now c is the top of a lone solid whose base touches nothing.
    SurfaceRecord s = ReadSurface(a);
    s.meshApproach = APPROACH_LINK_TO_SURFACE;
    s.meshCorner[0] = c;
    int32_t key = a;
    ASSERT_TRUE(Db_Write(key, &s));
    Mesh_LinkSweepFaces({}, {{b, c, 5}});
    EXPECT_EQ(ReadSurface(a).meshApproach, APPROACH_LINK_TO_SURFACE);  // a is in no link: kept
    EXPECT_EQ(ReadSurface(c).meshApproach, APPROACH_LINK_TO_SURFACE);
    EXPECT_EQ(ReadSurface(c).meshCorner[0], b);
    EXPECT_NE(ReadSurface(b).meshApproach, APPROACH_LINK_TO_SURFACE);
    // Faces in a link lose their earlier link; a solid that fits no chain is reported.
    Mesh_LinkSweepFaces({a, 90, c, 91}, {{a, c, 6}});
    EXPECT_EQ(ReadSurface(c).meshCorner[0], a);
    EXPECT_NE(ReadSurface(a).meshApproach, APPROACH_LINK_TO_SURFACE);
    EXPECT_NE(LastLine().find("Unable to Automatically Link Surfaces on Solid 6."), std::string::npos) << LastLine();
}

}  // namespace
