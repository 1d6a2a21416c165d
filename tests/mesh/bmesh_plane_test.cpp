// The boundary plane finder on nodes, points and point-list entries: a tilted plane by the fit and
// by the point triple, a plane through the origin, and nodes on one line refused with 10430.
#include <array>
#include <cmath>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "mesh/mesh_boundary_surface.h"
#include "tests/support/scratch_model.h"

namespace {

class PlaneFinderTest : public ScratchModelTest {
protected:
    void SetUp() override { OpenScratchModel("bplane", 100); }
    void TearDown() override { CloseScratchModel(); }

    // Stores the locations as entities of the type (or list entries of set 5) and lists them in set 5.
    static void Store(int32_t type, const std::vector<std::array<double, 3>>& xyz)
    {
        for (size_t i = 0; i < xyz.size(); i++) {
            const int32_t id = static_cast<int32_t>(i + 1);
            if (type == DBT_NODE) {
                NodeRecord n{};
                n.x = xyz[i][0], n.y = xyz[i][1], n.z = xyz[i][2];
                ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, id, &n));
            } else if (type == DBT_POINT) {
                PointRecord p{};
                p.x = xyz[i][0], p.y = xyz[i][1], p.z = xyz[i][2];
                ASSERT_TRUE(Put(DBT_POINT, SET_MAIN, id, &p));
            } else {
                PointListRecord r{};
                r.x = xyz[i][0], r.y = xyz[i][1], r.z = xyz[i][2];
                ASSERT_TRUE(Put(type, 5, id, &r));
                continue;
            }
            ASSERT_TRUE(IdList_Add(DBT_ID_BITS, 5, id));
        }
    }
};

TEST_F(PlaneFinderTest, NormalOfPlanesFromEverySource)
{
    // z = x + 1 (normal (-1, 0, 1) / sqrt 2, largest component made positive), and z = 0 through the origin.
    const std::vector<std::array<double, 3>> tilted = {{0, 0, 1}, {1, 0, 2}, {1, 1, 2}, {0, 1, 1}, {0.5, 0.5, 1.5}};
    const std::vector<std::array<double, 3>> origin = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    const double h = std::sqrt(0.5);
    struct Case {
        int32_t type, method;
        const std::vector<std::array<double, 3>>* pts;
        double n[3];
    } cases[] = {
        {DBT_NODE, 0, &tilted, {-h, 0, h}},       {DBT_POINT, 1, &tilted, {-h, 0, h}},
        {DBT_POINT_LIST, 0, &tilted, {-h, 0, h}}, {DBT_NODE, 0, &origin, {0, 0, 1}},
        {DBT_POINT_LIST, 1, &origin, {0, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type * 10 + c.method);
        Db_DeleteSet(DBT_ID_BITS, 5);
        Db_DeleteSet(DBT_POINT_LIST, 5);
        Store(c.type, *c.pts);
        double n[3] = {0, 0, 0};
        ASSERT_TRUE(Mesh_FindBoundarySurface(c.method, c.type, 5, &n[0], &n[1], &n[2]));
        // Unit length and along the expected normal (either sense).
        EXPECT_NEAR(std::hypot(n[0], n[1], n[2]), 1.0, 1e-12);
        EXPECT_NEAR(std::fabs(n[0] * c.n[0] + n[1] * c.n[1] + n[2] * c.n[2]), 1.0, 1e-9);
    }
}

TEST_F(PlaneFinderTest, NodesOnOneLineSpanNoPlane)
{
    Store(DBT_NODE, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    double n[3];
    for (int32_t method : {0, 1}) {
        EXPECT_FALSE(Mesh_FindBoundarySurface(method, DBT_NODE, 5, &n[0], &n[1], &n[2]));
        EXPECT_NE(LastLine().find("Unable to determine meshing surface"), std::string::npos) << LastLine();
    }
}

}  // namespace
