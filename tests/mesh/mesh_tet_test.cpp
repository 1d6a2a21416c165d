// Tetrahedral meshing of closed element shells: the shells are filled by the mesher library and
// checked face by face (every shell triangle a face of one tetrahedron, every inner face of two),
// by volume against the divergence theorem, for positive volumes and untouched shell nodes; voids,
// open shells, bad shell elements, 10-node tetrahedra, and the library's loading faults.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "automation/api_lists.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "entities/elements/elem_closed_surfaces.h"
#include "mesh/mesh_tet_cmd.h"
#include "mesh/mesh_tet_options.h"
#include "mesh/mesh_tet_midside.h"
#include "mesh/mesh_tet_run.h"
#include "tests/mesh/tet_shells.h"
#include "tests/support/scratch_model.h"

namespace {

// AddShell puts the shell elements into this script list, and MeshSolidFromEl is then handed the
// same number.
constexpr int32_t SCRIPT_LIST = 7;

// The corners are c[0] to c[2] for the base and c[3] for the apex. m[k] is the node of edge k in
// the order 0-1, 1-2, 2-0, 0-3, 1-3, 2-3, and the edge tables in the tests below must keep that
// order.
struct Tet {
    int32_t id;
    std::array<int32_t, 4> c;
    std::array<int32_t, 6> m;
};

class TetMeshTest : public ScratchModelTest {
protected:
    // Positions as they were written, by node id; CheckMesh compares the model with them after the
    // run.
    std::map<int32_t, std::array<double, 3>> shellNodes;
    // Holds node ids of the model, not indices into the TriShell, so a triangle can be looked up
    // among the tetrahedron faces. It outlives the shell's elements, which a successful run
    // deletes.
    std::vector<std::array<int32_t, 3>> shellTriangles;
    // The next free ids. After AddShell the elements run from 1 to nextElement - 1, which is how
    // the tests loop over them. SetUp does not reset these, so a test that reopens the model must
    // do it.
    int32_t nextNode = 1, nextElement = 1;

    void SetUp() override
    {
        OpenScratchModel("tetmesh", 2000);
        PropertyRecord p{};
        p.material = 1;
        p.propType = ELEM_SOLID;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
        Db_Header()->activeId[DBT_PROPERTY] = 1;
        Mesh_SetTetMesherFileName(nullptr);
    }
    void TearDown() override
    {
        Mesh_FreeMesherLibraries();
        // Restores the default name, so that a library chosen by one test does not reach the next.
        Mesh_SetTetMesherFileName(nullptr);
        CloseScratchModel();
    }

    // Writes the shell as nodes and plot-only planar triangles, all in the script list.
    void AddShell(const TriShell& s, int32_t surface = 0)
    {
        // The id of this shell's point 0, so index t becomes node base + t. After a first shell of
        // 8 points the base is 9 and index 0 means node 9. Shells added separately therefore never
        // share nodes, even where their points coincide.
        const int32_t base = nextNode;
        for (auto& p : s.points) {
            NodeRecord n{};
            n.x = p[0], n.y = p[1], n.z = p[2];
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, nextNode, &n));
            shellNodes[nextNode++] = p;
        }
        for (auto& t : s.triangles) {
            ElementRecord e{};
            e.elemType = ELEM_PLOT_PLANAR;
            e.topology = TOPO_TRIA3;
            e.attachTo = surface;
            for (int k = 0; k < 3; k++) e.node[k] = base + t[k];
            ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, nextElement, &e));
            // The id is advanced only here, after the element is both stored and listed; moving
            // the increment up would list an id that has no element.
            ASSERT_TRUE(IdList_Add(DBT_SCRIPT_LIST, SCRIPT_LIST, nextElement++));
            shellTriangles.push_back({base + t[0], base + t[1], base + t[2]});
        }
    }

    // EXPECT is used because ASSERT returns without a value and so works only in void functions. A
    // missing node is recorded as a failure with its id and the test carries on.
    static std::array<double, 3> At(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Get(DBT_NODE, SET_MAIN, id, &n)) << id;
        return {n.x, n.y, n.z};
    }

    // Reads the whole element table at the time of the call, so elements of other topologies, such
    // as shell triangles still present, are passed over.
    static std::vector<Tet> Tets()
    {
        std::vector<Tet> out;
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e{};
            if (!Get(DBT_ELEMENT, SET_MAIN, id, &e)) continue;
            if (e.topology != TOPO_TETRA4 && e.topology != TOPO_TETRA10) continue;
            // The apex is in node slot 4, not 3. Likewise the midside nodes of the base edges are
            // in slots 8 to 10 and those of the edges to the apex in 12 to 14, with slot 11
            // skipped.
            out.push_back({id,
                           {e.node[0], e.node[1], e.node[2], e.node[4]},
                           {e.node[8], e.node[9], e.node[10], e.node[12], e.node[13], e.node[14]}});
        }
        return out;
    }

    // Signed volume from the corners alone: the determinant of the three edges leaving corner 0,
    // divided by 6. Corners (0,0,0), (1,0,0), (0,1,0), (0,0,1) give 1/6, and swapping any two of
    // them gives -1/6, so an inverted element shows as negative.
    static double Volume(const Tet& t)
    {
        auto a = At(t.c[0]), b = At(t.c[1]), c = At(t.c[2]), d = At(t.c[3]);
        double u[3], v[3], w[3];
        for (int k = 0; k < 3; k++) u[k] = b[k] - a[k], v[k] = c[k] - a[k], w[k] = d[k] - a[k];
        return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
                u[2] * (v[0] * w[1] - v[1] * w[0])) /
               6.0;
    }

    // Looks for the text as part of any message line up to the current count, so a match may also
    // come from an earlier command of the same test.
    static bool Printed(const std::string& text)
    {
        for (int32_t n = 1; n <= Msg_LineCount(); n++)
            if (Line(n).find(text) != std::string::npos) return true;
        return false;
    }

    // The invariants every filled shell keeps.
    void CheckMesh(double expectedVolume)
    {
        const std::vector<Tet> tets = Tets();
        ASSERT_FALSE(tets.empty());
        // Counts how many tetrahedra use each face. The key is the sorted node ids, so a face met
        // as 5, 2, 9 in one element and 9, 5, 2 in its neighbour is counted twice under 2, 5, 9.
        std::map<std::array<int32_t, 3>, int> faces;
        double total = 0, smallest = 1e300;
        for (const Tet& t : tets) {
            const double v = Volume(t);
            smallest = std::min(smallest, v);
            total += v;
            // Corner indices of the four faces. Their winding is of no importance, as the keys are
            // sorted.
            static constexpr int F[4][3] = {{0, 1, 2}, {0, 1, 3}, {1, 2, 3}, {0, 2, 3}};
            for (auto& f : F) {
                std::array<int32_t, 3> key{t.c[f[0]], t.c[f[1]], t.c[f[2]]};
                std::sort(key.begin(), key.end());
                faces[key]++;
            }
        }
        EXPECT_GT(smallest, 0.0);
        // The tolerance scales with the volume, 2e-9 for a volume of 2. As the line above demands
        // positive volumes, an overlap can't be cancelled in the sum by an inverted element.
        EXPECT_NEAR(total, expectedVolume, 1e-9 * std::fabs(expectedVolume));
        std::set<std::array<int32_t, 3>> shell;
        for (auto t : shellTriangles) {
            std::sort(t.begin(), t.end());
            shell.insert(t);
            // Exactly one tetrahedron may use a shell triangle: 0 means the surface was not kept,
            // 2 that the mesh also fills the other side. The lookup adds a zero entry for an
            // absent face, which the loop below passes over because the face is in shell.
            EXPECT_EQ(faces[t], 1) << "shell triangle " << t[0] << " " << t[1] << " " << t[2];
        }
        // An inner face used once borders a gap, one used three times an overlap. They are counted
        // and reported as one failure instead of one for each face.
        int bad = 0;
        for (auto& [f, n] : faces)
            if (!shell.count(f) && n != 2) bad++;
        EXPECT_EQ(bad, 0) << "inner faces not shared by exactly two tetrahedra";
        // Compared without a tolerance: the mesher must leave the shell nodes exactly where they
        // were, or they would no longer match neighbouring geometry.
        for (auto& [id, p] : shellNodes) EXPECT_EQ(At(id), p) << "shell node " << id << " moved";
    }
};

TEST_F(TetMeshTest, ClosedShellsFillWithTetrahedraThatTileTheirVolume)
{
    struct Case {
        const char* name;
        TriShell shell;
    };
    std::vector<Case> cases = {
        {"box", BoxShell(0, 0, 0, 2, 1, 1, 4, 2, 2)},
        {"icosphere 3", IcoSphere(3, 1.0)},
        {"icosphere 4", IcoSphere(4, 1.0)},
        {"torus", TorusShell(2.0, 0.6, 24, 12)},
        {"plate 10x10x0.2", BoxShell(0, 0, 0, 10, 10, 0.2, 20, 20, 1)},
        {"L-bracket", LBracketShell()},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Gives each shell an empty model within one test. The pair is called in this order
        // because the framework has already run SetUp and will run TearDown at the end. The
        // fixture's own members survive it and are cleared by hand below, or CheckMesh would look
        // for the previous shell's nodes.
        TearDown();
        SetUp();
        shellNodes.clear();
        shellTriangles.clear();
        nextNode = nextElement = 1;
        AddShell(c.shell);
        // The command returns -1 when it has meshed and 0 when it has refused or failed, as the
        // tests of open shells and missing libraries show.
        ASSERT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
        CheckMesh(c.shell.Volume());
        // The shell's triangles served as the surface and are gone.
        ElementRecord e{};
        EXPECT_FALSE(Get(DBT_ELEMENT, SET_MAIN, 1, &e));
    }
}

TEST_F(TetMeshTest, ABoxWithASphericalVoidGivesTwoShellsAndNothingInsideTheVoid)
{
    TriShell box = BoxShell(-2, -2, -2, 2, 2, 2, 4, 4, 4);
    TriShell sphere = IcoSphere(2, 1.0);
    AddShell(box);
    AddShell(sphere);
    ASSERT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
    EXPECT_TRUE(Printed("2 independent surfaces located. 1 voids."));
    // The void is subtracted from the box's volume of 64. CheckMesh also requires each triangle of
    // the sphere to be used by one tetrahedron only, which fails if the inside of the sphere is
    // filled as well.
    CheckMesh(box.Volume() - sphere.Volume());
    for (const Tet& t : Tets()) {
        double c[3] = {0, 0, 0};
        for (int32_t n : t.c) {
            auto p = At(n);
            for (int k = 0; k < 3; k++) c[k] += p[k] / 4;
        }
        // Checks the centroid, the mean of the four corners. The limit is below the radius of 1
        // because the flat triangles of the sphere cut slightly inside it, so a proper element
        // resting on one can have its centroid a little nearer than 1.
        EXPECT_GT(std::sqrt(c[0] * c[0] + c[1] * c[1] + c[2] * c[2]), 0.9) << "tetrahedron " << t.id << " in the void";
    }
}

TEST_F(TetMeshTest, TenNodeTetrahedraShareOneMidsideNodePerEdge)
{
    TriShell s = IcoSphere(2, 1.0);
    AddShell(s);
    ASSERT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
    const std::vector<Tet> tets = Tets();
    ASSERT_FALSE(tets.empty());
    // The order matches Tet::m, so m[k] has to lie halfway between the corners of edge k.
    static constexpr int E[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    std::map<std::pair<int32_t, int32_t>, std::set<int32_t>> byEdge;
    std::set<int32_t> mids;
    for (const Tet& t : tets)
        for (int k = 0; k < 6; k++) {
            const int32_t a = t.c[E[k][0]], b = t.c[E[k][1]], m = t.m[k];
            ASSERT_NE(m, 0);
            // Keyed by the lower and then the higher id, so that all tetrahedra around an edge add
            // to the same set whichever way they run along it. Two different midside nodes on one
            // edge would make the set larger than 1.
            byEdge[{std::min(a, b), std::max(a, b)}].insert(m);
            mids.insert(m);
            auto pa = At(a), pb = At(b), pm = At(m);
            for (int d = 0; d < 3; d++) EXPECT_NEAR(pm[d], (pa[d] + pb[d]) / 2, 1e-6);
        }
    // As many midside nodes as edges, together with one node per edge below, means that no node
    // serves two edges.
    EXPECT_EQ(mids.size(), byEdge.size());
    for (auto& [edge, m] : byEdge) EXPECT_EQ(m.size(), 1u);
    ElementRecord e{};
    ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, tets[0].id, &e));
    // SetUp made property 1 as ELEM_SOLID, yet the elements come out parabolic: the type follows
    // the midside nodes of the run, not the property.
    EXPECT_EQ(e.elemType, ELEM_SOLID_PARABOLIC);
    EXPECT_EQ(e.property, 1);
}

TEST_F(TetMeshTest, AnOpenShellIsRefusedAndNothingIsMeshed)
{
    TriShell s = BoxShell(0, 0, 0, 1, 1, 1, 2, 2, 2);
    // Taking one triangle away leaves its three edges with a single triangle each, which are the
    // free edges the message speaks of.
    s.triangles.pop_back();
    AddShell(s);
    EXPECT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), 0);
    EXPECT_TRUE(Printed("Elements do not form a closed outer surface. There are free edges."));
    EXPECT_TRUE(Tets().empty());
}

TEST_F(TetMeshTest, ShellsAreSortedAndOrientedOutward)
{
    // Two separate boxes, one with every triangle turned inward: two regions, all normals out.
    TriShell a = BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1), b = BoxShell(3, 0, 0, 4, 1, 1, 1, 1, 1);
    // Swapping two nodes reverses the triangle's normal without changing its shape.
    for (auto& t : b.triangles) std::swap(t[1], t[2]);
    AddShell(a);
    AddShell(b);
    // Elem_FindClosedSurfaces takes a list of DBT_ID_BITS, not the script list that AddShell
    // fills, so the ids are copied to list 5.
    for (int32_t id = 1; id < nextElement; id++) IdList_Add(DBT_ID_BITS, 5, id);
    // Starts at 1 so that the 0 expected afterwards can only come from the call.
    uint8_t freeEdges = 1;
    // The 100 is the base of the result lists: the first region is put into list 101 and the
    // second into 102, read back below.
    ASSERT_TRUE(Elem_FindClosedSurfaces(0, 5, 1, &freeEdges, 100, 0, 1));
    EXPECT_EQ(freeEdges, 0);
    EXPECT_TRUE(Printed("2 independent surfaces located. 0 voids."));
    int32_t n1 = 0, n2 = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 101, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 101, id)) n1++;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 102, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 102, id)) n2++;
    EXPECT_EQ(n1, 12);
    EXPECT_EQ(n2, 12);
    TriShell now;
    for (int32_t id = 1; id < nextElement; id++) {
        ElementRecord e{};
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        TriShell one;
        // The triangles are rebuilt from the stored records, since the call turns elements in the
        // model and the TriShell objects still hold the old order. A box left inward would count
        // as -1 and bring the sum to 0 instead of 2.
        for (int k = 0; k < 3; k++) one.points.push_back(At(e.node[k]));
        one.triangles.push_back({0, 1, 2});
        now.Append(one);
    }
    EXPECT_NEAR(now.Volume(), 2.0, 1e-12);  // both boxes outward: volumes add
}

TEST_F(TetMeshTest, BadShellElementsAreLeftOutOfTheTriangulation)
{
    TriShell s = BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1);
    AddShell(s);
    ElementRecord e{};
    e.elemType = ELEM_PLOT_PLANAR;
    e.topology = TOPO_TRIA3;
    // In turn: node 0, which does not exist; node 1 used twice; and node 999, far past the box's 8
    // nodes. The elements get ids 100 to 102, clear of the shell's 1 to 12.
    const std::array<std::array<int32_t, 3>, 3> bad = {{{0, 1, 2}, {1, 1, 2}, {1, 2, 999}}};
    for (size_t i = 0; i < bad.size(); i++) {
        for (int k = 0; k < 3; k++) e.node[k] = bad[i][k];
        ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 100 + static_cast<int32_t>(i), &e));
        IdList_Add(DBT_ID_BITS, 3, 100 + static_cast<int32_t>(i));
    }
    for (int32_t id = 1; id < nextElement; id++) IdList_Add(DBT_ID_BITS, 3, id);
    TetShellArrays a;
    ASSERT_TRUE(Mesh_BuildSurfaceTriangulation(0, 3, 1, &a));
    EXPECT_EQ(a.nodeCount, 8);
    EXPECT_EQ(a.triangleCount, 12);
    EXPECT_TRUE(Printed("Element 100 references a Node that does not exist."));
    EXPECT_TRUE(Printed("Element 101 references a Node more than once. Skipping."));
    EXPECT_TRUE(Printed("Element 102 references a Node that does not exist."));
    // The arrays filled by Mesh_BuildSurfaceTriangulation belong to the caller and are released
    // here.
    Mesh_FreeSurfaceTriangulation(&a);
}

TEST_F(TetMeshTest, MesherResultsOutsideTheirCountsAreRefused)
{
    // Four node numbers for each tetrahedron, counted from 1. With 5 nodes in the result, 5 is the
    // last valid number, so the 6 in past and the 0 in zero lie just outside either end.
    const int32_t good[8] = {1, 2, 3, 4, 2, 3, 4, 5};
    const int32_t past[4] = {1, 2, 3, 6};
    const int32_t zero[4] = {0, 2, 3, 4};
    EXPECT_EQ(Mesh_CheckTetResult(4, 4, 5, 2, good, true), 0);
    EXPECT_EQ(Mesh_CheckTetResult(4, 3, 5, 2, good, true), 26300);  // input count differs
    EXPECT_EQ(Mesh_CheckTetResult(4, 4, 3, 2, good, true), 26300);  // fewer nodes than input
    EXPECT_EQ(Mesh_CheckTetResult(4, 4, 5, -1, good, true), 26300);
    EXPECT_EQ(Mesh_CheckTetResult(4, 4, 5, 1, past, true), 26301);  // node past the final count
    EXPECT_EQ(Mesh_CheckTetResult(4, 4, 5, 1, zero, true), 26301);
}

TEST_F(TetMeshTest, AMissingLibraryIsReportedAndTheNextRunLoadsItAgain)
{
    AddShell(BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1));
    Mesh_SetTetMesherFileName("libtetmesh_missing.so");
    EXPECT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), 0);
    EXPECT_TRUE(Printed("Unable to Load Meshing Module."));
    EXPECT_TRUE(Tets().empty());
    Mesh_SetTetMesherFileName(nullptr);
    // The second run takes the same list without adding the shell again, so a failed load must
    // leave both the list and the triangles in place.
    EXPECT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
    EXPECT_FALSE(Tets().empty());
}

TEST_F(TetMeshTest, MidsideProjectionBendsTheEdgeByAtMostTheLimit)
{
    // The edge a-b is 2 long with its middle at p. The target q stands 1 above the middle, which
    // seen from a is an angle of 45 degrees and well past the limit of 10.
    const double a[3] = {0, 0, 0}, b[3] = {2, 0, 0}, q[3] = {1, 1, 0};
    double p[3] = {1, 0, 0};
    Mesh_LimitProjection(a, b, p, q, 1, 10.0);
    // The node stays above the middle of the edge and is raised only to tan(10 degrees), about
    // 0.176, instead of the full 1.
    EXPECT_NEAR(std::atan2(p[1], p[0]) * 180 / M_PI, 10.0, 1e-9);
    EXPECT_NEAR(p[0], 1.0, 1e-12);
    // With the flag at 0 the limit does not apply and the node goes all the way to q.
    double free[3] = {1, 0, 0};
    Mesh_LimitProjection(a, b, free, q, 0, 10.0);
    EXPECT_EQ(free[1], 1.0);
}

// The midside node of edge 0-1 of the unit corner tetrahedron slid along its edge towards corner
// 0: at a quarter of the edge the Jacobian vanishes at that corner, beyond it the element folds.
// A node left where the Jacobian is positive only to a rounding error, or at a fiftieth of its
// largest, leaves the element no better than folded for analysis (such elements were kept at the
// holes of a plate as valid).
TEST(Tet10Validity, AnElementWhoseJacobianNearlyVanishesIsNotValid)
{
    const TetPoint corner[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    const struct {
        double at;  // the node's place along edge 0-1
        bool valid;
    } cases[] = {{0.5, true}, {0.3, true}, {0.28, true}, {0.26, false}, {0.25 + 1e-9, false}, {0.2, false}};
    // With only this node moved, the Jacobian runs linearly from 4 * at - 1 at corner 0 to 3 - 4 *
    // at at corner 1. At 0.28 that is 0.12 against 1.88, about a sixteenth, and passes; at 0.26 it
    // is 0.04 against 1.96, about a fiftieth, and fails; at 0.2 it is -0.2.
    for (const auto& c : cases) {
        TetPoint mid[6];
        for (int e = 0; e < 6; e++) {
            static constexpr int ENDS[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
            for (int d = 0; d < 3; d++) mid[e][d] = 0.5 * (corner[ENDS[e][0]][d] + corner[ENDS[e][1]][d]);
        }
        // Replaces the midpoint of edge 0-1 only; the other five edges stay straight, so any
        // distortion comes from this node.
        mid[0] = {c.at, 0, 0};
        EXPECT_EQ(Mesh_Tet10IsValid(corner, mid), c.valid) << "at " << c.at;
    }
}

}  // namespace

namespace {

TEST_F(TetMeshTest, ALibraryLackingAnEntryOrTooOldIsRefusedAndUnloaded)
{
    AddShell(BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1));
    struct Case {
        const char* file;
        const char* message;
    };
    const Case cases[] = {
        {"libtetmesh_no3.so", "Unable to Load Function 3 from Solid DLL."},
        {"libtetmesh_v70.so", "AutoMeshing DLL is from Version 7. You are running Version 7.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        Mesh_SetTetMesherFileName(c.file);
        // Loads the library directly rather than through a meshing command, so that only the
        // loading can fail.
        EXPECT_FALSE(Mesh_LoadTetMesher());
        EXPECT_TRUE(Printed(c.message));
    }
    // Nothing stays loaded: the proper library loads on the next try.
    Mesh_SetTetMesherFileName(nullptr);
    EXPECT_TRUE(Mesh_LoadTetMesher());
    EXPECT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
}

}  // namespace

#include "core/records/material_record.h"
#include "tests/support/ccx_deck.h"

namespace {

// A unit cube of 4- and of 10-node tetrahedra pulled along z by a uniform traction P on its top,
// held by symmetry supports on x = 0, y = 0 and z = 0: CalculiX gives the top the displacement
// P L / (E A).
TEST_F(TetMeshTest, CalculixStretchesTheMeshedCubeByTheUniaxialAmount)
{
    if (std::system("command -v ccx >/dev/null 2>&1") != 0) GTEST_SKIP() << "ccx not installed";
    const double E = 210000.0, nu = 0.3, P = 100.0;
    for (const bool parabolic : {false, true}) {
        SCOPED_TRACE(parabolic ? "C3D10" : "C3D4");
        TearDown();
        SetUp();
        shellNodes.clear();
        shellTriangles.clear();
        nextNode = nextElement = 1;
        MaterialRecord m{};
        m.value[0] = E;
        m.value[6] = nu;
        ASSERT_TRUE(Put(DBT_MATERIAL, SET_MAIN, 1, &m));
        PropertyRecord p{};
        p.material = 1;
        p.propType = parabolic ? ELEM_SOLID_PARABOLIC : ELEM_SOLID;
        ASSERT_TRUE(Put(DBT_PROPERTY, SET_MAIN, 1, &p));
        TriShell cube = BoxShell(0, 0, 0, 1, 1, 1, 3, 3, 3);
        AddShell(cube);
        // The shell's elements are gone once the cube is meshed; these node ids are what is left
        // to find the loaded top face by.
        const std::vector<std::array<int32_t, 3>> shell = shellTriangles;
        if (parabolic) {
            ASSERT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
        } else {
            // 4-node tetrahedra: the run's options with midside nodes off, as the dialog sets them.
            TetMeshOptions o;
            // The options have to be set before Mesh_RunTetMesher, which is not passed them.
            // MeshSolidFromEl can't serve here, as it makes ten-node tetrahedra.
            Mesh_InitTetOptions(&o, 0, true, false);
            o.midsideNodes = 0;
            Mesh_SetTetOptions(&o);
            for (int32_t id = 1; id < nextElement; id++) IdList_Add(DBT_ID_BITS, 50, id);
            int32_t made = 0;
            ASSERT_TRUE(Mesh_RunTetMesher(0, 50, &made));
            // MeshSolidFromEl deletes the shell itself; after calling the mesher directly the test
            // does it, so that only tetrahedra remain in the model.
            for (int32_t id = 1; id < nextElement; id++) Db_DeleteFromAllSets(DBT_ELEMENT, id);
            CheckMesh(cube.Volume());
        }
        const std::vector<Tet> tets = Tets();
        ASSERT_FALSE(tets.empty());
        // Consistent nodal forces of the traction on the top triangles (corners of linear
        // triangles take a third each; for 6-node triangles the midside nodes take a third each).
        std::map<std::pair<int32_t, int32_t>, int32_t> midOf;
        static constexpr int E6[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
        for (const Tet& t : tets)
            for (int k = 0; k < 6; k++) {
                const int32_t a = t.c[E6[k][0]], b = t.c[E6[k][1]];
                // Each edge is written once for every tetrahedron around it, with the same node.
                // The map is read only in the parabolic case.
                midOf[{std::min(a, b), std::max(a, b)}] = t.m[k];
            }
        std::map<int32_t, double> force;
        for (auto tri : shell) {
            auto a = At(tri[0]), b = At(tri[1]), c = At(tri[2]);
            if (std::fabs(a[2] - 1) > 1e-12 || std::fabs(b[2] - 1) > 1e-12 || std::fabs(c[2] - 1) > 1e-12) continue;
            // The top is parallel to the xy plane, so the x and y coordinates alone give the true
            // area. A face split 3 by 3 has 18 triangles of 1/18 each, and a node gets 100 / 18 /
            // 3, about 1.85, from each triangle that loads it.
            const double area = 0.5 * std::fabs((b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]));
            for (int k = 0; k < 3; k++) {
                if (parabolic) {
                    const int32_t u = tri[k], v = tri[(k + 1) % 3];
                    force[midOf[{std::min(u, v), std::max(u, v)}]] += P * area / 3;
                } else {
                    force[tri[k]] += P * area / 3;
                }
            }
        }
        std::vector<CcxLoad> loads;
        for (auto& [node, f] : force) loads.push_back({node, 3, f});
        std::vector<CcxSupport> supports;
        std::vector<int32_t> top;
        // Only nodes that belong to a tetrahedron may carry supports or be compared with the
        // results. Midside slots are added for ten-node elements alone.
        std::set<int32_t> used;
        for (const Tet& t : tets) {
            used.insert(t.c.begin(), t.c.end());
            if (parabolic) used.insert(t.m.begin(), t.m.end());
        }
        for (int32_t id : used) {
            auto q = At(id);
            // A node on several planes gets a support for each; the one at the origin is held in
            // all three directions. Nothing else is held sideways, so the cube is free to contract
            // and the stress stays uniaxial.
            if (std::fabs(q[0]) < 1e-12) supports.push_back({id, 1, 1});
            if (std::fabs(q[1]) < 1e-12) supports.push_back({id, 2, 2});
            if (std::fabs(q[2]) < 1e-12) supports.push_back({id, 3, 3});
            if (std::fabs(q[2] - 1) < 1e-12) top.push_back(id);
        }
        // Three divisions give 4 by 4 = 16 corner nodes on the top. The midside nodes, those on
        // the diagonals included, refine this to 7 by 7 = 49.
        ASSERT_EQ(top.size(), parabolic ? 49u : 16u);
        ASSERT_FALSE(loads.empty());
        ASSERT_TRUE(Ccx_WriteDeck(dir, "cube", loads, supports));
        const CcxResults r = Ccx_Run(dir, "cube");
        ASSERT_TRUE(r.ok) << r.log;
        // With length and area both 1 this is 100 / 210000, about 4.76e-4. Both element types can
        // represent a uniform strain exactly, so a coarse mesh is enough for the tolerance of a
        // thousandth.
        const double expected = P * 1.0 / (E * 1.0);
        for (int32_t id : top) {
            ASSERT_TRUE(r.displacement.count(id)) << id;
            EXPECT_NEAR(r.displacement.at(id)[2], expected, 1e-3 * expected) << "node " << id;
        }
    }
}

}  // namespace

namespace {

TEST_F(TetMeshTest, AMesherShortOfMemoryIsRestartedTwiceThenTheRunFails)
{
    AddShell(BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1));
    Mesh_SetTetMesherFileName("libtetmesh_nomem.so");
    EXPECT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), 0);
    EXPECT_TRUE(Printed("Meshing failed due to insufficient memory. Attempting Restart 1."));
    EXPECT_TRUE(Printed("Meshing failed due to insufficient memory. Attempting Restart 2."));
    // The absence of a third restart shows that the retries are bounded and the command gives up
    // by returning 0.
    EXPECT_FALSE(Printed("Attempting Restart 3."));
    EXPECT_TRUE(Tets().empty());
}

TEST_F(TetMeshTest, ClosedSurfaceFaultsAndVoidRegions)
{
    // A box inside a box: one region holding both shells, the inner one a void.
    AddShell(BoxShell(0, 0, 0, 3, 3, 3, 1, 1, 1));
    // The outer box has elements 1 to 12 and nodes 1 to 8, the inner one elements 13 to 24 and
    // nodes from 9 on; the checks below rely on these ranges.
    AddShell(BoxShell(1, 1, 1, 2, 2, 2, 1, 1, 1));
    for (int32_t id = 1; id < nextElement; id++) IdList_Add(DBT_ID_BITS, 5, id);
    uint8_t freeEdges = 1;
    ASSERT_TRUE(Elem_FindClosedSurfaces(0, 5, 1, &freeEdges, 1000000, 0, 1));
    EXPECT_EQ(freeEdges, 0);
    EXPECT_TRUE(Printed("2 independent surfaces located. 1 voids."));
    int32_t inRegion1 = 0;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1000001, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 1000001, id))
        inRegion1++;
    // The void's 12 triangles are listed with the 12 of the box around it, and no second region
    // list exists.
    EXPECT_EQ(inRegion1, 24);
    EXPECT_FALSE(Id_IsValid(IdList_Next(DBT_ID_BITS, 1000002, -1)));
    // The void's normals point into the void: its triangles enclose a negative volume.
    TriShell inner;
    for (int32_t id = 13; id <= 24; id++) {
        ElementRecord e{};
        ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
        TriShell one;
        for (int k = 0; k < 3; k++) one.points.push_back(At(e.node[k]));
        one.triangles.push_back({0, 1, 2});
        inner.Append(one);
    }
    EXPECT_NEAR(inner.Volume(), -1.0, 1e-12);

    // Three triangles on one edge: refused with the edge's nodes.
    ElementRecord e{};
    e.elemType = ELEM_PLOT_PLANAR;
    e.topology = TOPO_TRIA3;
    // Joins nodes 1 and 2 of the outer box, which already have two triangles on their edge, to a
    // node of the inner box.
    e.node[0] = 1, e.node[1] = 2, e.node[2] = 9;
    ASSERT_TRUE(Put(DBT_ELEMENT, SET_MAIN, 200, &e));
    // Clears list 5 and also the region list left by the first call, which would otherwise make
    // the last check of this test find an old region.
    Db_DeleteAllSets(DBT_ID_BITS);
    for (int32_t id = 1; id <= 12; id++) IdList_Add(DBT_ID_BITS, 5, id);
    IdList_Add(DBT_ID_BITS, 5, 200);
    // The call still returns true for a refused surface; the refusal shows only in the message and
    // in the empty region list.
    ASSERT_TRUE(Elem_FindClosedSurfaces(0, 5, 1, &freeEdges, 1000000, 0, 1));
    EXPECT_TRUE(Printed("There are too many elements connected to Nodes"));
    EXPECT_FALSE(Id_IsValid(IdList_Next(DBT_ID_BITS, 1000001, -1)));
}

}  // namespace

#include <fstream>

#include "tests/mesh/mesh_readback.h"

namespace {

// Quality against the tetgen program on the same shell (-pYq1.414): meshqa measures both meshes.
TEST_F(TetMeshTest, QualityStaysInTheBandOfTheTetgenProgram)
{
    if (std::system("command -v tetgen >/dev/null 2>&1") != 0) GTEST_SKIP() << "tetgen not installed";
    const TriShell s = IcoSphere(3, 1.0);
    AddShell(s);
    ASSERT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), -1);
    const std::string ours = dir + "/ours.msh", smesh = dir + "/shell.smesh", theirs = dir + "/theirs.msh";
    {
        std::ofstream f(ours);
        // 17 digits carry a double through text unchanged; with the stream's default of 6,
        // rounding would blur the quality figures being compared.
        f.precision(17);
        // Only the corners are written. The midside nodes of our ten-node elements are left out,
        // so that both meshes are measured as four-node tetrahedra.
        std::set<int32_t> used;
        const std::vector<Tet> tets = Tets();
        for (const Tet& t : tets) used.insert(t.c.begin(), t.c.end());
        f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << used.size() << "\n";
        for (int32_t id : used) {
            auto p = At(id);
            f << id << " " << p[0] << " " << p[1] << " " << p[2] << "\n";
        }
        f << "$EndNodes\n$Elements\n" << tets.size() << "\n";
        for (const Tet& t : tets)
            f << t.id << " 4 2 0 1 " << t.c[0] << " " << t.c[1] << " " << t.c[2] << " " << t.c[3] << "\n";
        f << "$EndElements\n";
    }
    {
        std::ofstream f(smesh);
        f.precision(17);
        f << s.points.size() << " 3 0 0\n";
        // The points are numbered from 1 in this file, so the triangles' indices below are raised
        // by 1 as well.
        for (size_t i = 0; i < s.points.size(); i++)
            f << i + 1 << " " << s.points[i][0] << " " << s.points[i][1] << " " << s.points[i][2] << "\n";
        f << s.triangles.size() << " 0\n";
        for (auto& t : s.triangles) f << "3 " << t[0] + 1 << " " << t[1] + 1 << " " << t[2] + 1 << "\n";
        // No holes and no regions: the sphere is filled as a whole.
        f << "0\n0\n";
    }
    ASSERT_EQ(std::system(("cd " + dir + " && tetgen -pYq1.414 -Q shell.smesh >/dev/null 2>&1").c_str()), 0);
    {
        std::ifstream nodes(dir + "/shell.1.node"), elements(dir + "/shell.1.ele");
        long n = 0, dim = 0, a = 0, b = 0, m = 0, per = 0, attr = 0;
        nodes >> n >> dim >> a >> b;
        std::ofstream f(theirs);
        f.precision(17);
        f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << n << "\n";
        for (long i = 0; i < n; i++) {
            long id;
            double x, y, z;
            nodes >> id >> x >> y >> z;
            for (long k = 0; k < a + b; k++) nodes >> x;  // attributes and markers, unused
            f << id << " " << x << " " << y << " " << z << "\n";
        }
        elements >> m >> per >> attr;
        f << "$EndNodes\n$Elements\n" << m << "\n";
        for (long i = 0; i < m; i++) {
            long id, v[4];
            elements >> id >> v[0] >> v[1] >> v[2] >> v[3];
            f << id << " 4 2 0 1 " << v[0] << " " << v[1] << " " << v[2] << " " << v[3] << "\n";
        }
        f << "$EndElements\n";
    }
    const std::string meshqa = std::string(TARKO_BINARY_DIR) + "/tools/meshqa ";
    const std::string qaOurs = MeshTest_Shell(meshqa + ours), qaTheirs = MeshTest_Shell(meshqa + theirs);
    EXPECT_EQ(MeshTest_Figure(qaOurs, "negative_volumes"), 0) << qaOurs;
    EXPECT_EQ(MeshTest_Figure(qaOurs, "slivers"), 0) << qaOurs;
    // No sliver worse than the program's (a tenth of slack), and the library's radius-edge bound of
    // 2 (the program was asked for 1.414).
    EXPECT_GE(MeshTest_Figure(qaOurs, "min_dihedral"), 0.9 * MeshTest_Figure(qaTheirs, "min_dihedral"))
        << qaOurs << "\n"
        << qaTheirs;
    EXPECT_LE(MeshTest_Figure(qaOurs, "max_radius_edge"), 2.0) << qaOurs << "\n" << qaTheirs;
}

}  // namespace

#include "core/records/element_face_record.h"

namespace {

TEST_F(TetMeshTest, KeptFaceRecordsNameTheirNeighboursAndOutwardNormals)
{
    TriShell box = BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1);
    // Turns every second triangle inward, so that the input mixes both directions and the call has
    // to reorient some of them.
    for (size_t i = 0; i < box.triangles.size(); i += 2) std::swap(box.triangles[i][1], box.triangles[i][2]);
    AddShell(box);
    for (int32_t id = 1; id < nextElement; id++) IdList_Add(DBT_ID_BITS, 5, id);
    uint8_t freeEdges = 1;
    ASSERT_TRUE(Elem_FindClosedSurfaces(0, 5, 1, &freeEdges, 0, 1, 1));
    for (int32_t id = 1; id < nextElement; id++) {
        ElementFaceRecord r{};
        ASSERT_TRUE(Get(DBT_ELEMENT_FACE, SET_MAIN, id, &r)) << id;
        EXPECT_EQ(r.outward, 1);
        // Each neighbour shares the edge; its sign tells how the two ran before they were turned.
        for (int k = 0; k < 3; k++) {
            // The sign holds a direction, so it is removed to get the element id. Zero would mean
            // an edge without a neighbour, which a closed box does not have.
            const int32_t n = std::abs(r.neighbour[k]);
            ASSERT_GT(n, 0) << "element " << id << " edge " << k;
            ElementRecord e{};
            ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, n, &e));
            // Edge k runs from corner k to the next, and the remainder closes the ring: edge 2
            // goes from corner 2 back to corner 0.
            const int32_t a = r.corner[k], b = r.corner[(k + 1) % 3];
            int shared = 0;
            for (int j = 0; j < 3; j++) shared += e.node[j] == a || e.node[j] == b;
            EXPECT_EQ(shared, 2) << "element " << id << " edge " << k;
        }
        // A triangle has three edges, so the fourth place stays 0.
        EXPECT_EQ(r.neighbour[3], 0);
        // The normal (of the element as it is now) points away from the box's centre.
        const double out = (r.centroid[0] - 0.5) * r.normal[0] + (r.centroid[1] - 0.5) * r.normal[1] +
                           (r.centroid[2] - 0.5) * r.normal[2];
        EXPECT_GT(out, 0) << id;
    }
}

}  // namespace

namespace {

// Two closed cubes sharing a face (its nodes and triangles): every edge of the shared face is
// used by four triangles, which no closed shell allows; nothing is meshed.
TEST_F(TetMeshTest, TwoCubesSharingAFaceAreRefusedAsOneSurface)
{
    TriShell both = BoxShell(0, 0, 0, 1, 1, 1, 1, 1, 1);
    both.Append(BoxShell(1, 0, 0, 2, 1, 1, 1, 1, 1));
    // Weld coincident points.
    std::map<std::array<double, 3>, int> at;
    // For each point of the two boxes, its index in the welded shell. The four points of the
    // shared face map to the same index from both boxes, so 16 points become 12.
    std::vector<int> to(both.points.size());
    TriShell welded;
    for (size_t i = 0; i < both.points.size(); i++) {
        // Points are matched by exact equality. That is enough here because both boxes have the
        // same whole numbers as corner coordinates; points differing by a rounding error would
        // stay separate.
        auto it = at.find(both.points[i]);
        if (it == at.end()) {
            it = at.emplace(both.points[i], static_cast<int>(welded.points.size())).first;
            welded.points.push_back(both.points[i]);
        }
        to[i] = it->second;
    }
    // The shared face's triangles are kept from both boxes, 24 in all. Dropping the duplicates
    // would change which fault the shell shows.
    for (auto t : both.triangles) welded.triangles.push_back({to[t[0]], to[t[1]], to[t[2]]});
    AddShell(welded);
    EXPECT_EQ(MeshSolidFromEl(SCRIPT_LIST, 1), 0);
    EXPECT_TRUE(Printed("There are too many elements connected to Nodes"));
    EXPECT_TRUE(Tets().empty());
}

}  // namespace
