// A NASTRAN deck of a parabolic laminated plate whose first two nodes give their results in a
// turned system, exported by the built program as an ANSYS deck of revision 5 and read back into
// an empty model: the plies and the nodes' output systems come back, and a force given in the
// turned system goes out in the turned node's own directions.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string kSysLamDbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";

const char* const kSysLamDeck = "SOL 101\nCEND\nSUBCASE 1\n  LOAD = 10\n  SPC = 1\nBEGIN BULK\n"
                         "CORD2R,13,,0.,0.,0.,0.,0.,1.,\n,0.,1.,0.\n"
                         "GRID,1,,0.,0.,0.,13\nGRID,2,,2.,0.,0.,13\nGRID,3,,2.,2.,0.\nGRID,4,,0.,2.,0.\n"
                         "GRID,5,,1.,0.,0.\nGRID,6,,2.,1.,0.\nGRID,7,,1.,2.,0.\nGRID,8,,0.,1.,0.\n"
                         "CQUAD8,1,1,1,2,3,4,5,6,\n,7,8\n"
                         "PCOMP,1,,,,,,,\n,1,0.01,0.,YES,1,0.02,90.,YES\n"
                         "MAT1,1,2.1E11,,0.3,7800.\nSPC1,1,123456,4,3\nFORCE,10,3,,100.,1.,0.,0.\n"
                               "FORCE,10,2,13,100.,1.,0.,0.\nENDDATA\n";

std::string SysLamSlurp(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// File Export of ANSYS revision 5 to name: options OK, the file, SHELL91 for the laminate, the
// constraint set, every load set.
std::string SysLamWriteProgram(const std::string& name)
{
    return "{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\n" + name + "<OK>\nN\n<OK>\n<@12503><SP><OK>\n#OPT(N)\n";
}

}  // namespace

TEST(AnsSystemsLaminatesProgram, ParabolicLaminateAndTurnedNodesComeBack)
{
    TempFolder dir;
    std::ofstream(dir.File("plate.bdf")) << kSysLamDeck;
    std::ofstream(dir.File("empty.txt")) << "";
    ASSERT_EQ(RunBuiltProgram(kSysLamDbtool, dir.path, {"load", "source.mod", "empty.txt"}).status, 0);
    ASSERT_EQ(RunBuiltProgram(kSysLamDbtool, dir.path, {"load", "back.mod", "empty.txt"}).status, 0);
    std::ofstream(dir.File("import.prg")) << "#DELAY(1)\n{FIM}<OK>plate.bdf<OK>\n{FS}\n";
    const TarkoRun imported = RunTarko(dir.path, {"source.mod", "-P", "import.prg"});
    ASSERT_NE(imported.out.find("1 Element(s) Translated."), std::string::npos) << imported.out;

    std::ofstream(dir.File("write.prg")) << SysLamWriteProgram("plate.ans");
    const TarkoRun written = RunTarko(dir.path, {"source.mod", "-P", "write.prg"});
    const std::string deck = SysLamSlurp(dir.File("plate.ans"));
    // The deck's lines end in CR LF.
    EXPECT_NE(deck.find("ET,1,SHELL91"), std::string::npos) << written.out << deck;
    EXPECT_NE(deck.find("NROTAT,1,2\r\n"), std::string::npos) << deck;
    // The force of 100 along the turned system's x (global Y) on a turned node: F in the node's
    // own directions.
    EXPECT_NE(deck.find("F,2,FX,100.\r\n"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("F,2,FY,100."), std::string::npos) << deck;

    std::ofstream(dir.File("read.prg")) << "#DELAY(1)\n{FIM}<@14004><SP><OK><@14002><SP><OK>plate.ans<OK><OK>\n{FS}\n";
    const TarkoRun read = RunTarko(dir.path, {"back.mod", "-P", "read.prg"});
    ASSERT_NE(read.out.find("1 Element(s) Translated."), std::string::npos) << read.out;
    const std::string back = RunBuiltProgram(kSysLamDbtool, dir.path, {"dump", "back.mod", "--entities"}).out;
    // Both plies with their thicknesses and angles, on a parabolic laminate element.
    EXPECT_NE(back.find("element 1 LAMINATE_PARABOLIC Quad8"), std::string::npos) << back;
    EXPECT_NE(back.find("LAMINATE_PARABOLIC 1 0 0 0 0 0 0 0 0 0 0 0.01 0 0.02 90"), std::string::npos) << back;

    // The model read back, written again, turns the same two nodes: their output system came back.
    std::ofstream(dir.File("again.prg")) << SysLamWriteProgram("again.ans");
    RunTarko(dir.path, {"back.mod", "-P", "again.prg"});
    const std::string again = SysLamSlurp(dir.File("again.ans"));
    EXPECT_NE(again.find("LOCAL,13,0,0.,0.,0.,90.,0.,0."), std::string::npos) << again;
    EXPECT_NE(again.find("NROTAT,1,2\r\n"), std::string::npos) << again;
    EXPECT_NE(again.find("F,2,FX,100.\r\n"), std::string::npos) << again;
}

// A laminate of 91 plies, ply 0 to ply 90, set by a program file: the layered element's real
// constants hold 90, so ply 0 goes first and the last ply is named as lost with its property.
TEST(AnsSystemsLaminatesProgram, PlyZeroGoesFirstAndThe91stPlyIsNamed)
{
    TempFolder dir;
    std::ofstream(dir.File("strip.txt"))
        << "material 1 E=200000 nu=0.3\nmaterial 2 E=50000 nu=0.3\nproperty 1 LAMINATE_PARABOLIC 1\n"
           "node 1 0 0 0\nnode 2 2 0 0\nnode 3 2 2 0\nnode 4 0 2 0\nnode 5 1 0 0\nnode 6 2 1 0\nnode 7 1 2 0\n"
           "node 8 0 1 0\nelement 1 LAMINATE_PARABOLIC Quad8 1 1 2 3 4 5 6 7 8\n"
           "constraintset 1 title=Hold\nconstraint 1 1 111111\n";
    ASSERT_EQ(RunBuiltProgram(kSysLamDbtool, dir.path, {"load", "strip.mod", "strip.txt"}).status, 0);
    std::ofstream(dir.File("plies.bas")) << "Sub Main\n    Dim k As Long\n"
                                            "    If zub_PropAddLamina(1, 0, 2, 0.5, 30) = 0 Then Print \"ply refused\"\n"
                                            "    For k = 1 To 90\n"
                                            "        If zub_PropAddLamina(1, k, 1, 0.01, 0) = 0 Then Print \"ply refused\"\n"
                                            "    Next\nEnd Sub\n";
    std::ofstream(dir.File("write.prg")) << "#RUN(plies.bas)\n{FTM}<@14004><SP><OK>\n<@14002><SP><OK>\nstrip.ans<OK>\n"
                                            "#OPT(N)\n#OPT(N)\n#OPT(N)\n<OK>\n#OPT(N)\n";
    const TarkoRun written = RunTarko(dir.path, {"strip.mod", "-P", "write.prg"});
    EXPECT_EQ(written.out.find("ply refused"), std::string::npos) << written.out;
    EXPECT_NE(written.out.find("Analysis program currently only supports laminates with up to 90 plys."),
              std::string::npos)
        << written.out;
    EXPECT_NE(written.out.find("Too Many Plys for Laminate 1. Some Plys have been lost."), std::string::npos)
        << written.out;
    const std::string deck = SysLamSlurp(dir.File("strip.ans"));
    // SHELL99 for more than 16 plies: their count, then material, angle and thickness of each, ply 0
    // first; ply 89 is the last that fits.
    EXPECT_NE(deck.find("R,1,90,0\r\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("RMODIF,1,13,2,30.,0.5\r\nRMODIF,1,16,1,0.,0.01\r\n"), std::string::npos) << deck;
    EXPECT_NE(deck.find("RMODIF,1,280,1,0.,0.01\r\n"), std::string::npos) << deck;
    EXPECT_EQ(deck.find("RMODIF,1,283,"), std::string::npos) << deck;
}
