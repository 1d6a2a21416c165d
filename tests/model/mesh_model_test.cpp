// The boundary mesher linked with the model alone: a rectangle's loop meshed on both roads (fast
// triangulator and decomposition) into positive elements covering its area, in a program that
// holds no dialog, view or command.
#include <gtest/gtest.h>

#include <string>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/settings.h"
#include "mesh/bmesh_driver.h"
#include "mesh/bmesh_loops.h"
#include "mesh/mesh_boundary_options.h"
#include "tests/mesh/planar_shapes.h"
#include "tests/support/scratch_model.h"

namespace {

// Meshes one 4 by 2 rectangle four times, with triangles and quads on each of the two roads, and
// checks the result by signed area. SetUp opens an empty scratch model and fills the options;
// Write then stores the loop twice, as nodes and as boundary points, and so needs that model open.
// Mesh_MeshBoundaries leaves the new element ids in opts.elementListSet, which the test walks to
// read the elements and their nodes back.
class MeshModelTest : public ScratchModelTest {
protected:
    BoundaryMeshOptions opts{};
    BoundaryRecord boundary{};
    // Id of the node list that Write fills and the test hands to the mesher; both must use the
    // same one.
    static constexpr int32_t kBoundaryNodes = 40;

    void SetUp() override
    {
        OpenScratchModel("meshmodel", 200);
        BMesh_Reset();
        boundary.mappingKind = BND_MAP_PLANAR;
        // Axes (1,0,0) and (0,1,0) with normal (0,0,1) make the boundary's plane the model's xy
        // plane, so the area can be summed from node x and y alone.
        boundary.planeX[0] = 1;
        boundary.planeY[1] = 1;
        boundary.planeNormal[2] = 1;
        opts.maxAspectRatio = 2.0;
        opts.quadAngleTolerance = 60;
        opts.minElementsBetween = 1;
        opts.quickCutNodes = 30;
        opts.laplacian = 1;
        opts.smoothTolerance = 0.001;
        opts.smoothIterations = 20;
    }
    void TearDown() override
    {
        BMesh_FreeLoops();
        Mesh_SetCurrentBoundaryOptions(nullptr);
        Core_ResetSettings();
        CloseScratchModel();
    }
    void Write(const Loop& l)
    {
        for (size_t i = 0; i < l.size(); i++) {
            NodeRecord n{};
            n.x = l[i].first;
            n.y = l[i].second;
            // Ids follow the loop from 1, and the node, the list entry and the boundary point
            // share one id, which ties a point to its node.
            const int32_t id = static_cast<int32_t>(i + 1);
            ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
            ASSERT_TRUE(IdList_Add(DBT_ID_BITS, kBoundaryNodes, id));
            BoundaryPointRecord r{};
            r.x = n.x;
            r.y = n.y;
            r.nodeId = id;
            r.boundary = 1;
            ASSERT_TRUE(BMesh_WritePoint(1, id, &r));
        }
    }
};

TEST_F(MeshModelTest, RectangleMeshesOnBothRoadsWithoutTheUserInterface)
{
    for (int fast = 1; fast >= 0; fast--)
        for (int shape = 3; shape <= 4; shape++) {
            SCOPED_TRACE(std::string(fast ? "fast" : "decomposed") + (shape == 4 ? " quads" : " triangles"));
            // The framework runs SetUp once before the test and TearDown once after it. Closing
            // first and opening again gives each round an empty model and leaves the last one for
            // the framework to close.
            TearDown();
            SetUp();
            Write(Rect(0, 0, 4, 2, 8, 4));
            opts.fastTri = static_cast<uint8_t>(fast);
            opts.elementShape = shape;
            ASSERT_TRUE(Mesh_MeshBoundaries(0, &boundary, 1, 1, kBoundaryNodes, &opts, true)) << LastLine();
            int32_t elements = 0;
            double area = 0;
            for (int32_t id = IdList_Next(DBT_ID_BITS, opts.elementListSet, -1); Id_IsValid(id);
                 id = IdList_Next(DBT_ID_BITS, opts.elementListSet, id)) {
                ElementRecord e;
                ASSERT_TRUE(Get(DBT_ELEMENT, SET_MAIN, id, &e));
                const int k = e.topology == TOPO_QUAD4 ? 4 : 3;
                double a = 0;
                for (int i = 0; i < k; i++) {
                    NodeRecord p, q;
                    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[i], &p));
                    ASSERT_TRUE(Get(DBT_NODE, SET_MAIN, e.node[(i + 1) % k], &q));
                    // Each edge adds a cross product, and the sum is twice the signed area,
                    // positive when the corners run counter-clockwise. Corners (0,0), (0.5,0),
                    // (0.5,0.5) give 0 + 0.25 + 0, an area of 0.125.
                    a += p.x * q.y - q.x * p.y;
                }
                // Checked per element because a flipped one would subtract from the total and
                // could hide an overlap.
                EXPECT_GT(a, 0) << "element " << id;
                area += a / 2;
                elements++;
            }
            EXPECT_GT(elements, 0);
            EXPECT_NEAR(area, 8.0, 1e-9);
        }
}

}  // namespace
