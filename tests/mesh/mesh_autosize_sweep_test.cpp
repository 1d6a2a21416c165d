// Base and top search and the sweep edge groups of the hex sizing stage, on face topologies of
// extruded shapes: bricks, triangular and L-shaped prisms, a prism whose sides are split into two
// layers, a pyramid, and holed faces that are not opposite each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "mesh/mesh_autosize_sweep.h"

namespace {

// An extrusion of an n-sided profile, its sides split into `layers` rings of faces. Surface IDs:
// base 1, top 2, sides from 10. Curve IDs: ring r (0 base, layers top) curve i is 100 r + i + 1,
// the vertical of layer l at corner i is 1000 + 100 l + i + 1.
struct Extrusion {
    std::vector<SweepTopoFace> faces;
    int32_t Ring(int32_t r, int32_t i) const { return 100 * r + i % n + 1; }
    int32_t Vertical(int32_t l, int32_t i) const { return 1000 + 100 * l + i % n + 1; }
    int32_t n, layers;
};

std::vector<int32_t> EndSides(int32_t n)
{
    if (n < 4) return {};
    std::vector<int32_t> s;
    for (int32_t i = 0; i < n; i++) s.push_back(i);
    return s;
}

Extrusion MakeExtrusion(int32_t n, int32_t layers)
{
    Extrusion e{{}, n, layers};
    SweepTopoFace base{1, {{}}, EndSides(n), false}, top{2, {{}}, EndSides(n), false};
    for (int32_t i = 0; i < n; i++) {
        base.loops[0].push_back(e.Ring(0, i));
        top.loops[0].push_back(e.Ring(layers, i));
    }
    e.faces.push_back(base);
    e.faces.push_back(top);
    for (int32_t l = 0; l < layers; l++)
        for (int32_t i = 0; i < n; i++)
            e.faces.push_back({10 + l * n + i,
                               {{e.Ring(l, i), e.Vertical(l, i + 1), e.Ring(l + 1, i), e.Vertical(l, i)}},
                               {0, 1, 2, 3},
                               false});
    return e;
}

}  // namespace

TEST(HexSweepSearch, BaseAndTopFromTheFaceWalk)
{
    // A pyramid: square base, four triangular sides meeting at the apex.
    std::vector<SweepTopoFace> pyramid = {{1, {{1, 2, 3, 4}}, {0, 1, 2, 3}, false},
                                          {10, {{1, 12, 11}}, {}, false},
                                          {11, {{2, 13, 12}}, {}, false},
                                          {12, {{3, 14, 13}}, {}, false},
                                          {13, {{4, 11, 14}}, {}, false}};
    // Holes (a second loop of a curve no other face holds) in the base and in one side face: the
    // preferred pair is not opposite, so the solid is refused.
    Extrusion holed = MakeExtrusion(4, 1);
    holed.faces[0].loops.push_back({9001});
    holed.faces[0].sides.clear();
    holed.faces[2].loops.push_back({9002});
    holed.faces[2].sides.clear();
    // Two opposite holed faces are base and top even when every face is four-sided.
    Extrusion through = MakeExtrusion(4, 1);
    std::swap(through.faces[0], through.faces[3]);   // the list no longer starts at the base
    through.faces[3].loops.push_back({9001});
    through.faces[3].sides.clear();
    through.faces[1].loops.push_back({9002});
    through.faces[1].sides.clear();

    struct Case {
        std::string name;
        std::vector<SweepTopoFace> faces;
        int32_t result, base, top;
    } cases[] = {
        {"brick: first face and its opposite", MakeExtrusion(4, 1).faces, 0, 1, 2},
        {"triangular prism: the two ends", MakeExtrusion(3, 1).faces, 0, 1, 2},
        {"L extrusion: the six-sided ends", MakeExtrusion(6, 1).faces, 0, 1, 2},
        {"L extrusion in three layers: walked through the side rings", MakeExtrusion(6, 3).faces, 0, 1, 2},
        {"pyramid: four triangles", pyramid, MSG_HEX_TRIANGLES, 0, 0},
        {"holed faces not opposite", holed.faces, MSG_HEX_NO_BASE, 0, 0},
        {"through hole: the first holed face listed is the base", through.faces, 0, 2, 1},
    };
    for (const Case& c : cases) {
        int32_t base = -1, top = -1;
        EXPECT_EQ(Mesh_FindSweepFacesIn(c.faces, {}, &base, &top), c.result) << c.name;
        EXPECT_EQ(base, c.base) << c.name;
        EXPECT_EQ(top, c.top) << c.name;
    }

    // A brick listed with a side face first takes that face as base and the face opposite it.
    Extrusion brick = MakeExtrusion(4, 1);
    std::rotate(brick.faces.begin(), brick.faces.begin() + 2, brick.faces.end());
    int32_t base = 0, top = 0;
    ASSERT_EQ(Mesh_FindSweepFacesIn(brick.faces, {}, &base, &top), 0);
    EXPECT_EQ(base, 10);
    EXPECT_EQ(top, 12);

    // A four-sided top does not stop a walk: a brick split into two layers has no candidate.
    EXPECT_EQ(Mesh_FindSweepFacesIn(MakeExtrusion(4, 2).faces, {}, &base, &top), MSG_HEX_NO_BASE);
    // An edge with a single face ends the candidate instead of the walk running off.
    Extrusion open = MakeExtrusion(6, 2);
    open.faces.erase(open.faces.begin() + 5);
    EXPECT_EQ(Mesh_FindSweepFacesIn(open.faces, {}, &base, &top), MSG_HEX_NO_BASE);
}

TEST(HexSweepSearch, CandidatesComparedWhenFacePairsArePresent)
{
    // Below 0.5 the larger entry count decides, and ties win; a pair above 0.5 then holds.
    Extrusion brick = MakeExtrusion(4, 1);
    std::vector<std::pair<int32_t, int32_t>> asked;
    auto quality = [&](int32_t b, int32_t t, int32_t* count) {
        asked.push_back({b, t});
        *count = 5;
        return b == 11 ? 0.9 : 0.2;   // the side face 11 has a sharp corner
    };
    int32_t base = 0, top = 0;
    ASSERT_EQ(Mesh_FindSweepFacesIn(brick.faces, quality, &base, &top), 0);
    EXPECT_EQ(asked.size(), brick.faces.size()) << "every face was tried";
    EXPECT_EQ(base, 11);
    EXPECT_EQ(top, 13);
    // Preferred faces are never compared.
    asked.clear();
    ASSERT_EQ(Mesh_FindSweepFacesIn(MakeExtrusion(6, 1).faces, quality, &base, &top), 0);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(base, 1);
}

namespace {

std::map<int32_t, std::vector<EdgeGroup>> ByGroup(const EdgeGroupList& list)
{
    std::map<int32_t, std::vector<EdgeGroup>> out;
    for (const EdgeGroup& m : list) out[m.group].push_back(m);
    return out;
}

}  // namespace

TEST(HexSweepGroups, RingsAndSidesOfAnExtrusion)
{
    // One layer: each base curve and the top curve over it form a group (kinds 1 and 2); the
    // verticals all go to group 0.
    Extrusion brick = MakeExtrusion(4, 1);
    EdgeGroupList list;
    ASSERT_TRUE(Mesh_BuildSweepEdgeGroupsIn(brick.faces, 1, 2, 0, {}, {}, &list));
    auto groups = ByGroup(list);
    std::set<int32_t> verticals;
    for (const EdgeGroup& m : groups[0]) {
        EXPECT_EQ(m.kind, 3);
        verticals.insert(m.curves.begin(), m.curves.end());
    }
    EXPECT_EQ(verticals, (std::set<int32_t>{1001, 1002, 1003, 1004}));
    int32_t sideGroups = 0;
    for (const auto& [g, members] : groups) {
        if (g == 0 || members.empty()) continue;
        ASSERT_EQ(members.size(), 2u) << "group " << g;
        EXPECT_EQ(members[0].kind, 1);
        EXPECT_EQ(members[1].kind, 2);
        EXPECT_EQ(members[1].curves[0], members[0].curves[0] + 100) << "the top curve over the base curve";
        sideGroups++;
    }
    EXPECT_EQ(sideGroups, 4);

    // Three layers: the far sides of the lower faces are kind 4, the one reaching the top kind 2;
    // group 0 receives the two collected vertical runs of each walk.
    Extrusion stacked = MakeExtrusion(6, 3);
    list.clear();
    ASSERT_TRUE(Mesh_BuildSweepEdgeGroupsIn(stacked.faces, 1, 2, 0, {}, {}, &list));
    groups = ByGroup(list);
    ASSERT_EQ(groups[0].size(), 12u);
    for (const EdgeGroup& m : groups[0]) EXPECT_EQ(m.curves.size(), 3u);
    EXPECT_EQ(groups[0][0].curves, (std::vector<int32_t>{1002, 1102, 1202}));
    int32_t rings = 0;
    for (const auto& [g, members] : groups) {
        if (members.size() != 4) continue;
        rings++;
        EXPECT_EQ(members[0].kind, 1);
        EXPECT_EQ(members[1].kind, 4);
        EXPECT_EQ(members[2].kind, 4);
        EXPECT_EQ(members[3].kind, 2);
    }
    EXPECT_EQ(rings, 6);

    // A mapped four-corner base adds its opposite sides as two more groups.
    list.clear();
    ASSERT_TRUE(Mesh_BuildSweepEdgeGroupsIn(brick.faces, 1, 2, 3, {1, 2, 3, 4}, {0, 1, 2, 3}, &list));
    const EdgeGroup& a = list[list.size() - 4];
    const EdgeGroup& b = list[list.size() - 3];
    EXPECT_EQ(a.group, b.group);
    EXPECT_EQ(a.curves, std::vector<int32_t>{1});
    EXPECT_EQ(b.curves, std::vector<int32_t>{3});
    EXPECT_EQ(list[list.size() - 1].curves, std::vector<int32_t>{4});

    // Base and top with different numbers of loops: nothing is walked.
    Extrusion holed = MakeExtrusion(4, 1);
    holed.faces[0].loops.push_back({9001});
    list.clear();
    EXPECT_FALSE(Mesh_BuildSweepEdgeGroupsIn(holed.faces, 1, 2, 0, {}, {}, &list));
    EXPECT_TRUE(list.empty());
}
