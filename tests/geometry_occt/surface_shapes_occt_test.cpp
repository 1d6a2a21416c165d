// Cylinder and cone walls of the surface commands against Open CASCADE: every evaluated point of
// the wall lies on the kit's cylindrical or conical surface of the same axis and radii within 1e-9
// (GeomAPI_ProjectPointOnSurf).
#include <GeomAPI_ProjectPointOnSurf.hxx>
#include <Geom_ConicalSurface.hxx>
#include <Geom_CylindricalSurface.hxx>
#include <gp_Ax3.hxx>

#include <cmath>

#include "geometry/surf_definition.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "tests/geometry/geometry_fixture.h"

namespace {

TEST_F(GeometryTest, CylinderAndConeWallsLieOnTheKitsSurfaces)
{
    // A tilted axis and a start direction normal to it.
    const double base[3] = {1, -2, 0.5};
    double axis[3] = {1, 1, 2};
    const double l = std::sqrt(6.0);
    for (double& a : axis) a /= l;
    double x[3] = {1, -1, 0};
    for (double& a : x) a /= std::sqrt(2.0);
    const gp_Ax3 frame(gp_Pnt(base[0], base[1], base[2]), gp_Dir(axis[0], axis[1], axis[2]), gp_Dir(x[0], x[1], x[2]));
    struct Case {
        double rb, rt, angle;
    } cases[] = {{1.25, 1.25, 360}, {1.25, 1.25, 135}, {2, 0.5, 250}};
    const double height = 3;
    for (const Case& k : cases) {
        SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, false);
        p.radius = k.rb, p.topOuter = k.rt, p.angle = k.angle;
        const int32_t wall = Db_Header()->nextFreeId[DBT_SURFACE];
        ASSERT_TRUE(Surf_ApplyCylinder(base, axis, height, x, &p, nullptr));
        Handle(Geom_Surface) kit;
        if (k.rb == k.rt) {
            kit = new Geom_CylindricalSurface(frame, k.rb);
        } else {
            const double semi = std::atan((k.rt - k.rb) / height);
            kit = new Geom_ConicalSurface(frame, semi, k.rb);
        }
        for (double u = 0; u <= 1; u += 0.0625)
            for (double v = 0; v <= 1; v += 0.125) {
                double q[3];
                ASSERT_TRUE(Surf_EvalPoint(wall, true, u, v, q));
                GeomAPI_ProjectPointOnSurf proj(gp_Pnt(q[0], q[1], q[2]), kit);
                ASSERT_GT(proj.NbPoints(), 0);
                EXPECT_LT(proj.LowerDistance(), 1e-9) << "radii " << k.rb << ", " << k.rt << " at " << u << ", " << v;
            }
    }
}

}  // namespace
