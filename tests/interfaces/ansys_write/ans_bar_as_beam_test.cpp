// A bar with an end release goes out of the ANSYS deck as a beam (the bar element has no
// releases): the export names each bar it so writes with their count, and a plain bar beside it
// is not counted.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/records/element_record.h"
#include "platform/cfb/cfb.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const char* const ABB_FRAME =
    "material 1 E=210000 nu=0.3 rho=7.85e-09 title=\"Steel\"\n"
    "property 1 BAR 1 5.25 6.666666666666667 7.142857142857143 0 8.5\n"
    "node 1 0 0 0\nnode 2 1000 0 0\nnode 3 2000 0 0\n"
    "element 1 BAR Line2 1 1 2 orient=0,1,0\nelement 2 BAR Line2 1 2 3 orient=0,1,0\n"
    "constraintset 1 title=Root\nconstraint 1 1 111111\n"
    "loadset 1 title=Tip\nload 1 force 3 0 -100 0\n";

TEST(AnsBarAsBeam, ABarWithAReleaseWrittenAsABeamIsNamed)
{
    TempFolder dir;
    const std::string mod = dir.File("bars.mod");
    ASSERT_EQ(BuildModelFromText(ABB_FRAME, mod), "");
    // Element 2 releases its second end's rotation about the bar's Z axis.
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    ASSERT_TRUE(ModelDirect_Open(mod.c_str(), &settings));
    ElementRecord e{};
    ASSERT_TRUE(Db_Read(2, &e));
    e.releaseB[5] = 1;
    ASSERT_TRUE(Db_Write(2, &e));
    ASSERT_TRUE(ModelDirect_Close(true));
    ModelDirect_Reset();
    Cfb_Reset();

    std::ofstream(dir.File("export.prg")) << "#DELAY(1)\n{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n"
                                             "bars.ans<OK>\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n#ECHO(exported)\n";
    const TarkoRun run = RunTarko(dir.path, {"bars.mod", "-P", "export.prg"});
    ASSERT_NE(run.out.find("exported"), std::string::npos) << run.out << run.err;
    EXPECT_NE(run.out.find("1 Bar Element(s) written as Beam Element(s)"), std::string::npos) << run.out;
}

}  // namespace
