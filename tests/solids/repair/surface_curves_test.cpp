// Curves from surfaces on the real engines: two crossing unit cylinders meet along curves whose
// points lie on both; a constant-u curve on a cylinder side runs its height; a circle projected
// along z onto a tilted face becomes an ellipse; the refusals change nothing.
#include "solids/cmd/cmd_surface_curves.h"
#include "geometry/construction_layer.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/lists/entity_store.h"
#include "tests/solids/repair/repair_fixture.h"

namespace {
// With the switch off the curves come back as program B-splines, evaluated in the program's own
// work arrays.
class SurfaceCurves : public RepairEngines {
protected:
    void SetUp() override
    {
        RepairEngines::SetUp();
        ASSERT_TRUE(Spline_AllocWorkArrays());
    }
    // A 10 x 10 sheet centred at the origin in the plane of the normal (first side along x).
    void MakeSheet(double nx, double ny, double nz)
    {
        double origin[3] = {0, 0, 0}, normal[3] = {nx, ny, nz}, xAxis[3] = {1, 0, 0};
        typedef bool (*PlaneFn)(double*, double*, double*, double, int32_t*, uint8_t, double, double);
        auto plane = reinterpret_cast<PlaneFn>(Kernel_EngineEntry(GetParam(), SOLID_ORD_MAKE_PLANAR_SURFACE));
        ASSERT_NE(plane, nullptr);
        int32_t handle = 0;
        ASSERT_TRUE(plane(origin, normal, xAxis, 10.0, &handle, 1, 10.0, 10.0));
    }
};

// A cylinder of radius 1 and length 4 centred on the origin along axis 0 (x) or 1 (y).
int32_t Cylinder(int32_t axis)
{
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    o.kind = PRIM_CYLINDER;
    o.operation = SOLID_OP_NEW;
    o.activeSolid = 0;
    o.size[0] = 1.0, o.size[1] = 0.0, o.size[2] = 4.0;
    EXPECT_TRUE(Kernel_MakePrimitives(&o));
    const int32_t id = o.activeSolid;
    constexpr int32_t LIST = 9;
    IdList_Add(DBT_ID_BITS, LIST, id);
    EXPECT_TRUE(Kernel_TranslateSolid(LIST, 0.0, 0.0, -1.0, 2.0));
    const double base[3] = {0, 0, 0}, x[3] = {1, 0, 0}, y[3] = {0, 1, 0};
    EXPECT_TRUE(Kernel_RotateSolid(LIST, base, axis == 0 ? y : x, 90.0));
    IdList_Remove(DBT_ID_BITS, LIST, id);
    return id;
}

TEST_P(SurfaceCurves, CrossingCylindersMeetAlongCurvesOnBoth)
{
    const int32_t a = Cylinder(0), b = Cylinder(1);
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    const Counts before = Count();
    EXPECT_FALSE(Kernel_IntersectSolids(a, a));
    EXPECT_TRUE(Count() == before);
    Kernel_SetUpdateSurfaces(GetParam() != 0);  // the second engine only imprints
    const std::vector<int32_t> oldCurves = Ids(DBT_CURVE);
    ASSERT_TRUE(Kernel_IntersectSolids(a, b));
    // New curves on both cylinders: the intersection (imprinting also renumbers split edges of
    // one cylinder, which lie on that one only).
    int32_t onBoth = 0;
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord bs;
        if (std::find(oldCurves.begin(), oldCurves.end(), id) != oldCurves.end() || !Curve_ReadById(id, &c, &bs))
            continue;
        bool all = true;
        for (double t : {0.0, 0.3, 0.7, 1.0}) {
            double p[3];
            // On the x cylinder y^2 + z^2 = 1, on the y cylinder x^2 + z^2 = 1.
            all = all && Curve_EvalPoint(&c, &bs, t, p) && std::fabs(p[1] * p[1] + p[2] * p[2] - 1.0) < 1e-6 &&
                  std::fabs(p[0] * p[0] + p[2] * p[2] - 1.0) < 1e-6;
        }
        if (all) ++onBoth;
    }
    EXPECT_GE(onBoth, 2);
    if (GetParam() != 0) return;
    // With the switch off the engine's wire bodies became program curves and went again: the two
    // cylinders are the only solids and none of the new curves is a solid edge.
    EXPECT_EQ(Ids(DBT_SOLID).size(), 2u);
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord bs;
        if (std::find(oldCurves.begin(), oldCurves.end(), id) == oldCurves.end() && Curve_ReadById(id, &c, &bs))
            EXPECT_NE(c.kind, CURVE_SOLID_EDGE) << id;
    }
}

TEST_P(SurfaceCurves, ConstantUCurveOnACylinderSideRunsItsHeight)
{
    PrimitiveOptions o;
    Kernel_PrimitiveDefaults(&o);
    o.kind = PRIM_CYLINDER;
    o.operation = SOLID_OP_NEW;
    o.size[0] = 1.0, o.size[1] = 0.0, o.size[2] = 3.0;
    ASSERT_TRUE(Kernel_MakePrimitives(&o));
    int32_t side = 0;
    for (int32_t id : Ids(DBT_SURFACE)) {
        double n[3];
        if (!Kernel_Current()->faceIsPlanar(Surface(id).faceHandle, n)) side = id;
    }
    ASSERT_GT(side, 0);
    const Counts before = Count();
    Kernel_SetUpdateSurfaces(true);
    // A bounding surface that is not a face of a solid is refused with nothing changed.
    EXPECT_FALSE(Kernel_ParametricCurve(999999, true, false, 0.5, 0.5));
    double mid[3], u = 0, v = 0;
    ASSERT_TRUE(Surf_EvalPoint(side, true, 0.5, 0.5, mid));
    ASSERT_TRUE(Kernel_Current()->xyzToUV(Surface(side).faceHandle, mid, &u, &v));
    // Whichever parameter runs round the side, one of the two constant curves is a straight line
    // of the height: the side gains an edge of length 3.
    if (!Kernel_ParametricCurve(side, true, false, u, v)) {
        ASSERT_TRUE(Kernel_ParametricCurve(side, false, true, u, v));
    }
    EXPECT_GT(Count().curves, before.curves);
    if (GetParam() != 0) return;  // the second engine's curve runs the face's own parameter range
    bool found = false;
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord bs;
        if (Curve_ReadById(id, &c, &bs) && c.kind == CURVE_SOLID_EDGE &&
            std::fabs(Kernel_Current()->lengthCurve(c.edgeHandle) - 3.0) < 1e-6)
            found = true;
    }
    EXPECT_TRUE(found);
}

int32_t SurfaceCurvesStorePoint(double x, double y, double z)
{
    PointRecord p;
    Ent_InitPoint(&p, x, y, z);
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    EXPECT_TRUE(Ent_StorePoint(id, &p, false, false));
    return id;
}

TEST_P(SurfaceCurves, CircleProjectedAlongZOntoATiltedPlaneIsAnEllipse)
{
    // A plane through the origin tilted 30 degrees about x, as a sheet.
    const double deg = std::acos(-1.0) / 180.0, tilt = 30.0 * deg;
    ASSERT_NO_FATAL_FAILURE(MakeSheet(0, -std::sin(tilt), std::cos(tilt)));
    const std::vector<int32_t> solids = Ids(DBT_SOLID);
    ASSERT_EQ(solids.size(), 1u);
    // A circle of radius 1 about the z axis at z = 5.
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_CIRCLE, SurfaceCurvesStorePoint(0, 0, 5), SurfaceCurvesStorePoint(1, 0, 5),
                  SurfaceCurvesStorePoint(0, 1, 5), SurfaceCurvesStorePoint(-1, 0, 5),
                  SurfaceCurvesStorePoint(0, -1, 5));
    const int32_t circle = Db_Header()->nextFreeId[DBT_CURVE];
    ASSERT_TRUE(Ent_StoreCurve(circle, &c, nullptr, false));
    const std::vector<int32_t> oldCurves = Ids(DBT_CURVE);
    Kernel_SetUpdateSurfaces(GetParam() != 0);
    const double down[3] = {0, 0, -1};
    ASSERT_TRUE(Kernel_ProjectCurves(solids[0], &circle, 1, true, down));
    // The projection keeps x and y: its points lie on the plane, half-axes 1 along x and
    // 1 / cos 30 along the tilted direction.
    double maxX = 0, maxTilted = 0;
    int32_t samples = 0;
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord k;
        BsplineRecord b;
        if (std::find(oldCurves.begin(), oldCurves.end(), id) != oldCurves.end() || !Curve_ReadById(id, &k, &b))
            continue;
        for (int32_t i = 0; i <= 20; ++i) {
            double p[3];
            if (!Curve_EvalPoint(&k, &b, i / 20.0, p)) continue;
            if (std::hypot(p[0], p[1] * std::cos(tilt)) > 1.0 + 1e-6) continue;  // an edge of the sheet itself
            EXPECT_NEAR(p[2], p[1] * std::tan(tilt), 1e-6);
            maxX = std::max(maxX, std::fabs(p[0]));
            maxTilted = std::max(maxTilted, std::hypot(p[1], p[2]));
            ++samples;
        }
    }
    ASSERT_GT(samples, 0);
    EXPECT_NEAR(maxX, 1.0, 1e-2);
    EXPECT_NEAR(maxTilted, 1.0 / std::cos(tilt), 1e-2);
}

TEST_P(SurfaceCurves, TrimWithALineAcrossASheetSplitsIt)
{
    // A 10 x 10 sheet in the plane z = 0 and a line across it along y at x = 1.
    ASSERT_NO_FATAL_FAILURE(MakeSheet(0, 0, 1));
    const std::vector<int32_t> faces = Ids(DBT_SURFACE);
    ASSERT_EQ(faces.size(), 1u);
    CurveRecord c;
    Ent_InitCurve(&c, CURVE_LINE, SurfaceCurvesStorePoint(1, -3, 0), SurfaceCurvesStorePoint(1, 3, 0), 0, 0, 0);
    const int32_t line = Db_Header()->nextFreeId[DBT_CURVE];
    ASSERT_TRUE(Ent_StoreCurve(line, &c, nullptr, false));
    // Curves that are not there cut nothing.
    const int32_t missing = 99999;
    const Counts before = Count();
    EXPECT_FALSE(Kernel_MidsurfaceTrimWithCurves(faces[0], &missing, 1));
    EXPECT_TRUE(Count() == before);
    ASSERT_TRUE(Kernel_MidsurfaceTrimWithCurves(faces[0], &line, 1));
    // The sheet (-5 to 5 both ways) is parted at x = 1 into faces of areas 60 and 40.
    std::vector<double> areas;
    for (int32_t id : Ids(DBT_SURFACE)) areas.push_back(Kernel_Current()->areaFace(Surface(id).faceHandle, 1));
    std::sort(areas.begin(), areas.end());
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0], 40.0, 1e-6);
    EXPECT_NEAR(areas[1], 60.0, 1e-6);
}

TEST_P(SurfaceCurves, SliceAtHalfHeightGivesFourLinesRoundABlock)
{
    const int32_t block = Block(0.0);
    ASSERT_GT(block, 0);
    Kernel_SetUpdateSurfaces(GetParam() != 0);  // first engine: wire bodies made into program lines
    const std::vector<int32_t> oldCurves = Ids(DBT_CURVE);
    const double origin[3] = {0, 0, 0.5}, normal[3] = {0, 0, 1}, axis[3] = {1, 0, 0};
    ASSERT_TRUE(Kernel_SliceSurface(block, origin, normal, axis));
    EXPECT_EQ(Ids(DBT_SOLID).size(), 1u);
    int32_t atHalf = 0;
    for (int32_t id : Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord b;
        if (std::find(oldCurves.begin(), oldCurves.end(), id) != oldCurves.end() || !Curve_ReadById(id, &c, &b))
            continue;
        double p[3], q[3];
        if (Curve_EvalPoint(&c, &b, 0.0, p) && Curve_EvalPoint(&c, &b, 1.0, q) && std::fabs(p[2] - 0.5) < 1e-9 &&
            std::fabs(q[2] - 0.5) < 1e-9 && std::fabs(std::hypot(q[0] - p[0], q[1] - p[1]) - 1.0) < 1e-9) {
            ++atHalf;
            if (GetParam() == 0) EXPECT_EQ(c.kind, CURVE_LINE) << id;
        }
    }
    EXPECT_EQ(atHalf, 4);
}

int32_t s_pageRefreshes = 0;
void CountRefresh() { ++s_pageRefreshes; }

TEST_P(SurfaceCurves, UpdateSurfacesTogglesOnTheFirstEngineOnlyAndRefreshesTheToolbarPage)
{
    Kernel_SetUpdateSurfacesHook(CountRefresh);
    s_pageRefreshes = 0;
    Kernel_SetUpdateSurfaces(GetParam() != 0);  // the second engine keeps it on
    const bool before = Kernel_UpdateSurfaces();
    Kernel_UpdateSurfacesCmd();
    if (GetParam() == 0) {
        EXPECT_NE(Kernel_UpdateSurfaces(), before);
        EXPECT_EQ(s_pageRefreshes, 1);
        EXPECT_EQ(Kernel_UpdateSurfacesChecked(), Kernel_UpdateSurfaces());
    } else {
        // 11100: not for the second engine; nothing changes and the menu shows the check mark.
        EXPECT_EQ(Kernel_UpdateSurfaces(), before);
        EXPECT_EQ(s_pageRefreshes, 0);
        EXPECT_TRUE(Kernel_UpdateSurfacesChecked());
    }
    Kernel_SetUpdateSurfacesHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Engines, SurfaceCurves, ::testing::Values(0, 1));

}  // namespace
