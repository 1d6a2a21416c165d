// Solid faces meshed through the surface command with an analytic engine: a quarter cylinder gets
// its mapped grid, a sphere octant fans out of its pole without degenerate triangles, a whole
// cylinder's mesh never spans its seam, unequal sides fall back to the free mesher, and a face
// without an engine fails alone. Every element lies on its face and faces along its normal.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <set>
#include <array>
#include <algorithm>
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/property_record.h"
#include "geometry/surf_store.h"
#include "mesh/mesh_attributes.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_map_surface.h"
#include "mesh/mesh_surface_cmd.h"
#include "mesh/mesh_surface_driver.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/analytic_engine.h"
#include "tests/support/tarko_child.h"

namespace {

using MESH_SURFACE_DRIVER_AE = AnalyticEngine;

class SurfaceDriverTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        MESH_SURFACE_DRIVER_AE::Install();
    }
    void TearDown() override
    {
        Kernel_ResetEngines();
        SurfaceTest::TearDown();
    }
    // A face of the shape bounded by straight parameter edges through the corners (u, v) with
    // the given divisions; a negative division count reuses the previous edge reversed (a seam).
    int32_t Face(MESH_SURFACE_DRIVER_AE::Shape shape, std::vector<std::array<double, 2>> corners,
                 std::vector<int32_t> divisions, uint8_t approach = 0)
    {
        int32_t handle = 0;
        const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(shape, &handle, approach);
        std::vector<int32_t>& loop = MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop;
        for (size_t k = 0; k < corners.size(); k++) {
            const auto& a = corners[k];
            const auto& b = corners[(k + 1) % corners.size()];
            loop.push_back(MESH_SURFACE_DRIVER_AE::AddEdge(handle, a[0], a[1], b[0], b[1], divisions[k]));
        }
        loop.push_back(0);
        return id;
    }
    // Meshes the surfaces as the automation does; true when none failed.
    static bool MeshSurfaces(std::vector<int32_t> ids, int32_t shape)
    {
        Db_DeleteSet(DBT_ID_BITS, 1);
        for (int32_t id : ids) IdList_Add(DBT_ID_BITS, 1, id);
        uint8_t failed = 0;
        EXPECT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 0, 0, shape, &failed, 0, 0));
        return failed == 0;
    }
    // Outward normal of an element (corner polygon) and its area.
    static double Area(const MeshSnapshot& m, const ElementRecord& e, double n[3])
    {
        const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
        n[0] = n[1] = n[2] = 0;
        for (int k = 0; k < corners; k++) {
            const NodeRecord &p = m.nodes.at(e.node[k]), &q = m.nodes.at(e.node[(k + 1) % corners]);
            n[0] += p.y * q.z - p.z * q.y;
            n[1] += p.z * q.x - p.x * q.z;
            n[2] += p.x * q.y - p.y * q.x;
        }
        const double a = 0.5 * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        return a;
    }
    static void Centroid(const MeshSnapshot& m, const ElementRecord& e, double c[3])
    {
        const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
        c[0] = c[1] = c[2] = 0;
        for (int k = 0; k < corners; k++) {
            const NodeRecord& p = m.nodes.at(e.node[k]);
            c[0] += p.x / corners;
            c[1] += p.y / corners;
            c[2] += p.z / corners;
        }
    }
    static double LongestEdge(const MeshSnapshot& m, const ElementRecord& e)
    {
        const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
        double longest = 0;
        for (int k = 0; k < corners; k++) {
            const NodeRecord &p = m.nodes.at(e.node[k]), &q = m.nodes.at(e.node[(k + 1) % corners]);
            longest = std::max(
                longest, std::sqrt((p.x - q.x) * (p.x - q.x) + (p.y - q.y) * (p.y - q.y) + (p.z - q.z) * (p.z - q.z)));
        }
        return longest;
    }
    // The outward normal of a cylinder about the z axis.
    static void Radial(const double c[3], double o[3])
    {
        o[0] = c[0];
        o[1] = c[1];
        o[2] = 0;
    }
    // Every element: on the surface, meshed on it, with positive area and facing outward
    // (outward(centroid) gives the face's normal direction there).
    template <class Outward>
    static void ExpectOrientedOnFace(const MeshSnapshot& m, int32_t surfaceId, double minArea, Outward outward)
    {
        for (const auto& [id, e] : m.elements) {
            double n[3], c[3], o[3];
            const double a = Area(m, e, n);
            Centroid(m, e, c);
            outward(c, o);
            EXPECT_EQ(e.attachTo, surfaceId) << id;
            EXPECT_GT(a, minArea) << "element " << id << " is degenerate";
            EXPECT_GT(n[0] * o[0] + n[1] * o[1] + n[2] * o[2], 0) << "element " << id << " faces inward";
        }
    }
};

// The smallest corner angle (degrees) of the face's elements.
double MeshSurfaceDriverMinAngle(const MeshSnapshot& m, int32_t surfaceId)
{
    double least = 180;
    for (const auto& [eid, e] : m.elements) {
        if (e.attachTo != surfaceId) continue;
        const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
        for (int k = 0; k < corners; k++) {
            const NodeRecord &a = m.nodes.at(e.node[k]), &b = m.nodes.at(e.node[(k + 1) % corners]),
                             &c = m.nodes.at(e.node[(k + corners - 1) % corners]);
            const double u[3] = {b.x - a.x, b.y - a.y, b.z - a.z}, w[3] = {c.x - a.x, c.y - a.y, c.z - a.z};
            const double d =
                (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) /
                std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) * (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]));
            least = std::min(least, std::acos(std::clamp(d, -1.0, 1.0)) * 180 / MESH_SURFACE_DRIVER_AE::PI);
        }
    }
    return least;
}

TEST_F(SurfaceDriverTest, QuarterCylinderAndConeGetTheirMappedGrids)
{
    // The cone narrows from radius 10 at z = 0 to 5 at z = 20: its outward normal leans up by
    // 5/20 against the radial direction.
    for (const MESH_SURFACE_DRIVER_AE::Shape shape :
         {MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, MESH_SURFACE_DRIVER_AE::CONE}) {
        SCOPED_TRACE(static_cast<int>(shape));
        const int32_t id = Face(shape, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {6, 3, 6, 3});
        ASSERT_TRUE(MeshSurfaces({id}, 4));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        EXPECT_EQ(m.elements.size(), 18u);
        std::set<int32_t> used;
        for (const auto& [eid, e] : m.elements) {
            EXPECT_EQ(e.topology, TOPO_QUAD4);
            for (int k = 0; k < 4; k++) used.insert(e.node[k]);
        }
        EXPECT_EQ(used.size(), 28u);
        for (int32_t n : used) {
            const NodeRecord& p = m.nodes.at(n);
            EXPECT_NEAR(std::hypot(p.x, p.y), shape == MESH_SURFACE_DRIVER_AE::CONE ? 10 - 0.25 * p.z : 10.0, 1e-9)
                << n;
        }
        ExpectOrientedOnFace(m, id, 1.0, [shape](const double c[3], double o[3]) {
            o[0] = c[0];
            o[1] = c[1];
            o[2] = shape == MESH_SURFACE_DRIVER_AE::CONE ? 0.25 * std::hypot(c[0], c[1]) : 0;
        });
    }
}

TEST_F(SurfaceDriverTest, SideSplitIntoTwoCurvesStillMapsByTheLoopsTurns)
{
    // The foot in two curves of 2 and 4 divisions (no turn between them) against a top of 6; the
    // loop listed from the middle of the foot is turned to start at a corner.
    int32_t handle = 0;
    const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, &handle);
    const int32_t footA = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 0, 1.0 / 3, 0, 2),
                  footB = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1.0 / 3, 0, 1, 0, 4);
    const int32_t right = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 0, 1, 1, 3),
                  top = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 1, 0, 1, 6);
    const int32_t left = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 1, 0, 0, 3);
    MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop = {footB, right, top, left, footA, 0};
    ASSERT_TRUE(MeshSurfaces({id}, 4));
    const MeshSnapshot m = MeshTest_Read();
    EXPECT_EQ(m.elements.size(), 18u) << "a 6 by 3 grid";
    EXPECT_EQ(m.nodes.size(), 28u);
    ExpectOrientedOnFace(m, id, 1.0, Radial);
}

TEST_F(SurfaceDriverTest, SphereOctantMeshedAtItsPoleWithoutDegenerateElements)
{
    // The loop starts at the pole (v = 1), runs down a meridian, along the equator and back up:
    // triangles fan out of the pole (mapped), quadrilaterals are meshed freely.
    struct Case {
        int32_t shape;
        uint8_t approach;
    };
    for (const Case c : {Case{2, 0}, Case{4, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.shape * 10 + c.approach);
        const int32_t id = Face(MESH_SURFACE_DRIVER_AE::SPHERE_OCTANT, {{0, 1}, {0, 0}, {1, 0}}, {4, 4, 4}, c.approach);
        ASSERT_TRUE(MeshSurfaces({id}, c.shape));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        ASSERT_GT(m.elements.size(), 0u);
        std::set<int32_t> used;
        for (const auto& [eid, e] : m.elements)
            for (int k = 0; k < 4 && e.node[k] != 0; k++) used.insert(e.node[k]);
        for (int32_t n : used) {
            const NodeRecord& p = m.nodes.at(n);
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 10.0, 1e-6);
        }
        ExpectOrientedOnFace(m, id, 0.5, [](const double ctr[3], double o[3]) {
            for (int i = 0; i < 3; i++) o[i] = ctr[i];
        });
        EXPECT_GT(MeshSurfaceDriverMinAngle(m, id), 15.0);
        // The pole is one node of the mesh.
        int32_t atPole = 0;
        for (int32_t n : used) atPole += std::fabs(m.nodes.at(n).z - 10.0) < 1e-9 ? 1 : 0;
        EXPECT_EQ(atPole, 1);
    }
}

TEST_F(SurfaceDriverTest, WholeCylinderIsMeshedAcrossItsSeamInOnePiece)
{
    // The seam edge is walked up and down; its nodes are made once and the mesh closes around the
    // cylinder without any element spanning it: mapped quadrilaterals and free triangles.
    for (const auto& [approach, shape] : {std::pair<uint8_t, int32_t>{0, 4}, std::pair<uint8_t, int32_t>{1, 2}}) {
        SCOPED_TRACE(approach);
        int32_t handle = 0;
        const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(MESH_SURFACE_DRIVER_AE::CYLINDER, &handle, approach);
        const int32_t bottom = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 0, 1, 0, 8);
        const int32_t seam = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 0, 1, 1, 4);
        const int32_t top = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 1, 1, 1, 8);
        MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop = {bottom, seam, -top, -seam, 0};
        ASSERT_TRUE(MeshSurfaces({id}, shape));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        if (approach == 0) EXPECT_EQ(m.elements.size(), 32u);
        const double chord = 2 * 10 * std::sin(MESH_SURFACE_DRIVER_AE::PI / 8);  // one division of the circle
        // Edges used once are the two rims only (8 + 8): the seam is closed.
        std::map<std::pair<int32_t, int32_t>, int32_t> uses;
        std::set<int32_t> used;
        for (const auto& [eid, e] : m.elements) {
            EXPECT_LT(LongestEdge(m, e), 1.5 * chord) << "element " << eid << " spans the seam";
            const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
            for (int k = 0; k < corners; k++) {
                const int32_t a = e.node[k], b = e.node[(k + 1) % corners];
                uses[{std::min(a, b), std::max(a, b)}]++;
                used.insert(a);
            }
        }
        int32_t rims = 0;
        for (const auto& [edge, count] : uses) {
            EXPECT_LE(count, 2);
            rims += count == 1;
        }
        EXPECT_EQ(rims, 16);
        if (approach == 0) EXPECT_EQ(used.size(), 40u) << "8 around by 5 up, no seam twins";
        ExpectOrientedOnFace(m, id, 1.0, Radial);
    }
}

TEST_F(SurfaceDriverTest, ProjectedPatchAcrossTheSeamKeepsItsNodesOnThePatch)
{
    // A patch of the cylinder from u = 0.85 to 1.15 meshed in its averaged plane: the boundary's
    // parameters run on past the period while the projection of the inner nodes answers within
    // [0, 1). Brought into the boundary's range, the nodes smooth in place; left as found, those
    // past the seam were drawn across the cylinder by their neighbours' parameters (to x = -8.8).
    for (const int32_t shape : {4, 2}) {
        SCOPED_TRACE(shape);
        int32_t handle = 0;
        const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(MESH_SURFACE_DRIVER_AE::CYLINDER, &handle, 2);
        const int32_t bottom = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0.85, 0, 1.15, 0, 8);
        const int32_t right = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1.15, 0, 1.15, 1, 6);
        const int32_t top = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1.15, 1, 0.85, 1, 8);
        const int32_t left = MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0.85, 1, 0.85, 0, 6);
        MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop = {bottom, right, top, left, 0};
        ASSERT_TRUE(MeshSurfaces({id}, shape));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        ASSERT_GT(m.elements.size(), 0u);
        const double limit = std::cos(0.15 * 2 * MESH_SURFACE_DRIVER_AE::PI) * 10 - 1e-9;
        for (const auto& [eid, e] : m.elements) {
            const int corners = e.topology == TOPO_QUAD4 ? 4 : 3;
            for (int k = 0; k < corners; k++)
                EXPECT_GT(m.nodes.at(e.node[k]).x, limit) << "element " << eid << " node " << e.node[k];
        }
        ExpectOrientedOnFace(m, id, 0.1, Radial);
    }
}

TEST_F(SurfaceDriverTest, TinyCurveMakesNoNodes)
{
    // A curve 1e-9 of the face long at the foot's right end: no node of its own, one node at the
    // corner, and the face is still meshed soundly.
    int32_t handle = 0;
    const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, &handle);
    MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop = {MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 0, 1, 0, 6),
                                                        MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 0, 1, 1e-9, 1),
                                                        MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 1e-9, 1, 1, 3),
                                                        MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 1, 0, 1, 6),
                                                        MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 1, 0, 0, 3),
                                                        0};
    ASSERT_TRUE(MeshSurfaces({id}, 4));
    MeshSnapshot m = MeshTest_Read();
    ASSERT_FALSE(m.elements.empty());
    int32_t atCorner = 0;
    for (const auto& [nid, n] : m.nodes) atCorner += std::fabs(n.x) < 1e-6 && std::fabs(n.y - 10) < 1e-6 && n.z < 1e-6;
    EXPECT_EQ(atCorner, 1);
    ExpectOrientedOnFace(m, id, 1e-3, Radial);
}

TEST_F(SurfaceDriverTest, ReentrantFourSidedRegionIsNotKeptFolded)
{
    // A dart: four sides, one corner re-entrant; the interpolated grid folds there, so whatever
    // is kept (smoothed grid or free mesh) covers the dart once with sound elements.
    const int32_t id = Face(MESH_SURFACE_DRIVER_AE::PLANE, {{0, 0}, {1, 0}, {0.3, 0.3}, {0, 1}}, {4, 4, 4, 4});
    ASSERT_TRUE(MeshSurfaces({id}, 4));
    MeshSnapshot m = MeshTest_Read();
    std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
    ASSERT_FALSE(m.elements.empty());
    double area = 0;
    for (const auto& [eid, e] : m.elements) {
        double n[3];
        area += Area(m, e, n);
        EXPECT_GT(n[2], 0) << "element " << eid << " is folded";
    }
    EXPECT_NEAR(area, 30.0, 1e-6);
    Db_DeleteSet(DBT_ID_BITS, 50);
    for (const auto& [eid, e] : m.elements) IdList_Add(DBT_ID_BITS, 50, eid);
    EXPECT_TRUE(Mesh_AllQuadsConvex(50));
}

TEST_F(SurfaceDriverTest, UnequalSidesAndFreeApproachesFallBackToTheFreeMesher)
{
    struct Case {
        std::vector<int32_t> divisions;
        uint8_t approach;
        int32_t shape;
    };
    const Case cases[] = {
        {{6, 3, 4, 3}, 0, 4},  // sides differ: no grid
        {{6, 3, 6, 3}, 1, 2},  // "Free - Parametric"
        {{5, 4, 5, 4}, 7, 2},  // "Fast Tri - Parametric"
        {{6, 3, 6, 3}, 2, 4},  // "Free - Planar Projection"
        {{6, 3, 6, 3}, 8, 2},  // "Fast Tri - Planar Projection"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.approach));
        const int32_t id =
            Face(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, c.divisions, c.approach);
        ASSERT_TRUE(MeshSurfaces({id}, c.shape));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        ASSERT_GT(m.elements.size(), 0u);
        if (c.approach == 0) {
            // Boundary nodes only where the curves put them: 6 + 3 + 4 + 3 of them.
            std::set<int32_t> used;
            for (const auto& [eid, e] : m.elements)
                for (int k = 0; k < (e.topology == TOPO_QUAD4 ? 4 : 3); k++) used.insert(e.node[k]);
            EXPECT_GE(used.size(), 16u);
        }
        for (const auto& [nid, n] : m.nodes) EXPECT_NEAR(std::hypot(n.x, n.y), 10.0, 1e-6) << nid;
        ExpectOrientedOnFace(m, id, 1e-3, Radial);
    }
}

TEST_F(SurfaceDriverTest, FaceWithoutAnEngineFailsAloneAndMakesNothing)
{
    const int32_t face = Face(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {4, 2, 4, 2});
    Kernel_ResetEngines();
    Db_DeleteSet(DBT_ID_BITS, 1);
    IdList_Add(DBT_ID_BITS, 1, face);
    uint8_t failed = 0;
    EXPECT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 0, 0, 4, &failed, 0, 0)) << "the command runs to its end";
    EXPECT_EQ(failed, 1);
    const MeshSnapshot m = MeshTest_Read();
    EXPECT_TRUE(m.nodes.empty());
    EXPECT_TRUE(m.elements.empty());
}

TEST_F(SurfaceDriverTest, ThreeCornerApproachSplitsIntoThreeGridsOrFallsBackWithItsMessage)
{
    struct Case {
        std::vector<int32_t> divisions;
        size_t quads, nodes;  // 0 quads: refused, meshed freely
    };
    const Case cases[] = {
        {{4, 4, 4}, 12, 19},  // three 2 by 2 regions around one centre node
        {{4, 4, 2}, 7, 0},    // m = 3, p = o = 1: 3 + 1 + 3 quads
        {{4, 4, 3}, 0, 0},    // odd sum
        {{6, 2, 2}, 0, 0},    // one side as long as the other two
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.divisions[2] + 10 * c.divisions[0]);
        const int32_t id = Face(MESH_SURFACE_DRIVER_AE::PLANE, {{0, 0}, {1, 0}, {0, 1}}, c.divisions, 4);
        ASSERT_TRUE(MeshSurfaces({id}, 4));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        ASSERT_GT(m.elements.size(), 0u);
        std::set<int32_t> used;
        size_t quads = 0;
        for (const auto& [eid, e] : m.elements) {
            quads += e.topology == TOPO_QUAD4;
            for (int k = 0; k < 4 && e.node[k] != 0; k++) used.insert(e.node[k]);
        }
        if (c.quads != 0) {
            EXPECT_EQ(m.elements.size(), c.quads);
            EXPECT_EQ(quads, c.quads);
            if (c.nodes != 0) EXPECT_EQ(used.size(), c.nodes);
            Db_DeleteSet(DBT_ID_BITS, 50);
            for (const auto& [eid, e] : m.elements) IdList_Add(DBT_ID_BITS, 50, eid);
            EXPECT_TRUE(Mesh_AllQuadsConvex(50));
        }
        ExpectOrientedOnFace(m, id, 1e-6, [](const double[3], double o[3]) {
            o[0] = o[1] = 0;
            o[2] = 1;
        });
    }
}

TEST_F(SurfaceDriverTest, ParabolicPropertyGetsItsMappedGridConvertedAfterwards)
{
    PropertyRecord prop{};
    prop.propType = ELEM_PLATE_PARABOLIC;
    int32_t key = 1;
    ASSERT_TRUE(Db_Write(key, &prop));
    Db_Header()->activeId[DBT_PROPERTY] = 1;
    const int32_t id = Face(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, {6, 3, 6, 3});
    ASSERT_TRUE(MeshSurfaces({id}, 4));
    const MeshSnapshot m = MeshTest_Read();
    ASSERT_EQ(m.elements.size(), 18u) << "the 6 by 3 grid of corners, not of corners and midsides";
    for (const auto& [eid, e] : m.elements) {
        EXPECT_EQ(e.topology, TOPO_QUAD8) << eid;
        for (int k = 0; k < 8; k++) {
            ASSERT_NE(e.node[k], 0) << eid;
            const NodeRecord& n = m.nodes.at(e.node[k]);
            EXPECT_LE(std::hypot(n.x, n.y), 10.0 + 1e-9) << eid;
            EXPECT_GT(std::hypot(n.x, n.y), 9.9) << eid;
        }
    }
    EXPECT_EQ(m.nodes.size(), 28u + 24u + 21u) << "corners and one midside node per grid edge";
}

TEST_F(SurfaceDriverTest, StretchedFaceIsRescaledForItsFreeMeshAndTheScaleRemoved)
{
    // A quarter cylinder 200 high: about 16 around against 200 up in the same unit parameters.
    double angle[2] = {0, 0};
    for (int offer = 0; offer < 2; offer++) {
        MESH_SURFACE_DRIVER_AE::Get().offerScale = offer == 1;
        int32_t handle = 0;
        const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, &handle, 1);
        MESH_SURFACE_DRIVER_AE::Get().faces[handle].h = 200;
        std::vector<int32_t>& loop = MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop;
        loop = {MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 0, 1, 0, 4),
                MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 0, 1, 1, 40),
                MESH_SURFACE_DRIVER_AE::AddEdge(handle, 1, 1, 0, 1, 4),
                MESH_SURFACE_DRIVER_AE::AddEdge(handle, 0, 1, 0, 0, 40), 0};
        ASSERT_TRUE(MeshSurfaces({id}, 2));
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        angle[offer] = MeshSurfaceDriverMinAngle(m, id);
        EXPECT_EQ(MESH_SURFACE_DRIVER_AE::Get().faces[handle].vScale, 1.0)
            << "the scale lives only while the face is meshed";
        ExpectOrientedOnFace(m, id, 1e-3, Radial);
    }
    EXPECT_GE(MESH_SURFACE_DRIVER_AE::Get().scalesSet, 1);
    EXPECT_LE(MESH_SURFACE_DRIVER_AE::Get().scalesSet, 2);
    EXPECT_EQ(MESH_SURFACE_DRIVER_AE::Get().scalesRemoved, 1);
    EXPECT_GT(angle[1], 25.0) << "rescaled";
    EXPECT_GT(angle[1], angle[0] + 5.0) << "unscaled " << angle[0];
}

TEST_F(SurfaceDriverTest, AttributesGiveTheirPropertyAndOffsetAndLinkedSurfacesComeLast)
{
    PropertyRecord prop{};
    prop.propType = ELEM_PLATE;
    int32_t key = 2;
    ASSERT_TRUE(Db_Write(key, &prop));
    auto plate = [](double x0) {
        const int32_t id = Quad(0, {x0, 0, 0}, {x0 + 4, 0, 0}, {x0 + 4, 2, 0}, {x0, 2, 0});
        SurfaceRecord s = ReadSurface(id);
        for (int k = 0; k < 4; k++) EXPECT_TRUE(Mesh_SetCurveSize(s.curve[k], 2, 1.0));
        s.meshProperty = 2;
        s.meshOffset = 2.5;
        int32_t k = id;
        EXPECT_TRUE(Db_Write(k, &s));
        return id;
    };
    const int32_t plain = plate(0), linked = plate(10);
    SurfaceRecord l = ReadSurface(linked);
    l.meshApproach = APPROACH_LINK_TO_SURFACE;
    l.meshCorner[0] = plain;
    key = linked;
    ASSERT_TRUE(Db_Write(key, &l));

    // A first mesh without attributes keeps no offset; the second takes the surface's.
    Db_DeleteSet(DBT_ID_BITS, 1);
    IdList_Add(DBT_ID_BITS, 1, plain);
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 0, 0, 4, nullptr, 0, 0));
    const size_t first = MeshTest_Read().elements.size();
    ASSERT_EQ(first, 4u);
    Db_DeleteSet(DBT_ID_BITS, 1);
    IdList_Add(DBT_ID_BITS, 1, linked);  // listed first, meshed after the others
    IdList_Add(DBT_ID_BITS, 1, plain);
    uint8_t failed = 0;
    ASSERT_TRUE(Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 0, 0, 4, &failed, 0, 1));
    EXPECT_EQ(failed, 1) << "a linked surface away from its master cannot copy it";
    EXPECT_NE(LastLine().find("Unable to Mesh Slaved Surface " + std::to_string(linked)), std::string::npos)
        << LastLine();
    const MeshSnapshot m = MeshTest_Read();
    ASSERT_EQ(m.elements.size(), 8u);
    size_t withOffset = 0;
    for (const auto& [eid, e] : m.elements) {
        EXPECT_EQ(e.attachTo, plain);
        if (e.offsetA[0] == 2.5) {
            withOffset++;
            EXPECT_EQ(e.property, 2);
        } else {
            EXPECT_EQ(e.offsetA[0], 0.0) << eid;
        }
    }
    EXPECT_EQ(withOffset, 4u);
}

TEST_F(SurfaceDriverTest, SuppressedHoleIsMeshedOverAndSuppressedOutlineFails)
{
    // A planar 10 x 10 face with a 2 x 2 hole; its curves suppressed for meshing as the case says.
    struct Case {
        bool hole, outline;
        double area;  // 0: the face fails
    };
    for (const Case c : {Case{false, false, 96}, Case{true, false, 100}, Case{false, true, 0}}) {
        SCOPED_TRACE(c.area);
        int32_t handle = 0;
        const int32_t id = MESH_SURFACE_DRIVER_AE::AddFace(MESH_SURFACE_DRIVER_AE::PLANE, &handle, 1);
        std::vector<int32_t>& loop = MESH_SURFACE_DRIVER_AE::Get().faces[handle].loop;
        const double outer[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                     inner[4][2] = {{.4, .4}, {.4, .6}, {.6, .6}, {.6, .4}};
        std::vector<int32_t> outline, hole;
        for (int k = 0; k < 4; k++)
            outline.push_back(MESH_SURFACE_DRIVER_AE::AddEdge(handle, outer[k][0], outer[k][1], outer[(k + 1) % 4][0],
                                                              outer[(k + 1) % 4][1], 10));
        for (int k = 0; k < 4; k++)
            hole.push_back(MESH_SURFACE_DRIVER_AE::AddEdge(handle, inner[k][0], inner[k][1], inner[(k + 1) % 4][0],
                                                           inner[(k + 1) % 4][1], 2));
        loop = outline;
        loop.push_back(0);
        loop.insert(loop.end(), hole.begin(), hole.end());
        loop.push_back(0);
        for (int32_t curve : c.hole ? hole : c.outline ? outline : std::vector<int32_t>{}) {
            CurveRecord r{};
            int32_t key = curve;
            ASSERT_TRUE(Db_Read(key, &r));
            r.fileFlag = 1;
            ASSERT_TRUE(Db_Write(key, &r));
        }
        EXPECT_EQ(MeshSurfaces({id}, 2), c.area != 0);
        MeshSnapshot m = MeshTest_Read();
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        double area = 0;
        for (const auto& [eid, e] : m.elements) {
            double n[3];
            area += Area(m, e, n);
            EXPECT_GT(n[2], 0) << eid;
        }
        EXPECT_NEAR(area, c.area, 1e-6);
    }
}

// A boundary surface of the square (0..10)^2 in the plane z = 2, optionally with a square hole,
// every line cut into `elements`; its approach set afterwards.
int32_t SquareBoundary(bool hole, int32_t elements, uint8_t approach)
{
    BoundaryRecord* b = new BoundaryRecord{};
    int32_t slot = 0;
    auto loop = [&](std::vector<Vec3> corners) {
        for (size_t i = 0; i < corners.size(); i++) {
            const int32_t line = SurfaceTest::Line(corners[i], corners[(i + 1) % corners.size()]);
            EXPECT_TRUE(Mesh_SetCurveSize(line, elements, 1.0));
            b->curve[slot] = line;
            b->curveFlags[slot++] =
                static_cast<uint8_t>((i == 0 ? BND_LOOP_FIRST : 0) | (i + 1 == corners.size() ? BND_LOOP_LAST : 0));
        }
    };
    loop({{0, 0, 2}, {10, 0, 2}, {10, 10, 2}, {0, 10, 2}});
    if (hole) loop({{4, 4, 2}, {4, 6, 2}, {6, 6, 2}, {6, 4, 2}});
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    EXPECT_TRUE(Surf_StoreBoundary(id, b, false));
    delete b;
    SurfaceRecord s{};
    int32_t key = id;
    EXPECT_TRUE(Db_Read(key, &s));
    s.meshApproach = approach;
    EXPECT_TRUE(Db_Write(key, &s));
    return id;
}

TEST_F(SurfaceDriverTest, MappedBoundarySurfacesGoThroughTheDriverInTheirPlane)
{
    // Four corners by the loop's turns: a 5 by 5 grid; with a hole the loop is no mapped region
    // and the free mesher keeps the hole empty.
    const int32_t square = SquareBoundary(false, 5, 3), holed = SquareBoundary(true, 4, 3);
    ASSERT_TRUE(MeshSurfaces({square, holed}, 4));
    MeshSnapshot m = MeshTest_Read();
    std::map<int32_t, double> area;
    std::map<int32_t, int32_t> count;
    for (const auto& [eid, e] : m.elements) {
        double n[3];
        area[e.attachTo] += Area(m, e, n);
        count[e.attachTo]++;
        EXPECT_GT(n[2], 0) << "element " << eid << " faces down";
        double c[3];
        Centroid(m, e, c);
        EXPECT_NEAR(c[2], 2.0, 1e-9);
        if (e.attachTo == holed) EXPECT_FALSE(c[0] > 4 && c[0] < 6 && c[1] > 4 && c[1] < 6) << "element in the hole";
    }
    EXPECT_EQ(count[square], 25);
    EXPECT_NEAR(area[square], 100, 1e-9);
    EXPECT_NEAR(area[holed], 96, 1e-6);
}

// The quarter cylinder as gmsh's own .geo: arcs of radius 10 at z = 0 and 20 joined by lines, the
// same curve counts (points = divisions + 1); mapped adds the transfinite surface and quads.
std::string QuarterCylinderGeo(int32_t around, int32_t up, bool mapped)
{
    std::string g = "Point(1)={0,0,0};Point(2)={10,0,0};Point(3)={0,10,0};Point(4)={10,0,20};Point(5)={0,10,20};"
                    "Point(6)={0,0,20};Circle(1)={2,1,3};Line(2)={3,5};Circle(3)={5,6,4};Line(4)={4,2};"
                    "Curve Loop(1)={1,2,3,4};Surface(1)={1};Transfinite Curve{1,3}=" +
                    std::to_string(around + 1) + ";Transfinite Curve{2,4}=" + std::to_string(up + 1) + ";\n";
    if (mapped) g += "Transfinite Surface{1};Recombine Surface{1};\n";
    return g;
}

std::string MeshSurfaceDriverTool(const char* name) { return std::string(TARKO_BINARY_DIR) + "/tools/" + name; }

TEST_F(SurfaceDriverTest, CurvedFaceMeshesReadByGmshAndMeshioAndComparableToGmsh)
{
    struct Case {
        uint8_t approach;
        int32_t shape, around, up;
        const char* cell;
    };
    const Case cases[] = {{0, 4, 6, 3, "quad"}, {1, 2, 8, 8, "triangle"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        const int32_t id = Face(MESH_SURFACE_DRIVER_AE::QUARTER_CYLINDER, {{0, 0}, {1, 0}, {1, 1}, {0, 1}},
                                {c.around, c.up, c.around, c.up}, c.approach);
        ASSERT_TRUE(MeshSurfaces({id}, c.shape));
        MeshSnapshot m = MeshTest_Read();
        // Only this face's mesh and its nodes.
        std::erase_if(m.elements, [&](const auto& kv) { return kv.second.attachTo != id; });
        std::set<int32_t> used;
        for (const auto& [eid, e] : m.elements)
            for (int k = 0; k < 4 && e.node[k] != 0; k++) used.insert(e.node[k]);
        std::erase_if(m.nodes, [&](const auto& kv) { return !used.count(kv.first); });
        TempFolder dir;
        const std::string ours = dir.path + "/ours.msh", back = dir.path + "/back.msh", geo = dir.path + "/q.geo",
                          theirs = dir.path + "/gmsh.msh";
        ASSERT_TRUE(MeshTest_WriteMsh2(m, ours));
        MeshTest_Shell("gmsh " + ours + " -0 -format msh2 -o " + back + " >/dev/null 2>&1");
        const std::string counts = MeshTest_Shell(
            "/usr/bin/python3 -c \"import meshio; m = meshio.read('" + back +
            "'); print(len(m.points), sum(len(b.data) for b in m.cells if b.type == '" + c.cell + "'))\"");
        EXPECT_EQ(counts.substr(counts.find_first_not_of('\n')),
                  std::to_string(m.nodes.size()) + " " + std::to_string(m.elements.size()) + "\n")
            << "gmsh's copy read by meshio";
        std::ofstream(geo) << QuarterCylinderGeo(c.around, c.up, c.approach == 0);
        MeshTest_Shell("gmsh " + geo + " -2 -nt 1 -format msh2 -o " + theirs + " >/dev/null 2>&1");
        const std::string qaOurs = MeshTest_Shell(MeshSurfaceDriverTool("meshqa") + " " + ours);
        const std::string qaTheirs = MeshTest_Shell(MeshSurfaceDriverTool("meshqa") + " " + theirs);
        if (c.shape == 4) {
            EXPECT_GT(MeshTest_Figure(qaOurs, "min_scaled_jacobian"), 0) << qaOurs;
            EXPECT_EQ(MeshTest_Figure(qaOurs, "quads"), MeshTest_Figure(qaTheirs, "quads")) << qaTheirs;
            EXPECT_NEAR(MeshTest_Figure(qaOurs, "max_angle_dev"), MeshTest_Figure(qaTheirs, "max_angle_dev"), 1.0);
        } else {
            const double ourCount = MeshTest_Figure(qaOurs, "triangles"),
                         gmshCount = MeshTest_Figure(qaTheirs, "triangles");
            const double ourAngle = MeshTest_Figure(qaOurs, "min_angle"),
                         gmshAngle = MeshTest_Figure(qaTheirs, "min_angle");
            // About 2.31 A / h^2 triangles for the boundary's spacing h.
            const double area = 0.5 * MESH_SURFACE_DRIVER_AE::PI * 10 * 20,
                         h = 0.5 * (0.5 * MESH_SURFACE_DRIVER_AE::PI * 10 / c.around + 20.0 / c.up);
            EXPECT_GT(ourCount, 0.6 * 2.31 * area / (h * h)) << qaOurs;
            EXPECT_LT(ourCount, 1.6 * 2.31 * area / (h * h)) << qaOurs;
            EXPECT_NEAR(ourCount, gmshCount, 0.35 * gmshCount) << qaOurs << qaTheirs;
            EXPECT_GT(ourAngle, 0.6 * gmshAngle) << qaOurs << qaTheirs;
        }
    }
}

}  // namespace
