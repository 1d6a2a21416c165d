// The CalculiX road for beams that stay CalculiX's expanded ones (buckling and other analyses
// whose beams cannot be given as their own stiffness): they twist by the section's own torsion
// constant J, not by the expanded section's (for a square, its polar moment, 19 % above J).
// A column held across at every node buckles in torsion at G J A / Ip; a skew cantilever of a
// deck with a frequency and a buckling step vibrates in torsion at the closed form and buckles
// at Euler's load.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

// Named, not anonymous: the folder's test files may be compiled as one unit.
namespace abq_ccx_torsion {

using namespace abq_ccx_road;

constexpr double TWIST_E = 210000, TWIST_NU = 0.3, TWIST_G = TWIST_E / (2 * (1 + TWIST_NU));

// The torsion constant of an a by b rectangle (Saint-Venant's series).
double RectangleTorsion(double a, double b)
{
    const double h = std::fmax(a, b), s = std::fmin(a, b);
    double sum = 0;
    for (int k = 0; k < 50; ++k) sum += std::tanh((2 * k + 1) * M_PI * h / (2 * s)) / std::pow(2 * k + 1, 5);
    return h * s * s * s / 3 * (1 - 192 / std::pow(M_PI, 5) * s / h * sum);
}

// A column of a 10 by 30 rectangle along Z, 600 long in 30 elements, clamped at its foot, every
// other node held across (X and Y) and its top pushed down: it cannot bend between the holds
// below a load twice its torsional one, so it buckles by twisting, at G J A / Ip (no warping
// stiffness), where CalculiX's expanded rectangle alone gives 13 % more.
TEST(AbqCcxBeamTorsion, ColumnHeldAcrossBucklesInTorsionAtTheClosedForm)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double a = 10, b = 30, length = 600, area = a * b, ip = area * (a * a + b * b) / 12;
    const double j = RectangleTorsion(a, b);
    std::ostringstream t;
    t.precision(15);
    t << "title Column\nmaterial 1 E=" << TWIST_E << " nu=" << TWIST_NU << "\nproperty 1 BEAM 1 " << area << " "
      << a * b * b * b / 12 << " " << b * a * a * a / 12 << " 0 " << j << "\n";
    for (int i = 0; i <= 30; ++i) t << "node " << i + 1 << " 0 0 " << length * i / 30 << "\n";
    for (int i = 1; i <= 30; ++i) t << "element " << i << " BEAM Line2 1 " << i << " " << i + 1 << " orient=1,0,0\n";
    t << "constraintset 1 title=Held\nconstraint 1 1 111111\n";
    for (int i = 2; i <= 31; ++i) t << "constraint 1 " << i << " 110000\n";
    t << "loadset 1 title=Push\nload 1 force 31 0 0 -1\n";
    TempFolder dir;
    std::string road;
    // Dialog 236: the fifth type (Buckling), two factors, load set 1 as the step's loads.
    const std::string listing =
        CcxRoadSolve(dir, t.str(), "<@19000><DOWN><DOWN><DOWN><DOWN><@11401>2<@14002><SP><OK>", &road);
    EXPECT_NE(road.find("the 30 beams of ELSET P1_1 twist by the section's J"), std::string::npos) << road;
    const std::vector<double> factors = CcxRoadSetValues(listing, "Buckling");
    ASSERT_EQ(factors.size(), 2u) << listing << road;
    const double torsional = TWIST_G * j * area / ip;
    EXPECT_NEAR(factors[0], torsional, 0.02 * torsional) << road;
}

// The frequencies of a CalculiX eigenvalue table of a .dat file, in order.
std::vector<double> DatFrequencies(const std::string& path)
{
    std::ifstream dat(path);
    std::vector<double> out;
    bool table = false;
    for (std::string line; std::getline(dat, line);) {
        if (line.find("E I G E N V A L U E   O U T P U T") != std::string::npos) table = true;
        if (line.find("P A R T I C I P A T I O N") != std::string::npos) table = false;
        int mode;
        double value, omega, hz, imaginary;
        if (table && std::sscanf(line.c_str(), " %d %lf %lf %lf %lf", &mode, &value, &omega, &hz, &imaginary) == 5)
            out.push_back(hz);
    }
    return out;
}

// A skew cantilever along (1, 2, 2) / 3 of ten beams of a 20 by 20 square, written by hand as
// the deck writer writes one, with a frequency step and a buckling step (so its beams stay
// expanded in both): the first torsion frequency (between the second and third bending pairs)
// is the closed form within 1 % (the expanded square alone: +9 %), the axial one too, and the
// first buckling factor under a unit push is Euler's load within 2 %.
TEST(AbqCcxBeamTorsion, SkewCantileverOfExpandedBeamsTwistsAndBucklesAsTheClosedForms)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double rho = 7.85e-9, length = 1000, area = 400, inertia = 20.0 * 20 * 20 * 20 / 12;
    const double j = RectangleTorsion(20, 20);
    std::ostringstream deck;
    deck.precision(12);
    deck << "*HEADING\nhand\n*NODE, NSET=GLOBAL\n";
    for (int i = 0; i <= 10; ++i) {
        const double s = length * i / 10 / 3;
        deck << i + 1 << ", " << s << ", " << 2 * s << ", " << 2 * s << "\n";
    }
    deck << "*ELEMENT, TYPE=B31, ELSET=P1_1\n";
    for (int i = 1; i <= 10; ++i) deck << i << ", " << i << ", " << i + 1 << "\n";
    deck << "*BEAM GENERAL SECTION, SECTION=GENERAL, ELSET=P1_1, POISSON=0.3, DENSITY=" << rho << "\n"
         << area << ", " << inertia << ", 0., " << inertia << ", " << j << "\n0., 0., 1.\n"
         << TWIST_E << ", " << TWIST_G << "\n*BOUNDARY\n1, 1, 6\n*STEP\n*FREQUENCY\n12\n*NODE PRINT, NSET=GLOBAL\nU\n"
         << "*END STEP\n*STEP\n*BUCKLE\n2\n*CLOAD\n11, 1, " << -1.0 / 3 << "\n11, 2, " << -2.0 / 3 << "\n11, 3, "
         << -2.0 / 3 << "\n*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    TempFolder dir;
    std::ofstream(dir.File("hand.inp")) << deck.str();
    const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path,
                                          {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "hand.inp"});
    ASSERT_EQ(road.status, 0) << road.out << road.err;
    EXPECT_NE(road.out.find("the 10 beams of ELSET P1_1 twist by the section's J"), std::string::npos) << road.out;
    const std::vector<double> hz = DatFrequencies(dir.File("hand_ccx.dat"));
    const double torsion = std::sqrt(TWIST_G * j / (rho * 2 * inertia)) / (4 * length);
    const double axial = std::sqrt(TWIST_E / rho) / (4 * length);
    for (const double expected : {torsion, axial}) {
        int near = 0;
        for (const double f : hz) near += std::fabs(f - expected) < 0.01 * expected;
        EXPECT_EQ(near, 1) << expected << " Hz\n" << road.out;
    }
    const std::vector<double> factors = CcxRoadDatFactors(dir.File("hand_ccx.dat"));
    ASSERT_FALSE(factors.empty()) << road.out;
    const double euler = M_PI * M_PI * TWIST_E * inertia / (4 * length * length);
    EXPECT_NEAR(factors[0], euler, 0.02 * euler) << road.out;
}

}  // namespace abq_ccx_torsion
