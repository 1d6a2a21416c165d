// A script projects a line onto a block along a vector in the built program: the source line and
// its points move to the construction layer, as the menu's projection moves them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/tarko_child.h"

TEST(ProjectCurveScript, SourceCurveGoesToTheConstructionLayer)
{
    TempFolder dir;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("line.txt")) << "point 1 0.5 0.5 3\npoint 2 1.5 0.5 3\nline 1 1 2\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "m.mod", "line.txt"}).status, 0);
    // A block 2 by 4 by 1 (solid 1) under the line.
    std::ofstream(dir.File("make.prg")) << "#DELAY(1)\n{ESP}<@14002><SP><@10501>2<@10502>4<@10503>1<OK>\n{FS}\n";
    TarkoRun run = RunTarko(dir.path, {"m.mod", "-P", "make.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::ofstream(dir.File("project.bas")) << "Sub Main\n"
                                              "    Dim v(6) As Double\n"
                                              "    v(5) = -1\n"
                                              "    Print \"project \"; zub_CurveFSProjectVector(0, 0, 1, 1, v, 0)\n"
                                              "    r = zub_FileSave()\n"
                                              "End Sub\n";
    run = RunTarko(dir.path, {"m.mod", "-P", "project.bas"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("project -1"), std::string::npos) << run.out;

    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    ASSERT_TRUE(ModelDirect_Open(dir.File("m.mod").c_str(), &s));
    CurveRecord c{};
    int32_t key = 1;
    ASSERT_TRUE(Db_Read(key, &c));
    EXPECT_EQ(c.layer, 9999);
    for (int32_t id : {1, 2}) {
        PointRecord p{};
        key = id;
        ASSERT_TRUE(Db_Read(key, &p));
        EXPECT_EQ(p.layer, 9999) << "point " << id;
    }
    ModelDirect_Reset();
    Cfb_Reset();
}
