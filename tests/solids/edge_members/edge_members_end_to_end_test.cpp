// Mesh, Edge Members from its menu row in a program file: a rod property along the free edges of
// a 4 x 4 plate makes the 16 boundary members, and the saved model holds them.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(EdgeMembersEndToEnd, MenuRowFromAProgramFile)
{
    TempFolder dir;
    {
        std::ifstream plate(std::string(TARKO_SOURCE_DIR) + "/tests/fixtures/models/plate_4x4.txt");
        std::stringstream text;
        text << plate.rdbuf() << "property 2 ROD 1 1.0 title=\"Edge\"\n";
        std::ofstream(dir.File("plate.txt")) << text.str();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "plate.mod", "plate.txt"}).status, 0);
    // Every element, property 2, every node as the limit; the count's box, then save.
    std::ofstream(dir.File("edges.prg")) << "#DELAY(1)\n{SD}<@12503><SP><OK>2<OK><@12503><SP><OK><OK>\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "edges.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("16 Element(s) Created."), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "plate.mod"});
    EXPECT_NE(dump.out.find("type 8: 32 records"), std::string::npos) << dump.out;
}
