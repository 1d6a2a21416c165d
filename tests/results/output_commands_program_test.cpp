// The built program runs Envelope over all sets with the set summary, Copy of one set and Compare
// headless from a program file; the saved store is read back with dbtool and the envelope, its
// summary and the copy are recomputed with numpy from the fixture's own values.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Four quads; three output sets, each with a nodal displacement vector and an elemental stress
// vector. Node 5 is missing from set 2 and element 3 from set 3.
std::string BracketModel()
{
    std::string t =
        "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
        "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
        "node 7 0 2 0\nnode 8 1 2 0\nnode 9 2 2 0\n"
        "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
        "element 3 PLATE Quad4 1 4 5 8 7\nelement 4 PLATE Quad4 1 5 6 9 8\n";
    const double nodal[3][9] = {{1.5, -2, 3, 0.25, 7, -1, 2, 2, -4},
                                {-3, 4, 3, 1.25, 99, -6, 2.5, 1, 4},
                                {2, -5, 1, 0.5, -8, 6, 2, 3, -4.5}};
    const double elemental[3][4] = {{10, -20, 30, 5}, {-15, 25, 12, 5}, {11, -30, 99, -6}};
    for (int s = 0; s < 3; s++) {
        t += "outputset " + std::to_string(s + 1) + " title=Case" + std::to_string(s + 1) + "\n";
        t += "outputvector " + std::to_string(s + 1) + " 1 1 nodal title=Disp\n";
        t += "outputvector " + std::to_string(s + 1) + " 3001 4 elemental title=Stress\n";
        for (int n = 0; n < 9; n++)
            if (!(s == 1 && n == 4))
                t += "outputvalue " + std::to_string(s + 1) + " 1 " + std::to_string(n + 1) + " " +
                     std::to_string(nodal[s][n]) + "\n";
        for (int e = 0; e < 4; e++)
            if (!(s == 2 && e == 2))
                t += "outputvalue " + std::to_string(s + 1) + " 3001 " + std::to_string(e + 1) + " " +
                     std::to_string(elemental[s][e]) + "\n";
    }
    return t;
}

// Envelope Max with Set Info over all sets (new sets 4 and 5); Copy of set 2 into a new set 6;
// Compare of set 2 with its copy, then of set 1 with the envelope listing the details.
const char* kProgram =
    "{~1243}<@13002><ON><@12503><PUSH>\r\n"
    "{~1240}<@19514>2<OK>\r\n"
    "{~1718}<@19514>2<@19515>6<OK>\r\n"
    "{~1718}<@13001><ON><@19514>1<@19515>4<OK>\r\n"
    "{FS}\r\n#ECHO(program done)\r\n";

const char* kCheck =
    "import re, sys\n"
    "import numpy as np\n"
    "vals = {}\n"
    "titles = {}\n"
    "for l in open('dump.txt'):\n"
    "    p = l.split()\n"
    "    if p[0] == 'value': vals[(int(p[1]), int(p[2]), int(p[3]))] = float(p[4])\n"
    "    if p[0] == 'set': titles[int(p[1])] = l.split('\"')[1]\n"
    "assert titles[4] == 'ENVELOPE' and titles[5] == 'ENVELOPE SET SUMMARY' and titles[6] == 'COPY', titles\n"
    "bad = 0\n"
    "for vec, ents in ((1, range(1, 10)), (3001, range(1, 5))):\n"
    "    for e in ents:\n"
    "        have = [(s, vals[(s, vec, e)]) for s in (1, 2, 3) if (s, vec, e) in vals]\n"
    "        a = np.array([v for s, v in have], dtype=np.float32)\n"
    "        k = int(np.argmax(a))\n"
    "        want, src = float(a[k]), have[k][0]\n"
    "        got = vals.get((4, vec, e))\n"
    "        if got is None or abs(got - want) > 1e-5 * max(1, abs(want)): bad += 1; print('env', vec, e, got, want)\n"
    "        if vals.get((5, vec, e)) != src: bad += 1; print('summary', vec, e, vals.get((5, vec, e)), src)\n"
    "for (s, vec, e), v in vals.items():\n"
    "    if s == 2 and vals.get((6, vec, e)) != v: bad += 1; print('copy', vec, e)\n"
    "print('checked', bad)\n"
    "sys.exit(1 if bad else 0)\n";

}  // namespace

TEST(OutputCommandsProgram, EnvelopeCopyAndCompareFromAProgramFile)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(BracketModel(), dir.File("bracket_results.mod")), "");
    std::ofstream(dir.File("envelope.prg"), std::ios::binary) << kProgram;
    const TarkoRun run = RunTarko(dir.path, {"bracket_results.mod", "-P", "envelope.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Copying to Output Set 4..."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Copying to Output Set 6..."), std::string::npos) << run.out;
    // The copy compares equal; the envelope differs from set 1 where another set was larger.
    EXPECT_NE(run.out.find("No Differences Found."), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("MxDiff"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("   ID        9    Vec1          -4."), std::string::npos) << run.out;

    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                          {"output", "bracket_results.mod", "--values"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    std::ofstream(dir.File("dump.txt")) << dump.out;
    std::ofstream(dir.File("check.py")) << kCheck;
    const TarkoRun check = RunBuiltProgram("/usr/bin/python3", dir.path, {"check.py"});
    EXPECT_EQ(check.status, 0) << check.out << check.err << dump.out;
    EXPECT_NE(check.out.find("checked 0"), std::string::npos) << check.out;
}
