// A flat gear with a bore and six holes (a STEP face gmsh's OpenCASCADE kernel wrote) meshed from
// a program file in triangles at the default sizes a user types, from coarser than a hole's round
// to fine: every size meshes, and meshqa finds no triangle under 25 degrees. Where the default size was
// longer than half a hole's round, the hole's circle took one or two elements, its loop enclosed
// nothing, and the face failed ("Meshing Failed on Surface 1.", status 2).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "platform/cfb/cfb.h"
#include "tests/frontends/xchg/xchg_test_util.h"
#include "tests/mesh/mesh_readback.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

TEST(HoledGearProgram, EverySizeMeshesWithAnglesOfAtLeast25Degrees)
{
    TempFolder dir;
    std::string out;
    ASSERT_EQ(xchg_test::RunProgram(
                  {"/usr/bin/python3", std::string(TARKO_SOURCE_DIR) + "/tests/mesh/holed_gear.py", dir.path}, &out),
              0)
        << out;
    for (const double size : {2.0, 1.0, 0.5, 0.4, 0.27, 0.125}) {
        SCOPED_TRACE(size);
        ASSERT_EQ(BuildModelFromText("title \"Gear\"\n", dir.File("gear.mod")), "");
        std::ofstream(dir.File("gear.prg")) << "#DELAY(1)\n{FIG}gear.step<OK><OK>#OPT(Y)\n{~1329}<@10501>" << size
                                            << "<OK>\n{SGF}<@11701>1<@11702>99<OK><@14001><SP><OK>#OPT(Y)\n{FS}\n#ECHO(meshed)\n";
        const TarkoRun run = RunTarko(dir.path, {"gear.mod", "-P", "gear.prg"});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        EXPECT_EQ(run.out.find("Meshing Failed"), std::string::npos) << run.out;
        Db_RegisterAllRecordSizes();
        DbCacheSettings s;
        ASSERT_TRUE(ModelDirect_Open(dir.File("gear.mod").c_str(), &s));
        const MeshSnapshot m = MeshTest_Read();
        ModelDirect_Reset();
        Cfb_Reset();
        ASSERT_TRUE(MeshTest_WriteMsh2(m, dir.File("gear.msh")));
        const std::string qa = MeshTest_Shell(std::string(TARKO_BINARY_DIR) + "/tools/meshqa " + dir.File("gear.msh"));
        EXPECT_GT(MeshTest_Figure(qa, "triangles"), 0) << qa;
        EXPECT_GE(MeshTest_Figure(qa, "min_angle"), 25.0) << qa;
    }
}
