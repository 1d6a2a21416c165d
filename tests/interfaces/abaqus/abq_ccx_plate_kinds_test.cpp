// Every plate kind the ABAQUS deck offers (Tria3, Tria6, Quad4, Quad8) through the CalculiX road as
// a user meets it (File Export ABAQUS by a program file, tools/peers/ccx_solve.py, File Neutral
// Read), on the simply supported square of 8 by 8 elements: the centre's deflection under a pressure
// and the first frequency against Navier's series, and the constraint forces summing to minus the
// pressure's load (none came back). CalculiX's own four-node shell came back 26 %
// short at that mesh, its three-node one 16 %, and six-node triangles were refused; a long sweep
// takes the square of 20 by 20.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"
#include "tests/support/shared_data.h"

namespace {

using namespace abq_ccx_road;

// Steel in N and mm: a square 1000 wide and 10 thick under a pressure of 0.001.
constexpr double KIND_E = 200000, KIND_NU = 0.3, KIND_T = 10, KIND_A = 1000, KIND_Q = 0.001, KIND_RHO = 7.85e-9;
constexpr double KIND_STRIP_WIDTH = 100;

double KindRigidity() { return KIND_E * std::pow(KIND_T, 3) / (12 * (1 - KIND_NU * KIND_NU)); }

// Navier's series: the deflection at the centre.
double KindNavierCentre()
{
    double w = 0;
    for (int i = 1; i < 200; i += 2)
        for (int j = 1; j < 200; j += 2)
            w += 16 * KIND_Q * ((i + j) / 2 % 2 == 1 ? 1 : -1) /
                 (std::pow(M_PI, 6) * i * j * KindRigidity() * std::pow((i * i + j * j) / (KIND_A * KIND_A), 2));
    return w;
}

// The first frequency, of the mode (1, 1).
double KindNavierFrequency() { return M_PI / (KIND_A * KIND_A) * std::sqrt(KindRigidity() / (KIND_RHO * KIND_T)); }

// A grid of nx by ny cells of the topology over width by height (nodes row by row, a node amid
// every side of a quadratic kind), a cell being one quadrilateral or two triangles cut along the
// diagonal from its first corner: the material, the plate property and the elements. With skew,
// the inner nodes of a linear kind but the middle one move by skew of a cell along X and along Y,
// in a pattern that leaves no cell a parallelogram.
struct KindMesh {
    std::string text;
    int columns = 0, rows = 0;  // the grid's nodes along X and Y, less one
    int elements = 0;
    int Node(int i, int j) const { return j * (columns + 1) + i + 1; }
};

KindMesh KindGrid(const std::string& topology, int nx, int ny, double width, double height, double skew = 0)
{
    const bool quadratic = topology == "Tria6" || topology == "Quad8";
    const bool triangles = topology[0] == 'T';
    const int s = quadratic ? 2 : 1;
    KindMesh g;
    g.columns = s * nx, g.rows = s * ny;
    std::ostringstream t;
    t.precision(12);
    t << "title Plate\nmaterial 1 E=" << KIND_E << " nu=" << KIND_NU << " rho=" << KIND_RHO << "\nproperty 1 PLATE 1 "
      << KIND_T << "\n";
    for (int j = 0; j <= g.rows; ++j)
        for (int i = 0; i <= g.columns; ++i) {
            double x = width * i / g.columns, y = height * j / g.rows;
            if (!quadratic && i > 0 && j > 0 && i < g.columns && j < g.rows &&
                (2 * i != g.columns || 2 * j != g.rows)) {
                x += skew * width / g.columns * ((i + j) % 2 ? 1 : -1);
                y += skew * height / g.rows * (i % 2 ? 1 : -1) * (j % 3 ? 1 : -1);
            }
            t << "node " << g.Node(i, j) << " " << x << " " << y << " 0\n";
        }
    int& e = g.elements;
    for (int j = 0; j < g.rows; j += s)
        for (int i = 0; i < g.columns; i += s) {
            const int a = g.Node(i, j), b = g.Node(i + s, j), c = g.Node(i + s, j + s), d = g.Node(i, j + s);
            if (!triangles) {
                t << "element " << ++e << " PLATE " << topology << " 1 " << a << " " << b << " " << c << " " << d;
                if (quadratic)
                    t << " " << g.Node(i + 1, j) << " " << g.Node(i + 2, j + 1) << " " << g.Node(i + 1, j + 2) << " "
                      << g.Node(i, j + 1);
            } else {
                t << "element " << ++e << " PLATE " << topology << " 1 " << a << " " << b << " " << c;
                if (quadratic)
                    t << " " << g.Node(i + 1, j) << " " << g.Node(i + 2, j + 1) << " " << g.Node(i + 1, j + 1);
                t << "\nelement " << ++e << " PLATE " << topology << " 1 " << a << " " << c << " " << d;
                if (quadratic)
                    t << " " << g.Node(i + 1, j + 1) << " " << g.Node(i + 1, j + 2) << " " << g.Node(i, j + 1);
            }
            t << "\n";
        }
    g.text = t.str();
    return g;
}

// The square of n by n cells, its edges held out of plane, corner 1 in plane and the corner along
// X across (inner nodes moved by skew, see KindGrid). The node at the centre is returned in
// *centre, the element count in *elements.
std::string KindSquare(const std::string& topology, int n, int* centre, int* elements, double skew = 0)
{
    const KindMesh g = KindGrid(topology, n, n, KIND_A, KIND_A, skew);
    std::ostringstream t;
    t << g.text << "constraintset 1 title=Edges\n";
    const int m = g.columns;
    for (int j = 0; j <= m; ++j)
        for (int i = 0; i <= m; ++i)
            if (i == 0 || i == m || j == 0 || j == m)
                t << "constraint 1 " << g.Node(i, j) << " "
                  << (i == 0 && j == 0   ? "111000"
                      : i == m && j == 0 ? "011000"
                                         : "001000")
                  << "\n";
    *centre = g.Node(m / 2, m / 2);
    *elements = g.elements;
    return t.str();
}

// A strip 1000 long and 100 wide of n cells along X, one across, clamped along x = 0; the free
// end's middle node in *tip.
std::string KindStrip(const std::string& topology, int n, int* tip, int* elements)
{
    const KindMesh g = KindGrid(topology, n, 1, KIND_A, KIND_STRIP_WIDTH);
    std::ostringstream t;
    t << g.text << "constraintset 1 title=Root\n";
    for (int j = 0; j <= g.rows; ++j) t << "constraint 1 " << g.Node(0, j) << " 111111\n";
    *tip = g.Node(g.columns, g.rows / 2);
    *elements = g.elements;
    return t.str();
}

struct KindAnswer {
    double centre = NAN, frequency = NAN;
    double held[3] = {0, 0, 0};  // the sums of the constraint forces, Z along the deflection
    std::string road, deck;
};

std::string CcxRoadRead(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream text;
    text << f.rdbuf();
    return text.str();
}

// The translate dialog's keys with the element options of dialog 235 for shells of reduced
// integration and five freedoms a node (S4R5, S8R5, and the triangles as quadrilaterals of a
// repeated corner).
constexpr const char* KIND_REDUCED_FIVE =
    "<@14016><SP><OK>\nbeam.inp<OK>\n<@13001><SP><@19511>1<@12002><PUSH><@13004><ON><@13005><ON><OK><OK>\n";

// The square solved statically under the pressure (the deck written with the keys DECK) and, unless
// staticOnly, for its first modes, through program files.
KindAnswer KindSolve(const std::string& topology, int n, const std::string& deck = CCX_ROAD_STRUCTURAL,
                     bool staticOnly = false, double skew = 0)
{
    KindAnswer a;
    int centre = 0, elements = 0;
    const std::string model = KindSquare(topology, n, &centre, &elements, skew);
    {
        TempFolder dir;
        std::ofstream(dir.File("pressure.bas")) << abq_ccx_road::CcxRoadPressure(elements, KIND_Q);
        const std::string listing = CcxRoadSolve(dir, model, "<@14002><SP><OK>", &a.road, "#RUN(pressure.bas)\n", deck);
        const auto values = CcxRoadValues(listing);
        const auto w = values.find({1, 4, centre});
        if (w != values.end()) a.centre = std::fabs(w->second);
        // The constraint forces along the deflection, summed.
        for (const auto& [key, v] : values)
            if (std::get<0>(key) == 1 && std::get<1>(key) >= 52 && std::get<1>(key) <= 54)
                a.held[std::get<1>(key) - 52] += w != values.end() && w->second < 0 ? -v : v;
        a.deck = CcxRoadRead(dir.File("beam.inp"));
    }
    if (staticOnly) return a;
    {
        TempFolder dir;
        std::string road;
        // Dialog 236: the second type (Modes), six eigenvalues, no loads.
        const std::string listing = CcxRoadSolve(dir, model, "<@19000><DOWN><@11401>6<@14003><SP><OK>", &road);
        const std::vector<double> hz = CcxRoadSetValues(listing, "Mode");
        if (!hz.empty()) a.frequency = hz[0];
        a.road += road;
    }
    return a;
}

void KindExpect(const std::string& topology, int n, double skew = 0)
{
    const KindAnswer a = KindSolve(topology, n, CCX_ROAD_STRUCTURAL, false, skew);
    const double w = KindNavierCentre(), f = KindNavierFrequency();
    std::printf("%s %d x %d%s: centre %.5g against Navier %.5g (%+.2f %%), first frequency %.5g Hz against %.5g "
                "(%+.2f %%)\n",
                topology.c_str(), n, n, skew != 0 ? " distorted" : "", a.centre, w, 100 * (a.centre / w - 1),
                a.frequency, f, 100 * (a.frequency / f - 1));
    std::printf("%s %d x %d: constraint forces summed %.7g %.7g %.7g (Z along the deflection) under a load of %.7g\n",
                topology.c_str(), n, n, a.held[0], a.held[1], a.held[2], KIND_Q * KIND_A * KIND_A);
    EXPECT_NEAR(a.centre / w, 1, 0.05) << topology << " " << n << "\n" << a.road;
    // The supports hold the whole pressure.
    const double load = KIND_Q * KIND_A * KIND_A;
    EXPECT_NEAR(a.held[2], -load, 1e-5 * load) << topology << " " << n;
    EXPECT_NEAR(a.held[0], 0, 1e-5 * load) << topology << " " << n;
    EXPECT_NEAR(a.held[1], 0, 1e-5 * load) << topology << " " << n;
    EXPECT_NEAR(a.frequency / f, 1, 0.05) << topology << " " << n << "\n" << a.road;
    if (topology != "Quad8") EXPECT_NE(a.road.find("S8R"), std::string::npos) << topology << "\n" << a.road;
    if (skew != 0) EXPECT_NE(a.road.find("are no parallelograms"), std::string::npos) << topology << "\n" << a.road;
}

}  // namespace

TEST(AbqCcxPlateKinds, EveryPlateKindOfAnEightByEightSquareBendsAsNavierSays)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const char* topology : {"Quad4", "Tria3", "Quad8", "Tria6"}) KindExpect(topology, 8);
    // Written with reduced integration and five freedoms a node: the names CalculiX lacks go as
    // the shells of their nodes.
    const struct {
        const char* topology;
        const char* written;
    } reduced[] = {{"Quad4", "TYPE=S4R5"}, {"Tria3", "TYPE=S4R5"}, {"Quad8", "TYPE=S8R5"}, {"Tria6", "TYPE=S8R5"}};
    for (const auto& r : reduced) {
        const KindAnswer a = KindSolve(r.topology, 8, KIND_REDUCED_FIVE, true);
        EXPECT_NE(a.deck.find(r.written), std::string::npos) << r.topology;
        std::printf("%s 8 x 8 as %s: centre %.5g against Navier %.5g (%+.2f %%)\n", r.topology, r.written, a.centre,
                    KindNavierCentre(), 100 * (a.centre / KindNavierCentre() - 1));
        EXPECT_NEAR(a.centre / KindNavierCentre(), 1, 0.05) << r.topology << "\n" << a.road;
    }
}

// The strip of 8 cells clamped at one end under the pressure, of every plate kind: the free end's
// deflection within 5 % of beam theory (q b L^4 / 8 E I; the strip is narrow enough to bend freely
// across), the constraint forces summing to minus the load.
TEST(AbqCcxPlateKinds, EveryPlateKindOfAClampedStripBendsAsBeamTheory)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double inertia = KIND_STRIP_WIDTH * std::pow(KIND_T, 3) / 12, load = KIND_Q * KIND_STRIP_WIDTH * KIND_A;
    const double want = load * std::pow(KIND_A, 3) / (8 * KIND_E * inertia);
    for (const char* topology : {"Quad4", "Tria3", "Quad8", "Tria6"}) {
        int tip = 0, elements = 0;
        const std::string model = KindStrip(topology, 8, &tip, &elements);
        TempFolder dir;
        std::string road;
        std::ofstream(dir.File("pressure.bas")) << abq_ccx_road::CcxRoadPressure(elements, KIND_Q);
        const auto values = CcxRoadValues(CcxRoadSolve(dir, model, "<@14002><SP><OK>", &road, "#RUN(pressure.bas)\n"));
        const auto w = values.find({1, 4, tip});
        ASSERT_NE(w, values.end()) << topology << "\n" << road;
        double held = 0;
        for (const auto& [key, v] : values)
            if (std::get<0>(key) == 1 && std::get<1>(key) == 54) held += w->second < 0 ? -v : v;
        std::printf("%s strip of 8: tip %.6g against beam theory %.6g (%+.2f %%), constraint forces %.7g under %.7g\n",
                    topology, std::fabs(w->second), want, 100 * (std::fabs(w->second) / want - 1), held, load);
        EXPECT_NEAR(std::fabs(w->second) / want, 1, 0.05) << topology << "\n" << road;
        EXPECT_NEAR(held, -load, 1e-5 * load) << topology;
    }
}

TEST(AbqCcxPlateKinds, EveryPlateKindOfATwentyByTwentySquareBendsAsNavierSays)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const char* topology : {"Quad4", "Tria3", "Quad8", "Tria6"}) KindExpect(topology, 20);
}

// The square of 8 by 8 Quad4 with its inner nodes moved by a fifth of a cell along X and Y (no cell
// a parallelogram): within 5 % of Navier, static and modal (CalculiX's eight-node shells came 5.5 %
// short; the road gives such shells as parts). And the square stiffened along its middle row by a
// beam sharing its nodes, against NASTRAN-95 on the program's COSMIC deck of the same model: the
// beam along the plates' sides kept them CalculiX's four-node shells, 10.5 % stiff, with status 0.
TEST(AbqCcxPlateKinds, DistortedAndStiffenedSquaresBendAsTheirJudgesSay)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    KindExpect("Quad4", 8, 0.2);
    const std::string judges = Shared_Path("judges/nastran95");
    if (!Shared_Has(SHARED_NASTRAN95_EXE))
        GTEST_SKIP() << Shared_Needs(SHARED_NASTRAN95_EXE, "NASTRAN-95, which judges the stiffener");
    int centre = 0, elements = 0;
    std::ostringstream model;
    model << KindSquare("Quad4", 8, &centre, &elements) << "property 2 BEAM 1 1200 360000 40000 0 126240\n";
    for (int i = 0; i < 8; ++i)
        model << "element " << 65 + i << " BEAM Line2 2 " << 37 + i << " " << 38 + i << " orient=0,0,1\n";
    TempFolder dir;
    std::string road;
    std::ofstream(dir.File("pressure.bas")) << abq_ccx_road::CcxRoadPressure(elements, KIND_Q);
    // The COSMIC deck first (File Export NASTRAN, the dialect C, a static analysis).
    const auto values = CcxRoadValues(CcxRoadSolve(
        dir, model.str(), "<@14002><SP><OK>", &road,
        "#RUN(pressure.bas)\n{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nback.inp<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n"));
    RunBuiltProgram(judges + "/run", dir.path, {"back.inp"});
    const TarkoRun listing = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py", "displacements", "back.out"});
    ASSERT_EQ(listing.status, 0) << listing.out;
    double judged = NAN;
    std::istringstream lines(listing.out);
    for (std::string line; std::getline(lines, line);) {
        int point, component;
        double v;
        if (std::sscanf(line.c_str(), "%d %d %lf", &point, &component, &v) == 3 && point == centre && component == 3)
            judged = v;
    }
    const auto w = values.find({1, 4, centre});
    ASSERT_NE(w, values.end()) << road;
    std::printf("stiffened 8 x 8: centre %.6g against NASTRAN-95's %.6g (%+.2f %%)\n", w->second, judged,
                100 * (w->second / judged - 1));
    EXPECT_NEAR(w->second / judged, 1, 0.05) << road;
    EXPECT_EQ(road.find("stay as CalculiX's S4"), std::string::npos) << road;
    double held = 0;
    for (const auto& [key, v] : values)
        if (std::get<0>(key) == 1 && std::get<1>(key) == 54) held += v;
    EXPECT_NEAR(held, -KIND_Q * KIND_A * KIND_A * (w->second < 0 ? -1 : 1), 1e-5 * KIND_Q * KIND_A * KIND_A) << road;
}

// A disc of radius 500 meshed by gmsh (quadrilaterals recombined, and triangles), simply supported
// along its rim of chords: the centre within 5 % of plate theory ((5 + nu) / (1 + nu) q a^4 / 64 D)
// and the constraint forces summing to minus the pressure on the mesh. The nodes the road adds amid
// the rim's chords, held across the plate as the chords' ends are, made it 15 % stiff (quadrilaterals)
// and 12 % (triangles): they keep that translation free. Tilted 30 degrees about X, its rim held in
// all three translations, they hold it (freeing it would take equations): named as a loss, status 4.
TEST(AbqCcxPlateKinds, AGmshDiscSimplySupportedOnItsRimBendsAsPlateTheory)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    if (std::system("command -v gmsh >/dev/null 2>&1") != 0) GTEST_SKIP() << "gmsh is not installed";
    const double a = 500, t = 10, q = KIND_Q, e = 210000, nu = 0.3;  // msh2fixture's steel
    const double rigidity = e * t * t * t / (12 * (1 - nu * nu));
    const double want = (5 + nu) / (1 + nu) * q * std::pow(a, 4) / (64 * rigidity);
    const double tilt = 30 * std::acos(-1.0) / 180;
    for (const auto& [quads, tilted] : {std::pair{true, false}, {false, false}, {true, true}}) {
        SCOPED_TRACE(std::string(quads ? "quadrilaterals" : "triangles") + (tilted ? ", tilted" : ""));
        TempFolder dir;
        std::ofstream(dir.File("disc.geo"))
            << "Point(1) = {0, 0, 0, 100};\nPoint(2) = {500, 0, 0, 100};\nPoint(3) = {0, 500, 0, 100};\n"
               "Point(4) = {-500, 0, 0, 100};\nPoint(5) = {0, -500, 0, 100};\nCircle(1) = {2, 1, 3};\n"
               "Circle(2) = {3, 1, 4};\nCircle(3) = {4, 1, 5};\nCircle(4) = {5, 1, 2};\n"
               "Curve Loop(1) = {1, 2, 3, 4};\nPlane Surface(1) = {1};\nPoint{1} In Surface{1};\n"
            << (quads ? "Recombine Surface{1};\n" : "") << "Physical Surface(1) = {1};\n";
        ASSERT_EQ(
            RunBuiltProgram("/usr/bin/gmsh", dir.path, {"-2", "-format", "msh2", "-o", "disc.msh", "disc.geo"}).status,
            0);
        ASSERT_EQ(RunBuiltProgram("/usr/bin/python3", dir.path,
                                  {std::string(TARKO_SOURCE_DIR) + "/tools/peers/msh2fixture.py", "disc.msh", "-o",
                                   "disc.txt", "--skip-unsupported"})
                      .status,
                  0);
        // The plate 10 thick; the rim's nodes held across it, two of them in its plane.
        std::ostringstream model, held;
        std::vector<std::pair<double, int>> rim;  // angle, node
        std::map<int, Vec3> at;
        int elements = 0;
        std::ifstream fixture(dir.File("disc.txt"));
        for (std::string line; std::getline(fixture, line);) {
            int id;
            double x, y, z;
            if (line.rfind("property 1 PLATE 1 1 ", 0) == 0) line = "property 1 PLATE 1 10 " + line.substr(21);
            if (std::sscanf(line.c_str(), "node %d %lf %lf %lf", &id, &x, &y, &z) == 4) {
                at[id] = {x, y, z};
                if (std::fabs(std::hypot(x, y) - a) < 1e-3) rim.push_back({std::atan2(y, x), id});
                if (tilted) {
                    std::ostringstream turned;
                    turned.precision(15);
                    turned << "node " << id << " " << x << " " << y * std::cos(tilt) << " " << y * std::sin(tilt);
                    line = turned.str();
                }
            }
            if (line.rfind("element ", 0) == 0) ++elements;
            model << line << "\n";
        }
        std::sort(rim.begin(), rim.end());
        ASSERT_GT(rim.size(), 20u);
        double area = 0;  // of the rim's polygon, the mesh's
        model << "constraintset 1 title=Rim\n";
        for (size_t k = 0; k < rim.size(); ++k) {
            const Vec3 p = at[rim[k].second], n = at[rim[(k + 1) % rim.size()].second];
            area += (p.x * n.y - n.x * p.y) / 2;
            model << "constraint 1 " << rim[k].second << " "
                  << (k == 0 || tilted      ? "111000"
                      : k == rim.size() / 2 ? "011000"
                                            : "001000")
                  << "\n";
        }
        std::ofstream(dir.File("pressure.bas")) << abq_ccx_road::CcxRoadPressure(elements, q);
        std::string road, said;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, model.str(), "<@14002><SP><OK>", &road,
                                                       "#RUN(pressure.bas)\n", CCX_ROAD_STRUCTURAL, &said,
                                                       tilted ? 4 : 0));
        if (tilted) {
            EXPECT_NE(said.find("sides of a curved border meshed in chords"), std::string::npos) << said;
            double centre = 0;
            for (int k = 2; k <= 4; ++k) {
                const auto v = values.find({1, k, 1});
                if (v != values.end()) centre += v->second * v->second;
            }
            std::printf("disc tilted: centre %.6g against plate theory %.6g (%+.2f %%), named\n", std::sqrt(centre),
                        want, 100 * (std::sqrt(centre) / want - 1));
            continue;
        }
        const auto w = values.find({1, 4, 1});
        ASSERT_NE(w, values.end()) << road;
        double sum = 0;
        for (const auto& [key, v] : values)
            if (std::get<0>(key) == 1 && std::get<1>(key) == 54) sum += w->second < 0 ? -v : v;
        std::printf("disc of %s: centre %.6g against plate theory %.6g (%+.2f %%), constraint forces %.7g under %.7g\n",
                    quads ? "quadrilaterals" : "triangles", std::fabs(w->second), want,
                    100 * (std::fabs(w->second) / want - 1), sum, q * area);
        EXPECT_NEAR(std::fabs(w->second) / want, 1, 0.05) << road;
        EXPECT_NEAR(sum, -q * area, 1e-5 * q * area) << road;
    }
}
