// The built program imports a CDB file through File, Import, Analysis Model, ANSYS and the
// revision dialog from a program file, saves the model, and dbtool counts what the deck brought.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(AnsEndToEnd, CdbImportedFromAProgramFile)
{
    TempFolder dir;
    std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/ansys/model.cdb", dir.File("model.cdb"));
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "new.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import_ansys.prg"))
        << "#DELAY(1)\n{FIM}<@14004><SP><OK><@14002><SP><OK>model.cdb<OK>\n{FS}\n#ECHO(deck imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"new.mod", "-P", "import_ansys.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("27 Node(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("2 Element(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Skipping MPTEMP"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("deck imported"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "new.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 7: 27 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: 2 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 24: 2 records"), std::string::npos) << dump.out;
}
