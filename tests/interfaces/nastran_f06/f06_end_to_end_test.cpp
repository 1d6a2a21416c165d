// The built program reads a listing through File, Import, Analysis Results from a program file and
// saves the model; dbtool shows the output sets and vectors. nasread reads the same listing into a
// scratch model on its own.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {
std::string Fixture(const std::string& name) { return std::string(TARKO_FIXTURES) + "/nastran/" + name; }
}  // namespace

TEST(F06EndToEnd, ListingImportedFromAProgramFile)
{
    TempFolder dir;
    {
        std::ifstream in(Fixture("modes.f06"), std::ios::binary);
        std::ofstream(dir.File("modes.f06"), std::ios::binary) << in.rdbuf();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "node 1 0 0 0\nnode 2 1 0 0\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "empty.mod", "base.txt"}).status, 0);
    // No mesh: the command asks first. Then the Translate dialog (NASTRAN), the file, the question.
    std::ofstream(dir.File("read_f06.prg"))
        << "#DELAY(1)\n{FIR}#OPT(Y)<OK>modes.f06<OK>#OPT(Y)\n{FS}\n#ECHO(listing read)\n";
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "read_f06.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("listing read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "empty.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 31.62278 \"Mode 1 31.62278 Hz\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("set 2 63.24555 \"Mode 3 63.24555 Hz\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("vector 2 3 kind 7 type 1 min -1 max 1 \"T2 Translation\""), std::string::npos) << out.out;
}

TEST(F06EndToEnd, NasreadPrintsSetsVectorsAndValues)
{
    TempFolder dir;
    const std::string nasread = std::string(TARKO_BINARY_DIR) + "/tools/nasread";
    const TarkoRun run =
        RunBuiltProgram(nasread, dir.path, {Fixture("energy.f06"), "--values", "--answer", "15111=no"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("set 1 0 \"KZW/NASTRAN Case 3\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("vector 1 80000 kind 8 type 0 min 4 max 6 \"Strain Energy\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("value 1 80001 2 60"), std::string::npos) << run.out;
    EXPECT_EQ(RunBuiltProgram(nasread, dir.path, {Fixture("energy.f06"), "--answer", "15111"}).status, 2);
}

TEST(F06EndToEnd, PlateCornerStressesFromAProgramFile)
{
    TempFolder dir;
    {
        std::ifstream in(Fixture("plate_stresses.f06"), std::ios::binary);
        std::ofstream(dir.File("plate.f06"), std::ios::binary) << in.rdbuf();
    }
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("plate.txt")) << "material 1 E=210000 nu=0.3\nproperty 1 PLATE 1 0.1\n"
                                            "node 1 0 0 0\nnode 2 1 0 0\nnode 3 1 1 0\nnode 4 0 1 0\n"
                                            "element 21 PLATE Quad4 1 1 2 3 4\nelement 22 PLATE Tria3 1 1 2 3\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "plate.mod", "plate.txt"}).status, 0);
    // The Translate dialog, the file, the question before reading and the corner question.
    std::ofstream(dir.File("read_plate_f06.prg")) << "#DELAY(1)\n{FIR}<OK>plate.f06<OK>#OPT(Y)#OPT(Y)\n{FS}\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "read_plate_f06.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "plate.mod"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("\"Plate Top X Normal Stress\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"PltC1 Top X Normal Stress\""), std::string::npos) << out.out;
}

// File, Import, Analysis Results chosen in its dialog: a FIFO (which no one writes), as an OUTPUT2
// file and as a listing, is refused at once by its kind with the reader's message, the program
// goes on, and the model keeps no set.
TEST(F06EndToEnd, AFifoOrAFolderChosenForImportIsRefusedAtOnce)
{
    TempFolder dir;
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("base.txt")) << "node 1 0 0 0\nnode 2 1 0 0\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "empty.mod", "base.txt"}).status, 0);
    ASSERT_EQ(mkfifo(dir.File("results.op2").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(dir.File("listing.f06").c_str(), 0600), 0);
    // The mesh question, the Translate dialog, the file, then the box of the refusal.
    std::ofstream(dir.File("refuse.prg")) << "#DELAY(1)\n{FIR}#OPT(Y)<OK>results.op2<OK><OK>\n"
                                             "{FIR}#OPT(Y)<OK>listing.f06<OK><OK>\n{FS}\n#ECHO(still here)\n";
    TarkoRunOptions limit;
    limit.limitSeconds = 60;
    const TarkoRun run = RunTarko(dir.path, {"empty.mod", "-P", "refuse.prg"}, "", limit);
    EXPECT_NE(run.out.find("still here"), std::string::npos) << run.out << run.err;
    for (const char* text :
         {"Unable to Open File results.op2: is a FIFO, not a file.", "Unable to Open File listing.f06: is a FIFO, not a file."})
        EXPECT_NE(run.out.find(text), std::string::npos) << text << "\n" << run.out << run.err;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "empty.mod"});
    EXPECT_EQ(out.out.find("set 1 "), std::string::npos) << out.out;
}
