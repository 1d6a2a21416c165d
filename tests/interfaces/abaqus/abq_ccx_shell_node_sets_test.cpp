// Decks of three-node shells, which the CalculiX road gives CalculiX as eight-node ones (three a
// triangle, with nodes amid and along its sides), whose supports and temperatures name node sets:
// the nodes along the sides take the conditions and temperatures of the side's ends from the sets
// as from lines of single nodes
// (the road stopped on a set, and an initial temperature of a set other than GLOBAL left them at
// CalculiX's 0, so that they strained by the whole temperature).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/tarko_child.h"

namespace {

const std::string SETS_ROAD = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";

bool SetsCcxMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

std::string SetsReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

}  // namespace

// A square of 3 by 3 cells of two triangles each, tilted 30 degrees about X, held in all six
// freedoms at a corner by a node set, warmed from 20 to 70: every node moves by alpha (T - Tref)
// times its distance from the held corner, with the initial and warm temperatures given for the
// set of every node (GLOBAL or another) or node by node.
TEST(AbqCcxShellNodeSets, TrianglesHeldAndWarmedThroughNodeSetsExpandFreely)
{
    if (SetsCcxMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 3;
    const double a = 90, tilt = 30 * M_PI / 180, strain = 1.2e-5 * 50;
    auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    std::map<int, std::array<double, 3>> at;
    std::ostringstream mesh;
    mesh.precision(15);
    mesh << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n";
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            at[node(i, j)] = {a * i / n, a * j / n * std::cos(tilt), a * j / n * std::sin(tilt)};
            mesh << node(i, j) << ", " << at[node(i, j)][0] << ", " << at[node(i, j)][1] << ", " << at[node(i, j)][2]
                 << "\n";
        }
    mesh << "*NSET, NSET=EVERY\nGLOBAL\n*NSET, NSET=HELD\n1\n*ELEMENT, TYPE=S3, ELSET=P1\n";
    for (int j = 0, e = 1; j < n; ++j)
        for (int i = 0; i < n; ++i, e += 2)
            mesh << e << ", " << node(i, j) << ", " << node(i + 1, j) << ", " << node(i + 1, j + 1) << "\n"
                 << e + 1 << ", " << node(i, j) << ", " << node(i + 1, j + 1) << ", " << node(i, j + 1) << "\n";
    mesh << "*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*EXPANSION, ZERO=20.\n1.2E-5\n"
            "*SHELL SECTION, ELSET=P1, MATERIAL=M1\n2.\n";
    std::string byNode20, byNode70;
    for (const auto& [k, p] : at) {
        byNode20 += std::to_string(k) + ", 20.\n";
        byNode70 += std::to_string(k) + ", 70.\n";
    }
    const struct {
        const char* name;
        std::string initial, warm;
        const char* held;
    } cases[] = {
        {"every node by GLOBAL", "GLOBAL, 20.\n", "GLOBAL, 70.\n", "HELD"},
        {"every node by another set", "EVERY, 20.\n", "EVERY, 70.\n", "HELD"},
        // The nodes amid the edges started at 0 here, with no word.
        {"initial by another set, warm and held node by node", "EVERY, 20.\n", byNode70, "1"},
        {"initial node by node, warm by GLOBAL", byNode20, "GLOBAL, 70.\n", "1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::ofstream(dir.File("hand.inp")) << mesh.str() << "*INITIAL CONDITIONS, TYPE=TEMPERATURE\n"
                                            << c.initial << "*BOUNDARY\n"
                                            << c.held << ", 1, 6\n*STEP\n*STATIC\n*TEMPERATURE\n"
                                            << c.warm << "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {SETS_ROAD, "hand.inp"});
        EXPECT_EQ(road.status, 0) << road.out << road.err;
        if (road.status != 0) continue;
        EXPECT_NE(road.out.find("18 three-node shells as 54 eight-node shells (S8R)"), std::string::npos) << road.out;
        std::map<int, std::array<double, 3>> printed;
        std::istringstream lines(SetsReadFile(dir.File("hand_ccx.dat")));
        for (std::string line; std::getline(lines, line);) {
            int k;
            std::array<double, 3> u;
            if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &k, &u[0], &u[1], &u[2]) == 4) printed[k] = u;
        }
        ASSERT_EQ(printed.size(), at.size()) << SetsReadFile(dir.File("hand_ccx.dat"));
        for (const auto& [k, p] : at)
            for (int q = 0; q < 3; ++q)
                EXPECT_NEAR(printed.at(k)[q], strain * (p[q] - at[1][q]), 1e-6)
                    << "node " << k << ", freedom " << q + 1;
    }
}

// A set the deck does not define stops the road, naming it.
TEST(AbqCcxShellNodeSets, AnUndefinedSetIsNamed)
{
    TempFolder dir;
    std::ofstream(dir.File("hand.inp"))
        << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 10., 0., 0.\n3, 10., 10., 0.\n"
           "*ELEMENT, TYPE=S3, ELSET=P1\n1, 1, 2, 3\n*MATERIAL, NAME=M1\n*ELASTIC\n1000., 0.3\n"
           "*SHELL SECTION, ELSET=P1, MATERIAL=M1\n1.\n*BOUNDARY\nNOWHERE, 1, 6\n*STEP\n*STATIC\n*CLOAD\n3, 3, 1.\n"
           "*END STEP\n";
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {SETS_ROAD, "hand.inp"});
    EXPECT_EQ(road.status, 3) << road.out << road.err;
    EXPECT_NE(road.out.find("*BOUNDARY of node set NOWHERE, which the deck does not define"), std::string::npos)
        << road.out;
}
