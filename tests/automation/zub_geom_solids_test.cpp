// Scripts that build solids with the first solid engine loaded: a plate with a hole extruded from
// its boundary (volume and face areas against closed forms), a subtracted cylinder, a fillet, and
// the refusals that leave the model as it was; a block copied by a script in the built program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "engines/common/solid_engine.h"
#include "geometry/spline_math.h"
#include "views/workplane.h"
#include "solids/binding/engine_binding.h"
#include "solids/part_import.h"
#include "solids/binding/solid_bodies.h"
#include "platform/occ/occ_files.h"
#include "platform/occ/occ.h"
#include "solids/binding/engine_table.h"
#include "tests/automation/script_fixture.h"
#include "tests/support/gmsh_volume.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string BIN = TARKO_BINARY_DIR;
const double PI = std::acos(-1.0);
typedef bool (*MassFn)(int32_t, double*, double*, double*, double*);

class SolidScripts : public ScriptTest {
protected:
    void SetUp() override
    {
        OpenScriptModel("zubsolid");
        ASSERT_TRUE(Spline_AllocWorkArrays());
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Kernel_SetLibraryFolder(BIN.c_str());
        Kernel_SetGeometrySwitch(true);
        Kernel_Select(0);
        ASSERT_TRUE(Kernel_Ensure(false));
        Workplane_Reset();
        const double quality = 1.0;
        std::memcpy(reinterpret_cast<uint8_t*>(Db_Header()) + MODEL_HEADER_FACET_QUALITY, &quality, sizeof quality);
    }
    void TearDown() override
    {
        Kernel_UnloadAll(false, true, true);
        Kernel_SetLibraryFolder("");
        Kernel_ResetLoad();
        Kernel_ResetEngines();
        Spline_FreeWorkArrays();
        ScriptTest::TearDown();
    }
    static double Volume(int32_t solid)
    {
        SolidRecord s;
        if (!Get(DBT_SOLID, SET_MAIN, solid, &s)) return -1;
        auto mass = reinterpret_cast<MassFn>(Kernel_EngineEntry(0, SOLID_ORD_MASS_PROP));
        double amount = 0, cog[3], inertia[9], periphery = 0;
        if (!mass || !mass(s.bodyHandle, &amount, cog, inertia, &periphery)) return -1;
        return amount;
    }
    int32_t Result(const std::vector<std::string>& lines)
    {
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->rfind("R=", 0) == 0) return std::stoi(it->substr(2));
        ADD_FAILURE() << "no result";
        return 0;
    }
    static int32_t Count(int32_t type) { return Db_Header()->recordCount[type]; }
    // The solid's volume as gmsh meshes it, against the closed form.
    void MeshedVolumeMatches(int32_t solid, double volume)
    {
        SolidRecord rec;
        ASSERT_TRUE(Get(DBT_SOLID, SET_MAIN, solid, &rec));
        if (!GmshAvailable()) GTEST_SKIP() << "gmsh is not available";
        std::string why;
        EXPECT_NEAR(GmshBodyVolume(rec.bodyHandle, dir, &why), volume, volume * 1e-3) << why;
    }
    static int32_t FaceCount()
    {
        int32_t n = 0;
        for (int32_t id = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX;
             id = Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
            SurfaceRecord s;
            if (Get(DBT_SURFACE, SET_MAIN, id, &s) && s.kind == SURF_SOLID_FACE) ++n;
        }
        return n;
    }
};

// A square of side 10 with a hole of radius 2 as script list 1, and its boundary surface.
const char* const PLATE = "Dim a(2) As Double, b(2) As Double, c(2) As Double, v(6) As Double, r As Long, s As Long\n"
                          "b(0) = 10: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)\n"
                          "a(0) = 10: a(1) = 10: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)\n"
                          "b(0) = 0: b(1) = 10: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)\n"
                          "a(0) = 0: a(1) = 0: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)\n"
                          "c(0) = 5: c(1) = 5: r = zub_CircleCenter(0, 1, 2, c): r = zub_ListAdd(1, r)\n"
                          "s = zub_SurfBoundary(1)\n";

TEST_F(SolidScripts, APlateWithAHoleExtrudedFromItsBoundary)
{
    const int32_t solid =
        Result(Run(std::string(PLATE) + "v(5) = 1: v(6) = 5: Print \"R=\"; zub_SolidExtrude(s, 0, v)\n"));
    ASSERT_GT(solid, 0) << LastLine();
    EXPECT_NEAR(Volume(solid), (100 - 4 * PI) * 5, 1e-6 * 500);
    EXPECT_EQ(Db_Header()->activeId[DBT_SOLID], solid);
    // Every face of the body measured through the script: the two caps, the four sides and the
    // hole's wall (in two halves).
    int32_t caps = 0, sides = 0;
    double wall = 0;
    for (int32_t id = Db_NextId(0, DBT_SURFACE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX;
         id = Db_NextId(0, DBT_SURFACE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        const std::vector<std::string> out = Run("Print \"A=\"; zub_SurfArea(" + std::to_string(id) + ")\n");
        const double area = std::stod(out.back().substr(2));
        if (std::fabs(area - (100 - 4 * PI)) < 1e-6) ++caps;
        if (std::fabs(area - 50) < 1e-6) ++sides;
        if (std::fabs(area - 10 * PI) < 1e-6) wall += area;
    }
    EXPECT_EQ(caps, 2);
    EXPECT_EQ(sides, 4);
    EXPECT_NEAR(wall, 20 * PI, 1e-6);

    // A cylinder of radius 1 through the plate, subtracted.
    const int32_t tool =
        Result(Run("Dim c(2) As Double, v(6) As Double, r As Long\n"
                   "c(0) = 2: c(1) = 2: r = zub_CircleCenter(0, 1, 1, c): r = zub_ListAdd(2, r)\n"
                   "r = zub_SurfBoundary(2): v(5) = 1: v(6) = 5: Print \"R=\"; zub_SolidExtrude(r, 0, v)\n"));
    ASSERT_GT(tool, solid);
    EXPECT_NEAR(Volume(tool), PI * 5, 1e-6 * 16);
    // Slanted square to the start's radius: an oblique cylinder of the same volume.
    const int32_t slanted =
        Result(Run("Dim c(2) As Double, v(6) As Double, r As Long\n"
                   "c(0) = 20: r = zub_CircleCenter(0, 1, 1, c): r = zub_ListAdd(5, r)\n"
                   "r = zub_SurfBoundary(5): v(4) = 1: v(5) = 1: v(6) = 5: Print \"R=\"; zub_SolidExtrude(r, 0, v)\n"));
    ASSERT_GT(slanted, tool);
    EXPECT_NEAR(Volume(slanted), PI * 5, 1e-6 * 16);
    EXPECT_EQ(
        Result(Run("r = zub_ListAdd(3, " + std::to_string(tool) + "): r = zub_ListAdd(3, " + std::to_string(solid) +
                   ")\nPrint \"R=\"; zub_SolidSubtract(" + std::to_string(solid) + ", 3)\n")),
        -1);
    EXPECT_NEAR(Volume(solid), (100 - 5 * PI) * 5, 1e-6 * 500);
    // The body written out and meshed by gmsh: meshio's tetrahedra add up to the same volume.
    MeshedVolumeMatches(solid, (100 - 5 * PI) * 5);

    // The vertical edge at the corner (10, 0) filleted with radius 2: one face more, and the
    // corner's square less its quarter circle gone from the section.
    int32_t edge = 0;
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); id > 0 && id <= ID_MAX;
         id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord c;
        PointRecord p, q;
        if (!Get(DBT_CURVE, SET_MAIN, id, &c) || c.kind != CURVE_SOLID_EDGE) continue;
        if (!Get(DBT_POINT, SET_MAIN, c.point[0], &p) || !Get(DBT_POINT, SET_MAIN, c.point[1], &q)) continue;
        if (std::fabs(p.x - 10) + std::fabs(p.y) + std::fabs(q.x - 10) + std::fabs(q.y) < 1e-9 &&
            std::fabs(std::fabs(p.z - q.z) - 5) < 1e-9)
            edge = id;
    }
    ASSERT_GT(edge, 0);
    const int32_t faces = FaceCount();
    EXPECT_EQ(Result(Run("r = zub_ListAdd(4, " + std::to_string(edge) + ")\nPrint \"R=\"; zub_SolidFillet(4, 2)\n")),
              -1)
        << LastLine();
    EXPECT_EQ(FaceCount(), faces + 1);
    EXPECT_NEAR(Volume(solid), (100 - 5 * PI - (4 - PI)) * 5, 1e-6 * 500);
    MeshedVolumeMatches(solid, (100 - 5 * PI - (4 - PI)) * 5);

    // Cleanup of a missing solid answers 0; a check of the plate passes.
    EXPECT_EQ(Result(Run("Print \"R=\"; zub_SolidCleanup(99, 1, 0, 1)\n")), 0);
    EXPECT_EQ(Result(Run("Print \"R=\"; zub_SolidCleanup(" + std::to_string(solid) + ", 0, 0, 1)\n")), -1);
    EXPECT_EQ(Line(Msg_LineCount() - 1), "Solid " + std::to_string(solid) + " passes Geometry Checking");

    // Explode turns the plate into one sheet per face; stitching those sheets closes it again.
    const auto countSolids = [] { return Db_CountRecords(DBT_SOLID); };
    const int32_t solidsBefore = countSolids();
    const int32_t plateFaces = FaceCount();
    const int32_t firstSheetFace = Db_Header()->nextFreeId[DBT_SURFACE];
    EXPECT_EQ(Result(Run("Print \"R=\"; zub_SolidExplode(" + std::to_string(solid) + ")\n")), -1) << LastLine();
    EXPECT_EQ(FaceCount(), plateFaces);
    std::string script;
    for (int32_t id : Db_Ids(DBT_SURFACE)) {
        SurfaceRecord sr;
        if (id >= firstSheetFace && Get(DBT_SURFACE, SET_MAIN, id, &sr) && sr.kind == SURF_SOLID_FACE)  // the sheets
            script += "r = zub_ListAdd(5, " + std::to_string(id) + ")\n";
    }
    EXPECT_EQ(Result(Run(script + "Print \"R=\"; zub_SolidStitch(5)\n")), -1) << LastLine();
    int32_t last = 0;
    for (int32_t id : Db_Ids(DBT_SOLID)) last = id;
    EXPECT_EQ(countSolids(), solidsBefore);
    EXPECT_NEAR(Volume(last), (100 - 5 * PI - (4 - PI)) * 5, 1e-6 * 500);
}

// A rectangle revolved about the Y axis by 400 degrees turns once (a tube of volume 9 pi); the
// angle is written back into the axis array.
TEST_F(SolidScripts, ARectangleRevolvedIntoATube)
{
    const std::vector<std::string> out =
        Run("Dim a(2) As Double, b(2) As Double, x(6) As Double, r As Long, s As Long\n"
            "a(0) = 1: b(0) = 2: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)\n"
            "a(0) = 2: a(1) = 3: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)\n"
            "b(0) = 1: b(1) = 3: r = zub_LineEndpoints(0, 1, a, b): r = zub_ListAdd(1, r)\n"
            "a(0) = 1: a(1) = 0: r = zub_LineEndpoints(0, 1, b, a): r = zub_ListAdd(1, r)\n"
            "s = zub_SurfBoundary(1): x(4) = 1\n"
            "r = zub_SolidRevolve(s, 400, 0, x): Print \"X=\"; x(6)\n"
            "Print \"R=\"; r\n");
    const int32_t solid = Result(out);
    ASSERT_GT(solid, 0) << LastLine();
    EXPECT_EQ(out[out.size() - 2], "X=400");
    EXPECT_NEAR(Volume(solid), 9 * PI, 1e-6 * 30);
}

// A zero length is refused with its message; a profile that is no surface stores nothing.
TEST_F(SolidScripts, RefusedSweepsStoreNothing)
{
    Run(PLATE);
    const int32_t solids = Count(DBT_SOLID), surfaces = Count(DBT_SURFACE);
    EXPECT_EQ(Result(Run("Dim v(6) As Double\nPrint \"R=\"; zub_SolidExtrude(1, 0, v)\n")), 0);
    EXPECT_NE(Line(Msg_LineCount() - 2).find("Extrusion Length must be nonzero"), std::string::npos);
    EXPECT_EQ(Line(Msg_LineCount() - 1), "zub_SolidExtrude refused the call.");
    EXPECT_EQ(Result(Run("Dim v(6) As Double: v(5) = 1: v(6) = 2\nPrint \"R=\"; zub_SolidExtrude(77, 0, v)\n")), 0);
    EXPECT_EQ(Result(Run("Dim v(6) As Double: v(5) = 1: v(6) = 2\nPrint \"R=\"; zub_SolidExtrude(1, 1, v)\n")), 0);
    EXPECT_EQ(Count(DBT_SOLID), solids);
    EXPECT_EQ(Count(DBT_SURFACE), surfaces);
}

// The example bracket headless: lines, an arc, a boundary with two holes, an extrusion and a
// fillet; the printed volume is the closed form's, 5 * (40 * 20 - (100 - 25 pi) - 18 pi - (4 - pi)).
TEST(BracketScript, BuildsTheBracketAndPrintsItsVolume)
{
    TempFolder dir;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", TARKO_SOURCE_DIR "/examples/scripts/bracket.bas"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("fillet -1"), std::string::npos) << run.out;
    char want[64];
    std::snprintf(want, sizeof want, "volume %.3f", 5 * (696 + 8 * PI));
    EXPECT_NE(run.out.find(want), std::string::npos) << want << "\n" << run.out;
    EXPECT_EQ(access((dir.path + "/bracket.mod").c_str(), R_OK), 0) << "the model was not saved";
}

// A block made from the Solid menu, then copied by a script as the menu's copy commands copy it:
// along a vector, rotated, reflected and scaled, each copy a solid of its own; a radial copy of a
// solid is refused.
TEST(SolidCopyScript, CopiesSolidsAsTheMenuDoes)
{
    TempFolder dir;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "facet 0\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "m.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ofstream(dir.File("copy.bas")) << "Sub Main\n"
                                           "    Dim v(6) As Double, c(2) As Double\n"
                                           "    r = zub_ListAdd(1, 1)\n"
                                           "    v(3) = 10: v(6) = 10\n"
                                           "    Print \"copy \"; zub_DupCopy(1, 39, v(0))\n"
                                           "    v(3) = 0: v(5) = 1: v(6) = 0\n"
                                           "    Print \"rotate \"; zub_DupRotate(1, 39, v(0), 90, 0)\n"
                                           "    Print \"reflect \"; zub_DupReflect(1, 39, -5, 0, 0, 1, 0, 0)\n"
                                           "    Print \"scale \"; zub_DupScale(1, 39, 0, c(0), 2, 2, 2)\n"
                                           "    Print \"radial \"; zub_DupRadialCopy(1, 39, c(0), 1)\n"
                                           "    r = zub_FileSaveAs(\"copied.mod\")\n"
                                           "End Sub\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "copy.bas"});
    for (const char* want :
         {"copy -1", "rotate -1", "reflect -1", "scale -1", "radial 0", "Solids cannot be copied radially."})
        EXPECT_NE(run.out.find(want), std::string::npos) << want << "\n" << run.out << run.err;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "copied.mod"});
    EXPECT_NE(dump.out.find("type 39: 5 records"), std::string::npos) << dump.out;
}

}  // namespace
