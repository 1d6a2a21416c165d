// The built program computes the section properties of a selected plate mesh from the Tools menu
// through a program file and prints them.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Elements 1 to 16 of the 100 x 100 plate, the y axis offered (global X) accepted.
const char* kProgram = R"($ section properties of the plate mesh
{~1723}<@11701>1<@11702>16<OK><OK>
#ECHO(section done)
)";

TEST(SectionEndToEnd, MeshPropertiesOfASquarePlate)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromFixture("plate_4x4.txt", dir.File("plate.mod")), "");
    std::ofstream(dir.File("section.prg")) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "section.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("section done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Section Properties:"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("A=   10000."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Cy=  50."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Iyy= 8333333."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Torsional Constant:"), std::string::npos) << run.out;
}

}  // namespace
