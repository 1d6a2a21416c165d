// Nodal forces at the corners of plates through the CalculiX road (File Export ABAQUS by a program
// file, tools/peers/ccx_solve.py, File Neutral Read). The road gives four-node and three-node
// plates to CalculiX as eight-node shells with nodes along their sides; forces at the corners of a
// plate's border are the loads of a line load to the four-node plate, and left at the corners of
// an eight-node side they pulled a strip 80 % too far on two cells (its width change three times
// too large). Strips of Quad4 and of Tria3, 100 x 10 and 20 x 10, on meshes of 2 x 1, 4 x 1 and
// 10 x 2: pulled by the consistent forces of a uniform tension at their end corners, and in pure
// shear by those of a uniform shear along their four sides, within 0.5 % of the exact stretch,
// width change and shear, their constraint forces summing with the loads to zero; and with every
// rotation held too, stretching as they do free, with no loss named at a node the deck does not
// hold.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_corner_loads {

using namespace abq_ccx_road;

constexpr double CL_E = 200000, CL_NU = 0.3, CL_T = 1, CL_P = 1000;

struct ClCase {
    const char* topology;  // Quad4 or Tria3
    double length, width;
    int nx, ny;
};

const ClCase CL_CASES[] = {
    {"Quad4", 100, 10, 2, 1}, {"Quad4", 100, 10, 4, 1}, {"Quad4", 100, 10, 10, 2},
    {"Quad4", 20, 10, 2, 1},  {"Quad4", 20, 10, 4, 1},  {"Quad4", 20, 10, 10, 2},
    {"Tria3", 100, 10, 2, 1}, {"Tria3", 100, 10, 4, 1}, {"Tria3", 100, 10, 10, 2},
    {"Tria3", 20, 10, 2, 1},  {"Tria3", 20, 10, 4, 1},  {"Tria3", 20, 10, 10, 2},
};

int ClNode(const ClCase& c, int i, int j) { return j * (c.nx + 1) + i + 1; }

// The strip of the case in the XY plane, held out of its plane at every node (and about every axis
// where turns), under tension (the force CL_P over its end x = length, held along X at x = 0) or in
// pure shear (the force CL_P along each long side, CL_P * width / length along each end, held at
// node 1 and across at the far corner of its first side), each side's load at its nodes as the
// four-node plate takes a uniform line load (half an element's share at each of its corners).
std::string ClStrip(const ClCase& c, bool shear, bool turns)
{
    std::ostringstream t;
    t.precision(12);
    t << "title Strip\nmaterial 1 E=" << CL_E << " nu=" << CL_NU << "\nproperty 1 PLATE 1 " << CL_T << "\n";
    for (int j = 0; j <= c.ny; ++j)
        for (int i = 0; i <= c.nx; ++i)
            t << "node " << ClNode(c, i, j) << " " << c.length * i / c.nx << " " << c.width * j / c.ny << " 0\n";
    int e = 0;
    for (int j = 0; j < c.ny; ++j)
        for (int i = 0; i < c.nx; ++i) {
            const int a = ClNode(c, i, j), b = ClNode(c, i + 1, j), d = ClNode(c, i + 1, j + 1),
                      f = ClNode(c, i, j + 1);
            if (c.topology[0] == 'Q') {
                t << "element " << ++e << " PLATE Quad4 1 " << a << " " << b << " " << d << " " << f << "\n";
            } else {
                t << "element " << ++e << " PLATE Tria3 1 " << a << " " << b << " " << d << "\n";
                t << "element " << ++e << " PLATE Tria3 1 " << a << " " << d << " " << f << "\n";
            }
        }
    t << "constraintset 1 title=Held\n";
    const char* rest = turns ? "111" : "000";
    for (int j = 0; j <= c.ny; ++j)
        for (int i = 0; i <= c.nx; ++i) {
            const bool x = shear ? (i == 0 && j == 0) : i == 0, y = shear ? j == 0 && (i == 0 || i == c.nx)
                                                                          : (i == 0 && j == 0);
            t << "constraint 1 " << ClNode(c, i, j) << " " << (x ? 1 : 0) << (y ? 1 : 0) << "1" << rest << "\n";
        }
    std::map<int, std::pair<double, double>> f;
    auto side = [&](int a, int b, double fx, double fy) {
        for (const int n : {a, b}) f[n].first += fx / 2, f[n].second += fy / 2;
    };
    if (shear) {
        const double tau = CL_P / (c.length * CL_T);
        for (int i = 0; i < c.nx; ++i) {
            const double l = c.length / c.nx;
            side(ClNode(c, i, c.ny), ClNode(c, i + 1, c.ny), tau * CL_T * l, 0);
            side(ClNode(c, i, 0), ClNode(c, i + 1, 0), -tau * CL_T * l, 0);
        }
        for (int j = 0; j < c.ny; ++j) {
            const double l = c.width / c.ny;
            side(ClNode(c, c.nx, j), ClNode(c, c.nx, j + 1), 0, tau * CL_T * l);
            side(ClNode(c, 0, j), ClNode(c, 0, j + 1), 0, -tau * CL_T * l);
        }
    } else {
        for (int j = 0; j < c.ny; ++j) side(ClNode(c, c.nx, j), ClNode(c, c.nx, j + 1), CL_P / c.ny, 0);
    }
    t << "loadset 1 title=Corners\n";
    for (const auto& [n, v] : f) t << "load 1 force " << n << " " << v.first << " " << v.second << " 0\n";
    return t.str();
}

void ClExpect(const ClCase& c, bool shear, bool turns = false, double within = 0.005)
{
    SCOPED_TRACE(std::string(c.topology) + " " + std::to_string(int(c.length)) + " x " + std::to_string(int(c.width)) +
                 " at " + std::to_string(c.nx) + " x " + std::to_string(c.ny) + (shear ? " in shear" : " in tension") +
                 (turns ? ", turns held" : ""));
    TempFolder dir;
    std::string road, said;
    const auto values =
        CcxRoadValues(CcxRoadSolve(dir, ClStrip(c, shear, turns), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL,
                                   &said));
    auto at = [&](int vec, int node) {
        const auto v = values.find({1, vec, node});
        return v == values.end() ? NAN : v->second;
    };
    const int corner = ClNode(c, c.nx, 0), far = ClNode(c, c.nx, c.ny);
    double along, want, across, wantAcross, scale;
    if (shear) {
        const double g = CL_E / (2 * (1 + CL_NU));
        want = CL_P / (c.length * CL_T) / g * c.width;  // the far side's slide
        along = at(2, far), across = at(3, far), wantAcross = 0, scale = want;
    } else {
        want = CL_P * c.length / (CL_E * c.width * CL_T);
        wantAcross = -CL_NU * CL_P / (CL_E * CL_T);
        along = at(2, corner), across = at(3, far) - at(3, corner), scale = -wantAcross;
    }
    std::printf("%s %g x %g at %d x %d %s%s: %.6g against %.6g (%+.3f %%), across %.6g against %.6g\n", c.topology,
                c.length, c.width, c.nx, c.ny, shear ? "shear" : "tension", turns ? " (turns held)" : "", along, want,
                100 * (along / want - 1), across, wantAcross);
    EXPECT_NEAR(along / want, 1, within) << road;
    EXPECT_NEAR(across, wantAcross, within * scale) << road;
    EXPECT_EQ(said.find("lost:"), std::string::npos) << said;
    // The constraint forces hold the loads: along X the tension's CL_P, nothing along Y (with the
    // turns held, the equations of the turns about the normal take a part of them).
    if (turns) return;
    double held[2] = {0, 0};
    for (const auto& [key, v] : values)
        if (std::get<0>(key) == 1 && (std::get<1>(key) == 52 || std::get<1>(key) == 53))
            held[std::get<1>(key) - 52] += v;
    EXPECT_NEAR(held[0], shear ? 0 : -CL_P, 1e-6 * CL_P) << road;
    EXPECT_NEAR(held[1], 0, 1e-6 * CL_P) << road;
}

}  // namespace abq_ccx_corner_loads

using namespace abq_ccx_corner_loads;

TEST(AbqCcxCornerLoads, StripsPulledAtTheirEndCornersStretchAsTension)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const ClCase& c : CL_CASES) ClExpect(c, false);
    // Every turn held too: a held turn about the normal of a plate-only node is passed over where
    // the translations hold the plate's turn, and the turns the road holds amid the sides are none
    // of the deck's, so the strips stretch and narrow as they do free (exact to the printed digits).
    ClExpect(CL_CASES[3], false, true);
    ClExpect(CL_CASES[9], false, true);
}

TEST(AbqCcxCornerLoads, StripsLoadedAtTheCornersOfTheirSidesShearAsPureShear)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const ClCase& c : CL_CASES) ClExpect(c, true);
}
