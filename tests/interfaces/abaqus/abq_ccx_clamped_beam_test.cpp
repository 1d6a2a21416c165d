// The CalculiX road for a cantilever of expanded beams (a buckling deck) clamped at its root, along
// no global axis: CalculiX holds the root's rotations about the global axes by equations of the
// section's expanded nodes, for which it found no dependent term on a narrow section (the road gave
// the clamp again with its rotations in other orders, and one such cantilever in none). The road
// holds such a clamp in axes along the beam, which CalculiX takes as written: every cantilever
// buckles at Euler's load.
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
namespace abq_ccx_clamped {

using namespace abq_ccx_road;

// A cantilever 1000 long along `along` of ten B31 beams of an a by b rectangle (1-direction 0,0,1),
// clamped at node 1 by one line of all six freedoms, pushed along its axis at its tip, written by
// hand as the deck writer writes one.
std::string CantileverDeck(Vec3 along, double a, double b)
{
    const Vec3 t = Unit(along);
    std::ostringstream deck;
    deck.precision(12);
    deck << "*HEADING\nclamped\n*NODE, NSET=GLOBAL\n";
    for (int i = 0; i <= 10; ++i) {
        const Vec3 p = (100.0 * i) * t;
        deck << i + 1 << ", " << p.x << ", " << p.y << ", " << p.z << "\n";
    }
    deck << "*ELEMENT, TYPE=B31, ELSET=P1_1\n";
    for (int i = 1; i <= 10; ++i) deck << i << ", " << i << ", " << i + 1 << "\n";
    deck << "*BEAM GENERAL SECTION, SECTION=GENERAL, ELSET=P1_1, POISSON=0.3\n"
         << a * b << ", " << a * b * b * b / 12 << ", 0., " << b * a * a * a / 12 << ", 7000.\n0., 0., 1.\n"
         << "210000., 80769.2307692\n*BOUNDARY\n1, 1, 6\n*STEP\n*BUCKLE\n2\n*CLOAD\n"
         << "11, 1, " << -t.x << "\n11, 2, " << -t.y << "\n11, 3, " << -t.z << "\n*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    return deck.str();
}

TEST(AbqCcxClampedBeam, NarrowCantileverClampedAlongNoGlobalAxisBucklesAtEulersLoad)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    struct Case {
        Vec3 along;
        double a, b;
    };
    // Each was refused as written but the square, and the last in every order of its rotations.
    const Case cases[] = {
        {{1, 2, 2}, 10, 20}, {{1, 2, 2}, 10, 30}, {{1, 2, 2}, 20, 20}, {{2, -1, 3}, 10, 20}, {{1, 1, 0}, 10, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along.x << "," << c.along.y << "," << c.along.z << " " << c.a << "x" << c.b);
        TempFolder dir;
        std::ofstream(dir.File("clamp.inp")) << CantileverDeck(c.along, c.a, c.b);
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "clamp.inp"});
        ASSERT_EQ(road.status, 0) << road.out << road.err;
        EXPECT_NE(road.out.find("the clamps of 1 expanded beam node(s) along no global axis (node 1 first) held in axes "
                                "along their beams"),
                  std::string::npos)
            << road.out;
        EXPECT_EQ(road.out.find("held first"), std::string::npos) << road.out;
        const std::vector<double> factors = CcxRoadDatFactors(dir.File("clamp_ccx.dat"));
        ASSERT_FALSE(factors.empty()) << road.out;
        const double weak = std::fmin(c.a * c.b * c.b * c.b, c.b * c.a * c.a * c.a) / 12;
        const double euler = M_PI * M_PI * 210000 * weak / (4 * 1000.0 * 1000.0);
        EXPECT_NEAR(factors[0], euler, 0.02 * euler) << road.out;
    }
}

}  // namespace abq_ccx_clamped
