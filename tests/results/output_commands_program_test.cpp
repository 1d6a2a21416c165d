// The built program runs Envelope over all sets with the set summary, Copy of one set and Compare
// headless from a program file; the saved store is read back with dbtool and the envelope, its
// summary and the copy are recomputed with numpy from the fixture's own values.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

// Four quads; three output sets, each with a nodal displacement vector and an elemental stress
// vector. Node 5 is missing from set 2 and element 3 from set 3.
std::string BracketModel()
{
    std::string t = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                    "node 1 0 0 0\nnode 2 1 0 0\nnode 3 2 0 0\nnode 4 0 1 0\nnode 5 1 1 0\nnode 6 2 1 0\n"
                    "node 7 0 2 0\nnode 8 1 2 0\nnode 9 2 2 0\n"
                    "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
                    "element 3 PLATE Quad4 1 4 5 8 7\nelement 4 PLATE Quad4 1 5 6 9 8\n";
    const double nodal[3][9] = {
        {1.5, -2, 3, 0.25, 7, -1, 2, 2, -4}, {-3, 4, 3, 1.25, 99, -6, 2.5, 1, 4}, {2, -5, 1, 0.5, -8, 6, 2, 3, -4.5}};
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
// Compare of set 2 with its copy, then of set 1 with the envelope listing the details; a copy of
// set 2 with More... and then set 3 with Skip into a new set 7.
const char* kProgram = "{~1243}<@13002><ON><@12503><PUSH>\r\n"
                       "{~1240}<@19514>2<OK>\r\n"
                       "{~1240}<@19514>2<@12505><PUSH><@14102><ON><@19514>3<OK>\r\n"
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
    "assert titles[4] == 'ENVELOPE' and titles[5] == 'ENVELOPE SET SUMMARY' and titles[6] == 'COPY' and titles[7] == 'COPY', titles\n"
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
    "    if s == 3 and (7, vec, e) not in vals: bad += 1; print('missing', vec, e)\n"
    "    if s == 3 and vals.get((7, vec, e)) != vals.get((2, vec, e), v): bad += 1; print('skip', vec, e)\n"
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

namespace {

// Four quads, a cylindrical system, forces, and one output set: a total translation with its
// X, Y, Z components, an elemental stress, a magnitude/phase pair and an empty vector 20 (the
// active vector).
const char* kModelAll = "material 1 E=70000 nu=0.3\nproperty 1 PLATE 1 1.0\n"
                        "csys 5 cyl 0 0 0 0 0 0\n"
                        "node 1 1 0 0\nnode 2 2 0 0\nnode 3 3 0 0\nnode 4 1 1 0\nnode 5 2 1 0\nnode 6 3 1 0\n"
                        "node 7 1 2 0\nnode 8 2 2 0\nnode 9 3 2 0\n"
                        "element 1 PLATE Quad4 1 1 2 5 4\nelement 2 PLATE Quad4 1 2 3 6 5\n"
                        "element 3 PLATE Quad4 1 4 5 8 7\nelement 4 PLATE Quad4 1 5 6 9 8\n"
                        "loadset 1\nload 1 force 1 1 - -\nload 1 force 1 - 2 -\nload 1 force 5 3 4 -\n"
                        "outputset 1 title=Run\n"
                        "outputvector 1 1 1 nodal title=\"Total Translation\"\n"
                        "outputvector 1 2 1 nodal title=T1\noutputvector 1 3 1 nodal title=T2\n"
                        "outputvector 1 4 1 nodal title=T3\n"
                        "outputvector 1 3001 4 elemental title=Stress\n"
                        "outputvector 1 10 1 nodal title=Mag\noutputvector 1 1000010 1 nodal title=Phase\n"
                        "outputvector 1 20 0 nodal title=Hand\n";

std::string ModelAll()
{
    std::string t = kModelAll;
    for (int n = 1; n <= 9; n++) {
        const double x = n * 0.5, y = 2.0 - n * 0.25, z = (n % 3) * 0.1;
        const std::string id = std::to_string(n);
        t += "outputvalue 1 2 " + id + " " + std::to_string(x) + "\n";
        t += "outputvalue 1 3 " + id + " " + std::to_string(y) + "\n";
        t += "outputvalue 1 4 " + id + " " + std::to_string(z) + "\n";
        t += "outputvalue 1 1 " + id + " " + std::to_string(std::sqrt(x * x + y * y + z * z)) + "\n";
        t += "outputvalue 1 10 " + id + " " + std::to_string(n) + "\n";
        t += "outputvalue 1 1000010 " + id + " " + std::to_string(n * 20) + "\n";
    }
    for (int e = 1; e <= 4; e++) t += "outputvalue 1 3001 " + std::to_string(e) + " " + std::to_string(e * e) + "\n";
    return t;
}

// Every other command from its menu row: Define, Fill, Calculate, Convert, From Load, Linear
// (whose set cleanup links the translation components), Transform, Error Estimate, corners,
// Convert Complex and Expand Complex.
const char* kProgramAll = "{~1237}<@11101>6<@10501>42<OK>\r\n"
                          "{~1238}<@11701>1<@11702>4<OK><@10501>2*!i<OK>\r\n"
                          "{~1242}<@11701>1<@11702>1<OK><@11401>calc<@10501>!case*100+!i<OK><@11701>1<@11702>9<OK>\r\n"
                          "{~1239}#OPT(Y)#OPT(Y)\r\n"
                          "{~1245}<OK>\r\n"
                          "{~1241}<@10501>1.0<OK>\r\n"
                          "{~1246}<@19514>2<@19516>1<@19502>5<OK>\r\n"
                          "{~1244}<@19514>1<@19516>3001<OK>\r\n"
                          "{~1247}<@14001><ON><@19514>1<@19516>3001<OK>\r\n"
                          "{~1255}<@19514>1<OK>\r\n"
                          "{~1256}<@19514>1<OK>\r\n"
                          "{FS}\r\n#ECHO(program done)\r\n";

}  // namespace

TEST(OutputCommandsProgram, EveryCommandRunsFromItsMenuRow)
{
    TempFolder dir;
    ASSERT_EQ(BuildModelFromText(ModelAll(), dir.File("all.mod")), "");
    std::ofstream(dir.File("all.prg"), std::ios::binary) << kProgramAll;
    const TarkoRun run = RunTarko(dir.path, {"all.mod", "-P", "all.prg"});
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("program done"), std::string::npos) << run.out;
    const TarkoRun dump =
        RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path, {"output", "all.mod", "--values"});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::string& d = dump.out;
    auto has = [&](const std::string& s) { return d.find(s) != std::string::npos; };
    EXPECT_TRUE(has("value 1 20 6 42")) << "Define" << run.out << run.err;
    EXPECT_TRUE(has("value 1 20 3 6")) << "Fill";
    EXPECT_TRUE(has("\"calc\"")) << "Calculate";
    EXPECT_TRUE(has("value 1 300000 9 109")) << "Calculate at node 9 of set 1";
    EXPECT_TRUE(has("-Converted Vec")) << "Convert";
    EXPECT_TRUE(has("\"TOTAL FORCE Set 1\"")) << "From Load";
    EXPECT_TRUE(has("set 2 ") && has("\"LINEAR COMBINATION\"")) << "Linear";
    EXPECT_TRUE(has("\"R CS 5 Total Translation\"")) << "Transform";
    EXPECT_TRUE(has("\"ERROR ESTIMATE 3001\"")) << "Error Estimate";
    EXPECT_TRUE(has("\"C4 Stress\"")) << "corners";
    EXPECT_TRUE(has("vector 1 2000010 ")) << "Convert Complex";
    EXPECT_TRUE(has("\"Freq 0., Phase 330.\"")) << "Expand Complex";
    // No vector that holds values keeps the unset range.
    EXPECT_FALSE(has("9.98999")) << d;
    EXPECT_FALSE(has("9.99e+30")) << d;
}
