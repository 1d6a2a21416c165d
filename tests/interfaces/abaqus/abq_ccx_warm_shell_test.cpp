// Warmed shells held at a single node, solved by CalculiX through tools/peers/ccx_solve.py. Held
// in all six freedoms at one node a shell is statically determinate, so a uniform warming moves
// every node by alpha (T - Tref) times its distance from the held node, without stress or turn.
// CalculiX's expanded shells have no stiffness against the turn about a node's normal (the nodes
// it makes of a shell node lie along the normal), so the held turn must reach it in another form,
// or the shell turns by an arbitrary rigid rotation about its normal.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

using WarmVec = std::array<double, 3>;

const std::string WARM_ROAD = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";
const char* const WARM_TURN_LINE = "the turn about the shells' normal held at 1 node (";

bool WarmCcxMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

std::string WarmReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

WarmVec WarmAdd(const WarmVec& a, const WarmVec& b, double s = 1)
{
    return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]};
}

// Exports the model's deck through the program (constraint set 1 as the model's boundary, the
// load set as the step), runs the road from the program file and reads the results back into the
// model: (vector, node) -> value of output set 1. The road's log goes to *road.
std::map<std::pair<int, int>, double> WarmRoadSolve(TempFolder& dir, const std::string& model,
                                                    const std::string& before, std::string* road, int status = 0)
{
    EXPECT_EQ(BuildModelFromText(model, dir.File("warm.mod")), "");
    std::ofstream(dir.File("road.prg")) << before
                                        << "{FTM}<@14016><SP><OK>\nwarm.inp<OK>\n<@13001><SP><@19511>1<OK>\n"
                                           "<@14002><SP><OK>\n<Esc>\n#EXECW(0, \"/usr/bin/python3 "
                                        << WARM_ROAD
                                        << " warm.inp\")\n{~1035}\nwarm.neu<OK>\n<@11401>0<OK>\n{FA}solved.mod<OK>\n"
                                           "#ECHO(road done)\n";
    const TarkoRun run = RunTarko(dir.path, {"warm.mod", "-P", "road.prg"});
    EXPECT_EQ(run.status, status) << run.out << run.err;
    EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out;
    *road = WarmReadFile(dir.File("warm_ccx.log"));
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                          {"output", "solved.mod", "--values"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    std::map<std::pair<int, int>, double> out;
    std::istringstream lines(dump.out);
    std::string line;
    while (std::getline(lines, line)) {
        int set, vec, id;
        double v;
        if (std::sscanf(line.c_str(), "value %d %d %d %lf", &set, &vec, &id, &v) == 4 && set == 1) out[{vec, id}] = v;
    }
    return out;
}

// The translations CalculiX printed (*NODE PRINT of U) in DECK_ccx.dat: node -> (U1, U2, U3), in
// the node's own axes where a *TRANSFORM turns them.
std::map<int, WarmVec> WarmPrintedTranslations(const std::string& dat)
{
    std::map<int, WarmVec> out;
    std::istringstream lines(WarmReadFile(dat));
    std::string line;
    while (std::getline(lines, line)) {
        int node;
        WarmVec u;
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &node, &u[0], &u[1], &u[2]) == 4) out[node] = u;
    }
    return out;
}

}  // namespace

// A square plate of 3 by 3 four-node shells, flat or turned 30 degrees about X, held in all six
// freedoms at a corner or at a node amid it, uniformly warmed (from the material's reference
// temperature, where a script gives one). CalculiX alone turned it about its normal: the far corner
// of the tilted plate by about 1e-3.
TEST(AbqCcxWarmShell, PlateHeldAtOneNodeExpandsWithoutTurning)
{
    if (WarmCcxMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 3;
    const double a = 90, alpha = 1.2e-5, warm = 80;
    const struct {
        const char* name;
        double tilt;       // degrees about X
        double reference;  // the material's reference temperature (0: none set)
        int held;
    } cases[] = {{"flat, held at a corner", 0, 0, 1},
                 {"tilted, held at a corner, warmed from 20", 30, 20, 1},
                 {"tilted, held amid", 30, 0, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double tilt = c.tilt * M_PI / 180;
        const WarmVec across{0, std::cos(tilt), std::sin(tilt)};
        auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
        std::map<int, WarmVec> at;
        std::ostringstream t;
        t.precision(15);
        t << "title Warmed\nmaterial 1 E=210000 nu=0.3 alpha=" << alpha << "\nproperty 1 PLATE 1 2\n";
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                at[node(i, j)] = WarmAdd({a * i / n, 0, 0}, across, a * j / n);
                t << "node " << node(i, j) << " " << at[node(i, j)][0] << " " << at[node(i, j)][1] << " "
                  << at[node(i, j)][2] << "\n";
            }
        for (int j = 0, e = 1; j < n; ++j)
            for (int i = 0; i < n; ++i, ++e)
                t << "element " << e << " PLATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " "
                  << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
        t << "constraintset 1 title=Held\nconstraint 1 " << c.held << " 111111\nloadset 1 title=Heat\n";
        for (const auto& [k, p] : at) t << "load 1 temperature " << k << " " << warm << "\n";
        TempFolder dir;
        std::string before;
        if (c.reference != 0) {
            std::ofstream(dir.File("tref.bas")) << "Sub Main\n    If zub_MatlAddRValue(1, 51, " << c.reference
                                                << ") = 0 Then Print \"refused\"\nEnd Sub\n";
            before = "#RUN(tref.bas)\n";
        }
        std::string road;
        const auto values = WarmRoadSolve(dir, t.str(), before, &road);
        EXPECT_NE(road.find(WARM_TURN_LINE + std::to_string(c.held) + ")"), std::string::npos) << road;
        const double strain = alpha * (warm - c.reference);
        ASSERT_FALSE(values.empty()) << road;
        for (const auto& [k, p] : at)
            for (int d = 0; d < 3; ++d) {
                const auto v = values.find({2 + d, k});
                EXPECT_NEAR(v == values.end() ? 0.0 : v->second, strain * (p[d] - at[c.held][d]), 1e-6)
                    << "node " << k << ", direction " << d + 1;
            }
    }
}

// A strip of 6 by 2 four-node shells clamped at both ends and warmed: its constraint forces are
// the ends pushing it back, each end's the other's. In a global plane they come back as CalculiX
// gives them; tilted 30 degrees about X, CalculiX's reaction forces at turns held off the normal
// lack a part of its equations' forces (their moment about X missed by thousands), which the road
// names lost though the step has no loads to miss; turned out of every global plane (by 40
// degrees about X, 25 about Y, 50 about Z), the ends' forces balance while a node's are 6 % off,
// and a root node whose moments the road could not take from the nodes CalculiX expands it into
// came with the moment balancing the model (thousands where none holds), at status 0; tilted 80
// degrees about X they come back right (to 2.5e-5 %) but are named lost all the same: at two
// held nodes or more the equilibrium tells nothing of each node's share, and the same clamps of
// eight-node shells at such lies came 24 % to several times off node by node, their sums whole.
TEST(AbqCcxWarmShell, ClampedWarmedStripNamesConstraintForcesCalculixGivesShort)
{
    if (WarmCcxMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int rows = 2;
    const struct {
        WarmVec lie;  // degrees about X, then Y, then Z
        int n;
        double a, b, thickness, warm;
        WarmVec at;
        bool named;
    } cases[] = {{{0, 0, 0}, 6, 120, 40, 2, 50, {0, 0, 0}, false},
                 {{30, 0, 0}, 6, 120, 40, 2, 50, {0, 0, 0}, true},
                 {{40, 25, 50}, 8, 80, 20, 1, 100, {7, -3, 5}, true},
                 {{80, 0, 0}, 6, 120, 40, 2, 50, {0, 0, 0}, true}};
    std::map<int, WarmVec> aligned;  // the aligned strip's constraint forces, node -> along, across, normal
    for (const auto& row : cases) {
        // Named copies: a lambda may not capture a structured binding on every compiler.
        const WarmVec lie = row.lie, at = row.at;
        const int n = row.n;
        const double a = row.a, b = row.b, thickness = row.thickness, warm = row.warm;
        SCOPED_TRACE(lie[0] + lie[1] + lie[2]);
        const double degrees = lie[0] + lie[1] + lie[2];
        auto turned = [&](WarmVec v) {
            for (int k = 0; k < 3; ++k) {
                const double c = std::cos(lie[k] * M_PI / 180), s = std::sin(lie[k] * M_PI / 180);
                const int i = (k + 1) % 3, j = (k + 2) % 3;
                const double vi = c * v[i] - s * v[j], vj = s * v[i] + c * v[j];
                v[i] = vi, v[j] = vj;
            }
            return v;
        };
        const WarmVec along = turned({1, 0, 0}), across = turned({0, 1, 0});
        auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
        std::ostringstream t;
        t.precision(15);
        t << "title Warmed\nmaterial 1 E=210000 nu=0.3 alpha=1.2e-5\nproperty 1 PLATE 1 " << thickness << "\n";
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= n; ++i) {
                const WarmVec p = WarmAdd(WarmAdd(at, along, a * i / n), across, b * j / rows);
                t << "node " << node(i, j) << " " << p[0] << " " << p[1] << " " << p[2] << "\n";
            }
        for (int j = 0, e = 1; j < rows; ++j)
            for (int i = 0; i < n; ++i, ++e)
                t << "element " << e << " PLATE Quad4 1 " << node(i, j) << " " << node(i + 1, j) << " "
                  << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
        t << "constraintset 1 title=Held\n";
        for (int j = 0; j <= rows; ++j)
            t << "constraint 1 " << node(0, j) << " 111111\nconstraint 1 " << node(n, j) << " 111111\n";
        t << "loadset 1 title=Heat\n";
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= n; ++i) t << "load 1 temperature " << node(i, j) << " " << warm << "\n";
        TempFolder dir;
        std::string road;
        const auto values = WarmRoadSolve(dir, t.str(), "", &road, row.named ? 2 : 0);
        EXPECT_EQ(road.find("lost: the constraint forces and moments at 6 nodes") != std::string::npos, row.named)
            << road;
        // Tilted with its normal nearer Y than Z, CalculiX's forces are the aligned strip's.
        const WarmVec normal{along[1] * across[2] - along[2] * across[1], along[2] * across[0] - along[0] * across[2],
                             along[0] * across[1] - along[1] * across[0]};
        double off = 0;
        for (int j = 0; j <= rows; ++j)
            for (const int i : {0, n}) {
                WarmVec f{0, 0, 0}, own{0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const auto v = values.find({52 + k, node(i, j)});
                    f[k] = v == values.end() ? 0.0 : v->second;
                }
                for (int k = 0; k < 3; ++k) own[0] += f[k] * along[k], own[1] += f[k] * across[k], own[2] += f[k] * normal[k];
                if (degrees == 0)
                    aligned[node(i, j)] = own;
                else if (!row.named)
                    for (int k = 0; k < 3; ++k) off = std::max(off, std::fabs(own[k] - aligned[node(i, j)][k]));
            }
        // The ends push back along the strip, each end as much as the other, by E alpha T times its
        // section or more (the clamps also hold the strip's widening there), less than the plane
        // held across as well.
        double root = 0, tip = 0;
        for (int j = 0; j <= rows; ++j) {
            const auto r = values.find({52, node(0, j)});
            const auto f = values.find({52, node(n, j)});
            root += r == values.end() ? 0.0 : r->second;
            tip += f == values.end() ? 0.0 : f->second;
        }
        const double push = 210000 * 1.2e-5 * warm * thickness * b;
        if (!row.named) {
            EXPECT_LT(off, 1e-6 * push) << road;
            EXPECT_NEAR(root + tip, 0.0, 1e-6 * push);
            EXPECT_GT(root, push);
            EXPECT_LT(root, push / (1 - 0.3));
        }
    }
}

// A strip of 8 by 2 shells (80 by 20, 1 thick), aligned or tilted 30 degrees about X, whose end
// nodes roll in a rectangular system of the strip's own axes (held along the strip and across
// its plane, free across the strip in its plane; one root node held in all three translations),
// warmed by 50: it widens freely, (1 + nu) alpha T y, and stays where it is along its length, the
// ends pushing it back by E alpha T times their share of the section along the strip's axis.
// CalculiX let such holds of a local system slip, and the nodes the road adds amid the ends'
// sides held the global freedoms of the same numbers: tilted, the strip came 37 % (Quad4) and
// 51 % (Tria3) off, aligned 0.7 %, and the constraint forces' global components off the held
// freedoms' numbers came back 0. Holding the turn about the strip's cross axis too, with the root
// node clamped (it leaves its system, the others, whose turn lies along no global axis, stay), the
// nodes amid the sides from the root held the global freedoms of those numbers again; the other
// end nodes stay in their system, and their slip is named.
TEST(AbqCcxWarmShell, StripRollingInItsOwnAxesWidensFreelyAndItsEndsPushBack)
{
    if (WarmCcxMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 8, rows = 2;
    const double a = 80, b = 20, E = 210000, nu = 0.3, alpha = 1.2e-5, warm = 50;
    const struct {
        const char* name;
        double degrees;
        bool triangles;
        bool two;   // every other end node in a second system, turned a quarter about the strip's normal
        bool turn;  // the end nodes hold their turn about the strip's cross axis too, the root node all six
    } cases[] = {{"Quad4 aligned", 0, false, false, false},
                 {"Quad4 tilted", 30, false, false, false},
                 {"Tria3 tilted", 30, true, false, false},
                 {"Quad4 tilted, its end nodes in two systems", 30, false, true, false},
                 {"Tria3 tilted, its end nodes in two systems", 30, true, true, false},
                 {"Quad4 tilted, holding the turn across, the root clamped", 30, false, false, true},
                 {"Tria3 tilted, holding the turn across, the root clamped", 30, true, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double tilt = c.degrees * M_PI / 180;
        const WarmVec along{1, 0, 0}, across{0, std::cos(tilt), std::sin(tilt)};
        auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
        std::ostringstream t;
        t.precision(15);
        t << "title Rolling\ncsys 3 rect 0 0 0 " << c.degrees << " 0 0\ncsys 4 rect 0 0 0 " << c.degrees
          << " 0 90\nmaterial 1 E=" << E << " nu=" << nu << " alpha=" << alpha << "\nproperty 1 PLATE 1 1\n";
        // In the second system the strip's axis is the second freedom: the nodes the road adds amid
        // the end sides join nodes whose freedoms' numbers mean other directions.
        auto second = [&](int i, int j) { return c.two && (i == 0) == (j % 2 == 1); };
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= n; ++i) {
                const WarmVec p = WarmAdd({a * i / n + 7, -3, 5}, across, b * j / rows);
                t << "node " << node(i, j) << " " << p[0] << " " << p[1] << " " << p[2]
                  << (i == 0 || i == n ? (second(i, j) ? " 0 out=4" : " 0 out=3") : "") << "\n";
            }
        for (int j = 0, e = 1; j < rows; ++j)
            for (int i = 0; i < n; ++i) {
                const int q[4] = {node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
                if (c.triangles) {
                    t << "element " << e++ << " PLATE Tria3 1 " << q[0] << " " << q[1] << " " << q[2] << "\n";
                    t << "element " << e++ << " PLATE Tria3 1 " << q[0] << " " << q[2] << " " << q[3] << "\n";
                } else
                    t << "element " << e++ << " PLATE Quad4 1 " << q[0] << " " << q[1] << " " << q[2] << " " << q[3]
                      << "\n";
            }
        t << "constraintset 1 title=Held\n";
        for (int j = 0; j <= rows; ++j)
            t << "constraint 1 " << node(0, j)
              << (j == 0 ? (c.turn ? " 111111" : " 111000") : second(0, j) ? " 011000" : c.turn ? " 100010" : " 101000")
              << "\nconstraint 1 " << node(n, j) << (second(n, j) ? " 011000\n" : c.turn ? " 100010\n" : " 101000\n");
        t << "loadset 1 title=Heat\n";
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= n; ++i) t << "load 1 temperature " << node(i, j) << " " << warm << "\n";
        TempFolder dir;
        std::string road;
        const auto values = WarmRoadSolve(dir, t.str(), "", &road, c.turn ? 2 : 0);
        if (!c.turn) EXPECT_NE(road.find("written in global components"), std::string::npos) << road;
        const double wide = (1 + nu) * alpha * warm * b, push = E * alpha * warm * b / rows;
        double worst = 0, worst_force = 0;
        for (int j = 0; j <= rows; ++j)
            for (int i = 0; i <= n; ++i) {
                const WarmVec want = WarmAdd({0, 0, 0}, across, wide * j / rows);
                for (int k = 0; k < 3; ++k) {
                    const auto got = values.find({2 + k, node(i, j)});
                    worst = std::max(worst, std::fabs((got == values.end() ? 0.0 : got->second) - want[k]));
                }
            }
        for (int j = 0; j <= rows; ++j)
            for (const int i : {0, n}) {
                const double share = (j == 1 ? 1.0 : 0.5) * push * (i == 0 ? 1 : -1);
                for (int k = 0; k < 3; ++k) {
                    const auto got = values.find({52 + k, node(i, j)});
                    worst_force = std::max(worst_force,
                                           std::fabs((got == values.end() ? 0.0 : got->second) - share * along[k]));
                }
            }
        std::printf("%s: largest nodal error %.3g %% of the widening, of the end forces %.3g %%\n", c.name,
                    100 * worst / wide, 100 * worst_force / push);
        if (c.turn) {
            // The end nodes stay in their system (their held turn lies along no global axis), where
            // CalculiX lets their holds slip: named with the slip, the strip within 2 % (11.7 %
            // with the global holds amid the root's sides).
            EXPECT_NE(road.find("lost: held translations CalculiX did not hold"), std::string::npos) << road;
            EXPECT_LT(worst, 2e-2 * wide) << road;
            EXPECT_LT(worst_force, 1e-2 * push) << road;
            continue;
        }
        EXPECT_LT(worst, 1e-4 * wide) << road;
        EXPECT_LT(worst_force, 1e-4 * push) << road;
    }
}

// Decks the program does not write, straight to the road: a square of 4 by 4 shells bent about X
// into a cylinder by a given angle between neighbouring rows of elements (CalculiX ties the
// expanded nodes of a shell node rigidly, holding every turn, where its shells' normals differ by
// 20 degrees or more; at 10 it does not), or of eight-node shells held at a node amid a side,
// with every node's freedoms in a turned rectangular or a cylindrical *TRANSFORM. Warmed from 20
// to 70, held in all six freedoms at one node; CalculiX's translations of every node, turned into
// its own axes, are alpha (T - Tref) d.
TEST(AbqCcxWarmShell, BentAndQuadraticShellsInTurnedSystemsExpandWithoutTurning)
{
    if (WarmCcxMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 4;
    const double a = 100, strain = 1.2e-5 * 50;
    const struct {
        const char* name;
        bool quadratic;
        double bend;  // degrees between neighbouring rows of elements
        int heldI, heldJ;
        char transform;  // ' ' none, 'R' or 'C'
        bool equation;   // whether the road adds the equation
    } cases[] = {{"S4 bent by 10 degrees a row, held amid", false, 10, 0, 2, ' ', true},
                 {"S4 bent by 30 degrees a row, held amid", false, 30, 0, 2, ' ', false},
                 {"S8R held amid a side, in a turned rectangular system", true, 0, 1, 0, 'R', true},
                 {"S8R bent by 5 degrees, held at a corner, in a cylindrical system", true, 5, 0, 0, 'C', true}};
    const WarmVec pa{0, 50, -10}, pb{30, 50, -10};  // the *TRANSFORM's two points
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const int m = c.quadratic ? 2 * n : n;  // nodes per row, less one
        auto node = [&](int i, int j) { return 1 + i + (m + 1) * j; };
        const double bend = c.bend * M_PI / 180 * n / m, radius = c.bend > 0 ? a / m / bend : 0;
        std::map<int, WarmVec> at;
        std::ostringstream d;
        d.precision(15);
        d << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n";
        for (int j = 0; j <= m; ++j)
            for (int i = 0; i <= m; ++i) {
                if (c.quadratic && i % 2 == 1 && j % 2 == 1) continue;
                const WarmVec p =
                    c.bend > 0 ? WarmVec{a * i / m, radius * std::sin(bend * j), radius * (1 - std::cos(bend * j))}
                               : WarmVec{a * i / m, a * j / m, 0};
                at[node(i, j)] = p;
                d << node(i, j) << ", " << p[0] << ", " << p[1] << ", " << p[2] << "\n";
            }
        d << "*ELEMENT, TYPE=" << (c.quadratic ? "S8R" : "S4") << ", ELSET=P1\n";
        for (int j = 0, e = 1, s = c.quadratic ? 2 : 1; j < m; j += s)
            for (int i = 0; i < m; i += s, ++e) {
                d << e << ", " << node(i, j) << ", " << node(i + s, j) << ", " << node(i + s, j + s) << ", "
                  << node(i, j + s);
                if (c.quadratic)
                    d << ", " << node(i + 1, j) << ", " << node(i + 2, j + 1) << ", " << node(i + 1, j + 2) << ", "
                      << node(i, j + 1);
                d << "\n";
            }
        d << "*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*EXPANSION, ZERO=20.\n1.2E-5\n"
             "*SHELL SECTION, ELSET=P1, MATERIAL=M1\n2.\n";
        if (c.transform == 'R') d << "*TRANSFORM, NSET=GLOBAL, TYPE=R\n0.8, 0.6, 0., -0.6, 0.8, 0.\n";
        if (c.transform == 'C')
            d << "*TRANSFORM, NSET=GLOBAL, TYPE=C\n"
              << pa[0] << ", " << pa[1] << ", " << pa[2] << ", " << pb[0] << ", " << pb[1] << ", " << pb[2] << "\n";
        const int held = node(c.heldI, c.heldJ);
        d << "*INITIAL CONDITIONS, TYPE=TEMPERATURE\nGLOBAL, 20.\n*BOUNDARY\n"
          << held << ", 1, 6\n*STEP\n*STATIC\n*TEMPERATURE\nGLOBAL, 70.\n*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
        TempFolder dir;
        std::ofstream(dir.File("hand.inp")) << d.str();
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {WARM_ROAD, "hand.inp"});
        ASSERT_EQ(road.status, 0) << road.out << road.err;
        EXPECT_EQ(road.out.find(WARM_TURN_LINE + std::to_string(held) + ")") != std::string::npos, c.equation)
            << road.out;
        const auto printed = WarmPrintedTranslations(dir.File("hand_ccx.dat"));
        ASSERT_EQ(printed.size(), at.size()) << WarmReadFile(dir.File("hand_ccx.dat"));
        // The road asks CalculiX for the translations in global components, whatever the nodes'
        // systems.
        for (const auto& [k, p] : at) {
            const WarmVec want = WarmAdd(p, at[held], -1);
            for (int q = 0; q < 3; ++q)
                EXPECT_NEAR(printed.at(k)[q], strain * want[q], 1e-6) << "node " << k << ", freedom " << q + 1;
        }
    }
}

// A held turn about a shell's normal that the road cannot give CalculiX: given a value it stops
// the road (status 3, named); held in the first of two steps only it solves, saying in the log
// that the turn is not carried, and ends with status 4 (results written, a loss named). In a spherical system (which reaches CalculiX as a rectangular one
// at each node) it is held as in any rectangular one. A turn both ends of a side hold in different
// systems along no global axis is held at the node the road adds amid the side in the axes of an
// end's system where it lies along one of them (it was named as not carried, the sides of a
// symmetry-held quarter plate in cycling systems 3.5-24 % off), else not held, and named.
TEST(AbqCcxWarmShell, TurnsTheRoadCannotCarryAreNamed)
{
    std::ostringstream plate;
    plate << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n";
    for (int j = 0, k = 1; j <= 2; ++j)
        for (int i = 0; i <= 2; ++i, ++k) plate << k << ", " << 10 * i << "., " << 10 * j << "., 0.\n";
    plate << "*ELEMENT, TYPE=S4, ELSET=P1\n1, 1, 2, 5, 4\n2, 2, 3, 6, 5\n3, 4, 5, 8, 7\n4, 5, 6, 9, 8\n"
             "*MATERIAL, NAME=M1\n*ELASTIC\n1000., 0.3\n*EXPANSION, ZERO=0.\n1.E-5\n"
             "*SHELL SECTION, ELSET=P1, MATERIAL=M1\n1.\n*INITIAL CONDITIONS, TYPE=TEMPERATURE\nGLOBAL, 0.\n";
    const char* const step = "*STEP\n*STATIC\n*TEMPERATURE\nGLOBAL, 10.\n*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    const struct {
        const char* name;
        std::string deck;
        int status;
        const char* message;  // in the road's standard output
    } cases[] = {
        {"a turn given a value", plate.str() + "*BOUNDARY\n5, 1, 5\n5, 6, 6, 0.001\n" + step, 3,
         "the turn about the shells' normal at node 5 given the value 0.001"},
        {"in a spherical system, which goes to CalculiX as a rectangular one at the node",
         plate.str() + "*NSET, NSET=S\n5\n*TRANSFORM, NSET=S, TYPE=S\n0., 0., 0., 0., 0., 1.\n*BOUNDARY\n5, 1, 6\n" +
             step,
         0, "the turn about the shells' normal held at 1 node (5) as an equation each"},
        {"held in the first step only",
         plate.str() + "*BOUNDARY\n5, 1, 6\n" + step +
             "*STEP\n*STATIC\n*BOUNDARY, OP=NEW\n5, 1, 3\n1, 3, 3\n3, 3, 3\n*TEMPERATURE\nGLOBAL, 10.\n*END STEP\n",
         4, "the turn about the shells' normal held in some steps only at 1 node (5) is not carried"},
        {"held along the first axis of two systems turned 30 degrees about Z at the ends of the sides x = 0",
         plate.str() +
             "*NSET, NSET=A\n1, 5, 7\n*NSET, NSET=B\n4\n*TRANSFORM, NSET=A, TYPE=R\n0.866025403784, 0.5, 0., -0.5, "
             "0.866025403784, 0.\n*TRANSFORM, NSET=B, TYPE=R\n0.866025403784, 0.5, 0., 0., 0., 1.\n*BOUNDARY\n1, 1, "
             "2\n1, 4, 4\n4, 1, 1\n4, 4, 4\n7, 1, 1\n7, 4, 4\n5, 3, 3\n3, 3, 3\n9, 3, 3\n" +
             step,
         0, "2 nodes (13, 19) the road added amid held sides between local systems (*TRANSFORM) hold the turns"},
        {"held about two axes of each end's system, the turn both hold along none of them",
         plate.str() +
             "*NSET, NSET=A\n1, 5, 7\n*NSET, NSET=B\n4\n*TRANSFORM, NSET=A, TYPE=R\n0.866025403784, 0.5, 0., -0.5, "
             "0.866025403784, 0.\n*TRANSFORM, NSET=B, TYPE=R\n1., 1., 1., 1., 0., 0.\n*BOUNDARY\n1, 1, 2\n1, 4, "
             "5\n4, 1, 1\n4, 5, 6\n7, 1, 1\n7, 4, 5\n5, 3, 3\n3, 3, 3\n9, 3, 3\n" +
             step,
         4, "the turns held at the nodes the road added amid held sides (2 nodes (13, 19)) are not carried"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status != 3 && WarmCcxMissing()) continue;
        TempFolder dir;
        std::ofstream(dir.File("hand.inp")) << c.deck;
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {WARM_ROAD, "hand.inp"});
        EXPECT_EQ(road.status, c.status) << road.out << road.err;
        EXPECT_NE(road.out.find(c.message), std::string::npos) << road.out << road.err;
    }
}
