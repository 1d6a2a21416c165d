// A NASTRAN deck of three load sets, imported, written as an ANSYS deck of either revision and
// read back into an empty model by the built program: the three load sets come back as three, each
// with the loads it was written with.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string kDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

// Forces; a pressure, gravity, a moment and an enforced displacement; a force and temperatures.
const char* const LOAD_SETS_DECK = "SOL 101\nCEND\nSUBCASE 1\n  LOAD = 10\n  SPC = 1\nSUBCASE 2\n  LOAD = 20\n  SPC = 1\n"
                         "SUBCASE 3\n  LOAD = 30\n  SPC = 1\nBEGIN BULK\n"
                         "GRID,1,,0.,0.,0.\nGRID,2,,1.,0.,0.\nGRID,3,,1.,1.,0.\nGRID,4,,0.,1.,0.\nGRID,5,,2.,0.,0.\n"
                         "GRID,6,,2.,1.,0.\nCQUAD4,1,1,1,2,3,4\nCQUAD4,2,1,2,5,6,3\nPSHELL,1,1,0.01,1,,1\n"
                         "MAT1,1,2.1E11,,0.3,7800.\nSPC1,1,123456,1,4\nSPC1,1,3,3\n"
                         "FORCE,10,5,,100.,1.,0.,0.\nFORCE,10,6,,100.,1.,0.,0.\n"
                         "PLOAD4,20,1,1000.\nGRAV,20,,9.81,0.,0.,-1.\nMOMENT,20,5,,10.,0.,0.,1.\nSPCD,20,3,3,0.01\n"
                         "FORCE,30,6,,50.,0.,1.,0.\nTEMP,30,1,100.\nTEMP,30,2,100.\nENDDATA\n";

int Records(const std::string& dump, int type)
{
    const std::string key = "type " + std::to_string(type) + ": ";
    const size_t at = dump.find(key);
    return at == std::string::npos ? 0 : std::atoi(dump.c_str() + at + key.size());
}

}  // namespace

TEST(AnsLoadSetsRoundTrip, ThreeLoadSetsWrittenAndReadBackStayThree)
{
    // The revision buttons of the ANSYS dialogs: 14001 revision 4.4, 14002 revision 5.
    for (const char* revision : {"14001", "14002"}) {
        SCOPED_TRACE(revision);
        TempFolder dir;
        std::ofstream(dir.File("three.bdf")) << LOAD_SETS_DECK;
        std::ofstream(dir.File("empty.txt")) << "";
        ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "source.mod", "empty.txt"}).status, 0);
        ASSERT_EQ(RunBuiltProgram(kDbtool, dir.path, {"load", "back.mod", "empty.txt"}).status, 0);
        std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FIM}<OK>three.bdf<OK>\n{FS}\n";
        const TarkoRun imported = RunTarko(dir.path, {"source.mod", "-P", "import.prg"});
        ASSERT_NE(imported.out.find("3 Load Set(s) Translated."), std::string::npos) << imported.out;
        std::ofstream(dir.File("write.prg"))
            << "{FTM}<@14004><SP><OK>\n<@" << revision << "><SP><OK>\nthree.ans<OK>\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n";
        const TarkoRun written = RunTarko(dir.path, {"source.mod", "-P", "write.prg"});
        ASSERT_NE(written.out.find("Load Set 30 Translated."), std::string::npos) << written.out << written.err;
        std::ofstream(dir.File("read.prg"))
            << "#DELAY(1)\n{FIM}<@14004><SP><OK><@" << revision << "><SP><OK>three.ans<OK><OK>\n{FS}\n";
        const TarkoRun read = RunTarko(dir.path, {"back.mod", "-P", "read.prg"});
        EXPECT_NE(read.out.find("3 Load Set(s) Translated."), std::string::npos) << read.out;
        const TarkoRun source = RunBuiltProgram(kDbtool, dir.path, {"dump", "source.mod"});
        const TarkoRun back = RunBuiltProgram(kDbtool, dir.path, {"dump", "back.mod"});
        EXPECT_EQ(Records(back.out, 12), 3) << back.out;  // load sets
        EXPECT_EQ(Records(back.out, 7), Records(source.out, 7)) << back.out;
    }
}
