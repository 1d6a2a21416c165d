// Base and top search and the sweep edge groups of the hex sizing stage, on face topologies of
// extruded shapes (bricks, triangular and L-shaped prisms, prisms whose sides are split into
// layers, a pyramid, holed faces) and on real engine solids: a block whose uneven counts are
// equalised with its top linked to its base, and a plate swept between the faces of its hole.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "geometry/curve_length.h"
#include "views/workplane.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_autosize.h"
#include "mesh/mesh_autosize_sweep.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_surface_cmd.h"
#include "core/lists/id_list.h"
#include "core/records/element_record.h"
#include "geometry/curve_eval.h"
#include "geometry/topology.h"
#include "tests/mesh/mesh_readback.h"
#include "platform/occ/occ.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/solid_cmd.h"
#include "solids/binding/engine_table.h"
#include "tests/support/scratch_model.h"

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
    std::swap(through.faces[0], through.faces[3]);  // the list no longer starts at the base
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
        return b == 11 ? 0.9 : 0.2;  // the side face 11 has a sharp corner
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

// The stage on solids of both real engines: a block and a plate with a through hole.
namespace {

const char* const ENGINE_NAMES[2] = {"First", "Second"};

class HexSweepEngine : public ScratchModelTest, public ::testing::WithParamInterface<int32_t> {
protected:
    void SetUp() override
    {
        OpenScratchModel("hexsweep", 200);
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(TARKO_BINARY_DIR);
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(GetParam());
        ASSERT_TRUE(Kernel_Ensure(false));
        Workplane_Reset();
        const double quality = 1.0;
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        CloseScratchModel();
    }
    static int32_t Block(double a, double b, double c)
    {
        PrimitiveOptions o;
        Kernel_PrimitiveDefaults(&o);
        o.kind = PRIM_BLOCK_CORNER;
        o.operation = SOLID_OP_NEW;
        o.size[0] = a, o.size[1] = b, o.size[2] = c;
        EXPECT_TRUE(Kernel_MakePrimitives(&o));
        return o.activeSolid;
    }
    static SurfaceRecord Surface(int32_t id)
    {
        SurfaceRecord s{};
        int32_t key = id;
        EXPECT_TRUE(Db_Read(key, &s));
        return s;
    }
    static const SweepTopoFace* Find(const std::vector<SweepTopoFace>& faces, int32_t id)
    {
        for (const auto& f : faces)
            if (f.surface == id) return &f;
        return nullptr;
    }
};

bool Holds(const SweepTopoFace* f, int32_t curve)
{
    for (const auto& loop : f->loops)
        if (std::find(loop.begin(), loop.end(), curve) != loop.end()) return true;
    return false;
}

}  // namespace

TEST_P(HexSweepEngine, BlockTopLinkedToBaseAndRingsEqualised)
{
    const int32_t solid = Block(2, 4, 1);
    ASSERT_NE(solid, 0);
    std::vector<SweepTopoFace> faces;
    ASSERT_TRUE(Mesh_ReadSweepFaces(solid, &faces));
    ASSERT_EQ(faces.size(), 6u);
    for (const auto& f : faces) EXPECT_EQ(f.sides, (std::vector<int32_t>{0, 1, 2, 3})) << f.surface;

    int32_t base = 0, top = 0;
    ASSERT_TRUE(Mesh_FindSweepFaces(solid, {}, false, true, &base, &top));
    const SweepTopoFace* b = Find(faces, base);
    const SweepTopoFace* t = Find(faces, top);
    ASSERT_TRUE(b != nullptr && t != nullptr);
    EXPECT_EQ(base, faces[0].surface);
    for (int32_t c : b->loops[0]) EXPECT_FALSE(Holds(t, c)) << "the top is opposite the base";
    {
        // A top that already has a mapped approach serves as the base instead.
        SurfaceRecord ts = Surface(top);
        ts.meshApproach = APPROACH_MAPPED_FOUR_CORNER;
        int32_t key = top;
        ASSERT_TRUE(Db_Write(key, &ts));
        int32_t b2 = 0, t2 = 0;
        ASSERT_TRUE(Mesh_FindSweepFaces(solid, {}, false, true, &b2, &t2));
        EXPECT_EQ(b2, top);
        EXPECT_EQ(t2, base);
        ts.meshApproach = 0;
        key = top;
        ASSERT_TRUE(Db_Write(key, &ts));
    }

    // Uneven counts: one curve of the sweep direction 7, one base curve 5, the rest 3.
    std::set<int32_t> all, sweep;
    for (const auto& f : faces)
        for (int32_t c : f.loops[0]) all.insert(c);
    for (int32_t c : all) {
        Mesh_SetCurveCount(c, 3);
        if (!Holds(b, c) && !Holds(t, c)) sweep.insert(c);
    }
    ASSERT_EQ(sweep.size(), 4u);
    Mesh_SetCurveCount(*sweep.begin(), 7);
    const int32_t refined = b->loops[0][0];
    Mesh_SetCurveCount(refined, 5);

    Msg_SetErrorOccurred(false);
    Mesh_SizeForHexSweep({solid}, {}, true);
    EXPECT_FALSE(Msg_ErrorOccurred()) << "a block sized this way sweeps";
    const SurfaceRecord ts = Surface(top);
    EXPECT_EQ(ts.meshApproach, APPROACH_LINK_TO_SURFACE);
    EXPECT_EQ(ts.meshCorner[0], base);
    EXPECT_EQ(Surface(base).meshApproach, 0);
    for (int32_t c : sweep) EXPECT_EQ(Curve_DivisionCount(c, true), 7) << "sweep curve " << c;
    // The top curve over the refined base curve: on the side face holding both.
    int32_t over = 0;
    for (const auto& f : faces)
        if (f.surface != base && Holds(&f, refined))
            for (int32_t c : f.loops[0])
                if (Holds(t, c)) over = c;
    ASSERT_NE(over, 0);
    EXPECT_EQ(Curve_DivisionCount(over, true), 5);
    // Every side face now has equal opposite sides.
    EXPECT_TRUE(Mesh_CheckSweepMapping({{base, top, solid}}));
    EXPECT_FALSE(Msg_ErrorOccurred());
    for (const auto& f : faces) EXPECT_NE(Surface(f.surface).color, 4);

    // One ring left uneven: the solid is reported and its faces recoloured.
    Mesh_SetCurveCount(*sweep.begin(), 4);
    EXPECT_TRUE(Mesh_CheckSweepMapping({{base, top, solid}}));
    EXPECT_TRUE(Msg_ErrorOccurred());
    for (const auto& f : faces) EXPECT_EQ(Surface(f.surface).color, 4) << f.surface;
}

TEST_P(HexSweepEngine, PlateWithAThroughHoleSweepsBetweenItsHoledFaces)
{
    const int32_t plate = Block(10, 10, 2);
    ASSERT_NE(plate, 0);
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    o.kind = PRIM_CYLINDER;
    o.operation = SOLID_OP_REMOVE;
    o.activeSolid = plate;
    o.size[0] = 0.5, o.size[1] = 0, o.size[2] = 2;
    o.originX = 5, o.originY = 5;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    std::vector<SweepTopoFace> faces;
    ASSERT_TRUE(Mesh_ReadSweepFaces(plate, &faces));
    std::set<int32_t> holed;
    for (const auto& f : faces)
        if (f.loops.size() == 2) holed.insert(f.surface);
    ASSERT_EQ(holed.size(), 2u);
    int32_t base = 0, top = 0;
    ASSERT_TRUE(Mesh_FindSweepFaces(plate, {}, true, true, &base, &top));
    EXPECT_EQ((std::set<int32_t>{base, top}), holed);
    EXPECT_NE(Surface(base).color, 4) << "colours only change on refusal";
}

INSTANTIATE_TEST_SUITE_P(BothEngines, HexSweepEngine, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& i) { return std::string(ENGINE_NAMES[i.param]); });

namespace {

// The centre of a face's corners.
std::array<double, 3> FaceCentre(const SweepTopoFace& f)
{
    std::array<double, 3> c{0, 0, 0};
    int32_t n = 0;
    for (int32_t curve : f.loops[0]) {
        int32_t a = 0, b = 0;
        double p[3];
        if (!Curve_EndPoints(curve, &a, &b) || !Curve_ReadPoint(a, p)) continue;
        for (int k = 0; k < 3; k++) c[k] += p[k];
        n++;
    }
    for (double& x : c) x /= std::max(n, 1);
    return c;
}

std::array<double, 3> ElementNormal(const MeshSnapshot& m, const ElementRecord& e)
{
    const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]), &c = m.nodes.at(e.node[2]);
    const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

}  // namespace

// The top of a block linked to its base is meshed as the base's copy across the block: every
// node moved by the block's height, the element order reversed so that both meshes face out.
// Counts on the top's curves that do not add up to the base's nodes refuse the copy.
TEST_P(HexSweepEngine, TopMeshedAsACopyOfTheBaseAcrossTheSolid)
{
    for (const bool mismatch : {false, true}) {
        SCOPED_TRACE(mismatch ? "top curve refined alone" : "counts agree");
        const int32_t solid = Block(3, 2, 1);
        ASSERT_NE(solid, 0);
        std::vector<SweepTopoFace> faces;
        ASSERT_TRUE(Mesh_ReadSweepFaces(solid, &faces));
        int32_t base = 0, top = 0;
        ASSERT_TRUE(Mesh_FindSweepFaces(solid, {}, false, true, &base, &top));
        const SweepTopoFace* b = Find(faces, base);
        const SweepTopoFace* t = Find(faces, top);
        std::set<int32_t> curves;
        for (const auto& f : faces)
            for (int32_t c : f.loops[0]) curves.insert(c);
        for (int32_t c : curves) {
            CurveRecord cr;
            static BsplineRecord br;
            ASSERT_TRUE(Curve_ReadById(c, &cr, &br));
            ASSERT_TRUE(
                Mesh_SetCurveSize(c, static_cast<int32_t>(std::lround(2 * Curve_Length(&cr, &br, false))), 1.0));
        }
        if (mismatch) ASSERT_TRUE(Mesh_SetCurveSize(t->loops[0][0], 9, 1.0));
        SurfaceRecord ts = Surface(top);
        ts.meshApproach = APPROACH_LINK_TO_SURFACE;
        ts.meshCorner[0] = base;
        int32_t key = top;
        ASSERT_TRUE(Db_Write(key, &ts));
        Db_DeleteSet(DBT_ID_BITS, 1);
        IdList_Add(DBT_ID_BITS, 1, top);  // the master is meshed first on the slave's call
        uint8_t failed = 0;
        Msg_SetErrorOccurred(false);
        ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 0, 0, 4, &failed, 0, 0));
        const MeshSnapshot m = MeshTest_Read();
        std::vector<const ElementRecord*> onBase, onTop;
        for (const auto& [id, e] : m.elements) (e.attachTo == base ? onBase : onTop).push_back(&e);
        ASSERT_FALSE(onBase.empty());
        if (mismatch) {
            EXPECT_EQ(failed, 1);
            EXPECT_TRUE(Msg_ErrorOccurred()) << "the size mismatch is reported";
            std::string said;
            char line[MSG_HISTORY_RECORD_SIZE] = {};
            for (int32_t k = 1; k <= Msg_LineCount(); k++)
                if (Msg_ReadHistoryLine(k, line)) said += std::string(line) + "\n";
            EXPECT_NE(said.find("Surface " + std::to_string(top) + ". Mesh size does not match Master Surface " +
                                std::to_string(base)),
                      std::string::npos)
                << said;
            EXPECT_TRUE(onTop.empty());
        } else {
            EXPECT_EQ(failed, 0);
            ASSERT_EQ(onTop.size(), onBase.size());
            const auto cb = FaceCentre(*b), ct = FaceCentre(*t);
            const double d[3] = {ct[0] - cb[0], ct[1] - cb[1], ct[2] - cb[2]};
            // Element k of the top is element k of the base moved by d, its nodes reversed.
            for (size_t k = 0; k < onBase.size(); k++) {
                const ElementRecord &eb = *onBase[k], &et = *onTop[k];
                ASSERT_EQ(eb.topology, et.topology);
                const int corners = eb.topology == TOPO_QUAD4 ? 4 : 3;
                std::vector<std::array<double, 3>> pb, pt;
                for (int j = 0; j < corners; j++) {
                    const NodeRecord& nb = m.nodes.at(eb.node[j]);
                    const NodeRecord& nt = m.nodes.at(et.node[j]);
                    pb.push_back({nb.x + d[0], nb.y + d[1], nb.z + d[2]});
                    pt.push_back({nt.x, nt.y, nt.z});
                }
                std::sort(pb.begin(), pb.end());
                std::sort(pt.begin(), pt.end());
                for (int j = 0; j < corners; j++)
                    for (int a = 0; a < 3; a++) EXPECT_NEAR(pb[j][a], pt[j][a], 1e-9) << "element " << k;
                const auto nb = ElementNormal(m, eb), nt = ElementNormal(m, et);
                EXPECT_LT(nb[0] * d[0] + nb[1] * d[1] + nb[2] * d[2], 0.0) << "the base faces away from the top";
                EXPECT_GT(nt[0] * d[0] + nt[1] * d[1] + nt[2] * d[2], 0.0) << "the top faces out of the block";
            }
        }
        TearDown();
        SetUp();
    }
}

namespace {

bool HexOptions(HWND, bool, AutoSizeOptions* o)
{
    o->elementSize = 0.4;
    o->hexMeshing = 1;
    o->adjacentMatching = 0;
    o->adjustColours = 1;
    return true;
}

// Element sides of the faces listed that are not shared by exactly two of their elements.
int32_t OpenSides(const MeshSnapshot& m, const std::set<int32_t>& faces)
{
    std::map<std::pair<int32_t, int32_t>, int32_t> sides;
    for (const auto& [id, e] : m.elements) {
        if (!faces.count(e.attachTo)) continue;
        const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
        for (int k = 0; k < corners; k++) {
            const int32_t p = e.node[k], q = e.node[(k + 1) % corners];
            sides[{std::min(p, q), std::max(p, q)}]++;
        }
    }
    int32_t open = 0;
    for (const auto& [side, uses] : sides) open += uses != 2;
    return open;
}

}  // namespace

// Sizing with hex meshing on, then meshing every face: the top is the base's copy, and the merged
// surface mesh of the block is closed (every element side is shared by two elements).
TEST_P(HexSweepEngine, SizedForHexThenMeshedTheBlockIsClosed)
{
    const int32_t solid = Block(3, 2, 1.3);
    ASSERT_NE(solid, 0);
    std::vector<SweepTopoFace> faces;
    ASSERT_TRUE(Mesh_ReadSweepFaces(solid, &faces));
    Db_DeleteSet(DBT_ID_BITS, 5);
    for (const auto& f : faces) IdList_Add(DBT_ID_BITS, 5, f.surface);
    Mesh_SetAutoSizeDialogHook(&HexOptions);
    const uint8_t sized = Mesh_ComputeSolidSizes(0, 5, 0, 0, 0);
    Mesh_SetAutoSizeDialogHook(nullptr);
    ASSERT_EQ(sized, 1);
    int32_t linked = 0, master = 0;
    for (const auto& f : faces) {
        const SurfaceRecord s = Surface(f.surface);
        if (s.meshApproach == APPROACH_LINK_TO_SURFACE) linked = f.surface, master = s.meshCorner[0];
    }
    ASSERT_NE(linked, 0) << "the top is linked to the base";

    Db_DeleteSet(DBT_ID_BITS, 1);
    for (const auto& f : faces) IdList_Add(DBT_ID_BITS, 1, f.surface);
    uint8_t failed = 0;
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 1, 0, 4, &failed, 0, 0));
    EXPECT_EQ(failed, 0);
    const MeshSnapshot m = MeshTest_Read();
    std::map<int32_t, int32_t> perFace;
    std::set<int32_t> all;
    for (const auto& [id, e] : m.elements) perFace[e.attachTo]++, all.insert(e.attachTo);
    EXPECT_EQ(perFace[linked], perFace[master]);
    EXPECT_EQ(perFace.size(), 6u);
    EXPECT_EQ(OpenSides(m, all), 0) << "element sides not shared by exactly two elements";
}

// Two blocks side by side share the face x = 2. Sized for hex meshing and meshed, the shared
// faces are linked and carry nodes at the same places, and each block's own faces form a closed
// mesh.
TEST_P(HexSweepEngine, TouchingBlocksShareTheirFaceMesh)
{
    const int32_t a = Block(2, 2, 1);
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    o.kind = PRIM_BLOCK_CORNER;
    o.operation = SOLID_OP_NEW;
    o.activeSolid = 0;
    o.size[0] = 3, o.size[1] = 2, o.size[2] = 1;
    o.originX = 2;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    const int32_t b = o.activeSolid;
    ASSERT_TRUE(a != 0 && b != 0 && a != b);
    std::vector<SweepTopoFace> fa, fb;
    ASSERT_TRUE(Mesh_ReadSweepFaces(a, &fa));
    ASSERT_TRUE(Mesh_ReadSweepFaces(b, &fb));
    Db_DeleteSet(DBT_ID_BITS, 5);
    for (const auto* list : {&fa, &fb})
        for (const auto& f : *list) IdList_Add(DBT_ID_BITS, 5, f.surface);
    Mesh_SetAutoSizeDialogHook(&HexOptions);
    const uint8_t sized = Mesh_ComputeSolidSizes(0, 5, 0, 1, 0);
    Mesh_SetAutoSizeDialogHook(nullptr);
    ASSERT_EQ(sized, 1);

    Db_DeleteSet(DBT_ID_BITS, 1);
    for (const auto* list : {&fa, &fb})
        for (const auto& f : *list) IdList_Add(DBT_ID_BITS, 1, f.surface);
    uint8_t failed = 0;
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 1, 0, 4, &failed, 0, 0));
    EXPECT_EQ(failed, 0);
    const MeshSnapshot m = MeshTest_Read();

    // The faces at x = 2: one of each block, linked one way or the other, with one set of nodes.
    auto atX2 = [&](const std::vector<SweepTopoFace>& faces) {
        for (const auto& f : faces) {
            const auto c = FaceCentre(f);
            if (std::fabs(c[0] - 2.0) < 1e-9) return f.surface;
        }
        return 0;
    };
    const int32_t sa = atX2(fa), sb = atX2(fb);
    ASSERT_TRUE(sa != 0 && sb != 0);
    const SurfaceRecord ra = Surface(sa), rb = Surface(sb);
    EXPECT_TRUE((ra.meshApproach == APPROACH_LINK_TO_SURFACE && ra.meshCorner[0] == sb) ||
                (rb.meshApproach == APPROACH_LINK_TO_SURFACE && rb.meshCorner[0] == sa));
    // Node for node: the same positions on both faces (interior copies are left for the merge
    // of the solid meshes).
    std::map<int32_t, std::set<std::array<long, 3>>> placesOf;
    for (const auto& [id, e] : m.elements)
        for (int32_t n : e.node)
            if (n > 0) {
                const NodeRecord& r = m.nodes.at(n);
                placesOf[e.attachTo].insert({std::lround(r.x * 1e6), std::lround(r.y * 1e6), std::lround(r.z * 1e6)});
            }
    ASSERT_GT(placesOf[sa].size(), 4u);
    EXPECT_EQ(placesOf[sa], placesOf[sb]);

    for (const auto* list : {&fa, &fb}) {
        std::set<int32_t> own;
        for (const auto& f : *list) own.insert(f.surface);
        EXPECT_EQ(OpenSides(m, own), 0) << "a block's faces form a closed mesh";
    }
}
