// Linked surface meshing of coincident surfaces through the surface command: the slave copies its
// master node for node with the element order reversed and its normals along its own; slaves that
// cannot be matched fail alone with their reason, the command going on.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/property_record.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_link.h"
#include "mesh/mesh_surface_cmd.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/analytic_engine.h"
#include "geometry/curve_length.h"
#include "solids/binding/engine_table.h"

namespace {

class LinkTest : public SurfaceTest {
protected:
    // A plate over the corners in the given order with the curve counts of its four sides.
    static int32_t Plate(std::array<Vec3, 4> c, std::array<int32_t, 4> counts)
    {
        const int32_t id = Quad(0, c[0], c[1], c[2], c[3]);
        const SurfaceRecord s = ReadSurface(id);
        for (int k = 0; k < 4; k++) EXPECT_TRUE(Mesh_SetCurveSize(s.curve[k], counts[k], 1.0));
        return id;
    }
    static void Link(int32_t slave, int32_t master)
    {
        SurfaceRecord s = ReadSurface(slave);
        s.meshApproach = APPROACH_LINK_TO_SURFACE;
        s.meshCorner[0] = master;
        int32_t key = slave;
        ASSERT_TRUE(Db_Write(key, &s));
    }
    static uint8_t Mesh(std::initializer_list<int32_t> ids)
    {
        Db_DeleteSet(DBT_ID_BITS, 1);
        for (int32_t id : ids) IdList_Add(DBT_ID_BITS, 1, id);
        uint8_t failed = 0;
        EXPECT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 0, 0, 4, &failed, 0, 0));
        return failed;
    }
    static std::array<double, 3> Normal(const MeshSnapshot& m, const ElementRecord& e)
    {
        const NodeRecord &a = m.nodes.at(e.node[0]), &b = m.nodes.at(e.node[1]), &c = m.nodes.at(e.node[2]);
        const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, v[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
        return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    }
};

const std::array<Vec3, 4> kUp = {Vec3{0, 0, 0}, Vec3{4, 0, 0}, Vec3{4, 2, 0}, Vec3{0, 2, 0}};
const std::array<Vec3, 4> kDown = {Vec3{0, 0, 0}, Vec3{0, 2, 0}, Vec3{4, 2, 0}, Vec3{4, 0, 0}};

TEST_F(LinkTest, CoincidentSlaveCopiesItsMasterNodeForNode)
{
    // The slave faces the other way, as the touching face of a neighbouring block does; its
    // master is listed after it and is meshed first all the same.
    const int32_t master = Plate(kUp, {4, 2, 4, 2}), slave = Plate(kDown, {2, 4, 2, 4});
    Link(slave, master);
    ASSERT_EQ(Mesh({slave, master}), 0) << LastLine();
    const MeshSnapshot m = MeshTest_Read();
    std::map<int32_t, const ElementRecord*> ofMaster, ofSlave;
    for (const auto& [id, e] : m.elements) (e.attachTo == master ? ofMaster : ofSlave)[id] = &e;
    ASSERT_EQ(ofMaster.size(), 8u);
    ASSERT_EQ(ofSlave.size(), 8u);
    // Element k of the slave sits on the same positions as master element k, in reverse order,
    // through nodes of its own.
    auto mi = ofMaster.begin();
    for (auto si = ofSlave.begin(); si != ofSlave.end(); ++si, ++mi) {
        const ElementRecord &me = *mi->second, &se = *si->second;
        std::multiset<std::array<double, 2>> a, b;
        for (int k = 0; k < 4; k++) {
            const NodeRecord &p = m.nodes.at(me.node[k]), &q = m.nodes.at(se.node[k]);
            a.insert({std::round(p.x * 1e6), std::round(p.y * 1e6)});
            b.insert({std::round(q.x * 1e6), std::round(q.y * 1e6)});
            EXPECT_NE(me.node[k], se.node[k]) << "the slave has its own nodes";
        }
        EXPECT_EQ(a, b);
        EXPECT_GT(Normal(m, me)[2], 0.0);
        EXPECT_LT(Normal(m, se)[2], 0.0) << "slave element " << si->first << " faces along the slave";
    }
}

TEST_F(LinkTest, SlavesThatCannotBeMatchedFailAlone)
{
    struct Case {
        std::array<Vec3, 4> corners;
        std::array<int32_t, 4> counts;
        std::string message;
    };
    const Case cases[] = {
        {{Vec3{10, 0, 0}, Vec3{14, 0, 0}, Vec3{14, 2, 0}, Vec3{10, 2, 0}}, {4, 2, 4, 2}, "Unable to match to Surface"},
        {kDown, {2, 5, 2, 5}, "Unable to link mesh locations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const int32_t master = Plate(kUp, {4, 2, 4, 2}), slave = Plate(c.corners, c.counts);
        Link(slave, master);
        const size_t before = MeshTest_Read().elements.size();
        EXPECT_EQ(Mesh({master, slave}), 1);
        EXPECT_NE(LastLine().find(c.message), std::string::npos) << LastLine();
        const MeshSnapshot m = MeshTest_Read();
        size_t onSlave = 0;
        for (const auto& [id, e] : m.elements) onSlave += e.attachTo == slave;
        EXPECT_EQ(onSlave, 0u);
        EXPECT_EQ(m.elements.size(), before + 8u) << "the master is meshed all the same";
    }
}

// A slave moved off its master along the normal (the far face of a plate) has no vertex on the
// master: its vertices pair through their projections, and it is meshed as the master's copy
// moved across, its elements facing its own way.
TEST_F(LinkTest, SlaveMovedAlongTheNormalCopiesItsMaster)
{
    std::array<Vec3, 4> far = kDown;
    for (Vec3& c : far) c[2] = 3.0;
    const int32_t master = Plate(kUp, {4, 2, 4, 2}), slave = Plate(far, {2, 4, 2, 4});
    Link(slave, master);
    ASSERT_EQ(Mesh({master, slave}), 0) << LastLine();
    const MeshSnapshot m = MeshTest_Read();
    std::multiset<std::array<long, 3>> onMaster, onSlave;
    size_t slaveElements = 0;
    for (const auto& [id, e] : m.elements) {
        if (e.attachTo == slave) {
            slaveElements++;
            EXPECT_LT(Normal(m, e)[2], 0.0) << "slave element " << id;
        }
        for (int k = 0; k < 4; k++) {
            const NodeRecord& n = m.nodes.at(e.node[k]);
            (e.attachTo == master ? onMaster : onSlave)
                .insert({std::lround(n.x * 1e6), std::lround(n.y * 1e6),
                         std::lround((e.attachTo == master ? n.z + 3 : n.z) * 1e6)});
        }
    }
    EXPECT_EQ(slaveElements, 8u);
    EXPECT_EQ(onMaster, onSlave);
}

}  // namespace

namespace {

using AE = AnalyticEngine;

class TouchingSolidsTest : public LinkTest {
protected:
    void SetUp() override
    {
        LinkTest::SetUp();
        AE::Install();
    }
    void TearDown() override
    {
        Kernel_ResetEngines();
        LinkTest::TearDown();
    }
    // A plane face of the solid over the parameter square (u0, v0)-(u1, v1), counts per edge.
    static int32_t Face(int32_t solid, double u0, double v0, double u1, double v1, int32_t n, bool reversed)
    {
        int32_t handle = 0;
        const int32_t id = AE::AddFace(AE::PLANE, &handle);
        AE::Get().bodyOf[handle] = solid;
        double c[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
        if (reversed) std::swap(c[1], c[3]);
        std::vector<int32_t>& loop = AE::Get().faces[handle].loop;
        for (int k = 0; k < 4; k++)
            loop.push_back(AE::AddEdge(handle, c[k][0], c[k][1], c[(k + 1) % 4][0], c[(k + 1) % 4][1], n));
        loop.push_back(0);
        return id;
    }
};

TEST_F(TouchingSolidsTest, SharedFacesAreLinkedSizedAlikeAndMeshNodeForNode)
{
    // Solid 1 and solid 2 touch on the square 0..5 x 0..5; solid 1 has another face beside it.
    const int32_t a = Face(1, 0, 0, 0.5, 0.5, 3, false), b = Face(2, 0, 0, 0.5, 0.5, 5, true);
    const int32_t other = Face(1, 0.6, 0, 0.9, 0.5, 2, false);
    for (int32_t s : {a, b, other}) IdList_Add(DBT_ID_BITS, 30, s);
    ASSERT_EQ(Mesh_MatchAdjacentSolids(30, 1, 0, 1, 1), 1);
    Db_DeleteSet(DBT_ID_BITS, 30);
    const SurfaceRecord sa = ReadSurface(a), sb = ReadSurface(b), so = ReadSurface(other);
    EXPECT_EQ(sa.meshApproach, APPROACH_LINK_TO_SURFACE);
    EXPECT_EQ(sa.meshCorner[0], b);
    EXPECT_EQ(sb.meshApproach, 0);
    EXPECT_EQ(so.meshApproach, 0);
    EXPECT_EQ(sa.color, 120);
    EXPECT_EQ(so.color, 0x0C37);
    for (const auto& [handle, f] : AE::Get().faces)
        if (handle == sa.faceHandle || handle == sb.faceHandle)
            for (int32_t c : f.loop)
                if (c != 0) EXPECT_EQ(Curve_DivisionCount(c, true), 5) << "curve " << c;

    ASSERT_EQ(Mesh({a, b}), 0) << LastLine();
    const MeshSnapshot m = MeshTest_Read();
    std::multiset<std::array<long, 2>> onA, onB;
    size_t ea = 0, eb = 0;
    for (const auto& [id, e] : m.elements) {
        (e.attachTo == a ? ea : eb)++;
        for (int k = 0; k < 4 && e.node[k] != 0; k++) {
            const NodeRecord& n = m.nodes.at(e.node[k]);
            (e.attachTo == a ? onA : onB).insert({std::lround(n.x * 1e6), std::lround(n.y * 1e6)});
        }
    }
    EXPECT_EQ(ea, eb);
    EXPECT_GT(ea, 0u);
    EXPECT_EQ(onA, onB) << "the two meshes share every position";
}

}  // namespace

namespace {

// Faces of the stand-in engine given as polygons in the plane's parameters (the plane is ten
// times its parameters): each corner starts an edge of the given count.
class FacePairTest : public TouchingSolidsTest {
protected:
    // The stand-in engine with the projection onto an edge that the location transfer uses (the
    // plane's edges are straight).
    void SetUp() override
    {
        TouchingSolidsTest::SetUp();
        static SolidEngine table = [] {
            SolidEngine t = *AE::Table();
            t.projectOntoCurve = ProjectOntoEdge;
            t.xyzToS = EdgeParam;
            return t;
        }();
        Kernel_ResetEngines();
        Kernel_RegisterEngine(0, &table);
        Kernel_Select(1);
    }
    static bool EdgeParam(int32_t edge, const double p[3], double* t)
    {
        const auto it = AE::Get().edges.find(edge);
        if (it == AE::Get().edges.end()) return false;
        const AE::Edge& e = it->second;
        const double r = AE::Get().faces[e.face].r;
        const double a[2] = {r * e.u0, r * e.v0}, d[2] = {r * (e.u1 - e.u0), r * (e.v1 - e.v0)};
        *t = std::clamp(((p[0] - a[0]) * d[0] + (p[1] - a[1]) * d[1]) / (d[0] * d[0] + d[1] * d[1]), 0.0, 1.0);
        return true;
    }
    static bool ProjectOntoEdge(int32_t edge, const double p[3], bool, double out[3])
    {
        double t = 0.0;
        return EdgeParam(edge, p, &t) && AE::EvalEdge(edge, t, out);
    }
    using Loop = std::vector<std::array<double, 2>>;
    static int32_t Polygon(int32_t solid, const std::vector<Loop>& loops, int32_t n)
    {
        int32_t handle = 0;
        const int32_t id = AE::AddFace(AE::PLANE, &handle);
        AE::Get().bodyOf[handle] = solid;
        std::vector<int32_t>& loop = AE::Get().faces[handle].loop;
        for (const Loop& corners : loops) {
            for (size_t k = 0; k < corners.size(); k++) {
                const auto &p = corners[k], &q = corners[(k + 1) % corners.size()];
                loop.push_back(AE::AddEdge(handle, p[0], p[1], q[0], q[1], n));
            }
            loop.push_back(0);
        }
        return id;
    }
    static int32_t Polygon(int32_t solid, const Loop& corners, int32_t n)
    {
        return Polygon(solid, std::vector<Loop>{corners}, n);
    }
    // The two free ends of a run (ends used once), rounded, in order.
    static std::vector<std::array<long, 2>> RunEnds(const std::vector<int32_t>& curves)
    {
        std::map<std::array<long, 2>, int32_t> uses;
        for (int32_t c : curves) {
            CurveRecord r;
            static BsplineRecord b;
            EXPECT_TRUE(Curve_ReadById(c, &r, &b));
            for (double t : {0.0, 1.0}) {
                double p[3];
                EXPECT_TRUE(Curve_PointAtFraction(&r, &b, t, p));
                uses[{std::lround(p[0] * 1e4), std::lround(p[1] * 1e4)}]++;
            }
        }
        std::vector<std::array<long, 2>> out;
        for (const auto& [p, n] : uses)
            if (n % 2 == 1) out.push_back(p);
        return out;
    }
};

// The runs between matched vertices: a vertex that lies inside a side of the other face has no
// partner, so the curves on either side of it form one run against the other face's single side.
TEST_F(FacePairTest, RunsPairTheCurvesBetweenMatchedVertices)
{
    const std::vector<std::array<double, 2>> square = {{0, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
    const std::vector<std::array<double, 2>> turned = {{0, 0}, {0, 0.5}, {0.5, 0.5}, {0.5, 0}};
    const std::vector<std::array<double, 2>> split = {{0, 0}, {0.15, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}};
    const std::vector<std::array<double, 2>> splitElsewhere = {{0.5, 0.5}, {0, 0.5}, {0, 0}, {0.35, 0}, {0.5, 0}};
    const std::vector<std::array<double, 2>> beside = {{0.6, 0}, {1.1, 0}, {1.1, 0.5}, {0.6, 0.5}};
    const std::vector<std::array<double, 2>> hole = {{0.2, 0.2}, {0.2, 0.3}, {0.3, 0.3}, {0.3, 0.2}};
    const std::vector<std::array<double, 2>> holeTurned = {{0.3, 0.3}, {0.2, 0.3}, {0.2, 0.2}, {0.3, 0.2}};
    struct Case {
        const char* name;
        std::vector<Loop> a, b;
        size_t groups;
        size_t longest;  // curves in the longest run
    } cases[] = {
        {"same corners, turned the other way", {square}, {turned}, 4, 1},
        {"a side split on one face", {split}, {turned}, 4, 2},
        {"each face split at its own place", {split}, {splitElsewhere}, 4, 2},
        {"a hole, the slave's loops listed hole first", {split, hole}, {holeTurned, turned}, 8, 2},
        {"side by side", {square}, {beside}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t a = Polygon(1, c.a, 2), b = Polygon(2, c.b, 2);
        EdgeGroupList list;
        ASSERT_EQ(Mesh_MatchFaceEdgeGroups({a, b}, &list), c.groups > 0);
        ASSERT_EQ(list.size(), 2 * c.groups);
        size_t longest = 0;
        for (size_t g = 0; g + 1 < list.size(); g += 2) {
            EXPECT_EQ(list[g].group, list[g + 1].group);
            EXPECT_EQ(list[g].kind, 0);
            EXPECT_EQ(RunEnds(list[g].curves), RunEnds(list[g + 1].curves)) << "group " << g / 2;
            longest = std::max({longest, list[g].curves.size(), list[g + 1].curves.size()});
        }
        EXPECT_EQ(longest, c.longest);
    }
}

// A face whose side is split where its neighbour's is not: the pair is linked, the run of two
// curves and the single side get one total, the single side takes the run's locations, and the
// two meshes share every position.
TEST_F(FacePairTest, SplitSideSizedAndMeshedNodeForNode)
{
    const int32_t a = Polygon(1, {{0, 0}, {0.15, 0}, {0.5, 0}, {0.5, 0.5}, {0, 0.5}}, 3);
    const int32_t b = Polygon(2, {{0, 0}, {0, 0.5}, {0.5, 0.5}, {0.5, 0}}, 3);
    for (int32_t s : {a, b}) IdList_Add(DBT_ID_BITS, 30, s);
    ASSERT_EQ(Mesh_MatchAdjacentSolids(30, 1, 0, 0, 1), 1);
    Db_DeleteSet(DBT_ID_BITS, 30);
    ASSERT_EQ(ReadSurface(a).meshApproach, APPROACH_LINK_TO_SURFACE);
    ASSERT_EQ(ReadSurface(a).meshCorner[0], b);
    const std::vector<int32_t>& la = AE::Get().faces[ReadSurface(a).faceHandle].loop;
    const std::vector<int32_t>& lb = AE::Get().faces[ReadSurface(b).faceHandle].loop;
    const int32_t bottom = lb[3];  // (0.5, 0) to (0, 0)
    auto elements = [](int32_t curve) {
        std::vector<double> t;
        EXPECT_TRUE(Mesh_CurveNodeParams(curve, &t));
        return t.size() - 1;
    };
    EXPECT_EQ(elements(la[0]) + elements(la[1]), elements(bottom));
    CurveRecord cb;
    static BsplineRecord bb;
    ASSERT_TRUE(Curve_ReadById(bottom, &cb, &bb));
    EXPECT_NE(cb.meshDivisions & CURVE_MESH_CUSTOM, 0) << "the single side takes the run's locations";

    ASSERT_EQ(Mesh({a, b}), 0) << LastLine();
    const MeshSnapshot m = MeshTest_Read();
    std::set<std::array<long, 2>> onA, onB;
    for (const auto& [id, e] : m.elements)
        for (int32_t n : e.node)
            if (n > 0)
                (e.attachTo == a ? onA : onB)
                    .insert({std::lround(m.nodes.at(n).x * 1e6), std::lround(m.nodes.at(n).y * 1e6)});
    EXPECT_GT(onA.size(), 8u);
    EXPECT_EQ(onA, onB);
    EXPECT_TRUE(onB.count({1500000, 0})) << "a node at the split vertex";
}

}  // namespace
