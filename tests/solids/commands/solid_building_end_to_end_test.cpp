// The Solid menu from a program file: a block, then a radial pattern of four holes removed from
// it through the Primitives and Patterns dialogs, saved, reopened and saved again; a boss extruded
// onto a block, undone, and a rectangle revolved both ways through the Extrusion Options dialog;
// the volumes judged from the stored facets. A bracket (block, boss, holes) filleted in a later
// session, reopened and written as STEP, judged by gmsh.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/solids/commands/solid_edges.h"
#include "tests/support/tarko_child.h"

namespace {
const std::string SOLID_BUILDING_END_TO_END_BIN = TARKO_BINARY_DIR;

double Volume(const TempFolder& dir, const std::string& model, std::string* line)
{
    const TarkoRun dump =
        RunBuiltProgram(SOLID_BUILDING_END_TO_END_BIN + "/tools/dbtool", dir.path, {"dump", model, "--solids"});
    std::ofstream(dir.File(model + ".solids")) << dump.out;
    *line = RunBuiltProgram(
                "/usr/bin/python3", dir.path,
                {std::string(TARKO_SOURCE_DIR) + "/tests/solids/parts/solid_volumes.py", dir.File(model + ".solids")})
                .out;
    const size_t bar = line->rfind('|');
    return bar == std::string::npos ? -1.0 : std::stod(line->substr(bar + 1));
}
// Runs the program text on a fresh empty model m.mod in the folder.
TarkoRun RunOnEmptyModel(const TempFolder& dir, const std::string& name, const std::string& program)
{
    std::ofstream(dir.File("empty.txt")) << "facet 0\n";  // the finest facets: volumes to 1e-5
    EXPECT_EQ(RunBuiltProgram(SOLID_BUILDING_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"})
                  .status,
              0);
    std::ofstream(dir.File(name)) << program;
    return RunTarko(dir.path, {"m.mod", "-P", name});
}
}  // namespace

TEST(SolidMenu, BlockWithAPatternOfHolesFromAProgramFile)
{
    TempFolder dir;
    std::ofstream(dir.File("empty.txt")) << "facet 0\n";  // the finest facets: volumes to 1e-5
    ASSERT_EQ(RunBuiltProgram(SOLID_BUILDING_END_TO_END_BIN + "/tools/dbtool", dir.path, {"load", "m.mod", "empty.txt"})
                  .status,
              0);
    // Block - Corner 2 x 4 x 1; then cylinders of radius 0.25 removed (height turned back to
    // Positive), four about (1, 2) starting at (1.5, 2).
    std::ofstream(dir.File("make.prg"))
        << "#DELAY(1)\n"
           "{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n"
           "{ESP}<@14103><SP><@14201><SP><@10171>1.5<@10172>2<@14003><SP><@10501>0.25<@10503>1"
           "<@12005><PUSH><@14003><SP><@10171>1<@10172>2<@11403>4<@10503>360<OK><OK>\n"
           "{FS}\n#ECHO(made)\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const double exact = 8 - 4 * M_PI * 0.25 * 0.25;
    std::string line;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), exact, 1e-5 * exact) << line;
    EXPECT_EQ(line.rfind("Primitive|", 0), 0u) << "one solid: " << line;

    std::ofstream(dir.File("again.prg")) << "#DELAY(1)\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "again.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), exact, 1e-5 * exact) << line;
}

// The square 1..3 x 1..3 at Z 0 (lines 1-4) as boundary 1; the block 4 x 4 x 1 below Z 0; the
// boundary extruded 2 up and added.
const char* const BOSS_ON_BLOCK = "#DELAY(1)\n"
                                  "{~1164}<@10011>1<@10012>1<@10013>0<OK><@10011>3<@10012>3<@10013>0<OK>\n"
                                  "{~1334}<@11701>1<@11702>4<OK><Esc>\n"
                                  "{~1284}<@14002><SP><@14202><SP><@10501>4<@10502>4<@10503>1<OK>\n"
                                  "{~1270}<@14002><SP><@14101><SP><@14201><SP><@10501>2<OK>\n";

TEST(SolidExtrudeProgram, BossExtrudedOnABlockThenHolesRemoved)
{
    TempFolder dir;
    // The boss on the block, then cylinders of radius 0.25 through the block removed, four about
    // (2, 2) starting at (3.5, 2).
    const TarkoRun run = RunOnEmptyModel(
        dir, "boss.prg",
        std::string(BOSS_ON_BLOCK) + "{~1284}<@14103><SP><@10171>3.5<@10172>2<@14003><SP><@10501>0.25<@10503>1"
                                     "<@12005><PUSH><@14003><SP><@10171>2<@10172>2<@11403>4<@10503>360<OK><OK>\n"
                                     "{FS}\n#ECHO(made)\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const double exact = 16 + 8 - 4 * M_PI * 0.25 * 0.25;
    std::string line;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), exact, 1e-5 * exact) << line << run.out;
    EXPECT_EQ(line.rfind("Primitive|", 0), 0u) << "one solid: " << line;
}

TEST(SolidExtrudeProgram, UndoTakesTheExtrusionBack)
{
    TempFolder dir;
    const TarkoRun run = RunOnEmptyModel(dir, "undo.prg",
                                         std::string(BOSS_ON_BLOCK) + "{~1101}\n"
                                                                      "{FS}\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::string line;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), 16.0, 1e-5 * 16) << line << run.out;
    // The profile boundary is kept.
    const TarkoRun dumped =
        RunBuiltProgram(SOLID_BUILDING_END_TO_END_BIN + "/tools/dbtool", dir.path, {"dump", "m.mod"});
    EXPECT_NE(dumped.out.find("type 32: 1 records"), std::string::npos) << dumped.out;
}

TEST(SolidExtrudeProgram, RevolveBothWaysAboutAnAxis)
{
    TempFolder dir;
    // The rectangle 2..4 x 1..3 turned 90 degrees each way about the Y axis: half of a ring of
    // radii 2 and 4 and height 2.
    const TarkoRun run = RunOnEmptyModel(dir, "turn.prg",
                                         "#DELAY(1)\n"
                                         "{~1164}<@10011>2<@10012>1<@10013>0<OK><@10011>4<@10012>3<@10013>0<OK>\n"
                                         "{~1334}<@11701>1<@11702>4<OK><Esc>\n"
                                         "{~1271}<@10011>0<@10012>0<@10013>0<@10021>0<@10022>1<@10023>0<OK>"
                                         "<@13002><SP><@14201><SP><@10501>90<OK>\n"
                                         "{FS}\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    std::string line;
    const double exact = 0.5 * M_PI * (16 - 4) * 2;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), exact, 1e-5 * exact) << line << run.out;
    EXPECT_EQ(line.rfind("Revolved Boundary 1|", 0), 0u) << line;
}

namespace {
// The solid edge of a saved model whose ends both lie on the Z axis, or 0.
int32_t EdgeOnZAxis(const std::string& model)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(model.c_str(), &settings)) return 0;
    const std::vector<int32_t> found = SolidEdgesWhere(SolidEdgeOnZAxis);
    ModelDirect_Reset();
    Cfb_Reset();
    return found.empty() ? 0 : found[0];
}
}  // namespace

// Block with a boss and four holes, saved; in a second session the corner edge on the Z axis
// (picked by its ID) is filleted and the model saved; in a third the solid is written as STEP.
TEST(SolidMenu, FilletedBracketReopenedAndWrittenAsStep)
{
    TempFolder dir;
    TarkoRun run = RunOnEmptyModel(dir, "make.prg",
                                   std::string(BOSS_ON_BLOCK) +
                                       "{~1284}<@14103><SP><@10171>3.5<@10172>2<@14003><SP><@10501>0.25<@10503>1"
                                       "<@12005><PUSH><@14003><SP><@10171>2<@10172>2<@11403>4<@10503>360<OK><OK>\n"
                                       "{FS}\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    const int32_t edge = EdgeOnZAxis(dir.File("m.mod"));
    ASSERT_GT(edge, 0) << run.out;

    const std::string id = std::to_string(edge);
    std::ofstream(dir.File("fillet.prg"))
        << "#DELAY(1)\n{~1272}<@11701>" << id << "<@11702>" << id << "<OK><@11001>0.5<OK>\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "fillet.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;

    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n{FTG}<@14005><SP><OK><@12503><SP><OK>bracket.step<OK>\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "export.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    const xchg_test::Measure m = xchg_test::MeasureFile(dir.File("bracket.step"));
    // The model's scale factor is 1: a model length is a metre of the engines, a thousand
    // millimetres in the STEP file.
    const double exact = (16 + 8 - 4 * M_PI * 0.25 * 0.25 - (1 - M_PI / 4) * 0.25) * 1e9;
    EXPECT_EQ(m.volumes, 1) << run.out;
    EXPECT_NEAR(m.volume, exact, 1e-6 * exact);
}

// Refusals say so: a fillet larger than the block allows leaves it with the engine's refusal, and
// deleting a face of a solid (not a sheet) is counted as skipped; the block keeps its faces.
TEST(SolidMenu, RefusedFilletAndFaceDeletionAreReported)
{
    TempFolder dir;
    TarkoRun run =
        RunOnEmptyModel(dir, "make.prg", "#DELAY(1)\n{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n{FS}\n");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ofstream(dir.File("refused.prg")) << "#DELAY(1)\n{~1272}<@11701>1<@11702>1<OK><@11001>50<OK>\n"
                                              "{~1604}<@11701>1<@11702>1<OK>#OPT(Y)\n{FS}\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "refused.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the refusal's error box ends the run with 2
    EXPECT_NE(run.out.find("Fillet/Chamfer Failed. Check continuity of selected edges or possible overlap with other "
                           "geometry."),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find("0 Surface(s) Deleted. 1 NonDeleteable Surface(s) Skipped."), std::string::npos) << run.out;
    std::string line;
    EXPECT_NEAR(Volume(dir, "m.mod", &line), 8.0, 1e-5) << line;
}
