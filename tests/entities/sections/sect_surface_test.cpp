// The general section solver on a surface: a temporary mesh refined to at least 500 elements,
// integrated, and every trace of it removed again (elements, nodes, property, the curves' mesh
// divisions and the next-ID defaults); the outline of the mesh kept when asked.
#include <cmath>
#include <cstring>

#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/sections/sect_general.h"
#include "entities/sections/cmd/sect_general_cmd.h"
#include "entities/sections/sect_outline.h"
#include "entities/sections/sect_shapes.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

class SectSurfaceTest : public GeometryTest {
protected:
    // A boundary surface on a 2 x 1 rectangle in the XY plane.
    int32_t Rectangle()
    {
        std::vector<int32_t> sides = {Line({0, 0, 0}, {2, 0, 0}), Line({2, 0, 0}, {2, 1, 0}),
                                      Line({2, 1, 0}, {0, 1, 0}), Line({0, 1, 0}, {0, 0, 0})};
        BoundaryRecord r;
        std::memset(&r, 0, sizeof r);
        const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
        EXPECT_EQ(Surf_ApplyBoundary(id, {sides}, true, &r), BOUNDARY_STORED);
        return id;
    }
    static int32_t Line(Vec3 a, Vec3 b) { return Curve(CURVE_LINE, {a, b}); }
    static int32_t Count(int32_t type) { return Db_CountRecords(type); }
};

TEST_F(SectSurfaceTest, TemporaryMeshIsIntegratedAndRemoved)
{
    const int32_t surface = Rectangle();
    ASSERT_GE(surface, 1);
    std::vector<std::pair<int32_t, CurveRecord>> curves;
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord c;
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &c));
        curves.emplace_back(id, c);
    }
    const int32_t activeType = Prop_ActiveType();
    ModelHeader* h = Db_Header();
    const int32_t nextNode = h->nextFreeId[DBT_NODE], nextElement = h->nextFreeId[DBT_ELEMENT];
    const int32_t nextProperty = h->nextFreeId[DBT_PROPERTY];

    const double origin[3] = {0, 0, 0}, axis[3] = {1, 0, 0};
    double r[SR_COUNT] = {};
    int32_t outline = 0;
    ASSERT_TRUE(Sect_ComputeGeneral(0, SECT_KIND_SURFACE, true, &outline, surface, origin, axis, false, r));
    EXPECT_NEAR(r[SR_AREA], 2, 1e-9);
    EXPECT_NEAR(r[SR_CY], 1, 1e-9);
    EXPECT_NEAR(r[SR_CZ], 0.5, 1e-9);
    EXPECT_NEAR(r[SR_IYY], 2.0 / 12, 1e-9);
    EXPECT_NEAR(r[SR_IZZ], 8.0 / 12, 1e-9);
    EXPECT_NEAR(r[SR_J] / (0.229 * 2), 1, 0.02);
    // The outline of the mesh: the four corners, relative to the centroid, and its perimeter.
    EXPECT_NEAR(r[SR_PERIM], 6, 1e-9);
    int32_t count = 0;
    std::vector<SectionPoint> pts;
    ASSERT_TRUE(Sect_LoadOutline(outline, 0, false, &count, &pts));
    EXPECT_EQ(count, 4);
    for (int32_t i = 0; i < count; i++) {
        EXPECT_NEAR(std::fabs(pts[static_cast<size_t>(i)].x), 1, 1e-9);
        EXPECT_NEAR(std::fabs(pts[static_cast<size_t>(i)].y), 0.5, 1e-9);
    }

    // Nothing of the temporary mesh is left.
    EXPECT_EQ(Count(DBT_ELEMENT), 0);
    EXPECT_EQ(Count(DBT_NODE), 0);
    EXPECT_EQ(Count(DBT_PROPERTY), 0);
    EXPECT_EQ(Prop_ActiveType(), activeType);
    EXPECT_EQ(h->nextFreeId[DBT_NODE], nextNode);
    EXPECT_EQ(h->nextFreeId[DBT_ELEMENT], nextElement);
    EXPECT_EQ(h->nextFreeId[DBT_PROPERTY], nextProperty);
    for (const auto& [id, before] : curves) {
        CurveRecord c;
        int32_t at = id;
        ASSERT_TRUE(Db_Read(at, &c));
        EXPECT_EQ(c.meshDivisions, before.meshDivisions) << id;
        EXPECT_EQ(c.meshBias, before.meshBias) << id;
    }
}

}  // namespace
