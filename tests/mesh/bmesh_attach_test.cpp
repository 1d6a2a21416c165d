// Meshing from a stored boundary: the loops built from the curves' divisions (walking order,
// reversed curves, links to geometry, the plane frame), both roads meshing a boundary with a hole
// to its area, the stops that leave no nodes behind, and interior nodes projected onto a surface.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/model_header.h"
#include "core/settings.h"
#include "mesh/bmesh_attach.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/bmesh_map.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_curve_sizes.h"
#include "tests/geometry/surface_fixture.h"

namespace {

constexpr int32_t kNodes = 40;
constexpr double kHalfStep = 3.14159265358979323846 / 8;  // half the angle between 8 divisions

class AttachTest : public SurfaceTest {
protected:
    BoundaryMeshOptions opts{};

    void SetUp() override
    {
        SurfaceTest::SetUp();
        BMesh_Reset();
        opts.maxAspectRatio = 2.0;
        opts.quadAngleTolerance = 60;
        opts.elementShape = 3;
        opts.minElementsBetween = 1;
        opts.quickCutNodes = 30;
        opts.laplacian = 1;
        opts.smoothTolerance = 0.001;
        opts.smoothIterations = 20;
        opts.parameterSet = 1;
    }
    void TearDown() override
    {
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        Core_ResetSettings();
        SurfaceTest::TearDown();
    }
    static int32_t Sized(int32_t curve, int32_t elements)
    {
        EXPECT_TRUE(Mesh_SetCurveSize(curve, elements, 1.0));
        return curve;
    }
    // A closed loop of lines through the corners, each line cut into `elements`; its curves are
    // appended to the boundary, the first one flagged as a loop start.
    static void AddLoop(BoundaryRecord* b, int32_t* slot, const std::vector<Vec3>& corners, int32_t elements)
    {
        for (size_t i = 0; i < corners.size(); i++) {
            b->curve[*slot] = Sized(Line(corners[i], corners[(i + 1) % corners.size()]), elements);
            b->curveFlags[*slot] = i == 0 ? BND_LOOP_FIRST : 0;
            (*slot)++;
        }
    }
    static int32_t Store(const BoundaryRecord& b)
    {
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        EXPECT_TRUE(Surf_StoreBoundary(id, &b, false));
        return id;
    }
    static NodeRecord Node(int32_t id)
    {
        NodeRecord n{};
        EXPECT_TRUE(Db_Read(id, &n));
        return n;
    }
    static bool AnyNode() { return Id_IsValid(Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)); }
};

TEST_F(AttachTest, LoopFollowsTheCurvesDivisionsInATiltedPlane)
{
    // A unit square tilted about the x axis; each side has 5 elements, the second side is stored
    // running the other way and flagged reversed.
    const double c = std::cos(0.5), s = std::sin(0.5);
    const Vec3 p0{0, 0, 0}, p1{1, 0, 0}, p2{1, c, s}, p3{0, c, s};
    BoundaryRecord b{};
    b.curve[0] = Sized(Line(p0, p1), 5);
    b.curve[1] = Sized(Line(p2, p1), 5);
    b.curve[2] = Sized(Line(p2, p3), 5);
    b.curve[3] = Sized(Line(p3, p0), 5);
    b.curveFlags[0] = BND_LOOP_FIRST;
    b.curveFlags[1] = BND_REVERSED;
    Mesh_SetCurrentBoundaryOptions(&opts);
    int32_t loops = 0;
    ASSERT_TRUE(BMesh_AttachToGeometry(&b, 0, 1, kNodes, false, &loops)) << LastLine();
    EXPECT_EQ(loops, 1);
    EXPECT_EQ(BMesh_FirstPoint(1), 1);
    ASSERT_EQ(BMesh_LastPoint(1), 20);
    EXPECT_EQ(IdList_Count(DBT_ID_BITS, kNodes, 0, false), 20);

    // The frame is orthonormal with the normal across the tilted plane.
    auto dot = [](const double* a, const double* q) { return a[0] * q[0] + a[1] * q[1] + a[2] * q[2]; };
    EXPECT_NEAR(dot(b.planeX, b.planeX), 1, 1e-12);
    EXPECT_NEAR(dot(b.planeY, b.planeY), 1, 1e-12);
    EXPECT_NEAR(dot(b.planeX, b.planeY), 0, 1e-12);
    const double tilted[3] = {0, -s, c};
    EXPECT_NEAR(std::fabs(dot(b.planeNormal, tilted)), 1, 1e-9);

    CurveRecord cr;
    BsplineRecord br;
    ASSERT_TRUE(Curve_ReadById(b.curve[1], &cr, &br));
    for (int32_t pos = 1; pos <= 20; pos++) {
        SCOPED_TRACE(pos);
        BoundaryPointRecord pt;
        ASSERT_TRUE(BMesh_ReadPoint(1, pos, &pt));
        EXPECT_EQ(pt.boundary, 1);
        EXPECT_EQ(pt.size, 0.0f);
        const NodeRecord n = Node(pt.nodeId);
        // The plane coordinates give the node back.
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(pt.x * b.planeX[k] + pt.y * b.planeY[k] + b.planeOffset * b.planeNormal[k], (&n.x)[k], 1e-9);
        // Positions 6 to 10 walk the reversed side from its end (1, 0, 0) towards (1, c, s).
        if (pos >= 6 && pos <= 10) {
            EXPECT_NEAR(n.x, 1, 1e-12);
            EXPECT_NEAR(n.y, c * (pos - 6) / 5, 1e-9);
        }
    }
    // The reversed side's first division sits on the curve's end point; the others on the curve.
    BoundaryPointRecord first, second;
    ASSERT_TRUE(BMesh_ReadPoint(1, 6, &first));
    ASSERT_TRUE(BMesh_ReadPoint(1, 7, &second));
    int32_t type = 0, id = 0;
    EXPECT_GT(IdList_FindGeomLink(DBT_POINT, Curve_EndPointsOfRecord(&cr, &br, false), first.nodeId, false, &type, &id),
              0);
    EXPECT_GT(IdList_FindGeomLink(DBT_CURVE, b.curve[1], second.nodeId, false, &type, &id), 0);
    EXPECT_EQ(IdList_FindGeomLink(DBT_CURVE, b.curve[1], first.nodeId, false, &type, &id), 0);
}

TEST_F(AttachTest, StoredBoundaryWithAHoleMeshesOnBothRoads)
{
    for (int fast = 1; fast >= 0; fast--)
        for (int shape = 3; shape <= 4; shape++) {
            SCOPED_TRACE(std::string(fast ? "fast" : "decomposed") + (shape == 4 ? " quads" : " triangles"));
            TearDown();
            SetUp();
            BoundaryRecord b{};
            int32_t slot = 0;
            AddLoop(&b, &slot, {{0, 0, 2}, {4, 0, 2}, {4, 4, 2}, {0, 4, 2}}, 8);
            AddLoop(&b, &slot, {{1.5, 1.5, 2}, {1.5, 2.5, 2}, {2.5, 2.5, 2}, {2.5, 1.5, 2}}, 2);
            const int32_t id = Store(b);
            opts.fastTri = static_cast<uint8_t>(fast);
            opts.elementShape = shape;
            ASSERT_TRUE(Mesh_MeshBoundaries(0, nullptr, id, 0, 0, &opts, true)) << LastLine();
            EXPECT_NE(LastLine().find("Created"), std::string::npos) << LastLine();
            double area = 0;
            int32_t elements = 0, positive = 0, negative = 0;
            for (int32_t e = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(e);
                 e = IdList_Next(DBT_ID_BITS, opts.elementListSet, e)) {
                ElementRecord r;
                ASSERT_TRUE(Db_Read(e, &r));
                EXPECT_EQ(r.attachTo, id);
                const int k = r.topology == TOPO_QUAD4 ? 4 : 3;
                double a = 0;
                for (int i = 0; i < k; i++) {
                    const NodeRecord p = Node(r.node[i]), q = Node(r.node[(i + 1) % k]);
                    EXPECT_NEAR(p.z, 2, 1e-9);
                    a += p.x * q.y - q.x * p.y;
                }
                (a > 0 ? positive : negative)++;
                area += std::fabs(a) / 2;
                elements++;
            }
            EXPECT_GT(elements, 0);
            EXPECT_TRUE(positive == 0 || negative == 0) << positive << " " << negative;  // one orientation
            EXPECT_NEAR(area, 15.0, 1e-9);
        }
}

// A boundary mapped onto a surface: the points are the divisions' surface parameters, kept as the
// nodes' parameter records, and the elements lie on the surface covering it.
TEST_F(AttachTest, MappedBoundaryMeshesInTheSurfaceParameters)
{
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 1}, {2, 0, 1}, {2, 1, 1}, {0, 1, 1});
    const SurfaceRecord sr = ReadSurface(surface);
    BoundaryRecord b{};
    for (int k = 0; k < 4; k++) {
        b.curve[k] = Sized(sr.curve[k], k % 2 ? 3 : 6);
        b.curveFlags[k] = static_cast<uint8_t>((k == 0 ? BND_LOOP_FIRST : 0) | (sr.reversed[k] ? BND_REVERSED : 0));
    }
    b.mappingSurface = surface;
    b.mappingKind = BND_MAP_SURFACE;
    const int32_t id = Store(b);
    ASSERT_TRUE(Mesh_MeshBoundaries(0, nullptr, id, 0, 0, &opts, false)) << LastLine();
    double area = 0;
    for (int32_t e = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(e);
         e = IdList_Next(DBT_ID_BITS, opts.elementListSet, e)) {
        ElementRecord r;
        ASSERT_TRUE(Db_Read(e, &r));
        double a = 0;
        for (int i = 0; i < 3; i++) {
            const NodeRecord p = Node(r.node[i]), q = Node(r.node[(i + 1) % 3]);
            EXPECT_NEAR(p.z, 1, 1e-9);
            a += p.x * q.y - q.x * p.y;
        }
        area += std::fabs(a) / 2;
    }
    EXPECT_NEAR(area, 2.0, 1e-9);
    // Each boundary node carries its (u, v), which gives the node back on the surface.
    int32_t checked = 0;
    for (int32_t n = 1; n <= 18; n++) {
        PointListRecord uv;
        int32_t key = n;
        if (!Db_Read(key, &uv, 1)) continue;
        double at[3];
        ASSERT_TRUE(Surf_EvalPoint(surface, true, uv.x, uv.y, at));
        const NodeRecord node = Node(n);
        EXPECT_NEAR(at[0], node.x, 1e-9);
        EXPECT_NEAR(at[1], node.y, 1e-9);
        checked++;
    }
    EXPECT_EQ(checked, 18);
}

TEST_F(AttachTest, StopsLeaveNoNodesBehind)
{
    // Collinear: a line there and back spans no plane.
    BoundaryRecord flat{};
    flat.curve[0] = Sized(Line({0, 0, 0}, {1, 0, 0}), 4);
    flat.curve[1] = Sized(Line({1, 0, 0}, {0, 0, 0}), 4);
    flat.curveFlags[0] = BND_LOOP_FIRST;
    const int32_t id = Store(flat);
    EXPECT_FALSE(Mesh_MeshBoundaries(0, nullptr, id, 0, 0, &opts, false));
    EXPECT_NE(LastLine().find("Unable to determine meshing surface"), std::string::npos) << LastLine();
    EXPECT_FALSE(AnyNode());
    // A boundary that was never stored.
    EXPECT_FALSE(Mesh_MeshBoundaries(0, nullptr, id + 50, 0, 0, &opts, false));
    EXPECT_FALSE(AnyNode());
    EXPECT_TRUE(Id_IsNone(Db_NextSet(0, DBT_BOUNDARY_POINT, DB_SEEK_AT_OR_AFTER, 1)));
}

TEST_F(AttachTest, CircleHoleWithFewElementsWarnsAndMeshes)
{
    BoundaryRecord b{};
    int32_t slot = 0;
    AddLoop(&b, &slot, {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, 6);
    b.curve[slot] = Sized(Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}), 3);
    b.curveFlags[slot] = BND_LOOP_FIRST;
    const int32_t id = Store(b);
    ASSERT_TRUE(Mesh_MeshBoundaries(0, nullptr, id, 0, 0, &opts, true)) << LastLine();
    bool warned = false;
    for (int32_t i = 1; i <= Msg_LineCount(); i++)
        warned = warned || ScratchModelTest::Line(i).find(
                               "only has 3 elements along its length. This may be too few") != std::string::npos;
    EXPECT_TRUE(warned);
    EXPECT_GT(IdList_Count(DBT_ID_BITS, opts.elementListSet, 0, false), 0);
}

// With a parabolic property and midside nodes on geometry, the midside nodes of the edges along a
// circular hole lie on the circle, not on the chords.
TEST_F(AttachTest, ParabolicMidsidesGoOntoTheBoundaryCurves)
{
    for (uint8_t onGeometry : {0, 1}) {
        SCOPED_TRACE(onGeometry);
        TearDown();
        SetUp();
        PropertyRecord prop{};
        prop.propType = ELEM_PLATE_PARABOLIC;
        int32_t key = 5;
        ASSERT_TRUE(Db_Write(key, &prop));
        Db_Header()->activeId[DBT_PROPERTY] = 5;
        BoundaryRecord b{};
        int32_t slot = 0;
        AddLoop(&b, &slot, {{-3, -3, 0}, {3, -3, 0}, {3, 3, 0}, {-3, 3, 0}}, 6);
        b.curve[slot] = Sized(Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}}), 8);
        b.curveFlags[slot] = BND_LOOP_FIRST;
        const int32_t id = Store(b);
        opts.fastTri = 1;
        opts.smoothIterations = 0;
        opts.midsideOnGeometry = onGeometry;
        opts.limitDistortion = 0;
        ASSERT_TRUE(Mesh_MeshBoundaries(0, nullptr, id, 0, 0, &opts, false)) << LastLine();
        int32_t onCircle = 0, onChord = 0;
        for (int32_t e = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(e);
             e = IdList_Next(DBT_ID_BITS, opts.elementListSet, e)) {
            ElementRecord r;
            ASSERT_TRUE(Db_Read(e, &r));
            ASSERT_EQ(r.topology, TOPO_TRIA6);
            for (int k = 0; k < 3; k++) {
                const NodeRecord a = Node(r.node[k]), c = Node(r.node[(k + 1) % 3]), m = Node(r.node[4 + k]);
                if (std::fabs(std::hypot(a.x, a.y) - 1) > 1e-9 || std::fabs(std::hypot(c.x, c.y) - 1) > 1e-9) continue;
                const double radius = std::hypot(m.x, m.y);
                if (std::fabs(radius - 1) < 1e-6) onCircle++;
                else if (std::fabs(radius - std::cos(kHalfStep)) < 1e-6) onChord++;
            }
        }
        // Eight edges along the hole; those between two nodes on the circle itself move onto it.
        if (onGeometry) EXPECT_GE(onCircle, 6);
        else EXPECT_EQ(onChord, 8);
    }
}

TEST_F(AttachTest, InteriorNodesAreProjectedOntoTheSurface)
{
    // A flat surface at z = 1 over the unit square; two nodes below it, one of them a boundary node.
    const int32_t surface = Quad(SURF_BILINEAR, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1});
    NodeRecord n;
    Ent_InitNewRecord(DBT_NODE, &n);
    n.x = 0.25, n.y = 0.75, n.z = 0;
    ASSERT_TRUE(Ent_StoreNode(1, &n, false));
    n.x = 0.5, n.y = 0.5;
    ASSERT_TRUE(Ent_StoreNode(2, &n, false));
    const int32_t nodes = 10, fixed = 11;
    IdList_Add(DBT_ID_BITS, nodes, 1);
    IdList_Add(DBT_ID_BITS, nodes, 2);
    IdList_Add(DBT_ID_BITS, fixed, 2);
    opts.projectionSurface = surface;
    BoundaryRecord b{};
    BMesh_ProjectNodesToSurface(&opts, &b, 3, nodes, fixed);
    EXPECT_EQ(b.mappingKind, BND_MAP_SURFACE);
    const NodeRecord moved = Node(1), kept = Node(2);
    EXPECT_NEAR(moved.x, 0.25, 1e-6);
    EXPECT_NEAR(moved.y, 0.75, 1e-6);
    EXPECT_NEAR(moved.z, 1.0, 1e-9);
    EXPECT_EQ(kept.z, 0.0);
    PointListRecord uv;
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &uv, 3));
    double at[3];
    ASSERT_TRUE(Surf_EvalPoint(surface, true, uv.x, uv.y, at));
    EXPECT_NEAR(at[0], 0.25, 1e-6);
    EXPECT_NEAR(at[1], 0.75, 1e-6);
    key = 2;
    EXPECT_FALSE(Db_Read(key, &uv, 3));
}

}  // namespace
