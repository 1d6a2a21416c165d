// Point masses and rotary inertias at beam nodes down the CalculiX road, which has no rotary
// inertia element: a cantilever of two beams of next to no mass with a mass and a rotary inertia at
// its tip vibrates at the closed-form frequencies of its tip (CalculiX refused the deck the road
// wrote, and a tip mass alone failed, its spare node numbered as a spare equation's); where the
// beams stay CalculiX's expanded ones a rotary inertia is left out of a static deck and stops the
// road of an eigenvalue deck, named.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_rotary {

using namespace abq_ccx_road;

constexpr double TIP_E = 210000, TIP_NU = 0.3, TIP_L = 1000, TIP_A = 400, TIP_I = 13333.3333333333, TIP_J = 22492.3224,
                 TIP_M = 0.01;

// A tip's rotary inertia: Ix about the beam (X), Ia and Ib about axes square to it, turned by
// angle degrees about X from Y and Z (the tensor then holds a product of Y and Z).
struct TipInertia {
    double ix, ia, ib, angle;
};

// Along X, clamped at node 1; the tip mass (property 2) and, where the inertia is not 0, a rotary
// inertia at node 3: in property 2 itself (together) or in a property 3 of its own.
std::string TipModel(const TipInertia& r, bool together)
{
    const double c = std::cos(r.angle * M_PI / 180), s = std::sin(r.angle * M_PI / 180);
    // The model's values: I11, I21, I22, I31, I32, I33, the products the tensor's entries negated.
    const double v[6] = {r.ix, 0, r.ia * c * c + r.ib * s * s, 0, -(r.ia - r.ib) * c * s, r.ia * s * s + r.ib * c * c};
    std::ostringstream inertia;
    inertia.precision(17);
    for (const double x : v) inertia << " " << x;
    std::ostringstream t;
    t.precision(15);
    t << "title Tip\nmaterial 1 E=" << TIP_E << " nu=" << TIP_NU << " rho=1e-15\nproperty 1 BEAM 1 " << TIP_A << " "
      << TIP_I << " " << TIP_I << " 0 " << TIP_J << "\nproperty 2 MASS 0 " << TIP_M
      << (together ? inertia.str() : " 0 0 0 0 0 0") << " " << TIP_M << "\n";
    const bool apart = r.ix > 0 && !together;
    if (apart) t << "property 3 MASS 0 0" << inertia.str() << " 0\n";
    t << "node 1 0 0 0\nnode 2 " << TIP_L / 2 << " 0 0\nnode 3 " << TIP_L << " 0 0\n"
      << "element 1 BEAM Line2 1 1 2 orient=0,0,1\nelement 2 BEAM Line2 1 2 3 orient=0,0,1\n"
      << "element 3 MASS Point1 2 3\n";
    if (apart) t << "element 4 MASS Point1 3 3\n";
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\n";
    return t.str();
}

// The tip's modes as the closed forms give them: bending (the tip's deflection and turn of the
// exact stiffness of a clamped beam against the mass and the rotary inertia about the axis of the
// turn: the section bends alike in every plane, so about each principal axis square to the beam),
// twist (against the rotary inertia about the beam) and stretch.
TEST(AbqCcxRotaryInertia, CantileverWithATipMassAndRotaryInertiaVibratesAsItsTip)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double EI = TIP_E * TIP_I, L = TIP_L, G = TIP_E / (2 * (1 + TIP_NU));
    const double k11 = 12 * EI / (L * L * L), k12 = -6 * EI / (L * L), k22 = 4 * EI / L;
    auto hz = [](double lambda) { return std::sqrt(lambda) / (2 * M_PI); };
    const struct {
        const char* name;
        TipInertia inertia;
        bool together;
    } cases[] = {{"tip mass", {0, 0, 0, 0}, false},
                 {"tip mass and rotary inertia", {100, 100, 100, 0}, false},
                 {"tip mass and rotary inertia in one property", {100, 100, 100, 0}, true},
                 {"tip mass and rotary inertia with a product, in one property", {100, 60, 150, 30}, true}};
    for (const auto& tip : cases) {
        SCOPED_TRACE(tip.name);
        const TipInertia& r = tip.inertia;
        struct Expected {
            const char* what;
            double hz;
            int count;
        };
        std::vector<Expected> expected = {{"stretch", hz(TIP_E * TIP_A / L / TIP_M), 1}};
        if (r.ix > 0) {
            for (const double inertia : r.ia == r.ib ? std::vector<double>{r.ia} : std::vector<double>{r.ia, r.ib}) {
                const double b = k11 * inertia + k22 * TIP_M, c = k11 * k22 - k12 * k12, a = TIP_M * inertia;
                const double root = std::sqrt(b * b - 4 * a * c);
                const int count = r.ia == r.ib ? 2 : 1;
                expected.push_back({"bending 1", hz((b - root) / (2 * a)), count});
                expected.push_back({"bending 2", hz((b + root) / (2 * a)), count});
            }
            expected.push_back({"twist", hz(G * TIP_J / L / r.ix), 1});
        } else {
            expected.push_back({"bending", hz(3 * EI / (L * L * L) / TIP_M), 2});
        }
        std::string road;
        TempFolder dir;
        // Dialog 236: the second type (Modes), six eigenvalues, no loads.
        std::string said;
        const std::string listing = CcxRoadSolve(dir, TipModel(r, tip.together),
                                                 "<@19000><DOWN><@11401>6<@14003><SP><OK>", &road, "",
                                                 CCX_ROAD_STRUCTURAL, &said);
        if (r.ix > 0)
            EXPECT_NE(road.find("and 1 rotary inertias (ROTARYI) of their nodes as"), std::string::npos) << road;
        // The one property goes out whole, as a MASS element and a ROTARYI element at its node.
        EXPECT_EQ(said.find("not fully translated"), std::string::npos) << said;
        if (tip.together)
            EXPECT_NE(said.find("Rotary inertias of 1 Mass Property(s) written as 1 ROTARYI Element(s), 4 to 4, at the "
                                "nodes of their MASS elements"),
                      std::string::npos)
                << said;
        const std::vector<double> modes = CcxRoadSetValues(listing, "Mode");
        ASSERT_EQ(modes.size(), 6u) << listing << road;
        for (const Expected& e : expected) {
            const auto near =
                std::count_if(modes.begin(), modes.end(), [&](double f) { return std::fabs(f - e.hz) < 1e-4 * e.hz; });
            EXPECT_EQ(near, e.count) << e.what << " at " << e.hz << " Hz: " << listing;
        }
    }
}

// Beams meeting a shell at the node of a rotary inertia stay CalculiX's expanded ones; a rotary
// inertia turned by an orientation is named. The shell hangs at one corner; in the static step a
// hold along X at its corner beside it keeps it from spinning in its plane.
TEST(AbqCcxRotaryInertia, RotaryInertiaOfExpandedBeamsIsLeftOutOfStaticStepsAndNamedInEigenvalueSteps)
{
    const std::string model =
        "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 100., 0., 0.\n3, 100., 10., 0.\n4, 110., 10., 0.\n"
        "5, 110., 0., 0.\n*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n*ELEMENT, TYPE=S4, ELSET=P\n2, 2, 5, 4, 3\n"
        "*ELEMENT, TYPE=ROTARYI, ELSET=R\n3, 2\n*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=RECT\n10., 10.\n"
        "0., 0., 1.\n*SHELL SECTION, ELSET=P, MATERIAL=M1\n1.\n*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n"
        "*DENSITY\n7.85E-9\n";
    const struct {
        const char* name;
        std::string deck;
        int status;
        const char* says;
    } cases[] = {
        {"static",
         model + "*ROTARY INERTIA, ELSET=R\n1., 1., 1.\n*BOUNDARY\n1, 1, 6\n3, 1, 1\n*STEP\n*STATIC\n*CLOAD\n4, 3, 1.\n"
                 "*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n",
         0, "1 rotary inertia elements (ROTARYI) left out: CalculiX has none, and no step of the deck takes masses"},
        {"eigenvalue",
         model + "*ROTARY INERTIA, ELSET=R\n1., 1., 1.\n*BOUNDARY\n1, 1, 6\n*STEP\n*FREQUENCY\n6\n*END STEP\n", 3,
         "1 rotary inertia elements (ROTARYI, element 3 first) at nodes of beams that stay CalculiX's expanded ones"},
        // Alone, the beam goes as its own stiffness, which carries inertias about the global axes.
        {"turned, of a beam as its own stiffness",
         "*HEADING\nhand\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 100., 0., 0.\n*ELEMENT, TYPE=B31, ELSET=B\n1, 1, 2\n"
         "*ELEMENT, TYPE=ROTARYI, ELSET=R\n3, 2\n*BEAM SECTION, ELSET=B, MATERIAL=M1, SECTION=RECT\n10., 10.\n"
         "0., 0., 1.\n*MATERIAL, NAME=M1\n*ELASTIC\n210000., 0.3\n*DENSITY\n7.85E-9\n*ORIENTATION, NAME=O\n"
         "1., 0., 0., 0., 1., 0.\n*ROTARY INERTIA, ELSET=R, ORIENTATION=O\n1., 1., 1.\n*BOUNDARY\n1, 1, 6\n*STEP\n"
         "*FREQUENCY\n6\n*END STEP\n",
         3, "*ROTARY INERTIA of ELSET R about the axes of an orientation"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.status == 0 && CcxRoadMissing()) continue;
        TempFolder dir;
        std::ofstream(dir.File("hand.inp")) << c.deck;
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
        EXPECT_EQ(road.status, c.status) << road.out << road.err;
        EXPECT_NE(road.out.find(c.says), std::string::npos) << road.out;
    }
}

}  // namespace abq_ccx_rotary
