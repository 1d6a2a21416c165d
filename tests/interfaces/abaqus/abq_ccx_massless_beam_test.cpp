// Beams of no density carrying point masses and rotary inertias, exported as a modal analysis and
// solved down the CalculiX road: the model has only the modes its masses span, fewer than asked or
// fewer than CalculiX's eigenvalue solver takes, and every one comes back at the closed form of a
// massless cantilever (CalculiX aborted in its memory handling, its Lanczos basis stretched past
// the count asked by the spare equations' unit masses or by the masses of the model itself).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_massless {

using namespace abq_ccx_road;

constexpr double BEAM_E = 210000, BEAM_NU = 0.3, BEAM_L = 1000, BEAM_A = 400, BEAM_I = 13333.3333333333,
                 BEAM_J = 22492.3224, TIP_M = 0.01;

// Along X from node 1 (clamped) to node elements + 1 at X = BEAM_L, of a material without
// density; a point mass TIP_M at each node of masses and, where inertia holds any, a rotary
// inertia (about X, Y, Z) at the last node.
std::string MasslessCantilever(int elements, const std::vector<int>& masses, std::array<double, 3> inertia)
{
    std::ostringstream t;
    t.precision(15);
    t << "title Massless\nmaterial 1 E=" << BEAM_E << " nu=" << BEAM_NU << "\nproperty 1 BEAM 1 " << BEAM_A << " "
      << BEAM_I << " " << BEAM_I << " 0 " << BEAM_J << "\nproperty 2 MASS 0 " << TIP_M << " 0 0 0 0 0 0 " << TIP_M
      << "\n";
    const bool turning = inertia[0] + inertia[1] + inertia[2] > 0;
    if (turning) t << "property 3 MASS 0 0 " << inertia[0] << " 0 " << inertia[1] << " 0 0 " << inertia[2] << " 0\n";
    for (int i = 0; i <= elements; ++i) t << "node " << i + 1 << " " << BEAM_L * i / elements << " 0 0\n";
    for (int i = 1; i <= elements; ++i)
        t << "element " << i << " BEAM Line2 1 " << i << " " << i + 1 << " orient=0,0,1\n";
    int id = elements;
    for (const int n : masses) t << "element " << ++id << " MASS Point1 2 " << n << "\n";
    if (turning) t << "element " << ++id << " MASS Point1 3 " << elements + 1 << "\n";
    t << "constraintset 1 title=Root\nconstraint 1 1 111111\n";
    return t.str();
}

double Hz(double lambda) { return std::sqrt(lambda) / (2 * M_PI); }

// The eigenvalues of a symmetric 3 x 3 matrix, from the roots of its characteristic cubic.
std::array<double, 3> SymmetricEigenvalues(const double a[3][3])
{
    const double q = (a[0][0] + a[1][1] + a[2][2]) / 3;
    const double p1 = a[0][1] * a[0][1] + a[0][2] * a[0][2] + a[1][2] * a[1][2];
    const double p2 =
        (a[0][0] - q) * (a[0][0] - q) + (a[1][1] - q) * (a[1][1] - q) + (a[2][2] - q) * (a[2][2] - q) + 2 * p1;
    const double p = std::sqrt(p2 / 6);
    double b[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) b[i][j] = (a[i][j] - (i == j ? q : 0)) / p;
    const double det = b[0][0] * (b[1][1] * b[2][2] - b[1][2] * b[2][1]) -
                       b[0][1] * (b[1][0] * b[2][2] - b[1][2] * b[2][0]) +
                       b[0][2] * (b[1][0] * b[2][1] - b[1][1] * b[2][0]);
    const double phi = std::acos(std::clamp(det / 2, -1.0, 1.0)) / 3;
    const double high = q + 2 * p * std::cos(phi), low = q + 2 * p * std::cos(phi + 2 * M_PI / 3);
    return {low, 3 * q - high - low, high};
}

// Each case's modes as the closed forms give them (bending in both planes, stretch, twist), the
// count of modes the model has and the count asked; a count line where the model has fewer.
TEST(AbqCcxMasslessBeam, MasslessCantileverVibratesAsItsMassesAtTheClosedForms)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double EI = BEAM_E * BEAM_I, EA = BEAM_E * BEAM_A, GJ = BEAM_E / (2 * (1 + BEAM_NU)) * BEAM_J, L = BEAM_L;
    const double tipBending = Hz(3 * EI / (TIP_M * L * L * L)), stretch = Hz(EA / (TIP_M * L)), inertia = 100;
    // A tip mass and a rotary inertia about every axis: each bending plane couples the tip's
    // deflection and turn through the clamped beam's stiffness.
    const double k11 = 12 * EI / (L * L * L), k12 = -6 * EI / (L * L), k22 = 4 * EI / L;
    const double b = k11 * inertia + k22 * TIP_M, c = k11 * k22 - k12 * k12, a = TIP_M * inertia;
    const double root = std::sqrt(b * b - 4 * a * c);
    // Masses at X = 300, 600 and 1000 of a beam of ten: the lateral flexibility x_i^2 (3 x_j - x_i)
    // / 6 EI (x_i <= x_j) against the masses gives the bending modes.
    const double x[3] = {300, 600, 1000};
    double mf[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            const double lo = std::min(x[i], x[j]), hi = std::max(x[i], x[j]);
            mf[i][j] = TIP_M * lo * lo * (3 * hi - lo) / (6 * EI);
        }
    const std::array<double, 3> mfEigen = SymmetricEigenvalues(mf);
    struct Mode {
        double hz;
        int count;
    };
    const struct {
        const char* name;
        std::string model;
        int asked, has;
        std::vector<Mode> modes;  // the lowest asked of them
    } cases[] = {
        {"tip mass", MasslessCantilever(2, {3}, {0, 0, 0}), 6, 3, {{tipBending, 2}, {stretch, 1}}},
        {"tip mass and a rotary inertia about the beam",
         MasslessCantilever(2, {3}, {inertia, 0, 0}),
         6,
         4,
         {{tipBending, 2}, {stretch, 1}, {Hz(GJ / (L * inertia)), 1}}},
        {"tip mass and a rotary inertia about every axis",
         MasslessCantilever(2, {3}, {inertia, inertia, inertia}),
         8,
         6,
         {{Hz((b - root) / (2 * a)), 2}, {Hz((b + root) / (2 * a)), 2}, {stretch, 1}, {Hz(GJ / (L * inertia)), 1}}},
        // Nine modes, six asked: the three bending modes of each plane.
        {"three masses along ten beams",
         MasslessCantilever(10, {4, 7, 11}, {0, 0, 0}),
         6,
         9,
         {{Hz(1 / mfEigen[2]), 2}, {Hz(1 / mfEigen[1]), 2}, {Hz(1 / mfEigen[0]), 2}}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        std::string road;
        TempFolder dir;
        // Dialog 236: the second type (Modes), the count of eigenvalues, no loads.
        const std::string listing =
            CcxRoadSolve(dir, t.model, "<@19000><DOWN><@11401>" + std::to_string(t.asked) + "<@14003><SP><OK>", &road);
        const std::string line = "the model has " + std::to_string(t.has) + " modes, step 1 asked for " +
                                 std::to_string(t.asked) + ": all " + std::to_string(t.has) + " come back";
        EXPECT_EQ(road.find(line) != std::string::npos, t.has < t.asked) << road;
        const std::vector<double> hz = CcxRoadSetValues(listing, "Mode");
        ASSERT_EQ(hz.size(), static_cast<size_t>(std::min(t.has, t.asked))) << listing << road;
        for (const Mode& m : t.modes) {
            const auto near =
                std::count_if(hz.begin(), hz.end(), [&](double f) { return std::fabs(f - m.hz) < 1e-4 * m.hz; });
            EXPECT_EQ(near, m.count) << m.hz << " Hz: " << listing;
        }
    }
}

// A CalculiX whose Lanczos basis always stops three vectors past the count the deck asks (it
// wrote past its arrays there) and leaves a table behind: however many eigenvalues the road asks
// for, it fails naming the overrun, and no results come from the table.
TEST(AbqCcxMasslessBeam, ALanczosBasisPastTheCountAskedIsNeverTakenAsResults)
{
    TempFolder dir;
    std::ofstream(dir.File("ccx")) << "#!/bin/sh\nn=$(/bin/sed -n '/^\\*FREQUENCY/{n;p;q}' \"$2.inp\")\n"
                                      "echo ' number of equations'\necho ' 500'\necho ' STEP            1'\n"
                                      "echo ' *ERROR in d[n,s]aupd: info=-9999'\n"
                                      "echo \"       # of converged eigenvalues=$((n + 3))\"\n"
                                      "echo stale > \"$2.dat\"\n";
    ASSERT_EQ(std::system(("/bin/chmod +x " + dir.File("ccx")).c_str()), 0);
    std::ofstream(dir.File("bar.inp"))
        << "*HEADING\nbar\n*NODE, NSET=GLOBAL\n1, 0., 0., 0.\n2, 100., 0., 0.\n*ELEMENT, TYPE=SPRINGA, ELSET=K\n"
           "1, 1, 2\n*SPRING, ELSET=K\n\n1000.\n*ELEMENT, TYPE=MASS, ELSET=M\n2, 2\n*MASS, ELSET=M\n0.01\n"
           "*BOUNDARY\n1, 1, 3\n2, 2, 3\n*STEP\n*FREQUENCY\n6\n*END STEP\n";
    const TarkoRun road = RunBuiltProgram("/usr/bin/env", dir.path,
                                          {"PATH=" + dir.path, "/usr/bin/python3",
                                           std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "bar.inp"});
    EXPECT_EQ(road.status, 1) << road.out << road.err;
    EXPECT_NE(road.out.find("more than the 15 eigenvalues asked, and wrote past its arrays: no results taken"),
              std::string::npos)
        << road.out;
    EXPECT_FALSE(std::ifstream(dir.File("bar.neu")).good());
}

}  // namespace abq_ccx_massless
