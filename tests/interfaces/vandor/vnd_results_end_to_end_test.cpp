// The built program reads generated binary Vandor results into a two-node model through File,
// Import, Analysis Results from a program file (the displacement file confirmed, the mode-shape
// and stress files declined) and saves it; dbtool lists the output sets, and numpy checks the values and the
// total translation the clean-up derived.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/tarko_child.h"

TEST(VndResultsEndToEnd, GeneratedResultsReadFromAProgramFile)
{
    TempFolder dir;
    const std::string vandor = std::string(TARKO_FIXTURES) + "/../interfaces/vandor/";
    ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path, {vandor + "vnd_results_gen.py", dir.path}).status, 0);
    const std::string dbtool = std::string(TARKO_BINARY_DIR) + "/tools/dbtool";
    std::ofstream(dir.File("frame.txt")) << "node 1 0 0 0\nnode 2 1 0 0\n";
    ASSERT_EQ(RunBuiltProgram(dbtool, dir.path, {"load", "frame.mod", "frame.txt"}).status, 0);
    // No elements: the command asks first. Then the Translate dialog, the file and the three files' questions.
    std::ofstream(dir.File("read_vandor.prg"))
        << "#DELAY(1)\n{FIR}#OPT(Y)<@14007><SP><OK>frame.lcd<OK>#OPT(Y)#OPT(N)#OPT(N)\n{FS}\n#ECHO(results read)\n";
    const TarkoRun run = RunTarko(dir.path, {"frame.mod", "-P", "read_vandor.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("results read"), std::string::npos) << run.out;
    const TarkoRun out = RunBuiltProgram(dbtool, dir.path, {"output", "frame.mod", "--values"});
    ASSERT_EQ(out.status, 0);
    EXPECT_NE(out.out.find("set 1 0 \"Vandor Case 1\""), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("set 2 0 \"Vandor Case 2\""), std::string::npos) << out.out;
    EXPECT_EQ(out.out.find("set 3 "), std::string::npos) << out.out;
    EXPECT_NE(out.out.find("\"X Reaction Force\""), std::string::npos) << out.out;
    std::ofstream(dir.File("listing.txt")) << out.out;
    // Displacement case c, node n, component k is c * 10 + n + k / 10; vector 1 is their length.
    const std::string check = "import numpy, re\n"
                              "vals = {}\n"
                              "for line in open('listing.txt'):\n"
                              "    m = re.match(r'value (\\d+) (\\d+) (\\d+) (\\S+)', line)\n"
                              "    if m: vals[tuple(int(g) for g in m.groups()[:3])] = float(m.group(4))\n"
                              "bad = 0\n"
                              "for c in (1, 2):\n"
                              "    for n in (1, 2):\n"
                              "        t = numpy.array([c * 10 + n + k / 10 for k in range(3)])\n"
                              "        got = numpy.array([vals[(c, v, n)] for v in (2, 3, 4)])\n"
                              "        bad += not numpy.allclose(got, t, rtol=1e-6)\n"
                              "        bad += not numpy.isclose(vals[(c, 1, n)], numpy.linalg.norm(t), rtol=1e-6)\n"
                              "print('checked', bad, 'bad')\n"
                              "raise SystemExit(bad)\n";
    std::ofstream(dir.File("check.py")) << check;
    const TarkoRun judge = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(judge.status, 0) << judge.out << judge.err;
    EXPECT_NE(judge.out.find("checked 0 bad"), std::string::npos) << judge.out << judge.err;
}
