// Swept hexahedral meshing between element meshes: closed shell boxes and prisms (counts, positive
// Jacobians whichever way the base faces), two equal caps matched by their loops with built sides,
// the refusals that create nothing, parabolic elements sharing their midside nodes, and a twisted
// sweep that the structured smoother repairs.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_hex_elements.h"
#include "mesh/mesh_hex_sweep.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/scratch_model.h"

namespace {

// The tests write nodes and planar plot elements into a scratch model, collect the element ids in
// base and bound, and sweep solids between them. Sweep passes those ids on through id sets, and
// the outcome is read back from the stored records, as a snapshot or as plain record counts. Tests
// that loop over several cases reopen the model by hand and must also clear base, bound and
// nextElem, because SetUp leaves these alone. Two tests call the individual steps of the sweep
// themselves, and the last one checks the recognition of cap faces and mapped face meshes without
// sweeping.
constexpr double MESH_HEX_SWEEP_PI = 3.14159265358979323846;

// The members are public because the spoil functions in RefusedInputCreatesNothing reach them
// through a HexSweepTest reference. From the test class derived by TEST_F, protected access
// through that base type would not compile.
class HexSweepTest : public ScratchModelTest {
public:
    // Handed to the mesher by address in SetUp. A test can therefore change a field afterwards and
    // have the next sweep follow it, as the parabolic test does with midsideNodes.
    HexMeshOptions options{};
    // Id for the next element that Face stores. It has to go back to 1 whenever a fresh model is
    // opened within one test.
    int32_t nextElem = 1;
    // Element ids of the base cap, and of the rest of the closed shell (top and sides).
    std::vector<int32_t> base, bound;

    void SetUp() override
    {
        OpenScratchModel("hexsweep", 200);
        PropertyRecord p{};
        p.propType = ELEM_SOLID;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
        Db_Header()->activeId[DBT_PROPERTY] = 1;
        // Puts every option back to its default, so a test that wants other values must set them
        // after SetUp, not before.
        Hex_DefaultOptions(&options, 0, false);
        Hex_SetOptions(&options);
    }
    void TearDown() override
    {
        // The options live in this fixture, so the mesher's pointer to them is dropped before the
        // fixture goes away.
        Hex_SetOptions(nullptr);
        CloseScratchModel();
    }
    static void Node(int32_t id, double x, double y, double z)
    {
        NodeRecord n;
        Ent_InitNewRecord(DBT_NODE, &n);
        n.x = x;
        n.y = y;
        n.z = z;
        // A failed ASSERT here leaves only Node; the calling test carries on with the failure
        // recorded.
        ASSERT_TRUE(Ent_StoreNode(id, &n, false));
    }
    int32_t Face(std::vector<int32_t> nodes, std::vector<int32_t>* list)
    {
        // Stores one planar element and appends its id to list, which must not be null. Four nodes
        // make a quad and any other count is stored as a triangle, so callers pass three or four.
        ElementRecord e;
        Ent_InitRecord(DBT_ELEMENT, &e);
        e.elemType = ELEM_PLOT_PLANAR;
        e.topology = nodes.size() == 4 ? TOPO_QUAD4 : TOPO_TRIA3;
        for (size_t k = 0; k < nodes.size(); k++) e.node[k] = nodes[k];
        const int32_t id = nextElem++;
        // EXPECT rather than ASSERT, because the fatal form needs a function returning void.
        EXPECT_TRUE(Elem_Store(id, &e, false, false));
        list->push_back(id);
        return id;
    }
    // The shell of an n x n x n lattice box of side n: the bottom (z = 0) is the base, the other
    // five faces the bounding mesh. flip: the base faces point the other way. triangles: base and top
    // quads split into triangles (a prism of wedges). twist: the top turned by this angle about the
    // box axis, the sides following.
    void ShellBox(int32_t n, bool flip, bool triangles, double twist = 0)
    {
        // Lattice numbering from 1 with i running fastest, then j, then k. For n = 4 the point (1,
        // 2, 3) gets 1 + 1 + 5 * (2 + 5 * 3) = 87.
        auto id = [&](int32_t i, int32_t j, int32_t k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
        for (int32_t k = 0; k <= n; k++)
            for (int32_t j = 0; j <= n; j++)
                for (int32_t i = 0; i <= n; i++) {
                    // Points strictly inside the box are left out, since the sweep has to create
                    // them. For n = 4 that is 27 of the 125 points, so 98 nodes are stored here.
                    if (i != 0 && i != n && j != 0 && j != n && k != 0 && k != n) continue;
                    // The angle grows linearly with the layer, from 0 at the base to the full
                    // twist at the top. x and y are measured from the box axis, so they are whole
                    // numbers for even n and halves for odd n.
                    const double a = twist * k / n, x = i - n / 2.0, y = j - n / 2.0;
                    Node(id(i, j, k), x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), k);
                }
        // The top faces enter bound before any side face. The refusal test relies on this when it
        // erases the first entry to open the top.
        for (int32_t j = 0; j < n; j++)
            for (int32_t i = 0; i < n; i++)
                for (int32_t k : {0, n}) {
                    std::vector<int32_t>* list = k == 0 ? &base : &bound;
                    const int32_t a = id(i, j, k), b = id(i + 1, j, k), c = id(i + 1, j + 1, k), d = id(i, j + 1, k);
                    if (triangles) {
                        // Both triangles share the diagonal a-c, in the base and in the top alike,
                        // so each base triangle has a matching one above it. Unflipped, the
                        // winding gives a normal along +z for both caps.
                        Face(flip ? std::vector<int32_t>{a, c, b} : std::vector<int32_t>{a, b, c}, list);
                        Face(flip ? std::vector<int32_t>{a, d, c} : std::vector<int32_t>{a, c, d}, list);
                    } else {
                        Face(flip ? std::vector<int32_t>{a, d, c, b} : std::vector<int32_t>{a, b, c, d}, list);
                    }
                }
        // Four side quads per step, 4 * n * n in all. The x = n face is added last, so
        // bound.back() is a quad of that side.
        for (int32_t k = 0; k < n; k++)
            for (int32_t t = 0; t < n; t++) {
                Face({id(t, 0, k), id(t + 1, 0, k), id(t + 1, 0, k + 1), id(t, 0, k + 1)}, &bound);
                Face({id(t, n, k), id(t + 1, n, k), id(t + 1, n, k + 1), id(t, n, k + 1)}, &bound);
                Face({id(0, t, k), id(0, t + 1, k), id(0, t + 1, k + 1), id(0, t, k + 1)}, &bound);
                Face({id(n, t, k), id(n, t + 1, k), id(n, t + 1, k + 1), id(n, t, k + 1)}, &bound);
            }
    }
    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
    // Smallest corner Jacobian over the solid elements of the model.
    static double MinJacobian(const MeshSnapshot& m, int32_t* solids)
    {
        // This value is returned unchanged when the model holds no solid, and it would pass a
        // check for greater than zero. Callers therefore compare the count in solids as well.
        double best = 1e300;
        *solids = 0;
        for (const auto& [id, e] : m.elements) {
            const bool brick = e.topology == TOPO_BRICK8 || e.topology == TOPO_BRICK20;
            const bool wedge = e.topology == TOPO_WEDGE6 || e.topology == TOPO_WEDGE15;
            if (!brick && !wedge) continue;
            const int32_t per = brick ? 4 : 3;
            double p[8][3];
            for (int32_t k = 0; k < per; k++)
                for (int32_t lay = 0; lay < 2; lay++) {
                    // A wedge keeps its upper corners in node slots 4 to 6 and leaves slot 3
                    // unused, while p is packed without a gap: slots 0, 1, 2, 4, 5, 6 become rows
                    // 0 to 5. Midside nodes of parabolic elements are not looked at.
                    const NodeRecord& n = m.nodes.at(e.node[k + 4 * lay]);
                    p[k + lay * per][0] = n.x;
                    p[k + lay * per][1] = n.y;
                    p[k + lay * per][2] = n.z;
                }
            best = std::min(best, Hex_MinCornerJacobian(p, 2 * per));
            (*solids)++;
        }
        return best;
    }
    bool Sweep(HexSweepGrid* g)
    {
        // The sets are emptied first because they may hold ids from earlier work, such as the cap
        // and side faces EqualCapsAreMatchedAndGetBuiltSides puts in set 2. Set 1 then receives
        // the base, set 2 the bounding mesh and set 3 both together.
        Db_DeleteSet(DBT_ID_BITS, 1);
        Db_DeleteSet(DBT_ID_BITS, 2);
        Db_DeleteSet(DBT_ID_BITS, 3);
        for (int32_t id : base) IdList_Add(DBT_ID_BITS, 1, id);
        for (int32_t id : bound) IdList_Add(DBT_ID_BITS, 2, id);
        for (int32_t id : base) IdList_Add(DBT_ID_BITS, 3, id);
        for (int32_t id : bound) IdList_Add(DBT_ID_BITS, 3, id);
        return Hex_SweepBetween(0, 0, 1, 2, 3, g);
    }
};

TEST_F(HexSweepTest, ShellBoxesGiveTheLatticeCountsWithPositiveJacobians)
{
    // n, base faces flipped, triangles: bricks or wedges, nodes, solids.
    const std::tuple<int32_t, bool, bool, int32_t, int32_t> cases[] = {{4, false, false, 125, 64},
                                                                       {4, true, false, 125, 64},
                                                                       {3, false, true, 64, 54},
                                                                       {3, true, true, 64, 54},
                                                                       {1, false, false, 8, 1}};
    for (const auto& [n, flip, tri, nodes, solids] : cases) {
        SCOPED_TRACE(testing::Message() << "n " << n << " flip " << flip << " tri " << tri);
        // The fixture has already opened a model before the test body runs, so it is closed before
        // SetUp opens the next.
        CloseScratchModel();
        SetUp();
        base.clear();
        bound.clear();
        nextElem = 1;
        ShellBox(n, flip, tri);
        HexSweepGrid g;
        ASSERT_TRUE(Sweep(&g));
        // L counts node layers and E the elements in one layer, so the solids number E * (L - 1):
        // 16 * 4 = 64 for n = 4.
        EXPECT_EQ(g.L, n + 1);
        EXPECT_EQ(g.E, tri ? 2 * n * n : n * n);
        const MeshSnapshot m = MeshTest_Read();
        EXPECT_EQ(static_cast<int32_t>(m.nodes.size()), nodes);
        int32_t count = 0;
        EXPECT_GT(MinJacobian(m, &count), 0);
        EXPECT_EQ(count, solids);
        // The shell elements went with the good mesh.
        EXPECT_EQ(static_cast<int32_t>(m.elements.size()), solids);
        for (const auto& [id, e] : m.elements) EXPECT_EQ(e.topology, tri ? TOPO_WEDGE6 : TOPO_BRICK8);
        // gmsh's own measure finds the same: every element the right way round.
        const std::string msh = dir + "/box.msh";
        ASSERT_TRUE(MeshTest_WriteSolidMsh2(m, msh));
        // Cubes and straight wedges have the same Jacobian determinant at every point, hence a
        // ratio of 1.
        EXPECT_NEAR(MeshTest_GmshWorstJacobianRatio(dir + "/quality.geo", msh), 1.0, 1e-6);
    }
}

TEST_F(HexSweepTest, PrismaticSweepKeepsTheInterpolatedLayers)
{
    ShellBox(4, false, false);
    HexSweepGrid g;
    ASSERT_TRUE(Sweep(&g));
    // The straight columns leave the inner nodes where interpolation put them: on the lattice.
    for (const auto& [id, n] : MeshTest_Read().nodes) {
        // Rounding to whole numbers fits only because n is even here; with an odd n the x
        // coordinates would lie on halves.
        EXPECT_NEAR(n.x - std::round(n.x), 0, 1e-12);
        EXPECT_NEAR(n.z - std::round(n.z), 0, 1e-12);
    }
}

TEST_F(HexSweepTest, RefusedInputCreatesNothing)
{
    // One way of spoiling a good shell. spoil is a plain function pointer, so its lambdas capture
    // nothing and work on the fixture passed in. A null message means that just the refusal and
    // the counts are checked.
    struct Case {
        const char* what;
        void (*spoil)(HexSweepTest&);
        const char* message;
    };
    const Case cases[] = {
        {"top face missing", [](HexSweepTest& t) { t.bound.erase(t.bound.begin()); }, "can not be hex meshed"},
        {"lateral face split into triangles",
         [](HexSweepTest& t) {
             // The last side quad (of the x = n face) replaced by two triangles.
             const int32_t id = t.bound.back();
             // The quad is read before its id leaves the list, because its corners are reused. Its
             // record stays in the model; only the list handed to the sweep changes.
             ElementRecord e;
             ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
             t.bound.pop_back();
             t.Face({e.node[0], e.node[1], e.node[2]}, &t.bound);
             t.Face({e.node[0], e.node[2], e.node[3]}, &t.bound);
         },
         "can not be hex meshed"},
        {"no base", [](HexSweepTest& t) { t.base.clear(); }, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CloseScratchModel();
        SetUp();
        base.clear();
        bound.clear();
        nextElem = 1;
        ShellBox(3, false, false);
        c.spoil(*this);
        // Counted after spoiling, since spoil may itself store elements, as the split side face
        // does.
        const int32_t nodes = Count(DBT_NODE), elements = Count(DBT_ELEMENT);
        HexSweepGrid g;
        EXPECT_FALSE(Sweep(&g));
        EXPECT_EQ(Count(DBT_NODE), nodes);
        EXPECT_EQ(Count(DBT_ELEMENT), elements);  // nothing made, the shell kept
        if (c.message) {
            EXPECT_NE(LastLine().find(c.message), std::string::npos) << LastLine();
        }
    }
}

TEST_F(HexSweepTest, EqualCapsAreMatchedAndGetBuiltSides)
{
    // A 3 x 3 base at z = 0 and the same cap at z = 2, its nodes numbered from another corner and
    // the other way round: the alignment finds the rotation and the mirror.
    auto cap = [&](int32_t first, double z, bool mirrored, std::vector<int32_t>* list) {
        for (int32_t j = 0; j <= 3; j++)
            for (int32_t i = 0; i <= 3; i++) {
                // Mirrored, the first node lies at (3, 3) and the second, i = 1, at (3, 2).
                // Exchanging the axes this way is a reflection, so the faces wind the other way as
                // well.
                const int32_t ii = mirrored ? 3 - j : i, jj = mirrored ? 3 - i : j;
                Node(first + i + 4 * j, ii, jj, z);
            }
        for (int32_t j = 0; j < 3; j++)
            for (int32_t i = 0; i < 3; i++) {
                const int32_t a = first + i + 4 * j;
                Face({a, a + 1, a + 5, a + 4}, list);
            }
    };
    cap(1, 0, false, &base);
    cap(101, 2, true, &bound);
    std::vector<HexLoopNode> lb, lt;
    ASSERT_TRUE(Hex_ChainFreeEdges(Hex_FreeEdges(base), &lb));
    ASSERT_TRUE(Hex_ChainFreeEdges(Hex_FreeEdges(bound), &lt));
    // The cap has 12 boundary nodes; the thirteenth entry closes the loop.
    ASSERT_EQ(lb.size(), 13u);
    ASSERT_TRUE(Hex_AlignLoops(lb, &lt));
    // After the alignment, entry p of both loops must name nodes directly above one another. lt
    // was reordered in place and lb is unchanged.
    for (size_t p = 0; p < lb.size(); p++) {
        NodeRecord a, b;
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, lb[p].node, &a));
        ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, lt[p].node, &b));
        EXPECT_NEAR(a.x, b.x, 1e-12);
        EXPECT_NEAR(a.y, b.y, 1e-12);
    }
    Db_DeleteSet(DBT_ID_BITS, 2);
    for (int32_t id : bound) IdList_Add(DBT_ID_BITS, 2, id);
    ASSERT_TRUE(Hex_BuildSideMesh(lb, lt, 2, 2));
    bound.clear();
    for (int32_t id = IdList_Next(DBT_ID_BITS, 2, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 2, id))
        bound.push_back(id);
    // The built side faces were added to set 2 beside the 9 top quads: 12 boundary edges times 2
    // layers. They are copied into bound because Sweep empties the set and refills it from there.
    EXPECT_EQ(bound.size(), 9u + 2 * 12u);
    HexSweepGrid g;
    ASSERT_TRUE(Sweep(&g));
    int32_t solids = 0;
    EXPECT_GT(MinJacobian(MeshTest_Read(), &solids), 0);
    // 9 base quads times 2 layers.
    EXPECT_EQ(solids, 18);
}

TEST_F(HexSweepTest, ParabolicElementsShareTheirMidsideNodes)
{
    for (bool tri : {false, true}) {
        SCOPED_TRACE(tri ? "wedges" : "bricks");
        CloseScratchModel();
        SetUp();
        base.clear();
        bound.clear();
        nextElem = 1;
        // Set after SetUp, which has just restored the defaults.
        options.midsideNodes = 1;
        ShellBox(2, false, tri);
        HexSweepGrid g;
        ASSERT_TRUE(Sweep(&g));
        const MeshSnapshot m = MeshTest_Read();
        std::set<std::pair<int32_t, int32_t>> edges;
        std::set<int32_t> corners, midsides;
        // Each row gives a midside slot and the two corner slots of its edge. The wedge table
        // skips the slots a brick uses for its fourth corner and that corner's edges.
        static const int32_t BRICK[][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 3}, {11, 3, 0}, {12, 0, 4}, {13, 1, 5},
                                           {14, 2, 6}, {15, 3, 7}, {16, 4, 5}, {17, 5, 6}, {18, 6, 7}, {19, 7, 4}};
        static const int32_t WEDGE[][3] = {{8, 0, 1},  {9, 1, 2},  {10, 2, 0}, {12, 0, 4}, {13, 1, 5},
                                           {14, 2, 6}, {16, 4, 5}, {17, 5, 6}, {18, 6, 4}};
        for (const auto& [id, e] : m.elements) {
            ASSERT_EQ(e.topology, tri ? TOPO_WEDGE15 : TOPO_BRICK20);
            EXPECT_EQ(e.elemType, ELEM_SOLID_PARABOLIC);
            const int32_t(*t)[3] = tri ? WEDGE : BRICK;
            for (int32_t k = 0; k < (tri ? 9 : 12); k++) {
                const int32_t a = e.node[t[k][1]], b = e.node[t[k][2]], mid = e.node[t[k][0]];
                ASSERT_NE(mid, 0);
                // Ordering the two ids makes an edge count once, whichever direction the
                // neighbouring elements run along it.
                edges.insert({std::min(a, b), std::max(a, b)});
                midsides.insert(mid);
                corners.insert(a);
                corners.insert(b);
                const NodeRecord &pa = m.nodes.at(a), &pb = m.nodes.at(b), &pm = m.nodes.at(mid);
                EXPECT_NEAR(pm.x, (pa.x + pb.x) / 2, 1e-12);
                EXPECT_NEAR(pm.z, (pa.z + pb.z) / 2, 1e-12);
            }
        }
        // If two elements made their own node on a common edge, midsides would outnumber edges.
        // For the 2 x 2 x 2 bricks there are 54 edges and 27 corners, 81 nodes together. The next
        // check also rules out stray nodes and nodes serving as both corner and midside.
        EXPECT_EQ(midsides.size(), edges.size());
        EXPECT_EQ(m.nodes.size(), corners.size() + midsides.size());
    }
}

TEST_F(HexSweepTest, TwistedSweepComesOutWithNoInvertedElement)
{
    ShellBox(4, false, false, MESH_HEX_SWEEP_PI);
    {
        // Straight interpolation between caps turned half a turn inverts elements; the structured stencil
        // repairs them.
        HexSweepGrid g;
        ASSERT_TRUE(Hex_BuildSweepGridFromElements(0, base, bound, &g));
        ASSERT_TRUE(Hex_CreateLayers(0, &g));
        EXPECT_FALSE(Hex_CheckElements(g));
        std::vector<int32_t> nb;
        // Fills nb, which the structured smoother takes as input, so this check has to come before
        // it.
        ASSERT_TRUE(Hex_CheckBaseGrid(g, &nb));
        Hex_SmoothStructured(true, &g, nb);
        EXPECT_TRUE(Hex_CheckElements(g));
        // Removes the trial mesh so that the full sweep below starts from the shell alone;
        // leftover solids would be included in the count of 64.
        Hex_DeleteMesh(&g);
    }
    HexSweepGrid g;
    ASSERT_TRUE(Sweep(&g));
    int32_t solids = 0;
    const MeshSnapshot m = MeshTest_Read();
    EXPECT_GT(MinJacobian(m, &solids), 0);
    EXPECT_EQ(solids, 64);
    // meshqa and gmsh's own measure agree that nothing is inverted.
    const std::string msh = dir + "/twisted.msh";
    ASSERT_TRUE(MeshTest_WriteSolidMsh2(m, msh));
    const std::string qa = MeshTest_Shell(std::string(TARKO_BINARY_DIR) + "/tools/meshqa " + msh);
    EXPECT_EQ(MeshTest_Figure(qa, "inverted_hex"), 0) << qa;
    EXPECT_GT(MeshTest_Figure(qa, "min_scaled_jacobian_hex"), 0) << qa;
    EXPECT_GT(MeshTest_GmshWorstJacobianRatio(dir + "/quality.geo", msh), 0);
}

}  // namespace

namespace {

TEST_F(HexSweepTest, CapFacesAndMappedFaceMeshes)
{
    // An L-shaped extrusion: two coplanar bottom faces (1, 2) make one cap with six sides around
    // it; the top (9) is parallel but not a neighbour. A curved face stops the spread.
    auto face = [](int32_t id, bool planar, double nz, std::vector<int32_t> n) {
        HexFaceEntry f{};
        f.surfaceId = id;
        f.planar = planar;
        f.normal[2] = nz;
        // Flat side faces all get the x direction, which is perpendicular to the caps. A curved
        // face keeps a zero normal.
        f.normal[0] = planar && nz == 0 ? 1 : 0;
        f.neighbours = std::move(n);
        return f;
    };
    std::vector<HexFaceEntry> faces = {
        face(1, true, -1, {2, 3, 4, 5}), face(2, true, -1, {1, 6, 7, 8}), face(3, true, 0, {1, 9}),
        face(4, true, 0, {1, 9}),        face(5, true, 0, {1, 9}),        face(6, true, 0, {2, 9}),
        face(7, false, 0, {2, 9}),       face(8, true, 0, {2, 9}),        face(9, true, 1, {3, 4, 5, 6, 7, 8})};
    int32_t sides = 0;
    ASSERT_TRUE(Hex_MarkCapFaces(0, &faces, &sides));
    // Surface 2 joins surface 1 in the cap. The sides are then 3, 4 and 5 around the one and 6, 7
    // and 8 around the other, the curved 7 included.
    EXPECT_EQ(sides, 6);
    EXPECT_EQ(faces[1].mark, HEX_FACE_CAP);
    EXPECT_EQ(faces[8].mark, HEX_FACE_NONE);
    faces[0].neighbours.push_back(42);  // a neighbour the table does not hold
    EXPECT_FALSE(Hex_MarkCapFaces(0, &faces, &sides));

    // Mapped: a 3 x 2 grid of quads on surface 5; a triangle among them spoils it.
    for (int32_t j = 0; j <= 2; j++)
        for (int32_t i = 0; i <= 3; i++) Node(1 + i + 4 * j, i, j, 0);
    std::vector<int32_t> list;
    for (int32_t j = 0; j < 2; j++)
        for (int32_t i = 0; i < 3; i++) {
            const int32_t a = 1 + i + 4 * j;
            const int32_t id = Face({a, a + 1, a + 5, a + 4}, &list);
            // Face does not attach its element to a surface, so the record is read back and tied
            // to surface 5.
            ElementRecord e;
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
            e.attachTo = 5;
            ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, id, &e));
        }
    EXPECT_TRUE(Hex_IsMappedFaceMesh(5));
    EXPECT_FALSE(Hex_IsMappedFaceMesh(6));  // no elements
    ElementRecord e;
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, list.back(), &e));
    // The last quad (7, 8, 12, 11) becomes the triangle 7, 8, 12. Its attachment stays, so surface
    // 5 still has six elements, one of them not a quad.
    e.topology = TOPO_TRIA3;
    e.node[3] = 0;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, list.back(), &e));
    EXPECT_FALSE(Hex_IsMappedFaceMesh(5));
}

}  // namespace
