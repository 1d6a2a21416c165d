// A portal frame along no global plane through the CalculiX road (File Export ABAQUS by a program
// file, tools/peers/ccx_solve.py, File Neutral Read), judged by the frame solver of the road's
// tests (abq_ccx_road.h). The portal (columns 3000 high, a beam 4000 long, a square section of 200,
// its feet clamped) has one foot moved 1500 out of its plane and the whole turned 30 degrees about
// the vertical; a plate hung at one corner keeps its beams CalculiX's expanded ones. Under a sway
// force at a corner and under a moment at the other, the corners' motions within 1 % of the frame
// solver at 1, 2 and 10 elements a member, with and without the plate (they came 6 % to 40 % off
// with it, the error growing with the mesh); the constraint forces summing with the load to zero.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_portal {

using namespace abq_ccx_road;

constexpr double PO_E = 200000, PO_NU = 0.3, PO_H = 3000, PO_L = 4000, PO_OUT = 1500, PO_SIDE = 200;
constexpr double PO_F = 10000, PO_M = 1e7, PO_TURN = 30;

double PoA() { return PO_SIDE * PO_SIDE; }
double PoI() { return std::pow(PO_SIDE, 4) / 12; }
double PoJ() { return 0.1406 * std::pow(PO_SIDE, 4); }

Vec3 PoTurned(Vec3 p)
{
    const double c = std::cos(PO_TURN * M_PI / 180), s = std::sin(PO_TURN * M_PI / 180);
    return {c * p.x + s * p.z, p.y, -s * p.x + c * p.z};  // about Y, the vertical
}

// The portal's nodes in order: foot 1, up its column to corner 1, along the beam to corner 2, down
// to foot 2; the three members' node indices and orientation vectors; the sway force along the
// beam at corner 1, or the moment about the vertical at corner 2.
struct PoFrame {
    std::vector<Vec3> at;
    std::vector<FrameBeam> beams;
    int corner1 = 0, corner2 = 0, foot2 = 0;
    Vec3 force{0, 0, 0}, moment{0, 0, 0};
};

PoFrame PoBuild(int n, bool moment)
{
    PoFrame f;
    const Vec3 foot1{0, 0, 0}, c1{0, PO_H, 0}, c2{PO_L, PO_H, 0}, foot2{PO_L, 0, PO_OUT};
    const Vec3 ends[4] = {foot1, c1, c2, foot2};
    f.at.push_back(PoTurned(foot1));
    for (int m = 0; m < 3; ++m) {
        const Vec3 up = Unit(ends[m + 1] - ends[m]);
        // The columns' orientation along the beam, the beam's up the columns.
        const Vec3 orient = PoTurned(m == 1 ? Vec3{0, 1, 0} : Unit(Cross(up, Vec3{0, 0, 1})));
        for (int i = 1; i <= n; ++i) {
            f.at.push_back(PoTurned(ends[m] + (double(i) / n) * (ends[m + 1] - ends[m])));
            f.beams.push_back({int(f.at.size()) - 2, int(f.at.size()) - 1, orient, {0, 0, 0}});
        }
        if (m == 0) f.corner1 = int(f.at.size()) - 1;
        if (m == 1) f.corner2 = int(f.at.size()) - 1;
    }
    f.foot2 = int(f.at.size()) - 1;
    if (moment)
        f.moment = PO_M * Vec3{0, 1, 0};
    else
        f.force = PO_F * PoTurned({1, 0, 0});
    return f;
}

std::string PoModel(const PoFrame& f, bool plate)
{
    std::ostringstream m;
    m.precision(12);
    m << "title Portal\nmaterial 1 E=" << PO_E << " nu=" << PO_NU << "\nproperty 1 BEAM 1 " << PoA() << " " << PoI()
      << " " << PoI() << " 0 " << PoJ() << "\nproperty 2 PLATE 1 5\n";
    for (size_t i = 0; i < f.at.size(); ++i)
        m << "node " << i + 1 << " " << f.at[i].x << " " << f.at[i].y << " " << f.at[i].z << "\n";
    const int last = int(f.at.size());
    if (plate) {
        // A small plate hanging from corner 1, above it.
        const Vec3 c = f.at[size_t(f.corner1)], a = c + Vec3{0, 100, 0}, side = 100 * PoTurned({0, 0, 1});
        const Vec3 b = a + side, d = c + side;
        m << "node " << last + 1 << " " << a.x << " " << a.y << " " << a.z << "\nnode " << last + 2 << " " << b.x << " "
          << b.y << " " << b.z << "\nnode " << last + 3 << " " << d.x << " " << d.y << " " << d.z << "\n";
    }
    for (size_t e = 0; e < f.beams.size(); ++e) {
        const FrameBeam& b = f.beams[e];
        m << "element " << e + 1 << " BEAM Line2 1 " << b.a + 1 << " " << b.b + 1 << " orient=" << b.orient.x << ","
          << b.orient.y << "," << b.orient.z << "\n";
    }
    if (plate)
        m << "element " << f.beams.size() + 1 << " PLATE Quad4 2 " << f.corner1 + 1 << " " << last + 3 << " " << last + 2
          << " " << last + 1 << "\n";
    m << "constraintset 1 title=Feet\nconstraint 1 1 111111\nconstraint 1 " << f.foot2 + 1 << " 111111\n";
    // The plate hung at one corner would spin about it in its plane (a mechanism the road refuses):
    // its corner along the side from the hanging one is held across that side, in the plate's
    // plane, which holds the spin and nothing else (the plate passes no force to the frame).
    if (plate) m << "constraint 1 " << last + 3 << " 010000\n";
    m << "loadset 1 title=Load\n";
    if (f.force.x != 0 || f.force.z != 0)
        m << "load 1 force " << f.corner1 + 1 << " " << f.force.x << " " << f.force.y << " " << f.force.z << "\n";
    else
        m << "load 1 moment " << f.corner2 + 1 << " " << f.moment.x << " " << f.moment.y << " " << f.moment.z << "\n";
    return m.str();
}

std::vector<std::array<double, 6>> PoJudge(const PoFrame& f)
{
    FrameModel m;
    m.at = f.at, m.beams = f.beams;
    m.E = PO_E, m.G = PO_E / (2 * (1 + PO_NU)), m.A = PoA(), m.I1 = PoI(), m.I2 = PoI(), m.J = PoJ();
    m.loads.assign(f.at.size(), {0, 0, 0, 0, 0, 0});
    m.held.assign(f.at.size(), {false, false, false, false, false, false});
    m.held[0].fill(true), m.held[size_t(f.foot2)].fill(true);
    m.loads[size_t(f.corner1)] = {f.force.x, f.force.y, f.force.z, 0, 0, 0};
    m.loads[size_t(f.corner2)][3] += f.moment.x, m.loads[size_t(f.corner2)][4] += f.moment.y,
        m.loads[size_t(f.corner2)][5] += f.moment.z;
    return FrameSolve(m);
}

}  // namespace abq_ccx_portal

using namespace abq_ccx_portal;

TEST(AbqCcxPortal, ATwistedAndTurnedPortalSwaysAsTheFrameSolverSays)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const bool plate : {false, true})
        for (const bool moment : {false, true})
            for (const int n : {1, 2, 10}) {
                const PoFrame f = PoBuild(n, moment);
                const auto judged = PoJudge(f);
                TempFolder dir;
                std::string road;
                const auto values = CcxRoadValues(CcxRoadSolve(dir, PoModel(f, plate), "<@14002><SP><OK>", &road));
                const std::string row = std::string(plate ? "with the plate, " : "beams alone, ") +
                                        (moment ? "moment, " : "sway force, ") + std::to_string(n) + " a member";
                SCOPED_TRACE(row);
                for (const int corner : {f.corner1, f.corner2}) {
                    Vec3 got{NAN, NAN, NAN};
                    for (int k = 0; k < 3; ++k) {
                        const auto v = values.find({1, 2 + k, corner + 1});
                        if (v != values.end()) (k == 0 ? got.x : k == 1 ? got.y : got.z) = v->second;
                    }
                    const auto& u = judged[size_t(corner)];
                    const Vec3 want{u[0], u[1], u[2]}, off = got - want;
                    const double error = std::sqrt(Dot(off, off) / Dot(want, want));
                    std::printf("%s, corner %d: (%.6g, %.6g, %.6g) against (%.6g, %.6g, %.6g): %.3f %% off\n",
                                row.c_str(), corner + 1, got.x, got.y, got.z, want.x, want.y, want.z, 100 * error);
                    EXPECT_LT(error, 0.01) << road;
                }
                double held[3] = {0, 0, 0};
                for (const auto& [key, v] : values)
                    if (std::get<0>(key) == 1 && std::get<1>(key) >= 52 && std::get<1>(key) <= 54)
                        held[std::get<1>(key) - 52] += v;
                EXPECT_NEAR(held[0], -f.force.x, 1e-6 * PO_F) << road;
                EXPECT_NEAR(held[1], -f.force.y, 1e-6 * PO_F) << road;
                EXPECT_NEAR(held[2], -f.force.z, 1e-6 * PO_F) << road;
            }
}
