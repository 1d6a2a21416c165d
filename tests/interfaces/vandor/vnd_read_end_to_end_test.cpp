// The built program imports a Vandor command file into an empty model through File, Import,
// Analysis Model from a program file and saves it: dbtool counts what the file brought, a second
// import leaves the same entities, and the NASTRAN deck of the imported model, read by meshio,
// has the file's nodes and elements.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(VndReadEndToEnd, CommandFileImportedFromAProgramFile)
{
    TempFolder dir;
    std::filesystem::copy_file(std::string(TARKO_FIXTURES) + "/vandor/mixed_static.gfm", dir.File("mixed.gfm"));
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "empty.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import_vandor.prg"))
        << "#DELAY(1)\n{FIM}<@14007><SP><OK>mixed.gfm<OK>\n{FS}\n#ECHO(file imported)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "import_vandor.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("1 Coordinate System(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("93 Node(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("11 Element(s) Translated."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("file imported"), std::string::npos) << run.out;
    const TarkoRun dump = RunBuiltProgram(dbtool, dir.path, {"dump", "empty.mod"});
    ASSERT_EQ(dump.status, 0);
    EXPECT_NE(dump.out.find("type 7: 93 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 8: 11 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 9: 1 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 10: 1 records"), std::string::npos) << dump.out;
    EXPECT_NE(dump.out.find("type 11: 7 records"), std::string::npos) << dump.out;

    const TarkoRun first = RunBuiltProgram(dbtool, dir.path, {"dump", "empty.mod", "--entities"});
    const TarkoRun again = RunTarko(dir.path, {"empty.mod", "-P", "import_vandor.prg"});
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    const TarkoRun second = RunBuiltProgram(dbtool, dir.path, {"dump", "empty.mod", "--entities"});
    EXPECT_EQ(second.out, first.out);

    const TarkoRun deck =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path, {"empty.mod", "deck.bdf"});
    ASSERT_EQ(deck.status, 0) << deck.out << deck.err;
    const std::string script = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/vnd_meshio_judge.py";
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {script, "mixed.gfm", "deck.bdf"});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.out.find("93 nodes, 6 elements agree"), std::string::npos) << judge.out << judge.err;
}
