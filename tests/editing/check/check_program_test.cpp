// The built program merges the duplicated seam nodes of two plates from a program file, measures
// two half circles, a distance and an angle headless; the saved model is checked by dbtool.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/group_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Plate A (element 1) and plate B (element 2) meet along x = 1, where nodes 5 and 8 repeat 2 and 3.
const char* kSeam = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                    "node 5 1 0 0\nnode 6 2 0 0\nnode 7 2 1 0\nnode 8 1 1 0\n"
                    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Quad4 1 5 6 7 8\n"
                    "point 1 0 0 0\npoint 2 2 0 0\npoint 3 0 2 0\npoint 4 -2 0 0\npoint 5 0 -2 0\n"
                    "arc 1 1 2 3 4\narc 2 1 4 5 2\n";

// Coincident Nodes over all nodes, no second range, merge on; Measure Curves of both half circles;
// a distance from the origin to (3, 4, 0); an angle at the origin between +X and -X.
const char* kProgram =
    "{~1709}<@11701>1<@11702>8<OK>#OPT(N)<@13001><ON><OK>\r\n"
    "{~1703}<@11701>1<@11702>2<OK>\r\n"
    "{~1701}<@10011>0<@10012>0<@10013>0<OK><@10011>3<@10012>4<@10013>0<OK><Esc><Esc>\r\n"
    "{~1702}<@10011>0<@10012>0<@10013>0<OK><@10011>1<@10012>0<@10013>0<OK><@10011>-1<@10012>0<@10013>0<OK><Esc><Esc>\r\n"
    "{FS}\r\n#ECHO(program done)\r\n";

std::vector<int32_t> Ids(int32_t type)
{
    std::vector<int32_t> out;
    for (int32_t id : Db_Ids(type)) out.push_back(id);
    return out;
}

}  // namespace

TEST(CheckProgram, SeamNodesMergeAndMeasuresPrint)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kSeam, dir.File("seam.mod")), "");
    std::ofstream(dir.File("merge.prg"), std::ios::binary) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"seam.mod", "-P", "merge.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 Node(s) Merged."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Total Length =      12.5664"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Distance Between Locations is"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Angle Between Locations is 180."), std::string::npos) << run.out;

    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "seam.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("seam.mod").c_str(), &s));
    EXPECT_EQ(Ids(DBT_NODE), (std::vector<int32_t>{1, 2, 3, 4, 6, 7}));
    ElementRecord e{};
    int32_t key = 2;
    ASSERT_TRUE(Db_Read(key, &e));
    EXPECT_EQ(std::vector<int32_t>(e.node, e.node + 4), (std::vector<int32_t>{2, 6, 7, 3}));
    ModelDirect_Reset();
}

namespace {

// Element 2 has a 100-degree corner, element 3 runs against elements 1 and 2 on three of element
// 1's nodes; line 5 repeats line 1 backwards; surface 1 is not a solid face.
const char* kChecks =
    "material 1 E=1 nu=0.3\nproperty 1 PLATE 1 1.0\n"
    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\nnode 5 -0.17364817766693036 0.984807753012208 0\n"
    "element 1 PLATE Quad4 1 1 2 3 4\nelement 2 PLATE Tria3 1 1 2 5\nelement 3 PLATE Tria3 1 3 2 1\n"
    "point 1 0 0 0\npoint 2 1 0 0\npoint 3 1 1 0\npoint 4 0 1 0\n"
    "line 1 1 2\nline 2 2 3\nline 3 3 4\nline 4 4 1\nline 5 2 1\nsurface 1 0 1 2 3 4\n";

// Every other Tools, Check and measure row with its dialog's defaults; the distortion check makes
// its group, the coincident-element check its two and the curve check (list only) its keep and
// merge groups.
const char* kCheckProgram = "{~1713}<@11701>1<@11702>3<OK><@13007><ON><OK>\r\n"
                            "{~1714}<@11701>1<@11702>3<OK><OK>\r\n"
                            "{~1712}<@11701>1<@11702>3<OK><OK>\r\n"
                            "{~1710}<@11701>1<@11702>4<OK><OK>\r\n"
                            "{~1707}<@11701>1<@11702>4<OK>#OPT(N)<OK>\r\n"
                            "{~1708}<@11701>1<@11702>5<OK><OK>\r\n"
                            "{~1507}<@11701>1<@11702>3<OK>\r\n"
                            "{~1719}<@11701>1<@11702>1<OK>\r\n"
                            "{FS}\r\n#ECHO(program done)\r\n";

}  // namespace

TEST(CheckProgram, EveryCheckRowRunsHeadless)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kChecks, dir.File("checks.mod")), "");
    std::ofstream(dir.File("checks.prg"), std::ios::binary) << kCheckProgram;
    const TarkoRun run = RunTarko(dir.path, {"checks.mod", "-P", "checks.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    for (const char* text : {
             "         2          1.53209              0.              0.             40.              0.",
             "Element 3        Normal is Reversed.",
             "         1  PLATE                    3   PLATE              Different Shapes",
             "  Plane Normal  dX           0.  dY           0.  dZ           1.",
             "No Nodes Outside of Maximum Allowable Value.",
             "No Coincident Points Found.",
             "  Curve        1 Coincident with Curve        5",
             "0 Element(s) Updated.",
             "Area not available for Surface 1. It is not a solid surface.",
             "program done",
         })
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out;
    EXPECT_EQ(run.out.find("headless: no input left"), std::string::npos) << run.out;

    const TarkoRun check =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"check", "checks.mod"});
    EXPECT_EQ(check.status, 0) << check.out << check.err;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("checks.mod").c_str(), &s));
    std::vector<std::string> titles;
    for (int32_t id : Ids(DBT_GROUP)) {
        GroupRecord g{};
        int32_t key = id;
        ASSERT_TRUE(Db_Read(key, &g));
        titles.emplace_back(g.title, strnlen(g.title, sizeof g.title));
    }
    EXPECT_EQ(titles,
              (std::vector<std::string>{"Distorted Elements", "Coincident Element - 1", "Coincident Element - 2",
                                        "Coincident Curve - Keep", "Coincident Curve - Merge"}));
    ModelDirect_Reset();
}

// Without a solid Solid Properties says so (an error, so the run's status is not 0) and ends.
TEST(CheckProgram, SolidPropertiesWithoutSolidsEnds)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kChecks, dir.File("checks.mod")), "");
    std::ofstream(dir.File("solid.prg"), std::ios::binary) << "{~1720}<Esc>\r\n#ECHO(program done)\r\n";
    const TarkoRun run = RunTarko(dir.path, {"checks.mod", "-P", "solid.prg"});
    EXPECT_NE(run.out.find("Command not Available. No Solid(s) Currently Exist."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("headless: no input left"), std::string::npos) << run.out;
}
