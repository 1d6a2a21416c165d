// The report formats that ship beside the program: List, Output, Standard offers them with no
// library of the user's own, and a program file answers its dialogs (the output sets, the report
// dialog 141 with its first format, the nodes) and gets the report.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

TEST(FormatLibraryDefault, ListOutputStandardRunsFromAProgramFile)
{
    TempFolder dir;
    std::ofstream(dir.File("m.txt")) << "node 1 0 0 0\nnode 2 1 0 0\noutputset 1 title=Case\n"
                                     << "outputvector 1 1 1 nodal title=Disp\n"
                                     << "outputvalue 1 1 1 0.5\noutputvalue 1 1 2 1.5\n";
    const TarkoRun load =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"load", "m.mod", "m.txt"});
    ASSERT_EQ(load.status, 0) << load.out << load.err;
    std::ofstream(dir.File("l.prg")) << "#DELAY(1)\n{~1568}<OK><@11404><OK><OK>\n#ECHO(listed)\n";
    const TarkoRun run = RunTarko(dir.path, {"m.mod", "-NOSPL", "-P", "l.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err.find("no input left"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("Format  : Nodal Displacements"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("1.500000E+0"), std::string::npos) << run.out;
}

}  // namespace
