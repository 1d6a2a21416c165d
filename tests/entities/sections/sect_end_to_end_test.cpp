// The built program, through program files: the section properties of a selected plate mesh from
// the Tools menu, and a BEAM property given a rectangular section through its Shape... button.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/property_record.h"
#include "platform/cfb/cfb.h"

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Elements 1 to 16 of the 100 x 100 plate, the y axis offered (global X) accepted.
const char* kSectEndToEndProgram = R"($ section properties of the plate mesh
{~1723}<@11701>1<@11702>16<OK><OK>
#ECHO(section done)
)";

TEST(SectionEndToEnd, MeshPropertiesOfASquarePlate)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("section.prg")) << kSectEndToEndProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "section.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("section done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Section Properties:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("A=   10000."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Cy=  50."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Iyy= 8333333."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Torsional Constant:"), std::string::npos) << run.out;
}

// A BEAM property on material 1; Shape... chooses a rectangular bar, H 2 and W 4; OK on both.
const char* kBeam = R"(title "Beam"
material 1 E=210000 nu=0.3 rho=7.85e-09 title="Steel"
node 1 0 0 0
node 2 10 0 0
)";
const char* kShape = R"($ a beam property with a rectangular cross section
{~1223}<@12501><PUSH><@14005><ON><OK><@19506>1<@12524><PUSH><@19000><~1><@10501>2<@10502>4<OK><OK><Esc>
{FS}
)";

// Runs the program on the beam model and reads property 1 from the saved model; false (with the
// program's output in why) when the run or the read failed.
bool BeamPropertyAfter(const char* program, PropertyRecord* p, std::string* why)
{
    TempFolder dir;
    if (BuildModelFromText(kBeam, dir.File("beam.mod")) != "") return false;
    std::ofstream(dir.File("section.prg")) << program;
    const TarkoRun run = RunTarko(dir.path, {"beam.mod", "-P", "section.prg"});
    *why = run.out + run.err;
    if (run.status != 0) return false;
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    if (!ModelDirect_Open(dir.File("beam.mod").c_str(), &s)) return false;
    int32_t at = 1;
    const bool ok = Db_Read(at, p);
    ModelDirect_Reset();
    Cfb_Reset();
    return ok;
}

TEST(SectionEndToEnd, ShapeButtonGivesABeamARectangularSection)
{
    PropertyRecord p{};
    std::string why;
    ASSERT_TRUE(BeamPropertyAfter(kShape, &p, &why)) << why;
    EXPECT_EQ(p.optionB, 1);
    EXPECT_EQ(p.value[40], 2.0);
    EXPECT_EQ(p.value[41], 4.0);
    // H 2, W 4, element y to the right: A = 8, Izz = H W^3 / 12, Iyy = W H^3 / 12; J = 0.229 a b^3.
    EXPECT_NEAR(p.value[0], 8, 1e-5);
    EXPECT_NEAR(p.value[1], 2 * 64 / 12.0, 1e-5);
    EXPECT_NEAR(p.value[2], 4 * 8 / 12.0, 1e-5);
    EXPECT_EQ(p.value[3], 0.0);
    EXPECT_NEAR(p.value[4] / (0.229 * 4 * 8), 1, 0.02);
    EXPECT_NEAR(p.value[5] / 8, 13 / 15.3, 0.01);
}

// An I-beam with the element y axis up; "<" steps recovery point 1 back from point 1 to the last
// used slot (15, the centre).
const char* kIBeam = R"($ an I-beam turned up
{~1223}<@12501><PUSH><@14005><ON><OK><@19506>1<@12524><PUSH><@19000><~9><@10501>10<@10502>6<@10503>8<@10504>1.5<@10505>2<@10506>1<@14002><ON><@12011><PUSH><OK><OK><Esc>
{FS}
)";

TEST(SectionEndToEnd, IBeamTurnedUpWithAnExtraRecoveryPoint)
{
    PropertyRecord p{};
    std::string why;
    ASSERT_TRUE(BeamPropertyAfter(kIBeam, &p, &why)) << why;
    EXPECT_EQ(p.optionB, 9);
    EXPECT_EQ(p.value[50], 1.0);
    EXPECT_EQ(p.value[46], 15.0);
    // Up: Izz is the integral of sketch y^2, Iyy of x^2.
    EXPECT_NEAR(p.value[1], 430.3983, 1e-3);
    EXPECT_NEAR(p.value[2], 112.875, 1e-3);
    // Point 15 (4, 5) turned to (y, -x) is measured from the shear centre, which lies on the web
    // 8.25 x 27 / (27 + 85.33) above the bottom flange's centre line (thin-walled value): 2.98294,
    // against the centroid's 4.234127.
    EXPECT_NEAR(p.value[8], 5 - 2.98294, 0.01);
    EXPECT_NEAR(p.value[9], 0, 1e-9);
    EXPECT_NEAR(p.value[16], 4.234127 - 2.98294, 0.01);  // neutral axis offset: minus the shear centre's
}

// A channel whose bottom flange overlaps the top one (Tb 5 > H - Tt 4): OK names the bottom
// thickness with its range (the box answered) and the dialog stays open until Cancel.
const char* kBadChannel = R"($ an invalid channel
{~1223}<@12501><PUSH><@14005><ON><OK><@19506>1<@12524><PUSH><@19000><~10><@10501>10<@10502>4<@10503>4<@10504>6<@10505>5<@10506>1<OK><Esc><Esc><Esc>
#ECHO(channel done)
)";

TEST(SectionEndToEnd, InvalidDimensionsAreNamedOnOk)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(kBeam, dir.File("beam.mod")), "");
    std::ofstream(dir.File("channel.prg")) << kBadChannel;
    const TarkoRun run = RunTarko(dir.path, {"beam.mod", "-P", "channel.prg"});
    ASSERT_EQ(run.status, 2) << run.out << run.err;  // the range message is an error line
    EXPECT_NE(run.out.find("channel done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("5 is not within Allowable Range ( 1E-15 to 4 )."), std::string::npos) << run.out;
}

}  // namespace
