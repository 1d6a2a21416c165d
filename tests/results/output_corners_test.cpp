// Element corner output: a quad grid and a brick grid extrapolated across all elements against an
// independent numpy implementation (both boundary rules), the isolated element, titles, the
// overwrite answer, and a run that stops part-way leaving finished vectors and no links.
#include <cmath>
#include <array>
#include <fstream>

#include "core/lists/id_list.h"
#include "editing/groups/group_generate.h"
#include "results/output_corners.h"
#include "tests/results/out_cmd_fixture.h"

namespace {

// The reference: inverse-distance node averages in element order, free edges (quads) or free
// faces (bricks) for the boundary, and the two extrapolation rules.
const char* kReference =
    "import sys\n"
    "solid, project = sys.argv[1] == '1', sys.argv[2] == '1'\n"
    "P = dict((int(l.split()[0]), np.array(list(map(float, l.split()[1:])))) for l in open('nodes.txt'))\n"
    "E = [(int(p[0]), float(p[1]), [int(x) for x in p[2:]]) for p in (l.split() for l in open('elems.txt'))]\n"
    "if solid:\n"
    "    faces = [(0,1,2,3),(4,5,6,7),(0,1,5,4),(1,2,6,5),(2,3,7,6),(3,0,4,7)]\n"
    "    nb = {0:(1,3,4),1:(0,2,5),2:(1,3,6),3:(0,2,7),4:(5,7,0),5:(4,6,1),6:(5,7,2),7:(4,6,3)}\n"
    "else:\n"
    "    faces = [(0,1),(1,2),(2,3),(3,0)]\n"
    "    nb = {0:(1,3),1:(0,2),2:(1,3),3:(0,2)}\n"
    "use = {}\n"
    "for i, v, s in E:\n"
    "    for f in faces: use.setdefault(tuple(sorted(s[k] for k in f)), []).append(1)\n"
    "bnd = set(n for k, u in use.items() if len(u) == 1 for n in k)\n"
    "acc = {}\n"
    "G = {}\n"
    "for i, v, s in E:\n"
    "    c = np.mean([P[n] for n in s], axis=0); G[i] = c\n"
    "    for n in s:\n"
    "        d = np.linalg.norm(P[n] - c)\n"
    "        if n not in acc: acc[n] = [v, 1.0, d]\n"
    "        else:\n"
    "            w = acc[n][2] / d if d > 1e-15 else 1000.0\n"
    "            acc[n][0] += v * w; acc[n][1] += w\n"
    "avg = dict((n, a[0] / a[1]) for n, a in acc.items())\n"
    "for i, v, s in E:\n"
    "    for k, n in enumerate(s):\n"
    "        if n not in bnd: print(i, k, repr(avg[n])); continue\n"
    "        def est(m):\n"
    "            if project:\n"
    "                e = P[n] - P[s[m]]; u = G[i] - P[s[m]]; t = e.dot(u)\n"
    "                return None if abs(t) <= 1e-15 else avg[s[m]] + e.dot(e) / t * (v - avg[s[m]])\n"
    "            return avg[s[m]] + 2 * (v - avg[s[m]])\n"
    "        xs = [est(m) for m in nb[k] if s[m] not in bnd]\n"
    "        xs = [x for x in xs if x is not None]\n"
    "        if not xs:\n"
    "            xs = [est(m) for m in range(len(s)) if m != k and m not in nb[k] and s[m] not in bnd]\n"
    "            xs = [x for x in xs if x is not None]\n"
    "        print(i, k, repr(np.mean(xs) if xs else v))\n";

class ExtrapolateCornerTest : public OutCmdTest {
protected:
    void TearDown() override
    {
        Db_DeleteAllSets(DBT_ID_BITS);
        OutCmdTest::TearDown();
    }
    // Writes the model's elements and nodes for the reference and checks every corner value.
    void CheckAgainstNumpy(int32_t set, int32_t source, bool solid, bool project, int32_t corners, int32_t elements)
    {
        TempFolder dir;
        {
            std::ofstream nodes(dir.File("nodes.txt")), elems(dir.File("elems.txt"));
            nodes.precision(12);
            elems.precision(9);
            for (int32_t n : Db_Ids(DBT_NODE)) {
                NodeRecord r{};
                int32_t at = n;
                Db_Read(at, &r);
                nodes << n << " " << r.x << " " << r.y << " " << r.z << "\n";
            }
            for (auto [e, v] : Values(set, source)) {
                ElementRecord r{};
                int32_t at = e;
                Db_Read(at, &r);
                elems << e << " " << v;
                for (int32_t k = 0; k < corners; k++) elems << " " << r.node[k];
                elems << "\n";
            }
        }
        std::ofstream(dir.File("ref.py")) << "import numpy as np\n" << kReference;
        const TarkoRun run =
            RunBuiltProgram("/usr/bin/python3", dir.path, {"ref.py", solid ? "1" : "0", project ? "1" : "0"});
        ASSERT_EQ(run.status, 0) << run.err;
        const OutputVectorRecord src = Vector(set, source);
        std::istringstream in(run.out);
        int32_t checked = 0;
        for (int32_t e, k; in >> e >> k;) {
            double want;
            in >> want;
            ASSERT_GT(src.component[k], 0) << k;
            const double got = Value(set, src.component[k], e);
            EXPECT_TRUE(OutNear(got, want)) << "element " << e << " corner " << k << " " << got << " vs " << want;
            checked++;
        }
        EXPECT_EQ(checked, corners * elements);
    }
};

TEST_F(ExtrapolateCornerTest, QuadGridMatchesNumpyWithBothBoundaryRules)
{
    // 4 x 3 quads on a perturbed grid of 5 x 4 nodes.
    for (int32_t j = 0; j < 4; j++)
        for (int32_t i = 0; i < 5; i++)
            Node(1 + i + 5 * j, i + 0.13 * std::sin(i * 3.1 + j), j * 1.2 + 0.11 * std::cos(i + j * 2.3), 0);
    int32_t e = 0;
    for (int32_t j = 0; j < 3; j++)
        for (int32_t i = 0; i < 4; i++) {
            const int32_t a = 1 + i + 5 * j;
            Element(++e, ELEM_PLATE, TOPO_QUAD4, {a, a + 1, a + 6, a + 5});
        }
    for (int32_t project = 0; project <= 1; project++) {
        const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
        std::vector<std::pair<int32_t, double>> v;
        for (int32_t k = 1; k <= 12; k++) v.push_back({k, std::round(std::cos(k * 0.9) * 500) / 10});
        Put(set, 3001, OTYPE_STRESS, v);
        OutputVectorRecord r = Vector(set, 3001);
        std::strcpy(r.title, "X Normal Stress Top Plies");  // 25 characters: the corners keep 22
        ASSERT_TRUE(Out_WriteVector(set, 3001, &r));
        CornerOptions o{0, 0, 1, static_cast<uint8_t>(project), set, 3001};
        SegmentOptions seg{1, 1, 1, 1, 20.0, 0, 0, 0, 0};
        ASSERT_TRUE(Output_CornerRun(&o, &seg, -1));
        const OutputVectorRecord src = Vector(set, 3001);
        for (int32_t k = 0; k < 4; k++) {
            EXPECT_EQ(src.component[k], 300000 + k);
            const OutputVectorRecord c = Vector(set, 300000 + k);
            EXPECT_EQ(c.centroid, 0);
            EXPECT_LT(c.maxValue, 1e30f);
            EXPECT_EQ(std::string(c.title), "C" + std::to_string(k + 1) + " X Normal Stress Top Pl");
        }
        CheckAgainstNumpy(set, 3001, false, project != 0, 4, 12);
    }
    // The midpoint rule by hand: element 2 (nodes 2 3 8 7), corner 1 (node 3) has the neighbours
    // node 2 (boundary) and node 8 (interior), so it reads from node 8 alone: 2V - avg(8).
    const double v2 = Value(1, 3001, 2), a8 = Value(1, 300002, 2);
    EXPECT_NEAR(Value(1, 300001, 2), 2 * v2 - a8, 1e-4);
}

TEST_F(ExtrapolateCornerTest, BrickGridMatchesNumpyAndTheIsolatedElementFallsBack)
{
    // 3 x 3 x 3 bricks: node 22 (1,1,1) ... only the middle nodes are interior.
    auto nodeId = [](int32_t i, int32_t j, int32_t k) { return 1 + i + 4 * j + 16 * k; };
    for (int32_t k = 0; k < 4; k++)
        for (int32_t j = 0; j < 4; j++)
            for (int32_t i = 0; i < 4; i++)
                Node(nodeId(i, j, k), i + 0.1 * std::sin(j + 2 * k), j + 0.07 * std::cos(i * k), k * 0.9);
    int32_t e = 0;
    for (int32_t k = 0; k < 3; k++)
        for (int32_t j = 0; j < 3; j++)
            for (int32_t i = 0; i < 3; i++)
                Element(++e, ELEM_SOLID, TOPO_BRICK8,
                        {nodeId(i, j, k), nodeId(i + 1, j, k), nodeId(i + 1, j + 1, k), nodeId(i, j + 1, k),
                         nodeId(i, j, k + 1), nodeId(i + 1, j, k + 1), nodeId(i + 1, j + 1, k + 1),
                         nodeId(i, j + 1, k + 1)});
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    std::vector<std::pair<int32_t, double>> v;
    for (int32_t k = 1; k <= 27; k++) v.push_back({k, std::round(std::sin(k * 1.7) * 800) / 10});
    Put(set, 60031, OTYPE_STRESS, v);
    CornerOptions o{0, 1, 1, 1, set, 0};
    SegmentOptions seg{1, 0, 1, 1, 20.0, 0, 0, 0, 0};
    ASSERT_TRUE(Output_CornerRun(&o, &seg, -1));
    CheckAgainstNumpy(set, 60031, true, true, 8, 27);
    // All vectors: the corner vectors made are not sources again; a second run answered No
    // leaves everything as it was.
    const std::vector<int32_t> before = VectorIds(set);
    EXPECT_EQ(before.size(), 9u);
    ASSERT_TRUE(Output_CornerRun(&o, &seg, 0));
    EXPECT_EQ(VectorIds(set), before);
    ASSERT_TRUE(Output_CornerRun(&o, &seg, 1));
    EXPECT_EQ(VectorIds(set).size(), 17u);
    EXPECT_EQ(Vector(set, 60031).component[0], 300008) << "the new corners are linked";
}

TEST_F(ExtrapolateCornerTest, IsolatedQuadFallsBackAndAFailedRunLeavesNoLinks)
{
    for (int32_t n = 1; n <= 4; n++) Node(n, n == 2 || n == 3, n >= 3, 0);
    Element(1, ELEM_PLATE, TOPO_QUAD4, {1, 2, 3, 4});
    const int32_t set = Out_CreateSet(0, 0, 0.0, "s");
    Put(set, 3001, OTYPE_STRESS, {{1, 6.5}});
    CornerOptions o{0, 0, 1, 0, set, 3001};
    SegmentOptions seg{1, 1, 1, 1, 20.0, 0, 0, 0, 0};
    ASSERT_TRUE(Output_CornerRun(&o, &seg, -1));
    for (int32_t k = 0; k < 4; k++) EXPECT_EQ(Value(set, 300000 + k, 1), 6.5) << "every corner on the boundary";
    // A neighbour element without a value whose corner lies on the boundary: the run stops with
    // a message, the corner vectors made are finished and the source is not linked.
    for (int32_t n = 5; n <= 6; n++) Node(n, 2, n - 5, 0);
    Element(2, ELEM_PLATE, TOPO_QUAD4, {2, 5, 6, 3});
    const int32_t other = Out_CreateSet(0, 0, 0.0, "t");
    Put(other, 3001, OTYPE_STRESS, {{1, 1.0}});
    Put(other, 3002, OTYPE_STRESS, {{2, 2.0}});
    OutputVectorRecord r = Vector(other, 3001);
    ASSERT_TRUE(Output_ExtrapolateToCorners(&r, std::array<int32_t, 8>{}.data(), 99, 98, false))
        << "an empty segment does nothing";
    int32_t ds[8] = {};
    for (int32_t k = 0; k < 4; k++) ds[k] = Out_NextDataSet() + k;
    for (int32_t e = 1; e <= 2; e++) IdList_Add(DBT_ID_BITS, 10, e);
    for (int32_t n : {1, 2, 3, 4, 5, 6}) IdList_Add(DBT_ID_BITS, 11, n);
    // Element 2 has boundary corners and no value in vector 3001.
    ASSERT_TRUE(Output_ExtrapolateToCorners(&r, ds, 10, 11, false) == false);
    EXPECT_NE(LastLine().find("Element 2 has a Corner on the Boundary"), std::string::npos) << LastLine();
    // The same through the command's run: it stops with a message, the four corner vectors it
    // made are finished, and the source keeps no links.
    Db_DeleteAllSets(DBT_ID_BITS);
    CornerOptions failing{0, 0, 1, 0, other, 3001};
    EXPECT_FALSE(Output_CornerRun(&failing, &seg, -1));
    EXPECT_NE(LastLine().find("Unable to Store Output at Element Corners for Vector 3001."), std::string::npos)
        << LastLine();
    EXPECT_EQ(Vector(other, 3001).component[0], 0);
    for (int32_t k = 0; k < 4; k++) {
        const OutputVectorRecord c = Vector(other, 300000 + k);
        EXPECT_LT(c.maxValue, 1e30f) << k;
        EXPECT_GT(c.minValue, -1e30f) << k;
    }
}

}  // namespace
