// A plate strip with a beam stiffener along its middle, sharing the plate's nodes, clamped at its
// root, through the CalculiX road (File Export ABAQUS by a program file, tools/peers/ccx_solve.py,
// File Neutral Read): the tip's deflection under a force across the plate within 1 % of the
// composite beam (E (b t^3 / 12 + I) of the strip and the stiffener about the mid-surface; a
// material of no Poisson's ratio, so that the strip bends as a beam), of Quad4 and Quad8; and at
// every held node the constraint forces and moments the road gives summing with the load to zero
// (the root node the stiffener shares with the plate gave moments of 0).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_stiffened_strip {

using namespace abq_ccx_road;

constexpr double SS_E = 200000, SS_L = 1000, SS_B = 100, SS_T = 10, SS_SIDE = 20, SS_P = 100;
constexpr int SS_NX = 10;

double SsBeamInertia() { return std::pow(SS_SIDE, 4) / 12; }

// The strip of SS_NX by 2 cells (nodes row by row, a node amid every side of Quad8), the
// stiffener along its middle row; the root (x = 0) clamped, the force SS_P across the plate
// shared by the tip's nodes as the plate takes a uniform line load. The tip's middle node in *tip.
std::string SsModel(bool quadratic, int* tip)
{
    const int s = quadratic ? 2 : 1, columns = s * SS_NX, rows = 2 * s;
    auto node = [&](int i, int j) { return j * (columns + 1) + i + 1; };
    std::ostringstream t;
    t.precision(12);
    t << "title Stiffened\nmaterial 1 E=" << SS_E << " nu=0\nproperty 1 PLATE 1 " << SS_T << "\nproperty 2 BEAM 1 "
      << SS_SIDE * SS_SIDE << " " << SsBeamInertia() << " " << SsBeamInertia() << " 0 "
      << 0.1406 * std::pow(SS_SIDE, 4) << "\n";
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            if (!quadratic || i % 2 == 0 || j % 2 == 0)
                t << "node " << node(i, j) << " " << SS_L * i / columns << " " << SS_B * j / rows << " 0\n";
    int e = 0;
    for (int j = 0; j < rows; j += s)
        for (int i = 0; i < columns; i += s) {
            t << "element " << ++e << " PLATE " << (quadratic ? "Quad8" : "Quad4") << " 1 " << node(i, j) << " "
              << node(i + s, j) << " " << node(i + s, j + s) << " " << node(i, j + s);
            if (quadratic)
                t << " " << node(i + 1, j) << " " << node(i + 2, j + 1) << " " << node(i + 1, j + 2) << " "
                  << node(i, j + 1);
            t << "\n";
        }
    for (int i = 0; i < columns; ++i)
        t << "element " << ++e << " BEAM Line2 2 " << node(i, rows / 2) << " " << node(i + 1, rows / 2)
          << " orient=0,0,1\n";
    t << "constraintset 1 title=Root\n";
    for (int j = 0; j <= rows; ++j) t << "constraint 1 " << node(0, j) << " 111111\n";
    // The tip's nodal forces: a uniform line load along its side.
    std::map<int, double> f;
    for (int j = 0; j < rows; j += s) {
        const double share = SS_P * s / rows;
        if (quadratic)
            f[node(columns, j)] += share / 6, f[node(columns, j + 1)] += 2 * share / 3, f[node(columns, j + 2)] += share / 6;
        else
            f[node(columns, j)] += share / 2, f[node(columns, j + 1)] += share / 2;
    }
    t << "loadset 1 title=Tip\n";
    for (const auto& [n, v] : f) t << "load 1 force " << n << " 0 0 " << v << "\n";
    *tip = node(columns, rows / 2);
    return t.str();
}

}  // namespace abq_ccx_stiffened_strip

using namespace abq_ccx_stiffened_strip;

TEST(AbqCcxStiffenedStrip, AStiffenedStripBendsAsTheCompositeBeamAndItsRootHoldsTheLoad)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double inertia = SS_B * std::pow(SS_T, 3) / 12 + SsBeamInertia();
    const double want = SS_P * std::pow(SS_L, 3) / (3 * SS_E * inertia);
    for (const bool quadratic : {false, true}) {
        SCOPED_TRACE(quadratic ? "Quad8" : "Quad4");
        int tip = 0;
        TempFolder dir;
        std::string road;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, SsModel(quadratic, &tip), "<@14002><SP><OK>", &road));
        const auto w = values.find({1, 4, tip});
        ASSERT_NE(w, values.end()) << road;
        std::printf("%s stiffened strip: tip %.6g against the composite beam's %.6g (%+.3f %%)\n",
                    quadratic ? "Quad8" : "Quad4", w->second, want, 100 * (w->second / want - 1));
        EXPECT_NEAR(w->second / want, 1, 0.01) << road;
        // Node by node at the root: forces, and moments where they come back, with the load's.
        std::map<int, std::array<double, 6>> held;
        std::map<int, bool> moments;
        for (const auto& [key, v] : values) {
            const auto [set, vec, node] = key;
            if (set != 1) continue;
            if (vec >= 52 && vec <= 54) held[node][size_t(vec - 52)] = v;
            if (vec >= 56 && vec <= 58) held[node][size_t(vec - 56 + 3)] = v, moments[node] = true;
        }
        Vec3 force{0, 0, 0}, moment{0, 0, 0};
        bool whole = true;
        for (const auto& [node, r] : held) {
            const int columns = (quadratic ? 2 : 1) * SS_NX, rows = quadratic ? 4 : 2;
            const Vec3 at{0, SS_B * ((node - 1) / (columns + 1)) / rows, 0};
            const Vec3 f{r[0], r[1], r[2]};
            force = force + f;
            moment = moment + Cross(at, f) + Vec3{r[3], r[4], r[5]};
            whole = whole && moments[node];
        }
        EXPECT_NEAR(force.x, 0, 1e-6 * SS_P) << road;
        EXPECT_NEAR(force.y, 0, 1e-6 * SS_P) << road;
        EXPECT_NEAR(force.z, -SS_P, 1e-6 * SS_P) << road;
        if (!quadratic) EXPECT_NE(road.find("onto the deck's nodes they stand for, by their weights"), std::string::npos);
        // The load's moment about the root's line (x = 0) is P L about -Y.
        if (whole) {
            EXPECT_NEAR(moment.y, SS_P * SS_L, 1e-6 * SS_P * SS_L) << road;
        } else {
            EXPECT_NE(road.find("give no constraint moment"), std::string::npos) << road;
        }
        std::printf("%s root: forces %.7g %.7g %.7g, moments %s (about Y %.7g against %.7g)\n",
                    quadratic ? "Quad8" : "Quad4", force.x, force.y, force.z, whole ? "whole" : "not all given",
                    moment.y, SS_P * SS_L);
    }
}
