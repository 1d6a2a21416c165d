// Three-node shells through tools/peers/ccx_solve.py to CalculiX. CalculiX expands S3 into a wedge
// one layer thick that barely bends (a clamped plate of triangles deflected a twentieth of plate
// theory), so the road gives each as three eight-node shells, and the four-node shells beside them
// as four; where that cannot be done the road stops and names the triangles.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace {

const std::string TRI_ROAD = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";

bool TriCcxMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

std::string TriReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// A unit square plate of n by n cells, clamped on every edge under a pressure of 1000: each cell
// a four-node shell, two triangles, or (mixed) triangles in the left half and quadrilaterals in
// the right; extra holds lines added before the step.
std::string TriPlateDeck(int n, const std::string& mode, const std::string& extra = "")
{
    std::ostringstream d;
    auto node = [&](int i, int j) { return 1 + i + (n + 1) * j; };
    d << "*HEADING\nplate\n*NODE, NSET=GLOBAL\n";
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) d << node(i, j) << ", " << double(i) / n << ", " << double(j) / n << ", 0.\n";
    std::ostringstream tri, quad;
    int e = 1;
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            const bool triangles = mode == "S3" || (mode == "mixed" && i < n / 2);
            if (triangles) {
                tri << e++ << ", " << node(i, j) << ", " << node(i + 1, j) << ", " << node(i + 1, j + 1) << "\n";
                tri << e++ << ", " << node(i, j) << ", " << node(i + 1, j + 1) << ", " << node(i, j + 1) << "\n";
            } else {
                quad << e++ << ", " << node(i, j) << ", " << node(i + 1, j) << ", " << node(i + 1, j + 1) << ", "
                     << node(i, j + 1) << "\n";
            }
        }
    if (!tri.str().empty()) d << "*ELEMENT, TYPE=S3, ELSET=P1\n" << tri.str();
    if (!quad.str().empty()) d << "*ELEMENT, TYPE=S4, ELSET=P1\n" << quad.str();
    d << "*MATERIAL, NAME=M1\n*ELASTIC\n2.1E11, 0.3\n*SHELL SECTION, ELSET=P1, MATERIAL=M1\n0.01\n*BOUNDARY\n";
    for (int k = 0; k <= n; ++k)
        for (int nd : {node(k, 0), node(k, n), node(0, k), node(n, k)}) d << nd << ", 1, 6\n";
    d << extra << "*STEP\n*STATIC\n*DLOAD\nP1, P, 1000.\n*NODE PRINT, NSET=GLOBAL\nU\n*END STEP\n";
    return d.str();
}

// The deflection the road's CalculiX run printed at node.
double TriPrintedDeflection(const std::string& dat, int node)
{
    std::istringstream lines(TriReadFile(dat));
    std::string line;
    while (std::getline(lines, line)) {
        int n;
        double u[3];
        if (std::sscanf(line.c_str(), "%d %lf %lf %lf", &n, &u[0], &u[1], &u[2]) == 4 && n == node) return u[2];
    }
    return 0;
}

}  // namespace

// The clamped plate of 16 by 16 cells: of triangles, of quadrilaterals and of both, its centre
// deflection within 5 % of plate theory (0.00126 q a^4 / D) and the three within 2.5 % of each
// other (the quadrilaterals 2.1 % under theory, the triangles and the mixed plate within 1 %).
TEST(AbqCcxTriangleShells, ClampedPlateOfTrianglesBendsAsPlateTheory)
{
    if (TriCcxMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 16, centre = 1 + n / 2 + (n + 1) * (n / 2);
    const double d = 2.1e11 * 1e-6 / (12 * (1 - 0.09)), theory = 0.00126 * 1000 / d;
    double quads = 0;
    for (const char* mode : {"S4", "S3", "mixed"}) {
        SCOPED_TRACE(mode);
        TempFolder dir;
        std::ofstream(dir.File("plate.inp")) << TriPlateDeck(n, mode);
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {TRI_ROAD, "plate.inp"});
        ASSERT_EQ(road.status, 0) << road.out << road.err;
        const double w = TriPrintedDeflection(dir.File("plate_ccx.dat"), centre);
        std::printf("%s: centre %.6g against plate theory %.6g (%+.2f %%)\n", mode, w, theory, 100 * (w / theory - 1));
        EXPECT_NEAR(w / theory, 1.0, 0.05) << w << " against " << theory;
        if (std::string(mode) == "S4") quads = w;
        else {
            EXPECT_NEAR(w / quads, 1.0, 0.025) << w << " against the quadrilaterals' " << quads;
            EXPECT_NE(road.out.find("eight-node shells (S8R)"), std::string::npos) << road.out;
        }
    }
}

// An element along an edge of the triangles: a beam the road gives as parts takes the nodes the road
// made amid the side for the eight-node shells (it stopped the road); a truss, which the eight-node shells would not
// fit, stops the road naming the triangles instead of solving with CalculiX's own.
TEST(AbqCcxTriangleShells, TrianglesThatCannotBeMadeSixNodeShellsStopTheRoad)
{
    const struct {
        const char* element;
        int status;
        const char* said;
    } rows[] = {
        {"*ELEMENT, TYPE=B31, ELSET=B1\n1000, 1, 2\n*BEAM SECTION, ELSET=B1, MATERIAL=M1, SECTION=RECT\n0.01, 0.01\n"
         "0., 0., 1.\n",
         0, "nodes the road made amid the sides of eight-node shells taken by the parts of the beams"},
        {"*ELEMENT, TYPE=T3D2, ELSET=B1\n1000, 1, 2\n*SOLID SECTION, ELSET=B1, MATERIAL=M1\n0.0001\n", 3,
         "32 three-node and six-node shells that cannot be given as eight-node ones (element 1000 of type T3D2 lies "
         "along the side"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.element);
        if (r.status == 0 && TriCcxMissing()) continue;
        TempFolder dir;
        std::ofstream(dir.File("plate.inp")) << TriPlateDeck(4, "S3", r.element);
        const TarkoRun road = RunBuiltProgram("/usr/bin/python3", dir.path, {TRI_ROAD, "plate.inp"});
        EXPECT_EQ(road.status, r.status) << road.out << road.err;
        EXPECT_NE(road.out.find(r.said), std::string::npos) << road.out << road.err;
    }
}
