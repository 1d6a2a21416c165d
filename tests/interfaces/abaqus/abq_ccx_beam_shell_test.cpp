// Beams that meet shells through the CalculiX road (File Export ABAQUS by a program file,
// tools/peers/ccx_solve.py, File Neutral Read), and the constraint forces it brings back. A beam
// node shared with a shell keeps the beams CalculiX's expanded ones, whose bending is uniform
// along an element: a skew cantilever of one or two elements clamped at a shell's corner came back
// 25 % and 7 % short under a tip force, and a tip moment, carried as a couple over an element,
// 52 % and 16 % short. The road gives each beam as parts, short at its ends: within 1 % of beam
// theory at one, two and ten elements. The constraint forces and moments at the clamp sum to minus
// the load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <fstream>
#include <map>
#include <string>
#include <utility>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

using namespace abq_ccx_road;

constexpr double BS_E = 200000, BS_NU = 0.3, BS_L = 1000, BS_SIDE = 20;
constexpr double BS_F = 10, BS_M = 10000;

double BsInertia() { return std::pow(BS_SIDE, 4) / 12; }

// A cantilever of n beam elements of a square section along (1, 1, 1) from node 1, clamped there,
// loaded at its tip by a force across it or a moment about an axis across it (along (-1, 1, 0));
// with a shell, a plate of one quadrilateral hangs from node 1, its spin held.
std::string BsModel(int n, bool shell, bool moment)
{
    const Vec3 t = Unit({1, 1, 1}), across = Unit({-1, 1, 0});
    std::ostringstream m;
    m.precision(12);
    m << "title Frame\nmaterial 1 E=" << BS_E << " nu=" << BS_NU << "\nproperty 1 BEAM 1 " << BS_SIDE * BS_SIDE << " "
      << BsInertia() << " " << BsInertia() << " 0 " << 0.1406 * std::pow(BS_SIDE, 4) << "\nproperty 2 PLATE 1 5\n";
    for (int i = 0; i <= n; ++i) {
        const Vec3 p = (BS_L * i / n) * t;
        m << "node " << i + 1 << " " << p.x << " " << p.y << " " << p.z << "\n";
    }
    if (shell) m << "node 101 -100 0 0\nnode 102 -100 0 100\nnode 103 0 0 100\n";
    for (int i = 1; i <= n; ++i) m << "element " << i << " BEAM Line2 1 " << i << " " << i + 1 << " orient=-1,1,0\n";
    if (shell) m << "element 100 PLATE Quad4 2 1 101 102 103\n";
    // The plate would spin about node 1 in its plane (a mechanism the road refuses): its corner above
    // node 1 is held along X, which holds the spin alone.
    m << "constraintset 1 title=Root\nconstraint 1 1 111111\n" << (shell ? "constraint 1 103 100000\n" : "")
      << "loadset 1 title=Tip\nload 1 "
      << (moment ? "moment " : "force ") << n + 1;
    const Vec3 v = (moment ? BS_M : BS_F) * across;
    m << " " << v.x << " " << v.y << " " << v.z << "\n";
    return m.str();
}

struct BsAnswer {
    double tip = NAN;              // the tip's motion along the way the load bends it
    double force[3] = {0, 0, 0};   // the sums of the constraint forces
    double moment[3] = {0, 0, 0};  // and moments
    bool moments = false;          // whether constraint moments came back
    std::string road;
};

BsAnswer BsSolve(int n, bool shell, bool moment)
{
    BsAnswer a;
    TempFolder dir;
    const std::string listing = CcxRoadSolve(dir, BsModel(n, shell, moment), "<@14002><SP><OK>", &a.road);
    const auto values = CcxRoadValues(listing);
    const Vec3 t = Unit({1, 1, 1}), across = Unit({-1, 1, 0});
    const Vec3 way = moment ? Cross(across, t) : across;
    const auto at = [&](int vec, int node) {
        const auto v = values.find({1, vec, node});
        return v == values.end() ? NAN : v->second;
    };
    a.tip = Dot(way, {at(2, n + 1), at(3, n + 1), at(4, n + 1)});
    for (const auto& [key, v] : values) {
        const int vec = std::get<1>(key);
        if (std::get<0>(key) != 1) continue;
        if (vec >= 52 && vec <= 54) a.force[vec - 52] += v;
        if (vec >= 56 && vec <= 58) a.moment[vec - 56] += v, a.moments = true;
    }
    return a;
}

}  // namespace

// The skew cantilever meeting a shell at its clamped root, and alone (its beams then their own
// stiffness), at one, two and ten elements: the tip's motion within 1 % of beam theory (F L^3 / 3 E I,
// M L^2 / 2 E I); the constraint forces sum to minus the load, and where the beams are their own
// stiffness the constraint moment at the root is minus the load's moment about it.
TEST(AbqCcxBeamShell, BeamsMeetingAShellBendAsBeamTheoryAndTheClampHoldsTheLoad)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const Vec3 t = Unit({1, 1, 1}), across = Unit({-1, 1, 0});
    for (const bool shell : {true, false})
        for (const bool moment : {false, true})
            for (const int n : {1, 2, 10}) {
                if (!shell && n == 10) continue;
                const BsAnswer a = BsSolve(n, shell, moment);
                const double want = moment ? BS_M * BS_L * BS_L / (2 * BS_E * BsInertia())
                                           : BS_F * std::pow(BS_L, 3) / (3 * BS_E * BsInertia());
                std::printf("%s, tip %s, %d elements: %.6g against beam theory %.6g (%+.3f %%)\n",
                            shell ? "meeting a shell" : "alone", moment ? "moment" : "force", n, a.tip, want,
                            100 * (a.tip / want - 1));
                const std::string row = std::string(shell ? "shell " : "alone ") + (moment ? "moment " : "force ") +
                                        std::to_string(n) + "\n" + a.road;
                EXPECT_NEAR(a.tip / want, 1, 0.01) << row;
                if (shell) EXPECT_NE(a.road.find("as 24 beams each in a line"), std::string::npos) << row;
                const Vec3 load = moment ? Vec3{0, 0, 0} : BS_F * across;
                EXPECT_NEAR(a.force[0], -load.x, 1e-6 * BS_F) << row;
                EXPECT_NEAR(a.force[1], -load.y, 1e-6 * BS_F) << row;
                EXPECT_NEAR(a.force[2], -load.z, 1e-6 * BS_F) << row;
                // About the root: the tip force's moment, or the moment itself (where the beam meets
                // the shell, CalculiX gives its root none; the road takes it from the balance of the
                // model, the root being its only support).
                EXPECT_EQ(a.road.find("give no constraint moment"), std::string::npos) << row;
                const Vec3 held = moment ? BS_M * across : Cross(BS_L * t, load);
                ASSERT_TRUE(a.moments) << row;
                EXPECT_NEAR(a.moment[0], -held.x, 1e-6 * BS_M) << row;
                EXPECT_NEAR(a.moment[1], -held.y, 1e-6 * BS_M) << row;
                EXPECT_NEAR(a.moment[2], -held.z, 1e-6 * BS_M) << row;
            }
}

// A cantilever of beams given as their own stiffness whose tip is moved by a prescribed value (its
// term leaves the beam's equations for a load on their spares): the constraint force at the tip is
// the one that bends it there (3 E I d / L^3), the root's minus that, with the moment d L times it.
TEST(AbqCcxBeamShell, APrescribedTipGivesTheForceThatMovesIt)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    TempFolder dir;
    std::ofstream(dir.File("tip.inp"))
        << "*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 50., 0., 0.\n3, 100., 0., 0.\n*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n"
           "2, 2, 3\n*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=RECT\n10., 20.\n0., 0., 1.\n*MATERIAL, NAME=M1\n"
           "*ELASTIC\n210000., 0.3\n*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n*BOUNDARY\n3, 2, 2, 0.1\n"
           "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "tip.inp"});
    ASSERT_EQ(road.status, 0) << road.out << road.err;
    // The neutral file's vectors: a header line "-set,vector,0", its title and five lines, then
    // "entity,value" lines up to "-1,0.".
    std::ifstream neu(dir.File("tip.neu"));
    std::map<std::pair<int, int>, double> at;
    int vector = 0;
    for (std::string line; std::getline(neu, line);) {
        int a, b, c;
        double v;
        if (std::sscanf(line.c_str(), "-%d,%d,%d", &a, &b, &c) == 3) vector = b;
        else if (std::sscanf(line.c_str(), "%d,%lf", &a, &v) == 2 && a > 0 && vector >= 52) at[{vector, a}] = v;
    }
    const double force = 3 * 210000.0 * (10.0 * 20 * 20 * 20 / 12) * 0.1 / 1e6;
    const double tip = at[{53, 3}], root = at[{53, 1}], held = at[{58, 1}];
    EXPECT_NEAR(tip, force, 1e-5 * force) << road.out;
    EXPECT_NEAR(root, -force, 1e-5 * force) << road.out;
    EXPECT_NEAR(held, -100 * force, 1e-3 * force) << road.out;
}

// A nodal moment about a shell's normal (CalculiX's expanded shells have no stiffness against that
// turn, and CalculiX dropped it with a warning, the road ending as if all was carried). Where a
// beam shares the node it reaches the beam: a cantilever along X whose tip carries a square plate
// (and a beam along the plate's diagonal) turns under a moment about the plate's normal as beam
// theory says, the plate riding along. At a node of shells alone it is named lost with its node and
// value, and the road ends with status 4: a clamped strip with a tip moment about Y and, at one tip
// node, one about Z bends by the first as beam theory says.
TEST(AbqCcxBeamShell, AMomentAboutAShellsNormalReachesTheBeamThereOrIsNamedLost)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    {
        std::ostringstream m;
        m << "title Flag\nmaterial 1 E=" << BS_E << " nu=" << BS_NU << "\nproperty 1 BEAM 1 " << BS_SIDE * BS_SIDE
          << " " << BsInertia() << " " << BsInertia() << " 0 " << 0.1406 * std::pow(BS_SIDE, 4)
          << "\nproperty 2 PLATE 1 5\nnode 1 0 0 0\nnode 2 1000 0 0\nnode 3 1100 0 0\nnode 4 1100 100 0\n"
             "node 5 1000 100 0\nelement 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 BEAM Line2 1 2 4 orient=0,0,1\n"
             "element 3 PLATE Quad4 2 2 3 4 5\nconstraintset 1 title=Root\nconstraint 1 1 111111\n"
             "loadset 1 title=Tip\nload 1 moment 2 0 0 "
          << BS_M << "\n";
        TempFolder dir;
        std::string road;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, m.str(), "<@14002><SP><OK>", &road));
        const auto at = [&](int vec, int node) {
            const auto v = values.find({1, vec, node});
            return v == values.end() ? NAN : v->second;
        };
        // The tip turns by M L / E I and moves by M L^2 / 2 E I; the plate's far corner (100, 100)
        // away turns with it.
        const double turn = BS_M * BS_L / (BS_E * BsInertia()), tip = turn * BS_L / 2;
        std::printf("flag: tip %.6g against %.6g, far corner %.6g %.6g against %.6g %.6g\n", at(3, 2), tip, at(2, 4),
                    at(3, 4), -100 * turn, tip + 100 * turn);
        EXPECT_NEAR(at(3, 2) / tip, 1, 0.01) << road;
        EXPECT_NEAR(at(3, 4) / (tip + 100 * turn), 1, 0.01) << road;
        EXPECT_NEAR(at(2, 4) / (-100 * turn), 1, 0.01) << road;
        EXPECT_EQ(road.find("lost:"), std::string::npos) << road;
    }
    {
        // The strip 1000 by 100, 10 thick, of four cells, clamped at x = 0.
        std::ostringstream m;
        m << "title Strip\nmaterial 1 E=" << BS_E << " nu=" << BS_NU << "\nproperty 1 PLATE 1 10\n";
        for (int i = 0; i <= 4; ++i)
            m << "node " << i + 1 << " " << 250 * i << " 0 0\nnode " << i + 11 << " " << 250 * i << " 100 0\n";
        for (int i = 1; i <= 4; ++i)
            m << "element " << i << " PLATE Quad4 1 " << i << " " << i + 1 << " " << i + 11 << " " << i + 10 << "\n";
        m << "constraintset 1 title=Root\nconstraint 1 1 111111\nconstraint 1 11 111111\nloadset 1 title=Tip\n"
             "load 1 moment 5 0 5000 0\nload 1 moment 15 0 5000 1234.5\n";
        TempFolder dir;
        std::string road, said;
        const auto values =
            CcxRoadValues(CcxRoadSolve(dir, m.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, 4));
        EXPECT_NE(road.find("lost: the nodal moments about the shells' normal at 1 node (15: 1234.5) are not carried"),
                  std::string::npos)
            << road;
        const double want = 10000 * BS_L * BS_L / (2 * BS_E * (100 * 1000.0 / 12));
        const auto w = values.find({1, 4, 5});
        ASSERT_NE(w, values.end()) << road;
        std::printf("strip: tip %.6g against beam theory %.6g (%+.2f %%)\n", std::fabs(w->second), want,
                    100 * (std::fabs(w->second) / want - 1));
        EXPECT_NEAR(std::fabs(w->second) / want, 1, 0.05) << road;
    }
}

// The clamped strip of the test above with a tip moment about its width alone, flat and turned in
// space (by 50 degrees about Z, 25 about Y and 40 about X). Turned, the moment has parts about all
// three global axes, and CalculiX's equations of the mean rotation about three axes depend on each
// other at a shell node: it stopped ("zero coefficient on the dependent side of an equation"). The
// road gives it about two axes in those equations' measure: the tip bends as the flat strip's
// (which is within 5 % of beam theory) to half a percent (it came 0.1 % short), the turned clamp's
// constraint forces named lost (CalculiX's reaction forces at turns held off the normal).
TEST(AbqCcxBeamShell, AMomentInATurnedPlatesPlaneBendsItAsInAGlobalPlane)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double a = 50 * M_PI / 180, b = 25 * M_PI / 180, c = 40 * M_PI / 180;
    // The columns of Rz(a) Ry(b) Rx(c): where the strip's X, Y and Z go.
    const Vec3 ex{std::cos(a) * std::cos(b), std::sin(a) * std::cos(b), -std::sin(b)};
    const Vec3 ey{std::cos(a) * std::sin(b) * std::sin(c) - std::sin(a) * std::cos(c),
                  std::sin(a) * std::sin(b) * std::sin(c) + std::cos(a) * std::cos(c), std::cos(b) * std::sin(c)};
    const Vec3 ez = Cross(ex, ey);
    double flat = NAN;
    for (const bool turned : {false, true}) {
        SCOPED_TRACE(turned ? "turned" : "flat");
        const Vec3 x = turned ? ex : Vec3{1, 0, 0}, y = turned ? ey : Vec3{0, 1, 0}, z = turned ? ez : Vec3{0, 0, 1};
        std::ostringstream m;
        m.precision(15);
        m << "title Strip\nmaterial 1 E=" << BS_E << " nu=" << BS_NU << "\nproperty 1 PLATE 1 10\n";
        for (int i = 0; i <= 4; ++i)
            for (const int j : {0, 1}) {
                const Vec3 p = (250.0 * i) * x + (100.0 * j) * y;
                m << "node " << i + 1 + 10 * j << " " << p.x << " " << p.y << " " << p.z << "\n";
            }
        for (int i = 1; i <= 4; ++i)
            m << "element " << i << " PLATE Quad4 1 " << i << " " << i + 1 << " " << i + 11 << " " << i + 10 << "\n";
        const Vec3 moment = 5000.0 * y;
        m << "constraintset 1 title=Root\nconstraint 1 1 111111\nconstraint 1 11 111111\nloadset 1 title=Tip\n"
             "load 1 moment 5 "
          << moment.x << " " << moment.y << " " << moment.z << "\nload 1 moment 15 " << moment.x << " " << moment.y
          << " " << moment.z << "\n";
        TempFolder dir;
        std::string road, said;
        const auto values = CcxRoadValues(
            CcxRoadSolve(dir, m.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, turned ? 4 : 0));
        EXPECT_EQ(road.find("CalculiX failed"), std::string::npos) << road;
        EXPECT_EQ(road.find("nodal moments in the plates' plane at 2 nodes (5, 15)") != std::string::npos, turned)
            << road;
        const auto at = [&](int vec) {
            const auto v = values.find({1, vec, 5});
            return v == values.end() ? NAN : v->second;
        };
        const double tip = Dot(z, {at(2), at(3), at(4)});
        if (!turned) {
            flat = tip;
            const double want = 10000 * BS_L * BS_L / (2 * BS_E * (100 * 1000.0 / 12));
            EXPECT_NEAR(std::fabs(tip) / want, 1, 0.05) << road;
        } else {
            std::printf("turned strip: tip %.6g against the flat one's %.6g\n", tip, flat);
            EXPECT_NEAR(tip / flat, 1, 5e-3) << road;
        }
    }
}

// A portal frame in a plane along no global axis, its feet clamped, of one and two elements a
// member, with a moment at a top corner about an axis across the beam there (out of the frame's
// plane and in it): its beams as their own stiffness (alone) and as CalculiX's expanded ones (a
// plate hanging from a foot): every node's translation within 1 % of the exact frame's largest.
// Expanded, the moment went as a couple over a beam at the corner (8 % off in the frame's plane) or
// stopped the road (a twist of the column there), and the frame came 1.4 % stiff in sway; the foot
// of beams alone gave constraint forces some seventy units off, and then none. The constraint
// forces sum to none; where the beams are their own stiffness the moments with the forces' moments
// sum to minus the load.
TEST(AbqCcxBeamShell, ASkewPortalFrameTurnsAsTheExactFrameUnderACornerMoment)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const Vec3 span = Unit({1, 2, 2}), up = Unit(Cross(span, {1, 0, 0})), normal = Cross(span, up);
    const double H = 1000, S = 1500, b = 20, h = 40;
    const Vec3 moment = 10000.0 * (0.6 * normal + 0.8 * up);
    for (const bool shell : {false, true})
        for (const int n : {1, 2}) {
            FrameModel f;
            f.E = BS_E, f.G = BS_E / (2 * (1 + BS_NU)), f.A = b * h, f.I1 = b * h * h * h / 12,
            f.I2 = h * b * b * b / 12, f.J = 0.229 * h * b * b * b;
            // The corners: foot 1, top 1, top 2, foot 2; n elements a member between them.
            const Vec3 corners[4] = {{0, 0, 0}, H * up, H * up + S * span, S * span};
            f.at.push_back(corners[0]);
            for (int m = 0; m < 3; ++m)
                for (int k = 1; k <= n; ++k) {
                    f.at.push_back(corners[m] + (double(k) / n) * (corners[m + 1] - corners[m]));
                    f.beams.push_back(
                        {static_cast<int>(f.at.size()) - 2, static_cast<int>(f.at.size()) - 1, normal, {}});
                }
            const size_t count = f.at.size(), top2 = 2 * static_cast<size_t>(n);
            f.loads.assign(count, {});
            f.held.assign(count, {});
            f.held[0].fill(true), f.held[count - 1].fill(true);
            f.loads[top2] = {0, 0, 0, moment.x, moment.y, moment.z};
            std::ostringstream t;
            t.precision(15);
            t << "title Portal\nmaterial 1 E=" << f.E << " nu=" << BS_NU << "\nproperty 1 BEAM 1 " << f.A << " " << f.I1
              << " " << f.I2 << " 0 " << f.J << "\nproperty 2 PLATE 1 5\n";
            for (size_t i = 0; i < count; ++i)
                t << "node " << i + 1 << " " << f.at[i].x << " " << f.at[i].y << " " << f.at[i].z << "\n";
            for (size_t e = 0; e < f.beams.size(); ++e)
                t << "element " << e + 1 << " BEAM Line2 1 " << f.beams[e].a + 1 << " " << f.beams[e].b + 1
                  << " orient=" << normal.x << "," << normal.y << "," << normal.z << "\n";
            if (shell) {
                const Vec3 p = -100.0 * span, q = -100.0 * span + 100.0 * normal, r = 100.0 * normal;
                t << "node 101 " << p.x << " " << p.y << " " << p.z << "\nnode 102 " << q.x << " " << q.y << " " << q.z
                  << "\nnode 103 " << r.x << " " << r.y << " " << r.z << "\nelement 100 PLATE Quad4 2 1 101 102 103\n";
            }
            t << "constraintset 1 title=Feet\nconstraint 1 1 111111\nconstraint 1 " << count << " 111111\n"
              << "loadset 1 title=Corner\nload 1 moment " << top2 + 1 << " " << moment.x << " " << moment.y << " "
              << moment.z << "\n";
            TempFolder dir;
            std::string road;
            const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road));
            const std::string row = std::string(shell ? "expanded, " : "own stiffness, ") + std::to_string(n) +
                                    " elements a member\n" + road;
            const auto exact = FrameSolve(f);
            double size = 0, worst = 0;
            for (const auto& u : exact) size = std::max({size, std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])});
            for (size_t i = 0; i < count; ++i)
                for (int c = 0; c < 3; ++c) {
                    const auto v = values.find({1, c + 2, static_cast<int>(i) + 1});
                    ASSERT_NE(v, values.end()) << "node " << i + 1 << "\n" << row;
                    worst = std::max(worst, std::fabs(v->second - exact[i][static_cast<size_t>(c)]));
                }
            std::printf("portal, %s: largest error %.3g of the largest translation %.4g (%.3f %%)\n",
                        row.substr(0, row.find('\n')).c_str(), worst, size, 100 * worst / size);
            EXPECT_LT(worst, 0.01 * size) << row;
            Vec3 force{0, 0, 0}, held{0, 0, 0};
            bool moments = false;
            for (const auto& [key, v] : values) {
                const auto [set, vec, node] = key;
                if (set != 1 || node < 1 || node > static_cast<int>(count)) continue;
                const Vec3 at = f.at[static_cast<size_t>(node) - 1];
                const Vec3 unit = vec % 4 == 0 ? Vec3{1, 0, 0} : vec % 4 == 1 ? Vec3{0, 1, 0} : Vec3{0, 0, 1};
                if (vec >= 52 && vec <= 54) force = force + v * unit, held = held + v * Cross(at, unit);
                if (vec >= 56 && vec <= 58) held = held + v * unit, moments = true;
            }
            // The foot of beams alone goes to CalculiX as a knot, whose constraint forces are whole
            // (held by equations of the section's expanded nodes, its reactions lacked a part).
            EXPECT_EQ(values.count({1, 53, static_cast<int>(count)}), 1u) << row;
            EXPECT_EQ(road.find("held translations of nodes of expanded beams whose rotations are held with no knot"),
                      std::string::npos)
                << row;
            EXPECT_LT(std::sqrt(Dot(force, force)), 1e-6 * 10000 / H) << row;
            if (shell) continue;
            ASSERT_TRUE(moments) << row;
            const Vec3 off = held + moment;
            EXPECT_LT(std::sqrt(Dot(off, off)), 1e-5 * 10000) << row;
        }
}
