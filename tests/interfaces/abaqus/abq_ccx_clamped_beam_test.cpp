// The CalculiX road for a cantilever of expanded beams (a buckling deck) clamped at its root: a
// narrow section lined up with the global axes makes CalculiX find no dependent term for the
// equations of the root's held rotations. The road gives the clamp again with its rotations in
// another order until CalculiX takes it (the cantilever then buckles at Euler's load), or stops,
// naming the clamp, where no order is taken.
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

TEST(AbqCcxClampedBeam, NarrowCantileverBucklesAtEulersLoadOrTheClampIsNamed)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    struct Case {
        Vec3 along;
        double a, b;
        bool reordered;  // CalculiX refuses the clamp as written
        bool taken;      // some order of its rotations is taken
    };
    const Case cases[] = {
        {{1, 2, 2}, 10, 20, true, true},    // refused as written, taken in another order
        {{1, 2, 2}, 10, 30, true, true},
        {{1, 2, 2}, 20, 20, false, true},   // a square: taken as written
        {{2, -1, 3}, 10, 20, true, true},
        {{1, 1, 0}, 10, 30, true, false},   // no order is taken: named
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.along.x << "," << c.along.y << "," << c.along.z << " " << c.a << "x" << c.b);
        TempFolder dir;
        std::ofstream(dir.File("clamp.inp")) << CantileverDeck(c.along, c.a, c.b);
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "clamp.inp"});
        const bool said = road.out.find("clamped node(s) of expanded beams (node 1 first) held first") != std::string::npos;
        if (!c.taken) {
            EXPECT_EQ(road.status, 3) << road.out;
            EXPECT_NE(road.out.find("the held rotations of the clamped nodes of expanded beams"), std::string::npos)
                << road.out;
            EXPECT_FALSE(std::ifstream(dir.File("clamp.neu")).good());
            continue;
        }
        ASSERT_EQ(road.status, 0) << road.out << road.err;
        EXPECT_EQ(said, c.reordered) << road.out;
        const std::vector<double> factors = CcxRoadDatFactors(dir.File("clamp_ccx.dat"));
        ASSERT_FALSE(factors.empty()) << road.out;
        const double weak = std::fmin(c.a * c.b * c.b * c.b, c.b * c.a * c.a * c.a) / 12;
        const double euler = M_PI * M_PI * 210000 * weak / (4 * 1000.0 * 1000.0);
        EXPECT_NEAR(factors[0], euler, 0.02 * euler) << road.out;
    }
}

}  // namespace abq_ccx_clamped
