// The surface commands' engine forms on both real engine libraries: each command's sheet has the
// area of its shape and passes through a point of it, read back through the engine's own face
// entries; edges of a sheet serve again as a profile and as a sweep path.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/model_header.h"
#include "core/records/solid_record.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "solids/solid_cmd_helpers.h"
#include "solids/binding/engine_table.h"
#include "tests/geometry/surface_fixture.h"

namespace {

const std::string KERNEL_BIND_SHEETS_BIN = TARKO_BINARY_DIR;
// The arc cosine of -1 is pi to double precision; the expected areas below are built from it.
const double KERNEL_BIND_SHEETS_PI = std::acos(-1.0);

// Runs each test once per engine: parameter 0 selects the first, 1 the second. SetUp loads the
// chosen library from the build folder on top of the surface fixture, and TearDown takes it out
// again, so no test inherits another's engine, folder or switch.
class KernelSheets : public SurfaceTest, public ::testing::WithParamInterface<int32_t> {
protected:
    // Table of the loaded engine, fetched once SetUp has ensured the load. Tests read results back
    // through it; entries an engine lacks are null.
    const SolidEngine* e = nullptr;

    void SetUp() override
    {
        // The surface fixture starts first and ends last, so the engine is loaded and unloaded
        // within its lifetime.
        SurfaceTest::SetUp();
        // Load state is reset before folder, switch and engine are chosen, and all three must be
        // in place before Kernel_Ensure loads the library.
        Kernel_ResetLoad();
        Kernel_SetLibraryFolder(KERNEL_BIND_SHEETS_BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(GetParam());
        // A fatal failure here skips the test body but TearDown still runs, which is why TearDown
        // never goes through the table pointer.
        ASSERT_TRUE(Kernel_Ensure(false));
        const double quality = 1.0;
        // The header field is reached by byte offset, so the double is copied bytewise rather than
        // stored through a cast pointer.
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
        e = Kernel_Current();
        ASSERT_NE(e, nullptr);
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_SetGeometrySwitch(false);
        SurfaceTest::TearDown();
    }
    // Engine handles of the solid faces stored from the surface ID first on.
    static std::vector<int32_t> FacesFrom(int32_t first)
    {
        // Callers note nextFreeId before running a command and pass it here, which limits the list
        // to that command's faces. Surfaces of other kinds are skipped, so a command that stored
        // only such surfaces yields an empty list.
        std::vector<int32_t> out;
        for (int32_t id : Db_Ids(DBT_SURFACE, SET_MAIN, first)) {
            SurfaceRecord s = ReadSurface(id);
            if (s.kind == SURF_SOLID_FACE) out.push_back(s.faceHandle);
        }
        return out;
    }
};

// Which engine builds what beyond the symbol scan of the binding test: the cone and the sheets
// through points are the first engine's, and only its trimmed face cuts a bare plane.
TEST_P(KernelSheets, FirstEngineOnlySheetMakers)
{
    // Comparing with a flag checks both directions: the entry must be bound on the first engine
    // and null on the second.
    const bool first = GetParam() == 0;
    EXPECT_EQ(e->makeConicalFace != nullptr, first);
    EXPECT_EQ(e->makeFaceFromPoints != nullptr, first);
    EXPECT_EQ(e->makeTriangularFaceFromPoints != nullptr, first);
    EXPECT_EQ(e->makeSPCurveFrom3D != nullptr, first);
    EXPECT_EQ(e->makeTrimmedFace != nullptr, first);
    EXPECT_NE(e->makeBestFitFace, nullptr);
    EXPECT_NE(e->makeBCurveFromLine, nullptr);
}

// One row of the table below. The curves are made inside run, not when the table is built, so each
// case starts from its own input.
struct SheetCase {
    const char* name;
    bool firstEngineOnly;       // the second engine refuses it
    std::function<bool()> run;  // the command's engine form on fresh curves
    double area;
    // Multiplied by the area when compared: 1e-3 on an area of 4.5 allows 0.0045.
    double tolerance;  // relative
    Vec3 probe;        // a point of the sheet
};

// Area alone would not notice a sheet in the wrong place, and a point alone would not notice a
// wrong extent, so each case checks both.
TEST_P(KernelSheets, EachSurfaceCommandMakesASheetOfItsShape)
{
    using K = KernelSheets;
    const double z[3] = {0, 0, 1}, x[3] = {1, 0, 0}, origin[3] = {0, 0, 0};
    // (c1, s1) lies on the unit circle at one radian, away from the quarter points. (r3, r3, r3)
    // has length 2, so it lies on the sphere of radius 2.
    const double c1 = std::cos(1.0), s1 = std::sin(1.0), r3 = 2 / std::sqrt(3.0);
    const std::vector<SheetCase> cases = {
        {"extruded line",
         false,
         [&] {
             return Surf_EngineExtrudeRevolve(true, {K::Line({0, 0, 0}, {2, 0, 0})}, origin, z, 3);
         },
         6.0,
         1e-9,
         {1, 0, 2}},
        {"extruded circle",
         false,
         [&] {
             // Centre first, then the four quarter points. Circumference 2 pi times height 2 gives
             // 4 pi.
             const int32_t circle = Curve(CURVE_CIRCLE, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, -1, 0}});
             return Surf_EngineExtrudeRevolve(true, {circle}, origin, z, 2);
         },
         4 * KERNEL_BIND_SHEETS_PI,
         1e-6,
         {c1, s1, 1.5}},
        {"revolved line",
         false,
         [&] {
             // The angle is in degrees: a quarter turn at radius 1 has arc pi/2, times height 2 is
             // pi. The probe sits halfway, at 45 degrees.
             return Surf_EngineExtrudeRevolve(false, {K::Line({1, 0, 0}, {1, 0, 2})}, origin, z, 90);
         },
         KERNEL_BIND_SHEETS_PI,
         1e-6,
         {std::sqrt(0.5), std::sqrt(0.5), 1}},
        {"ruled",
         false,
         [&] {
             // The lines are 1 apart in both y and z, so the strip is sqrt(2) wide and 2 long.
             return Surf_EngineRuled(K::Line({0, 0, 0}, {2, 0, 0}), K::Line({0, 1, 1}, {2, 1, 1}), 0, 1, 0, 0);
         },
         2 * std::sqrt(2.0),
         1e-9,
         {1, 0.5, 0.5}},
        {"lofted",
         false,
         [&] {
             return Surf_EngineLoft(
                 {K::Line({0, 0, 0}, {2, 0, 0}), K::Line({0, 1, 0}, {2, 1, 0}), K::Line({0, 2, 0}, {2, 2, 0})});
         },
         4.0,
         1e-6,
         {1.5, 1.5, 0}},
        {"swept along a line",
         false,
         [&] {
             return Surf_ApplyEngineSweep({K::Line({0, 0, 0}, {1, 0, 0})}, K::Line({0, 0, 0}, {0, 0, 2}));
         },
         2.0,
         1e-9,
         {0.5, 0, 1}},
        {"swept along a spline",
         false,
         [&] {
             // Evenly spaced points on one line make a straight path of length 1.5, so the area is
             // exactly 1 x 1.5 although the path is a spline.
             const int32_t path = Curve(CURVE_SPLINE, {{0, 0, 0}, {0, 0, 0.5}, {0, 0, 1}, {0, 0, 1.5}});
             return Surf_ApplyEngineSweep({K::Line({0, 0, 0}, {1, 0, 0})}, path);
         },
         1.5,
         1e-6,
         {0.5, 0, 1}},
        {"plane",
         false,
         [&] {
             // The probe is the given origin itself, away from zero, so a plane that ignored its
             // position would fail.
             const double o[3] = {1, 2, 3};
             return Surf_ApplyPlane(o, z, x, 4, 5);
         },
         20.0,
         1e-9,
         {1, 2, 3}},
        {"cylinder",
         false,
         [&] {
             SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, false);
             // Equal radii make a cylinder; the cone case calls the same command with different
             // ones. Side area is 2 pi x 2 x 3 = 12 pi.
             p.radius = p.topOuter = 2;
             return Surf_ApplyCylinder(origin, z, 3, x, &p, nullptr);
         },
         12 * KERNEL_BIND_SHEETS_PI,
         1e-6,
         {2 * c1, 2 * s1, 1.5}},
        {"cone",
         true,
         [&] {
             SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, false);
             // Slant height is sqrt(3² + 1²) = sqrt(10), so the side area is pi (2 + 1) sqrt(10).
             // At mid height the radius is 1.5, which places the probe.
             p.radius = 2, p.topOuter = 1;
             return Surf_ApplyCylinder(origin, z, 3, x, &p, nullptr);
         },
         3 * KERNEL_BIND_SHEETS_PI * std::sqrt(10.0),
         1e-6,
         {1.5 * c1, 1.5 * s1, 1.5}},
        {"sphere",
         false,
         [&] {
             SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(true, false);
             p.radius = 2;
             return Surf_ApplySphere(origin, z, x, &p, nullptr, nullptr);
         },
         16 * KERNEL_BIND_SHEETS_PI,
         1e-6,
         {r3, r3, r3}},
        {"four-sided edge surface",
         false,
         [&] {
             // Each edge starts where the one before it ends, and the last closes the loop.
             const int32_t ids[4] = {K::Line({0, 0, 0}, {3, 0, 0}), K::Line({3, 0, 0}, {3, 3, 0}),
                                     K::Line({3, 3, 0}, {0, 3, 0}), K::Line({0, 3, 0}, {0, 0, 0})};
             return Surf_ApplyEdgeCurves(4, ids);
         },
         9.0,
         1e-6,
         {1, 2, 0}},
        {"three-sided edge surface",
         false,
         [&] {
             const int32_t ids[3] = {K::Line({0, 0, 0}, {3, 0, 0}), K::Line({3, 0, 0}, {0, 3, 0}),
                                     K::Line({0, 3, 0}, {0, 0, 0})};
             return Surf_ApplyEdgeCurves(3, ids);
         },
         4.5,
         1e-3,
         {1, 1, 0}},
        {"four corners",
         false,
         [&] {
             const double c[4][3] = {{0, 0, 5}, {2, 0, 5}, {2, 1, 5}, {0, 1, 5}};
             return Surf_ApplyCorners(4, c);
         },
         2.0,
         1e-9,
         {1.5, 0.5, 5}},
        {"three corners",
         false,
         [&] {
             // The count passed is 3; the fourth row only fills the array. Legs of 2 and 2 give
             // area 2.
             const double c[4][3] = {{1, 0, 4}, {1, 2, 4}, {3, 0, 4}, {0, 0, 0}};
             return Surf_ApplyCorners(3, c);
         },
         2.0,
         1e-6,
         {1.5, 0.5, 4}},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Must be read before run, as it marks where the new faces begin.
        const int32_t first = Db_Header()->nextFreeId[DBT_SURFACE];
        if (c.firstEngineOnly && GetParam() != 0) {
            EXPECT_FALSE(c.run()) << "refused, not made of the program's own records";
            EXPECT_EQ(Db_Header()->nextFreeId[DBT_SURFACE], first);
            continue;
        }
        ASSERT_TRUE(c.run());
        const std::vector<int32_t> faces = FacesFrom(first);
        ASSERT_FALSE(faces.empty());
        double area = 0;
        // A shape may come as several faces, as closed ones do when split into halves, so the
        // areas are summed.
        for (int32_t f : faces) area += e->areaFace(f, 1);
        EXPECT_NEAR(area, c.area, c.tolerance * c.area);
        double onSheet[3];
        const double probe[3] = {c.probe[0], c.probe[1], c.probe[2]};
        // All faces are projected onto together, since the probe lies on just one part of a split
        // sheet. Its foot must coincide with it.
        ASSERT_TRUE(e->projectOntoSurfaces(static_cast<int32_t>(faces.size()), faces.data(), probe, onSheet));
        EXPECT_LT(std::hypot(onSheet[0] - probe[0], onSheet[1] - probe[1], onSheet[2] - probe[2]), 1e-6);
    }
}

// Edges of an engine sheet used again: a quarter-circle edge extruded (as an engine arc) and a
// straight edge as a sweep path (a program curve while the sweep runs, removed after it).
TEST_P(KernelSheets, SolidEdgesAsProfileAndPath)
{
    const double z[3] = {0, 0, 1}, origin[3] = {0, 0, 0};
    // A quarter cylinder of radius 1 and height 2: its edges are two quarter circles, at z = 0 and
    // z = 2, and two straight lines.
    ASSERT_TRUE(Surf_EngineExtrudeRevolve(false, {Line({1, 0, 0}, {1, 0, 2})}, origin, z, 90));
    int32_t arc = 0, straight = 0;
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord b;
        double p0[3], p1[3];
        // The kind is tested before the edge handle is used, so ordinary curves such as the
        // profile line never reach the engine.
        if (!Curve_ReadById(id, &c, &b) || c.kind != CURVE_SOLID_EDGE || !e->evalCurve(c.edgeHandle, 0, p0) ||
            !e->evalCurve(c.edgeHandle, 1, p1))
            continue;
        // Both ends at z = 0 single out the bottom quarter circle; the straight edges span the
        // full height of 2. Either straight one will do, and the last found is kept.
        if (std::fabs(p0[2]) < 1e-9 && std::fabs(p1[2]) < 1e-9) arc = id;
        if (std::fabs(p0[2] - p1[2]) > 1.9) straight = id;
    }
    ASSERT_NE(arc, 0);
    ASSERT_NE(straight, 0);
    CurveRecord c;
    BsplineRecord b;
    ASSERT_TRUE(Curve_ReadById(arc, &c, &b));
    ASSERT_TRUE(Kernel_CurveIsArc(&c, &b));

    auto area = [&](int32_t first) {
        double sum = 0;
        for (int32_t f : FacesFrom(first)) sum += e->areaFace(f, 1);
        return sum;
    };
    int32_t first = Db_Header()->nextFreeId[DBT_SURFACE];
    ASSERT_TRUE(Surf_EngineExtrudeRevolve(true, {arc}, origin, z, 1));
    // Quarter circumference pi/2 times height 1.
    EXPECT_NEAR(area(first), KERNEL_BIND_SHEETS_PI / 2, 1e-6);

    // Read again so the sheet extruded from the arc is left out of the sweep's area.
    first = Db_Header()->nextFreeId[DBT_SURFACE];
    const int32_t section = Line({3, 0, 0}, {4, 0, 0});
    int32_t lines = 0;
    auto countLines = [&] {
        int32_t n = 0;
        for (int32_t id : Db_Ids(DBT_CURVE)) {
            CurveRecord r;
            BsplineRecord rb;
            // Solid edges have their own kind, so the edges a sweep adds do not change this count.
            n += Curve_ReadById(id, &r, &rb) && r.kind == CURVE_LINE;
        }
        return n;
    };
    // Counted after the section line is stored, so any difference afterwards comes from the sweep
    // itself.
    lines = countLines();
    ASSERT_TRUE(Surf_ApplyEngineSweep({section}, straight));
    // Section of length 1 along a path of length 2; the path need not touch the section.
    EXPECT_NEAR(area(first), 2.0, 1e-9);
    EXPECT_EQ(countLines(), lines) << "the path's program curve is gone again";
}

INSTANTIATE_TEST_SUITE_P(BothEngines, KernelSheets, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int32_t>& i) {
                             // The suffix makes the engine readable in the test name instead of a
                             // bare index.
                             return std::string(i.param == 0 ? "First" : "Second");
                         });

}  // namespace
