// Constraint moments of clamped shells through the CalculiX road (File Export ABAQUS by a program
// file, tools/peers/ccx_solve.py, File Neutral Read): CalculiX expands a shell's node into nodes
// through its thickness and gives a held rotation no reaction moment; the road takes it from the
// forces at those nodes. A strip clamped at its root under tip moments: the constraint forces and
// moments at the root hold the tip's moments (about the root, to CalculiX's six digits), of
// quadrilaterals and of triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_shell_clamp {

using namespace abq_ccx_road;

constexpr double SC_L = 100, SC_W = 10;
constexpr int SC_N = 10;

// A strip along X of 10 by 1 plates (quadrilaterals, or each as two triangles), 1 thick, clamped
// at its root (nodes 1 and 101), the moment (mx, my, mz) at each of its tip's two nodes.
std::string StripModel(bool triangles, Vec3 m)
{
    std::ostringstream t;
    t.precision(12);
    t << "title Strip\nmaterial 1 E=210000 nu=0.3\nproperty 1 PLATE 1 1\n";
    for (int i = 0; i <= SC_N; ++i)
        t << "node " << i + 1 << " " << SC_L * i / SC_N << " 0 0\nnode " << 101 + i << " " << SC_L * i / SC_N << " "
          << SC_W << " 0\n";
    for (int i = 0; i < SC_N; ++i) {
        const int a = i + 1, b = i + 2, c = 102 + i, d = 101 + i;
        if (triangles)
            t << "element " << 2 * i + 1 << " PLATE Tria3 1 " << a << " " << b << " " << c << "\nelement " << 2 * i + 2
              << " PLATE Tria3 1 " << a << " " << c << " " << d << "\n";
        else
            t << "element " << i + 1 << " PLATE Quad4 1 " << a << " " << b << " " << c << " " << d << "\n";
    }
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\nconstraint 1 101 111111\nloadset 1 title=Tip\n";
    for (const int tip : {SC_N + 1, 101 + SC_N}) t << "load 1 moment " << tip << " " << m.x << " " << m.y << " " << m.z << "\n";
    return t.str();
}

TEST(AbqCcxShellClamp, ConstraintMomentsOfAClampedStripHoldTheTipMoments)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const struct {
        const char* name;
        bool triangles;
        Vec3 moment;  // at each tip node
    } cases[] = {
        {"quadrilaterals bent", false, {0, 500, 0}},
        {"quadrilaterals bent and twisted", false, {200, 500, 0}},
        {"triangles bent and twisted", true, {200, 500, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder dir;
        std::string road;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, StripModel(c.triangles, c.moment), "<@14002><SP><OK>", &road));
        // About the root's node 1: the constraint moments and the moments of the constraint forces.
        const Vec3 root[2] = {{0, 0, 0}, {0, SC_W, 0}};
        Vec3 held{0, 0, 0};
        int found = 0;
        for (int k = 0; k < 2; ++k) {
            double f[3] = {0, 0, 0}, m[3] = {0, 0, 0};
            for (int j = 0; j < 3; ++j) {
                const auto fv = values.find({1, 52 + j, k == 0 ? 1 : 101});
                const auto mv = values.find({1, 56 + j, k == 0 ? 1 : 101});
                if (fv != values.end()) f[j] = fv->second;
                if (mv != values.end()) m[j] = mv->second, ++found;
            }
            held = held + Vec3{m[0], m[1], m[2]} + Cross(root[k], {f[0], f[1], f[2]});
        }
        EXPECT_EQ(found, 6) << road;
        EXPECT_NE(road.find("the held rotations of"), std::string::npos) << road;
        EXPECT_EQ(road.find("give no constraint moment"), std::string::npos) << road;
        const Vec3 applied = 2.0 * c.moment;
        std::printf("%s: the root holds %.6g %.6g %.6g against the tip's %.6g %.6g %.6g\n", c.name, held.x, held.y,
                    held.z, applied.x, applied.y, applied.z);
        const double size = std::sqrt(Dot(applied, applied));
        EXPECT_NEAR(held.x, -applied.x, 1e-3 * size) << road;
        EXPECT_NEAR(held.y, -applied.y, 1e-3 * size) << road;
        EXPECT_NEAR(held.z, -applied.z, 1e-3 * size) << road;
    }
}

// A strip of 4 by 1 plates (40 by 10, 1 thick) held in all six freedoms at one root node, loaded
// at its far corner by a force in the strip's own axes, there given in a rectangular system along
// them (a point mass keeps that node in its system, so its load comes in the system's
// components): the held node takes the whole load, force and moment, which statics gives exactly.
// Aligned in XY and loaded in its plane, the forces of the equation that holds the turn about the
// normal landed on the held node's neighbours (its force came 30 % short, at status 0); tilted out
// of the global planes, CalculiX's own forces there lack a part, and the load's components were
// added as global ones. The held node moved by given translations (the deck's step then holds it by
// two *BOUNDARY cards of OP=NEW, which hold together) holds the same: its held turn about the
// normal once went without its equation, and CalculiX's plate turned freely about the node
// (refused as a mechanism). A moment in the plane, which CalculiX takes in a measure of its own,
// is held whole too (its right answer was once named lost, judged against that measure).
TEST(AbqCcxShellClamp, APlateHeldAtOneNodeHoldsTheWholeLoadThere)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const struct {
        const char* name;
        double tilt;  // degrees about X
        bool triangles;
        Vec3 load;    // along the strip, across it, along its normal
        bool moment;  // a moment in the plane, at a node of no system: the road gives CalculiX it in
                      // the measure of its equations of the mean rotation, and judges the deck's
        bool moved;   // the held node's translations given (0.01, 0.02, 0.03)
    } cases[] = {{"Quad4 aligned, in its plane", 0, false, {100, 40, 0}, false, false},
                 {"Quad4 tilted 30 degrees, out of its plane too", 30, false, {100, 40, 3}, false, false},
                 {"Tria3 tilted 60 degrees, in its plane", 60, true, {100, 40, 0}, false, false},
                 {"Quad4 tilted 30 degrees, a moment in its plane", 30, false, {300, 500, 0}, true, false},
                 {"Quad4 tilted 30 degrees, the held node moved", 30, false, {100, 40, 3}, false, true},
                 {"Quad4 aligned, the held node moved, no load", 0, false, {0, 0, 0}, false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const double t = c.tilt * M_PI / 180;
        const Vec3 along{1, 0, 0}, across{0, std::cos(t), std::sin(t)}, origin{7, -3, 5};
        const Vec3 normal = Cross(along, across);
        auto place = [&](int i, int j) { return origin + (10.0 * i) * along + (10.0 * j) * across; };
        const int tip = 10;  // node (4, 1)
        std::ostringstream m;
        m.precision(15);
        m << "title One node\ncsys 3 rect 0 0 0 " << c.tilt << " 0 0\nmaterial 1 E=200000 nu=0.3\n"
          << "property 1 PLATE 1 1\nproperty 2 MASS 0 0.001\n";
        for (int j = 0; j <= 1; ++j)
            for (int i = 0; i <= 4; ++i) {
                const Vec3 p = place(i, j);
                m << "node " << 1 + i + 5 * j << " " << p.x << " " << p.y << " " << p.z
                  << (1 + i + 5 * j == tip ? " 0 out=3" : "") << "\n";
            }
        for (int i = 0, e = 1; i < 4; ++i) {
            const int a = 1 + i, b = 2 + i, q = 7 + i, d = 6 + i;
            if (c.triangles) {
                m << "element " << e++ << " PLATE Tria3 1 " << a << " " << b << " " << q << "\n";
                m << "element " << e++ << " PLATE Tria3 1 " << a << " " << q << " " << d << "\n";
            } else
                m << "element " << e++ << " PLATE Quad4 1 " << a << " " << b << " " << q << " " << d << "\n";
        }
        if (!c.moment) m << "element 99 MASS Point1 2 " << tip << "\n";
        m << "constraintset 1 title=Held\nconstraint 1 1 111111\nloadset 1 title=Pull\n";
        if (c.moment) {
            const Vec3 v = c.load.x * along + c.load.y * across;
            m << "load 1 moment " << tip << " " << v.x << " " << v.y << " " << v.z << "\n";
        } else
            m << "load 1 force " << tip << " " << c.load.x << " " << c.load.y << " " << c.load.z << " csys=3\n";
        if (c.moved) m << "load 1 displacement 1 0.01 0.02 0.03\n";
        TempFolder dir;
        std::string road, said;
        // A force tipped out of the plane bends the plates, which keep their refined form: its part
        // in the plane is a point load there, named a loss (status 4).
        const bool tipped = c.load.z != 0;
        const auto values = CcxRoadValues(
            CcxRoadSolve(dir, m.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, tipped ? 4 : 0));
        EXPECT_EQ(said.find("lost:") != std::string::npos, tipped) << said;
        const Vec3 force = c.moment ? Vec3{0, 0, 0} : c.load.x * along + c.load.y * across + c.load.z * normal;
        const Vec3 moment = c.moment ? c.load.x * along + c.load.y * across : Cross(place(4, 1) - place(0, 0), force);
        double worst = 0;
        for (int k = 0; k < 6; ++k) {
            const auto v = values.find({1, (k < 3 ? 52 : 53) + k, 1});
            const double want = -(k == 0 ? force.x : k == 1 ? force.y : k == 2 ? force.z
                                  : k == 3 ? moment.x : k == 4 ? moment.y : moment.z);
            const double size = k < 3 ? 100.0 : 4000.0;
            ASSERT_NE(v, values.end()) << "component " << k + 1 << "\n" << road;
            worst = std::max(worst, std::fabs(v->second - want) / size);
        }
        std::printf("%s: the held node's force and moment within %.3g %% of the load's\n", c.name, 100 * worst);
        EXPECT_LT(worst, 1e-6) << road;
    }
}

// A strip of triangles clamped at its root under tip moments and forces out of its plane: each
// held node has its constraint forces and moments, and they hold the loads to a millionth (the
// expanded nodes' forces of the .frd file, of six digits, brought to the model's equilibrium).
TEST(AbqCcxShellClamp, EveryHeldNodeOfAClampedStripOfTrianglesHoldsTheLoadsToAMillionth)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const Vec3 moment{0, 500, 0}, force{0, 0, 3};  // at each tip node (none about the normal: lost)
    TempFolder dir;
    std::string road;
    std::ostringstream model;
    model << StripModel(true, moment);
    for (const int tip : {SC_N + 1, 101 + SC_N})
        model << "load 1 force " << tip << " " << force.x << " " << force.y << " " << force.z << "\n";
    const auto values = CcxRoadValues(CcxRoadSolve(dir, model.str(), "<@14002><SP><OK>", &road));
    const Vec3 root[2] = {{0, 0, 0}, {0, SC_W, 0}};
    Vec3 held{0, 0, 0}, pulled{0, 0, 0};
    for (int k = 0; k < 2; ++k) {
        double f[3] = {0, 0, 0}, m[3] = {0, 0, 0};
        for (int j = 0; j < 3; ++j) {
            const auto fv = values.find({1, 52 + j, k == 0 ? 1 : 101});
            const auto mv = values.find({1, 56 + j, k == 0 ? 1 : 101});
            ASSERT_NE(fv, values.end()) << road;
            ASSERT_NE(mv, values.end()) << road;
            f[j] = fv->second, m[j] = mv->second;
        }
        held = held + Vec3{m[0], m[1], m[2]} + Cross(root[k], {f[0], f[1], f[2]});
        pulled = pulled + Vec3{f[0], f[1], f[2]};
    }
    // The loads about node 1: both tips' moments and forces.
    const Vec3 applied = 2.0 * moment + Cross({SC_L, 0, 0}, force) + Cross({SC_L, SC_W, 0}, force);
    std::printf("triangles clamped: the root holds %.9g %.9g %.9g against the tip's %.9g %.9g %.9g\n", held.x,
                held.y, held.z, applied.x, applied.y, applied.z);
    // Each component to a millionth of itself (the six digits alone missed the turn about X by
    // 1.7 millionths).
    const double size = std::sqrt(Dot(applied, applied));
    EXPECT_NEAR(held.x, -applied.x, 1e-6 * std::fabs(applied.x) + 1e-9 * size) << road;
    EXPECT_NEAR(held.y, -applied.y, 1e-6 * std::fabs(applied.y) + 1e-9 * size) << road;
    EXPECT_NEAR(held.z, -applied.z, 1e-6 * std::fabs(applied.z) + 1e-9 * size) << road;
    EXPECT_NEAR(pulled.z, -2 * force.z, 1e-6 * 2 * force.z) << road;
    EXPECT_EQ(road.find("give no constraint moment"), std::string::npos) << road;
}

// A strip of 4 by 2 four-node shells (40 by 20, 1 thick) clamped along its root side (three
// nodes, so that the road adds nodes amid the clamped sides), a force of 10 across it at the
// middle of its tip, lying in the XY plane, or tilted 35 degrees about X and turned 20 about Z:
// the translations in the strip's own axes are the same in both lies, to 1e-5 of the tip's
// deflection, and the tilted clamps' forces, which CalculiX gives short there, are named lost. The
// nodes amid the clamped sides held the translation across the strip tilted and left it free in
// the XY plane (at other lies, where CalculiX's forces come whole, the root's forces came 3 % to
// 31 % apart node by node).
TEST(AbqCcxShellClamp, AStripClampedAlongASideBendsTheSameInEveryLie)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double pi = std::acos(-1.0);
    std::map<int, std::array<double, 9>> first;  // node -> force, moment, translation in the strip's axes
    for (const bool tilted : {false, true}) {
        SCOPED_TRACE(tilted ? "tilted" : "in the XY plane");
        const double a = tilted ? 20 * pi / 180 : 0, b = tilted ? 35 * pi / 180 : 0;
        const Vec3 x{std::cos(a), std::sin(a), 0}, y{-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)};
        const Vec3 z = Cross(x, y), origin{7, -3, 5};
        std::ostringstream m;
        m.precision(15);
        m << "title Clamped side\nmaterial 1 E=200000 nu=0.3\nproperty 1 PLATE 1 1\n";
        for (int j = 0; j <= 2; ++j)
            for (int i = 0; i <= 4; ++i) {
                const Vec3 p = origin + (10.0 * i) * x + (10.0 * j) * y;
                m << "node " << 1 + i + 5 * j << " " << p.x << " " << p.y << " " << p.z << "\n";
            }
        for (int j = 0, e = 1; j < 2; ++j)
            for (int i = 0; i < 4; ++i, ++e)
                m << "element " << e << " PLATE Quad4 1 " << 1 + i + 5 * j << " " << 2 + i + 5 * j << " " << 7 + i + 5 * j
                  << " " << 6 + i + 5 * j << "\n";
        m << "constraintset 1 title=Root\n";
        for (const int n : {1, 6, 11}) m << "constraint 1 " << n << " 111111\n";
        const Vec3 f = 10.0 * z;
        m << "loadset 1 title=Tip\nload 1 force 10 " << f.x << " " << f.y << " " << f.z << "\n";
        TempFolder dir;
        std::string road, said;
        const auto values =
            CcxRoadValues(CcxRoadSolve(dir, m.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said,
                                       tilted ? 4 : 0));
        if (tilted)
            EXPECT_NE(said.find("lost: the constraint forces and moments at 3 nodes"), std::string::npos) << said;
        for (const int n : {1, 6, 11, 5, 10, 15}) {
            std::array<double, 9> own{};
            for (int k = 0; k < 9; ++k) {
                const int base = k < 3 ? 52 : k < 6 ? 56 : 2, c = k % 3;
                const bool held = n % 5 == 1;
                if (!held && k < 6) continue;
                Vec3 v{0, 0, 0};
                for (int d = 0; d < 3; ++d) {
                    const auto got = values.find({1, base + d, n});
                    ASSERT_NE(got, values.end()) << "node " << n << " vector " << base + d << "\n" << road;
                    (d == 0 ? v.x : d == 1 ? v.y : v.z) = got->second;
                }
                const Vec3 axis = c == 0 ? x : c == 1 ? y : z;
                own[k] = v.x * axis.x + v.y * axis.y + v.z * axis.z;
            }
            if (!tilted) {
                first[n] = own;
                continue;
            }
            for (int k = 6; k < 9; ++k)
                EXPECT_NEAR(own[k], first[n][k], 1e-5 * std::fabs(first[15][8])) << "node " << n << " component " << k;
        }
    }
}

}  // namespace abq_ccx_shell_clamp
