// Layered sweeps: plates extruded into bricks, a line touching the axis revolved into triangles
// that share the axis node, and a full revolution whose seam the coincidence merge closes; meshio
// reads the written decks, and CalculiX solves the extruded block without a singularity. Offsets
// and extrusions along normals across a fold, and curves swept along their node chains.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/sweep_records.h"
#include "editing/copy/copy_workers.h"
#include "editing/copy/extr_layers.h"
#include "editing/copy/extr_normals.h"
#include "mesh/mesh_geom_cmds.h"
#include "editing/merge/merge_coincident.h"
#include "editing/update/update_check.h"
#include "platform/cfb/cfb.h"
#include "tests/support/ccx_deck.h"
#include "tests/support/fixture_model.h"

namespace {

constexpr int32_t ELEMS = 1, NODES = 2, COLLAPSED = 3;

std::vector<int32_t> ExtrudeIds(int32_t type)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type)) out.push_back(id);
    return out;
}

ElementRecord Element(int32_t id)
{
    ElementRecord e{};
    EXPECT_TRUE(Db_Read(id, &e));
    return e;
}

NodeRecord NodeAt(int32_t id)
{
    NodeRecord n{};
    EXPECT_TRUE(Db_Read(id, &n));
    return n;
}

std::map<int32_t, int> TopologyCounts()
{
    std::map<int32_t, int> out;
    for (int32_t id : ExtrudeIds(DBT_ELEMENT)) ++out[Element(id).topology];
    return out;
}

// The cell counts meshio finds in the deck, as "type count" lines, and the number of node pairs
// closer than 1e-9.
std::string MeshioSummary(const std::string& inp)
{
    const std::string script = inp + ".py", out = inp + ".txt";
    std::ofstream(script) << "import meshio, numpy, scipy.spatial\n"
                             "m = meshio.read('"
                          << inp
                          << "')\n"
                             "for b in m.cells: print(b.type, len(b.data))\n"
                             "print('close', len(scipy.spatial.cKDTree(m.points).query_pairs(1e-9)))\n";
    if (std::system(("/usr/bin/python3 " + script + " > " + out + " 2>&1").c_str()) != 0) return "meshio failed";
    std::ifstream in(out);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

class Sweep : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override
    {
        std::string tmpl = "/tmp/tarko_sweep_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
    }
    void TearDown() override
    {
        ModelDirect_Reset();
        Msg_Reset();
        Cfb_Reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    void Open(const std::string& fixture)
    {
        ModelDirect_Reset();
        Cfb_Reset();
        Msg_Reset();
        IdList_Reset();
        Db_RegisterAllRecordSizes();
        const std::string mod = dir + "/model.mod";
        ASSERT_EQ(BuildModelFromText(fixture, mod), "");
        ASSERT_TRUE(Msg_CreateHistoryFileIn(dir.c_str(), 100));
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &s));
    }
    // Sweeps every element of the model with its nodes, then merges what collapsed on the axis.
    void SweepAll(bool revolve, const double base[3], const double dir3[3], double length, double angle, int32_t layers,
                  int32_t property)
    {
        for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
        for (int32_t id : ExtrudeIds(DBT_ELEMENT)) {
            IdList_Add(DBT_ID_BITS, ELEMS, id);
            for (int32_t n : Element(id).node)
                if (n > 0) IdList_Add(DBT_ID_BITS, NODES, n);
        }
        ASSERT_TRUE(Extr_CopyLayers(revolve, NODES, base, dir3, length, angle, 0, layers, false));
        ASSERT_TRUE(Extr_MakeElementLayers(false, revolve, COLLAPSED, DBT_ID_BITS, ELEMS, false, layers, property));
        if (IdList_Count(DBT_ID_BITS, COLLAPSED, 0, false) > 0)
            ASSERT_TRUE(Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, COLLAPSED, COLLAPSED, Merge_DefaultTolerance(),
                                              true, false, false, false, false, false));
        for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
    }
    static void ExpectClean()
    {
        std::vector<std::string> problems;
        EXPECT_TRUE(Model_CheckConsistency(&problems));
        for (const std::string& p : problems) ADD_FAILURE() << p;
    }
};

const char* kMaterials = "material 1 E=210000 nu=0.3 rho=7.85e-09\nproperty 1 PLATE 1 1.0\nproperty 2 SOLID 1\n";

TEST_F(Sweep, ThreeQuadsInFourLayersMakeTwelveBricksThatCalculixSolves)
{
    Open(std::string(kMaterials) +
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 3 0 0\nnode 5 0 1 0\nnode 6 1 1 0\nnode 7 2 1 0\n"
         "node 8 3 1 0\nelement 1 PLATE Quad4 1 1 2 6 5\nelement 2 PLATE Quad4 1 2 3 7 6\n"
         "element 3 PLATE Quad4 1 3 4 8 7\n");
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    SweepAll(false, base, z, 4, 0, 4, 2);
    EXPECT_EQ(TopologyCounts(), (std::map<int32_t, int>{{TOPO_QUAD4, 3}, {TOPO_BRICK8, 12}}));
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 40u) << "four new layers of eight nodes";
    ExpectClean();

    // The bricks alone (the source plates dropped from the deck's model), clamped at the base,
    // pulled at the top nodes.
    for (int32_t id : {1, 2, 3}) Db_DeleteFromAllSets(DBT_ELEMENT, id);
    std::vector<CcxSupport> supports;
    std::vector<CcxLoad> loads;
    for (int32_t id : ExtrudeIds(DBT_NODE)) {
        NodeRecord n{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &n));
        if (std::fabs(n.z) < 1e-12) supports.push_back({id, 1, 3});
        if (std::fabs(n.z - 4) < 1e-12) loads.push_back({id, 3, 10.0});
    }
    ASSERT_TRUE(Ccx_WriteDeck(dir, "block", loads, supports));
    EXPECT_EQ(MeshioSummary(dir + "/block.inp"), "hexahedron 12\nclose 0\n");
    const CcxResults r = Ccx_Run(dir, "block");
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(r.volume.size(), 12u);
    ASSERT_EQ(r.reactionTotal.size(), 3u);
    EXPECT_NEAR(r.reactionTotal[2], -10.0 * loads.size(), 1e-6);
}

TEST_F(Sweep, ALineTouchingTheAxisRevolvesIntoTrianglesSharingTheAxisNode)
{
    Open(std::string(kMaterials) + "property 3 ROD 1 1.0\nnode 1 0 0 0\nnode 2 1 0 0\nelement 1 ROD Line2 3 1 2\n");
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    SweepAll(true, base, z, 0, 90, 3, 1);
    EXPECT_EQ(TopologyCounts(), (std::map<int32_t, int>{{TOPO_LINE2, 1}, {TOPO_TRIA3, 3}}));
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 5u) << "the axis copies merged into node 1";
    for (int32_t id : ExtrudeIds(DBT_ELEMENT)) {
        const ElementRecord e = Element(id);
        if (e.topology != TOPO_TRIA3) continue;
        EXPECT_EQ(e.node[0], 1) << id;
        EXPECT_EQ(e.node[3], 0) << id;
    }
    ExpectClean();
}

TEST_F(Sweep, AFullRevolutionLeavesTheSeamToTheMerge)
{
    Open(std::string(kMaterials) + "property 3 ROD 1 1.0\nnode 1 1 0 0\nnode 2 2 0 0\nnode 3 3 0 0\n"
                                   "element 1 ROD Line2 3 1 2\nelement 2 ROD Line2 3 2 3\n");
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    SweepAll(true, base, z, 0, 360, 8, 1);
    EXPECT_EQ(TopologyCounts()[TOPO_QUAD4], 16);
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 27u) << "the last layer lies on the source nodes, still apart";
    Db_DeleteSet(DBT_ID_BITS, NODES);
    for (int32_t id : ExtrudeIds(DBT_NODE)) IdList_Add(DBT_ID_BITS, NODES, id);
    ASSERT_TRUE(Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, NODES, NODES, Merge_DefaultTolerance(), true, false, false,
                                      false, false, false));
    Db_DeleteSet(DBT_ID_BITS, NODES);
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 24u) << "the ring closed";
    ExpectClean();
}

// A thick ring: four plates across the wall (radius 1 to 2, height 1, their normals against the
// turn, so the bricks are made right way out) revolved a full turn in 24 layers; the merge closes
// the seam, meshio finds 96 hexahedra and no two nodes together, and
// CalculiX solves an inner pressure with only symmetry supports (a ring left open at the seam would
// be a mechanism). The inner wall moves out as the closed form of a free-ended thick cylinder says
// and by the same amount all round.
TEST_F(Sweep, ARevolvedRingClosedByTheMergeCarriesAnInnerPressure)
{
    std::string model = std::string(kMaterials);
    for (int32_t k = 0; k <= 4; ++k) {
        const double r = 1 + 0.25 * k;
        model += "node " + std::to_string(k + 1) + " " + std::to_string(r) + " 0 0\n";
        model += "node " + std::to_string(k + 11) + " " + std::to_string(r) + " 0 1\n";
    }
    for (int32_t k = 1; k <= 4; ++k)
        model += "element " + std::to_string(k) + " PLATE Quad4 1 " + std::to_string(k) + " " + std::to_string(k + 1) +
                 " " + std::to_string(k + 11) + " " + std::to_string(k + 10) + "\n";
    Open(model);
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    SweepAll(true, base, z, 0, 360, 24, 2);
    Db_DeleteSet(DBT_ID_BITS, NODES);
    for (int32_t id : ExtrudeIds(DBT_NODE)) IdList_Add(DBT_ID_BITS, NODES, id);
    ASSERT_TRUE(Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, NODES, NODES, Merge_DefaultTolerance(), true, false, false,
                                      false, false, false));
    Db_DeleteSet(DBT_ID_BITS, NODES);
    EXPECT_EQ(TopologyCounts(), (std::map<int32_t, int>{{TOPO_QUAD4, 4}, {TOPO_BRICK8, 96}}));
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 240u) << "ten nodes in each of 24 sections";
    ExpectClean();
    for (int32_t id : {1, 2, 3, 4}) Db_DeleteFromAllSets(DBT_ELEMENT, id);  // the bricks alone in the deck

    // Supports on the symmetry planes only: z at the base, y on the +X half plane, x on the +Y one.
    const double p = 10, a = 1, b = 2, E = 210000, nu = 0.3;
    std::vector<CcxSupport> supports;
    std::vector<int32_t> inner;
    for (int32_t id : ExtrudeIds(DBT_NODE)) {
        const NodeRecord n = NodeAt(id);
        if (std::fabs(n.z) < 1e-9) supports.push_back({id, 3, 3});
        if (std::fabs(n.y) < 1e-9 && n.x > 0) supports.push_back({id, 2, 2});
        if (std::fabs(n.x) < 1e-9 && n.y > 0) supports.push_back({id, 1, 1});
        if (std::fabs(std::hypot(n.x, n.y) - a) < 1e-9) inner.push_back(id);
    }
    ASSERT_EQ(inner.size(), 48u);
    // The brick face whose four corners lie on the inner wall.
    static const int32_t kFaces[6][4] = {{0, 1, 2, 3}, {4, 7, 6, 5}, {0, 4, 5, 1},
                                         {1, 5, 6, 2}, {2, 6, 7, 3}, {3, 7, 4, 0}};
    std::vector<CcxPressure> pressures;
    for (int32_t id : ExtrudeIds(DBT_ELEMENT)) {
        const ElementRecord e = Element(id);
        for (int32_t f = 0; f < 6; ++f) {
            bool onInner = true;
            for (int32_t slot : kFaces[f]) {
                const NodeRecord n = NodeAt(e.node[slot]);
                onInner = onInner && std::fabs(std::hypot(n.x, n.y) - a) < 1e-9;
            }
            if (onInner) pressures.push_back({id, f + 1, p});
        }
    }
    ASSERT_EQ(pressures.size(), 24u);
    ASSERT_TRUE(Ccx_WriteDeck(dir, "ring", {}, supports, pressures));
    EXPECT_EQ(MeshioSummary(dir + "/ring.inp"), "hexahedron 96\nclose 0\n");
    const CcxResults r = Ccx_Run(dir, "ring");
    ASSERT_TRUE(r.ok) << r.log;
    EXPECT_EQ(r.log.find("singular"), std::string::npos) << r.log;
    // Free-ended thick cylinder: u(a) = (a / E) p (a^2 (1 - nu) + b^2 (1 + nu)) / (b^2 - a^2).
    const double expected = a / E * p * (a * a * (1 - nu) + b * b * (1 + nu)) / (b * b - a * a);
    double lo = 1e30, hi = -1e30;
    for (int32_t id : inner) {
        const NodeRecord n = NodeAt(id);
        ASSERT_EQ(r.displacement.count(id), 1u) << id;
        const std::vector<double>& u = r.displacement.at(id);
        const double radial = (u[0] * n.x + u[1] * n.y) / a;
        lo = std::min(lo, radial);
        hi = std::max(hi, radial);
    }
    EXPECT_NEAR(lo, expected, 0.05 * expected);
    EXPECT_NEAR(hi, expected, 0.05 * expected);
    EXPECT_LT(hi - lo, 0.02 * expected) << "the same all round: the seam carries the hoop force";
}

// Solids revolved about Z with corners on the axis: what is left of each layer's wedge or brick.
TEST_F(Sweep, SolidsWithCornersOnTheAxisCollapseByTheNumberOfEdgesThere)
{
    struct Case {
        const char* name;
        std::string shape;            // nodes and the one plate element
        std::map<int32_t, int> made;  // per topology, sources included
    };
    const Case cases[] = {
        {"triangle with one corner on the axis: two tetrahedra a layer",
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 0 1\nelement 1 PLATE Tria3 1 1 2 3\n",
         {{TOPO_TRIA3, 1}, {TOPO_TETRA4, 6}}},
        {"triangle with an edge on the axis: one tetrahedron a layer",
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 0 0 1\nelement 1 PLATE Tria3 1 1 2 3\n",
         {{TOPO_TRIA3, 1}, {TOPO_TETRA4, 3}}},
        {"quad with an edge on the axis: a wedge a layer",
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 0 1\nnode 4 0 0 1\nelement 1 PLATE Quad4 1 1 2 3 4\n",
         {{TOPO_QUAD4, 1}, {TOPO_WEDGE6, 3}}},
        {"quad with a corner on the axis: four tetrahedra a layer",
         "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 0 1\nnode 4 0.5 0 1\nelement 1 PLATE Quad4 1 1 2 3 4\n",
         {{TOPO_QUAD4, 1}, {TOPO_TETRA4, 12}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::string(kMaterials) + c.shape);
        const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
        SweepAll(true, base, z, 0, 90, 3, 2);
        EXPECT_EQ(TopologyCounts(), c.made);
        ExpectClean();
        ModelDirect_Reset();
        std::filesystem::remove(dir + "/model.mod");
    }
}

}  // namespace

namespace {

// Two plates folded at 90 degrees along x = 1: plate 1 in z = 0 (normal +Z), plate 2 in x = 1
// hanging down (normal +X); nodes 2 and 3 lie on the fold.
const char* kFold = "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 1 0 -1\nnode 6 1 1 -1\n"
                    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 2 5 6 3\n";

}  // namespace

// Offset along the normals by 2: with the thickness correction both faces of the fold move by
// exactly 2 (the fold nodes go to where the offset planes meet); the plain mean normal leaves the
// fold short of both.
TEST_F(Sweep, OffsetAlongNormalsKeepsTheDistanceAcrossAFold)
{
    for (bool correction : {true, false}) {
        Open(std::string(kMaterials) + kFold);
        for (int32_t set : {ELEMS, NODES}) Db_DeleteSet(DBT_ID_BITS, set);
        for (int32_t id : {1, 2}) IdList_Add(DBT_ID_BITS, ELEMS, id);
        for (int32_t id = 1; id <= 6; id++) IdList_Add(DBT_ID_BITS, NODES, id);
        ASSERT_TRUE(Extr_NodeNormals(DBT_ID_BITS, ELEMS, SWEEP_VECTOR_SET, correction, 2.0));
        const double unused[3] = {0, 0, 0};
        ASSERT_TRUE(Extr_OffsetNodes(DBT_ID_BITS, NODES, true, SWEEP_VECTOR_SET, unused, 2.0));
        for (int32_t id : {1, 4}) EXPECT_NEAR(NodeAt(id).z, 2.0, 1e-12) << "plate 1 node " << id;
        for (int32_t id : {5, 6}) EXPECT_NEAR(NodeAt(id).x, 3.0, 1e-12) << "plate 2 node " << id;
        for (int32_t id : {2, 3}) {
            const NodeRecord n = NodeAt(id);
            if (correction) {
                EXPECT_NEAR(n.z, 2.0, 1e-12) << "fold node " << id;
                EXPECT_NEAR(n.x, 3.0, 1e-12) << "fold node " << id;
            } else {
                EXPECT_NEAR(n.z, std::sqrt(2.0), 1e-12) << "fold node " << id;
            }
            EXPECT_NEAR(n.y, id == 2 ? 0.0 : 1.0, 1e-12);
        }
        for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteAllSets(DBT_SWEEP_VECTOR);
        ExpectClean();
        ModelDirect_Reset();
        Cfb_Reset();
    }
}

// The fold extruded along its corrected normals by 1 in two layers: four bricks of positive
// volume, the top layer 1 away from both faces; a node without a vector is not copied.
TEST_F(Sweep, ExtrusionAlongNormalsBuildsBricksOnBothFaces)
{
    Open(std::string(kMaterials) + kFold + "node 7 5 5 5\n");
    for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t id : {1, 2}) IdList_Add(DBT_ID_BITS, ELEMS, id);
    for (int32_t id = 1; id <= 7; id++) IdList_Add(DBT_ID_BITS, NODES, id);
    ASSERT_TRUE(Extr_NodeNormals(DBT_ID_BITS, ELEMS, SWEEP_VECTOR_SET, true, 1.0));
    for (int32_t k = 1; k <= 2; k++)
        ASSERT_TRUE(Copy_CopyByVectorTable(DBT_NODE, NODES, SWEEP_VECTOR_SET, k / 2.0, false, k, 1));
    Db_BuildDirectIndex(DBT_NODE);
    ASSERT_TRUE(Extr_MakeElementLayers(false, false, COLLAPSED, DBT_ID_BITS, ELEMS, false, 2, 2));
    EXPECT_EQ(TopologyCounts(), (std::map<int32_t, int>{{TOPO_QUAD4, 2}, {TOPO_BRICK8, 4}}));
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 7u + 2 * 6) << "node 7 has no vector and no copies";
    for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
    Db_DeleteAllSets(DBT_SWEEP_VECTOR);
    ExpectClean();
}

// Curves meshed into ordered nodes and swept: the open pair of lines makes no quad across the gap
// between its chains; the closed square of four lines makes a closed band.
TEST_F(Sweep, CurvesSweptIntoPlatesFollowTheirChains)
{
    const std::string points = "point 1 0 0 0\npoint 2 10 0 0\npoint 3 10 10 0\npoint 4 0 10 0\n"
                               "point 5 20 0 0\npoint 6 30 0 0\n";
    struct Case {
        const char* name;
        const char* lines;
        std::vector<int32_t> curves;
        int quads;
        size_t nodes;
    } cases[] = {
        {"two chains", "line 1 1 2 mesh=2 bias=1\nline 2 5 6 mesh=3 bias=1\n", {1, 2}, 2 * (2 + 3), 7u * 3},
        {"closed square",
         "line 1 1 2 mesh=2 bias=1\nline 2 2 3 mesh=2 bias=1\nline 3 3 4 mesh=2 bias=1\n"
         "line 4 4 1 mesh=2 bias=1\n",
         {1, 2, 3, 4},
         2 * 8,
         8u * 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(std::string(kMaterials) + points + c.lines);
        for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
        for (int32_t id : c.curves) IdList_Add(DBT_ID_BITS, ELEMS, id);
        const int32_t layers = 2, order = layers + 1;
        ASSERT_TRUE(Mesh_CurvesCmd(0, DBT_ID_BITS, ELEMS, order, 0));
        IdOrderEntryRecord r{};
        for (int32_t key = 1;; key++) {
            int32_t k = key;
            if (!Db_Read(k, &r, order)) break;
            IdList_Add(DBT_ID_BITS, NODES, r.entity);
        }
        const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
        ASSERT_TRUE(Extr_CopyLayers(false, NODES, base, z, 4, 0, 0, layers, false));
        ASSERT_TRUE(Extr_MakeCurveElements(false, order, false, COLLAPSED, layers, 1));
        EXPECT_EQ(TopologyCounts()[TOPO_QUAD4], c.quads);
        EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), c.nodes);
        // Every quad is a unit-height panel of the band (no quad bridges the chains' gap).
        for (int32_t id : ExtrudeIds(DBT_ELEMENT)) {
            const ElementRecord e = Element(id);
            const NodeRecord a = NodeAt(e.node[0]), b = NodeAt(e.node[1]), t = NodeAt(e.node[3]);
            EXPECT_NEAR(std::hypot(b.x - a.x, b.y - a.y), 5.0 - (c.curves.size() == 2 && a.x >= 20 ? 5.0 / 3 : 0), 1e-9)
                << "element " << id;
            EXPECT_NEAR(t.z - a.z, 2.0, 1e-12);
        }
        for (int32_t set : {ELEMS, NODES, COLLAPSED}) Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteAllSets(DBT_SWEEP_VECTOR);
        ExpectClean();
        ModelDirect_Reset();
        Cfb_Reset();
    }
}

// Two Quad8 plates extruded in two layers: Brick20 elements whose vertical midside nodes lie half
// way up each layer (only the corners get half-layer copies); CalculiX solves the clamped block.
TEST_F(Sweep, ParabolicPlatesExtrudeIntoTwentyNodeBricksThatCalculixSolves)
{
    Open(std::string(kMaterials) +
         "node 1 0 0 0\nnode 2 2 0 0\nnode 3 4 0 0\nnode 4 4 2 0\nnode 5 2 2 0\nnode 6 0 2 0\n"
         "node 7 1 0 0\nnode 8 3 0 0\nnode 9 4 1 0\nnode 10 3 2 0\nnode 11 1 2 0\nnode 12 0 1 0\nnode 13 2 1 0\n"
         "element 1 PLATE Quad8 1 1 2 5 6 7 13 11 12\nelement 2 PLATE Quad8 1 2 3 4 5 8 9 10 13\n");
    constexpr int32_t HALF = 4;
    for (int32_t set : {ELEMS, NODES, COLLAPSED, HALF}) Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t id : {1, 2}) {
        IdList_Add(DBT_ID_BITS, ELEMS, id);
        const ElementRecord e = Element(id);
        for (int s = 0; s < 8; s++) IdList_Add(DBT_ID_BITS, NODES, e.node[s]);
        for (int s = 0; s < 4; s++) IdList_Add(DBT_ID_BITS, HALF, e.node[s]);
    }
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    ASSERT_TRUE(Extr_CopyLayers(false, NODES, base, z, 4, 0, 0, 2, false, HALF));
    ASSERT_TRUE(Extr_MakeElementLayers(false, false, COLLAPSED, DBT_ID_BITS, ELEMS, false, 2, 2));
    EXPECT_EQ(TopologyCounts(), (std::map<int32_t, int>{{TOPO_QUAD8, 2}, {TOPO_BRICK20, 4}}));
    EXPECT_EQ(ExtrudeIds(DBT_NODE).size(), 13u + 2 * 13 + 2 * 6);
    for (int32_t id : ExtrudeIds(DBT_ELEMENT)) {
        const ElementRecord e = Element(id);
        if (e.topology != TOPO_BRICK20) continue;
        for (int s = 0; s < 4; s++) {
            const NodeRecord b = NodeAt(e.node[s]), m = NodeAt(e.node[12 + s]), t = NodeAt(e.node[4 + s]);
            EXPECT_NEAR(m.z, (b.z + t.z) / 2, 1e-12) << "element " << id << " edge " << s;
            EXPECT_NEAR(m.x, b.x, 1e-12);
        }
    }
    for (int32_t set : {ELEMS, NODES, COLLAPSED, HALF}) Db_DeleteSet(DBT_ID_BITS, set);
    ExpectClean();

    for (int32_t id : {1, 2}) Db_DeleteFromAllSets(DBT_ELEMENT, id);
    std::vector<CcxSupport> supports;
    std::vector<CcxLoad> loads;
    for (int32_t id : ExtrudeIds(DBT_NODE)) {
        const NodeRecord n = NodeAt(id);
        if (std::fabs(n.z) < 1e-12) supports.push_back({id, 1, 3});
        if (std::fabs(n.z - 4) < 1e-12) loads.push_back({id, 3, 10.0});
    }
    ASSERT_TRUE(Ccx_WriteDeck(dir, "block20", loads, supports));
    EXPECT_EQ(MeshioSummary(dir + "/block20.inp"), "hexahedron20 4\nclose 0\n");
    const CcxResults r = Ccx_Run(dir, "block20");
    ASSERT_TRUE(r.ok) << r.log;
    ASSERT_EQ(r.reactionTotal.size(), 3u);
    EXPECT_NEAR(r.reactionTotal[2], -10.0 * loads.size(), 1e-6);
}
