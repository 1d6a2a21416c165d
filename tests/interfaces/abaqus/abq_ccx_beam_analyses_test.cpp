// The CalculiX road (File Export of the ABAQUS deck, tools/peers/ccx_solve.py, File Neutral Read)
// for beams beyond plain static steps: a skew cantilever of ten elements, of a square and of a
// circular section, vibrates at the closed-form torsion, axial and bending frequencies and
// buckles at Euler's load; a star of six skew beams whose tips are held and moved in turned
// rectangular, cylindrical and spherical systems, with a nodal moment at its free tip, moves as
// the exact frame solution.
#include <gtest/gtest.h>

#include <algorithm>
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

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/fixture_model.h"
#include "tests/support/local_system_loads.h"
#include "tests/support/tarko_child.h"

// Named, not anonymous: the folder's test files may be compiled as one unit.
namespace abq_ccx_beams {

using namespace abq_ccx_road;

constexpr double BEAM_E = 210000, BEAM_NU = 0.3, BEAM_RHO = 7.85e-9, BEAM_L = 1000;

struct BeamSection {
    const char* name;
    double A, I, J;  // equal inertias in both planes
};

// A cantilever along (1, 2, 2) / 3 of ten elements, clamped at node 1, pushed at its tip along
// its axis by a unit force (load set 1).
std::string SkewCantilever(const BeamSection& s)
{
    std::ostringstream t;
    t.precision(15);
    t << "title Cantilever\nmaterial 1 E=" << BEAM_E << " nu=" << BEAM_NU << " rho=" << BEAM_RHO << "\n"
      << "property 1 BEAM 1 " << s.A << " " << s.I << " " << s.I << " 0 " << s.J << "\n";
    for (int i = 0; i <= 10; ++i) {
        const double a = BEAM_L * i / 10 / 3;
        t << "node " << i + 1 << " " << a << " " << 2 * a << " " << 2 * a << "\n";
    }
    for (int i = 1; i <= 10; ++i) t << "element " << i << " BEAM Line2 1 " << i << " " << i + 1 << " orient=0,0,1\n";
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\nloadset 1 title=Push\nload 1 force 11 " << -1.0 / 3 << " "
      << -2.0 / 3 << " " << -2.0 / 3 << "\n";
    return t.str();
}

// Of a square and of a circle of the same area: the first three bending frequencies (each in
// both planes), the first torsion and the first axial frequency of the clamped-free beam are
// modes of the road's within 1 %, and its first buckling factor under the unit push is Euler's
// load within 2 %.
TEST(AbqCcxBeamAnalyses, SkewCantileverVibratesAndBucklesAsTheClosedForms)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double r = std::sqrt(400 / M_PI);
    const BeamSection sections[] = {{"square", 400, 20.0 * 20 * 20 * 20 / 12, 22492.3224},
                                    {"circle", 400, M_PI * r * r * r * r / 4, M_PI * r * r * r * r / 2}};
    const double G = BEAM_E / (2 * (1 + BEAM_NU));
    for (const BeamSection& s : sections) {
        std::string road;
        TempFolder modal;
        // Dialog 236: the second type (Modes), fourteen eigenvalues, no loads.
        const std::string listing =
            CcxRoadSolve(modal, SkewCantilever(s), "<@19000><DOWN><@11401>14<@14003><SP><OK>", &road);
        EXPECT_NE(road.find("10 beam elements as their own stiffness"), std::string::npos) << s.name << road;
        EXPECT_NE(road.find("the consistent mass of the beams"), std::string::npos) << s.name << road;
        const std::vector<double> hz = CcxRoadSetValues(listing, "Mode");
        ASSERT_EQ(hz.size(), 14u) << s.name << listing;
        struct Expected {
            const char* what;
            double hz;
            int count;  // bending comes twice, in each plane
        };
        auto bending = [&](double beta) {
            return beta * beta / (2 * M_PI * BEAM_L * BEAM_L) * std::sqrt(BEAM_E * s.I / (BEAM_RHO * s.A));
        };
        const Expected expected[] = {
            {"bending 1", bending(1.87510407), 2},
            {"bending 2", bending(4.69409113), 2},
            {"bending 3", bending(7.85475744), 2},
            {"torsion", std::sqrt(G * s.J / (BEAM_RHO * 2 * s.I)) / (4 * BEAM_L), 1},
            {"axial", std::sqrt(BEAM_E / BEAM_RHO) / (4 * BEAM_L), 1},
        };
        for (const Expected& e : expected) {
            const int near = static_cast<int>(
                std::count_if(hz.begin(), hz.end(), [&](double f) { return std::fabs(f - e.hz) < 0.01 * e.hz; }));
            EXPECT_EQ(near, e.count) << s.name << " " << e.what << " at " << e.hz << " Hz: " << listing;
        }

        TempFolder buckling;
        // Dialog 236: the fifth type (Buckling), three factors, load set 1 as the step's loads.
        const std::string buckled = CcxRoadSolve(buckling, SkewCantilever(s),
                                                  "<@19000><DOWN><DOWN><DOWN><DOWN><@11401>3<@14002><SP><OK>", &road);
        const std::vector<double> factors = CcxRoadSetValues(buckled, "Buckling");
        ASSERT_EQ(factors.size(), 3u) << s.name << buckled;
        const double euler = M_PI * M_PI * BEAM_E * s.I / (4 * BEAM_L * BEAM_L);
        EXPECT_NEAR(factors[0], euler, 0.02 * euler) << s.name << road;
    }
}

// Six skew beams of two elements each from a free joint at the origin. Tips in system 3 (turned
// 30 degrees about Z), 4 (cylindrical) and 5 (spherical), their output systems set by a script:
// one clamped and moved, one held and moved in its translations, one held and moved with its first
// two rotations held, one held along its local Z, one clamped; the sixth tip
// is free, loaded by a force and a moment across and along its skew beam. Every node moves as
// the exact frame solution.
TEST(AbqCcxBeamAnalyses, StarHeldAndMovedInLocalSystemsUnderATipMomentMatchesTheExactFrameSolution)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const struct {
        int node, csys;
        Vec3 at;
        const char* mask;
        std::array<double, 3> move;  // local translations of the held ones
    } tips[] = {
        {2, 3, {100, 50, 30}, "111111", {0.01, 0.02, 0.005}},  {3, 4, {-40, 70, 60}, "111000", {0.01, 0.02, 0.005}},
        {4, 5, {60, -30, 90}, "111110", {0.01, 0.005, 0.002}},    {5, 3, {-50, -60, 40}, "001000", {0, 0, 0}},
        {6, 0, {30, 80, -70}, "000000", {0, 0, 0}},            {7, 4, {-70, -20, -50}, "111111", {0, 0, 0}},
    };
    FrameModel f;
    f.E = BEAM_E, f.G = BEAM_E / (2 * (1 + BEAM_NU));
    f.A = 200, f.I1 = 6666.6667, f.I2 = 1666.6667, f.J = 4577.6;
    std::vector<int> ids = {1};
    f.at.push_back({0, 0, 0});
    for (const auto& t : tips) ids.push_back(t.node), f.at.push_back(t.at);
    for (size_t k = 0; k < 6; ++k) ids.push_back(11 + static_cast<int>(k)), f.at.push_back(0.5 * tips[k].at);
    const Vec3 orient{0, 0, 1};
    for (int k = 0; k < 6; ++k) f.beams.push_back({0, 7 + k, orient, {}}), f.beams.push_back({7 + k, 1 + k, orient, {}});
    const size_t count = f.at.size();
    f.loads.assign(count, {});
    f.held.assign(count, {});
    f.value.assign(count, {});
    f.axes.assign(count, {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}});
    f.loads[5] = {1, 2, -3, 300, -400, 500};

    std::ostringstream t, script;
    t.precision(15);
    t << "title Star\nmaterial 1 E=" << BEAM_E << " nu=" << BEAM_NU << "\nproperty 1 BEAM 1 " << f.A << " " << f.I1
      << " " << f.I2 << " 0 " << f.J << "\ncsys 3 rect 0 0 0 0 0 30\ncsys 4 cyl 0 0 0 0 0 0\ncsys 5 sph 0 0 0 0 0 0\n";
    for (size_t i = 0; i < count; ++i) t << "node " << ids[i] << " " << f.at[i].x << " " << f.at[i].y << " " << f.at[i].z << "\n";
    for (size_t e = 0; e < f.beams.size(); ++e)
        t << "element " << e + 1 << " BEAM Line2 1 " << ids[static_cast<size_t>(f.beams[e].a)] << " "
          << ids[static_cast<size_t>(f.beams[e].b)] << " orient=0,0,1\n";
    t << "constraintset 1 title=Held\n";
    script << "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n"
              " phase As Single\n phasefn As Long\nEnd Type\nType LoadDir\n bx As Double\n by As Double\n"
              " bz As Double\n tx As Double\n ty As Double\n tz As Double\n u As Double\n curve As Long\n"
              " surface As Long\nEnd Type\nSub Main\n    Dim lv As LoadVals, ld As LoadDir, r As Long\n";
    for (size_t k = 0; k < 6; ++k) {
        const auto& tip = tips[k];
        if (std::string(tip.mask) != "000000") t << "constraint 1 " << tip.node << " " << tip.mask << "\n";
        if (tip.csys == 0) continue;
        script << "    r = zub_NodeCreate(" << tip.node << ", 0, 1, 0, " << tip.csys << ", " << tip.at.x << ", "
               << tip.at.y << ", " << tip.at.z << ")\n";
        LocalLoadCase c{tip.node, tip.csys, {tip.at.x, tip.at.y, tip.at.z}, {0, 0, 0}};
        for (int axis = 0; axis < 3; ++axis) {
            c.local[0] = axis == 0, c.local[1] = axis == 1, c.local[2] = axis == 2;
            double g[3];
            LocalLoadGlobalVector(c, g);
            f.axes[k + 1][static_cast<size_t>(axis)] = {g[0], g[1], g[2]};
        }
        for (size_t c6 = 0; c6 < 6; ++c6) f.held[k + 1][c6] = tip.mask[c6] == '1';
        for (size_t c3 = 0; c3 < 3; ++c3) f.value[k + 1][c3] = tip.move[c3];
        if (tip.move[0] != 0 || tip.move[1] != 0 || tip.move[2] != 0)
            script << "    r = zub_ListClear(1): r = zub_ListAdd(1, " << tip.node << ")\n    lv.x = " << tip.move[0]
                   << ": lv.y = " << tip.move[1] << ": lv.z = " << tip.move[2] << "\n    If zub_LoadNodal(3, 1, "
                   << tip.csys << ", lv, 0, ld) = 0 Then Print \"load refused\"\n";
    }
    script << "End Sub\n";
    t << "loadset 1 title=Loads\nload 1 force 6 1 2 -3\nload 1 moment 6 300 -400 500\n";
    TempFolder dir;
    std::ofstream(dir.File("star.bas")) << script.str();
    std::string road;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "#RUN(star.bas)\n"));
    EXPECT_NE(road.find("12 beam elements as their own stiffness"), std::string::npos) << road;
    EXPECT_NE(road.find("5 beam nodes in local systems (*TRANSFORM)"), std::string::npos) << road;
    const auto exact = FrameSolve(f);
    double size = 0;
    for (const auto& u : exact) size = std::max({size, std::fabs(u[0]), std::fabs(u[1]), std::fabs(u[2])});
    ASSERT_GT(size, 0);
    for (size_t i = 0; i < count; ++i)
        for (int c = 0; c < 3; ++c) {
            const auto v = values.find({1, c + 2, ids[i]});
            ASSERT_NE(v, values.end()) << "node " << ids[i] << " component " << c << "\n" << road;
            EXPECT_NEAR(v->second, exact[i][static_cast<size_t>(c)], 1e-5 * size)
                << "node " << ids[i] << " component " << c << "\n" << road;
        }
}

// A cantilever of two beams of a general section whose reference temperature is 20, written by
// hand as the deck writer writes one: warmed to 80 in a first step, pulled at its tip in a second
// (the temperatures go on) and cooled back to its initial temperatures (OP=NEW) in a third, when
// only the pull stays. The tip stretches by alpha 60 L, then by that and F L / E A, then by F L / E A.
TEST(AbqCcxBeamAnalyses, WarmedBeamStretchesFreelyInEachStepItIsWarm)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    TempFolder dir;
    const char* print = "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    std::ofstream(dir.File("hand.inp"))
        << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 50., 0., 0.\n3, 100., 0., 0.\n"
           "*ELEMENT, TYPE=B31, ELSET=P1_1\n1, 1, 2\n2, 2, 3\n*BEAM GENERAL SECTION, SECTION=GENERAL,\n"
           "    ELSET=P1_1, POISSON=0.3, ZERO=20.\n200., 6666.67, 0., 1666.67, 4577.6\n0., 0., 1.\n"
           "210000., 80769.2, 1.2E-5\n*BOUNDARY\n1, 1, 6\n*STEP\n*STATIC\n*TEMPERATURE\nGLOBAL, 80.\n"
        << print << "*STEP\n*STATIC\n*CLOAD\n3, 1, 100.\n" << print
        << "*STEP\n*STATIC\n*TEMPERATURE, OP=NEW\n" << print;
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
    ASSERT_EQ(road.status, 0) << road.out << road.err;
    EXPECT_NE(road.out.find("free thermal stretch of warmed beams"), std::string::npos) << road.out;
    std::ifstream dat(dir.File("hand_ccx.dat"));
    std::vector<double> tip;
    for (std::string line; std::getline(dat, line);) {
        double u;
        if (std::sscanf(line.c_str(), " 3 %lf", &u) == 1) tip.push_back(u);
    }
    const double warm = 1.2e-5 * 60 * 100, pull = 100.0 * 100 / (210000 * 200);
    ASSERT_EQ(tip.size(), 3u);
    EXPECT_NEAR(tip[0], warm, 1e-6 * warm);
    EXPECT_NEAR(tip[1], warm + pull, 1e-6 * warm);
    EXPECT_NEAR(tip[2], pull, 1e-6 * warm);
}

// A pipe section in a buckling deck, whose beams stay CalculiX's expanded ones (which take a pipe
// on B32R beams only), stops the road with the section named, before CalculiX is started.
TEST(AbqCcxBeamAnalyses, PipeOfAnExpandedBeamIsNamed)
{
    TempFolder dir;
    std::ofstream(dir.File("hand.inp"))
        << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 100., 0., 0.\n*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n"
           "*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=PIPE\n10., 2.\n0., 0., 1.\n*MATERIAL, NAME=M1\n*ELASTIC\n"
           "210000., 0.3\n*BOUNDARY\n1, 1, 6\n*STEP\n*BUCKLE\n1\n*CLOAD\n2, 1, -1.\n*END STEP\n";
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
    EXPECT_EQ(road.status, 3) << road.out << road.err;
    EXPECT_NE(road.out.find("line 8: *BEAM SECTION, SECTION=PIPE of ELSET B on B31 beams"), std::string::npos) << road.out;
    EXPECT_FALSE(std::ifstream(dir.File("hand_ccx.inp")).good());
}

}  // namespace abq_ccx_beams
