// What the CalculiX road (tools/peers/ccx_solve.py) brings back, as a user meets it: a program file
// exports the ABAQUS deck, the road solves it and File Neutral Read brings the results into the
// model, whose values dbtool lists. Plates under pressure come back with the stresses of their top
// and bottom faces in the plate vectors (the road once stored the mean through the thickness, where
// bending cancels, as solid stress); an eigenvalue step asking for more modes than the model has
// returns all it has and says so (CalculiX failed); nodes of output systems, a spherical one
// included, come back with their global motions (they came back with none, or as not a number);
// and an input that is no deck gets one line and status 2 (a traceback).
#include <gtest/gtest.h>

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

namespace {

const std::string CCX_PLATE_ROAD = std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py";

bool CcxPlateMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

std::string CcxPlateReadFile(const std::string& path)
{
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

struct CcxPlateRun {
    std::string out;      // the program's output, the road's lines among it
    std::string log;      // model_ccx.log
    std::string listing;  // dbtool output --values of the solved model
    std::map<std::tuple<int, int, int>, double> values;  // (set, vector, entity) -> value
};

// The model as fixture text, the script BEFORE run first (if any), the deck exported with the keys
// of the step dialog STEP (constraint set 1 as the model's boundary), solved by the road, read
// back and saved.
CcxPlateRun CcxPlateSolve(TempFolder& dir, const std::string& model, const std::string& before, const std::string& step)
{
    CcxPlateRun r;
    EXPECT_EQ(BuildModelFromText(model, dir.File("model.mod")), "");
    std::ofstream(dir.File("before.bas")) << before;
    std::ofstream(dir.File("road.prg"))
        << (before.empty() ? "" : "#RUN(before.bas)\n") << "{FTM}<@14016><SP><OK>\nmodel.inp<OK>\n"
        << "<@13001><SP><@19511>1<OK>\n" << step << "\n<Esc>\n#EXECW(0, \"/usr/bin/python3 " << CCX_PLATE_ROAD
        << " model.inp\")\n{~1035}\nmodel.neu<OK>\n<@11401>0<OK>\n{FA}solved.mod<OK>\n#ECHO(road done)\n";
    const TarkoRun run = RunTarko(dir.path, {"model.mod", "-P", "road.prg"});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out;
    r.out = run.out;
    r.log = CcxPlateReadFile(dir.File("model_ccx.log"));
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                          {"output", "solved.mod", "--values"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    r.listing = dump.out;
    std::istringstream lines(dump.out);
    for (std::string line; std::getline(lines, line);) {
        int set, vec, id;
        double v;
        if (std::sscanf(line.c_str(), "value %d %d %d %lf", &set, &vec, &id, &v) == 4) r.values[{set, vec, id}] = v;
    }
    return r;
}

double CcxPlateAt(const CcxPlateRun& r, int vec, int id)
{
    const auto v = r.values.find({1, vec, id});
    EXPECT_NE(v, r.values.end()) << "vector " << vec << " at " << id;
    return v == r.values.end() ? NAN : v->second;
}

// A unit square steel plate 0.01 thick of n by n four-node plates (element j n + i + 1 in column
// i, row j), clamped along x = 0 or simply supported on its four edges (held out of plane, two
// corners in plane); turned starts each element at its second corner, so that its x axis runs
// along global Y.
constexpr double CCX_PLATE_E = 200e9, CCX_PLATE_NU = 0.3, CCX_PLATE_T = 0.01, CCX_PLATE_Q = 1000;

std::string CcxPlateModel(int n, bool clamped, bool turned)
{
    std::ostringstream t;
    t.precision(15);
    t << "title Plate\nmaterial 1 E=" << CCX_PLATE_E << " nu=" << CCX_PLATE_NU << "\nproperty 1 PLATE 1 "
      << CCX_PLATE_T << "\n";
    auto node = [n](int i, int j) { return j * (n + 1) + i + 1; };
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) t << "node " << node(i, j) << " " << double(i) / n << " " << double(j) / n << " 0\n";
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            std::array<int, 4> c{node(i, j), node(i + 1, j), node(i + 1, j + 1), node(i, j + 1)};
            if (turned) c = {c[1], c[2], c[3], c[0]};
            t << "element " << j * n + i + 1 << " PLATE Quad4 1 " << c[0] << " " << c[1] << " " << c[2] << " " << c[3]
              << "\n";
        }
    t << "constraintset 1 title=Held\n";
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            if (clamped && i == 0) t << "constraint 1 " << node(i, j) << " 111111\n";
            if (!clamped && (i == 0 || i == n || j == 0 || j == n))
                t << "constraint 1 " << node(i, j) << " "
                  << (i == 0 && j == 0 ? "111000" : i == n && j == 0 ? "011000" : "001000") << "\n";
        }
    return t.str();
}

// Navier's series of the simply supported unit square plate under the pressure: the surface
// stresses 6 M / t^2 (x, y, xy) at (x, y) for a deflection along +Z.
std::array<double, 3> CcxPlateNavier(double x, double y)
{
    const double D = CCX_PLATE_E * std::pow(CCX_PLATE_T, 3) / (12 * (1 - CCX_PLATE_NU * CCX_PLATE_NU));
    std::array<double, 3> m{0, 0, 0};
    for (int i = 1; i < 200; i += 2)
        for (int j = 1; j < 200; j += 2) {
            const double a = i * M_PI, b = j * M_PI;
            const double w = 16 * CCX_PLATE_Q / (M_PI * M_PI * i * j * D * (a * a + b * b) * (a * a + b * b));
            m[0] += D * w * (a * a + CCX_PLATE_NU * b * b) * std::sin(a * x) * std::sin(b * y);
            m[1] += D * w * (b * b + CCX_PLATE_NU * a * a) * std::sin(a * x) * std::sin(b * y);
            m[2] -= D * (1 - CCX_PLATE_NU) * w * a * b * std::cos(a * x) * std::cos(b * y);
        }
    for (double& v : m) v *= 6 / (CCX_PLATE_T * CCX_PLATE_T);
    return m;
}

constexpr int TOP_X = 7020, TOP_Y = 7021, TOP_XY = 7023, BOT_X = 7420, BOT_Y = 7421, BOT_XY = 7423, MID_X = 7220;

// Every element's bottom stresses are its top ones turned over, to 1e-4 of scale, and its
// mid-surface carries no bending.
void CcxPlateExpectOpposite(const CcxPlateRun& r, int elements, double scale, const char* name)
{
    for (int e = 1; e <= elements; ++e) {
        EXPECT_NEAR(CcxPlateAt(r, BOT_X, e), -CcxPlateAt(r, TOP_X, e), 1e-4 * scale) << name << " element " << e;
        EXPECT_NEAR(CcxPlateAt(r, BOT_Y, e), -CcxPlateAt(r, TOP_Y, e), 1e-4 * scale) << name << " element " << e;
        EXPECT_NEAR(CcxPlateAt(r, BOT_XY, e), -CcxPlateAt(r, TOP_XY, e), 1e-4 * scale) << name << " element " << e;
        EXPECT_NEAR(CcxPlateAt(r, MID_X, e), 0, 1e-4 * scale) << name << " element " << e;
    }
}

}  // namespace

// The clamped plate of examples/scripts/plate.bas (10 by 10) and a simply supported one (20 by 20)
// under the pressure: the face stresses against plate theory, at the element centroids. Clamped,
// the mean across the width of the x stress is 6 M / t^2 with M = q (1 - x)^2 / 2 by statics, at
// the root column and at the two columns about the centre; simply supported, the x and y stresses
// of the four elements about the centre and of one amid the plate's quarter against Navier. The
// stress of the top face is of the sign the deflection gives it (compression at the clamped root
// of a plate bent towards its top). The clamped plate with its elements turned a quarter about
// their normal gives each element's stresses in its own axes: x and y exchanged, xy of the other
// sign.
TEST(AbqCcxPlateResults, PlatesUnderPressureComeBackWithTheFaceStressesOfPlateTheory)
{
    if (CcxPlateMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const std::string step = "<@14002><SP><OK>";
    {
        const int n = 10;
        TempFolder dir, turnedDir;
        const std::string pressure = abq_ccx_road::CcxRoadPressure(n * n, CCX_PLATE_Q);
        const CcxPlateRun r = CcxPlateSolve(dir, CcxPlateModel(n, true, false), pressure, step);
        EXPECT_NE(r.log.find("the stresses of 100 shells asked at every integration point"), std::string::npos) << r.log;
        EXPECT_EQ(r.listing.find("Solid"), std::string::npos) << r.listing;
        const double tip = CcxPlateAt(r, 4, (n + 1) * (n + 1));
        ASSERT_GT(std::fabs(tip), 0);
        const double sign = tip > 0 ? -1 : 1;  // of the top face at the root
        const double root = 3 * CCX_PLATE_Q * 0.95 * 0.95 / (CCX_PLATE_T * CCX_PLATE_T);
        for (int i : {0, 4, 5}) {
            const double x = (i + 0.5) / n;
            const double want = sign * 3 * CCX_PLATE_Q * (1 - x) * (1 - x) / (CCX_PLATE_T * CCX_PLATE_T);
            double top = 0, bottom = 0;
            for (int j = 0; j < n; ++j) {
                top += CcxPlateAt(r, TOP_X, j * n + i + 1) / n;
                bottom += CcxPlateAt(r, BOT_X, j * n + i + 1) / n;
            }
            EXPECT_NEAR(top, want, 0.05 * std::fabs(want)) << "column " << i;
            EXPECT_NEAR(bottom, -want, 0.05 * std::fabs(want)) << "column " << i;
            std::printf("clamped plate, column at x = %.2f: top %.5g, bottom %.5g, theory %.5g (%+.2f %%)\n", x, top,
                        bottom, want, 100 * (top / want - 1));
        }
        CcxPlateExpectOpposite(r, n * n, root, "clamped");

        const CcxPlateRun t = CcxPlateSolve(turnedDir, CcxPlateModel(n, true, true), pressure, step);
        for (int e = 1; e <= n * n; ++e) {
            EXPECT_NEAR(CcxPlateAt(t, TOP_X, e), CcxPlateAt(r, TOP_Y, e), 1e-4 * root) << "element " << e;
            EXPECT_NEAR(CcxPlateAt(t, TOP_Y, e), CcxPlateAt(r, TOP_X, e), 1e-4 * root) << "element " << e;
            EXPECT_NEAR(CcxPlateAt(t, TOP_XY, e), -CcxPlateAt(r, TOP_XY, e), 1e-4 * root) << "element " << e;
        }
    }
    {
        const int n = 20;
        TempFolder dir;
        const CcxPlateRun r =
            CcxPlateSolve(dir, CcxPlateModel(n, false, false), abq_ccx_road::CcxRoadPressure(n * n, CCX_PLATE_Q), step);
        const double centre = CcxPlateAt(r, 4, (n / 2) * (n + 1) + n / 2 + 1);
        ASSERT_GT(std::fabs(centre), 0);
        const double sign = centre > 0 ? 1 : -1;
        for (const auto& [i, j] : {std::pair<int, int>{9, 9}, {10, 9}, {9, 10}, {10, 10}, {5, 9}}) {
            const auto want = CcxPlateNavier((i + 0.5) / n, (j + 0.5) / n);
            const int e = j * n + i + 1;
            for (const auto& [vec, c] : {std::pair<int, int>{TOP_X, 0}, {TOP_Y, 1}}) {
                EXPECT_NEAR(CcxPlateAt(r, vec, e), sign * want[c], 0.05 * std::fabs(want[c])) << "element " << e;
                std::printf("simply supported plate, element %d, %s: top %.5g, Navier %.5g (%+.2f %%)\n", e,
                            c == 0 ? "x" : "y", CcxPlateAt(r, vec, e), sign * want[c],
                            100 * (CcxPlateAt(r, vec, e) / (sign * want[c]) - 1));
            }
        }
        CcxPlateExpectOpposite(r, n * n, CcxPlateNavier(0.5, 0.5)[0], "simply supported");
    }
}

// The chain of ChainOfSpringsAndMassesMatchesItsClosedFormFrequencies (six masses on six springs
// or rods along X: six modes) asked for ten: its six modes come back at their frequencies, and a
// line names the count in the road's log and on the program's output.
TEST(AbqCcxPlateResults, MoreModesThanTheModelHasReturnEveryModeItHas)
{
    if (CcxPlateMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double k = 1000, m = 0.002;
    const struct {
        const char* name;
        const char* property;
        const char* element;
        const char* before;
    } cases[] = {
        {"springs", "property 1 SPRING 0 1000\n", "SPRING",
         "Sub Main\n    Dim f(3) As Single, v(38) As Single, r As Long\n    r = zub_PropGet(1, f(0), v(0))\n"
         "    f(1) = 1\n    If zub_PropPut(1, f(0), v(0)) = 0 Then Print \"refused\"\nEnd Sub\n"},
        {"rods", "property 1 ROD 1 1\n", "ROD", ""},
    };
    for (const auto& c : cases) {
        const std::string chain = abq_ccx_road::CcxRoadChain(c.property, c.element, m);
        TempFolder dir;
        // Dialog 236: the second type (Modes), ten eigenvalues, no loads.
        const CcxPlateRun r = CcxPlateSolve(dir, chain, c.before, "<@19000><DOWN><@11401>10<@14003><SP><OK>");
        const std::string line = "the model has 6 modes, step 1 asked for 10: all 6 come back";
        EXPECT_NE(r.log.find(line), std::string::npos) << c.name << ": " << r.log;
        EXPECT_NE(r.out.find("ccx_solve: " + line), std::string::npos) << c.name << ": " << r.out;
        std::vector<double> hz;
        std::istringstream lines(r.listing);
        for (std::string l; std::getline(lines, l);) {
            double f;
            if (l.find(" \"Mode ") != std::string::npos && std::sscanf(l.c_str(), "set %*d %lf", &f) == 1)
                hz.push_back(f);
        }
        ASSERT_EQ(hz.size(), 6u) << c.name << ": " << r.listing;
        for (int j = 1; j <= 6; ++j) {
            const double want = 2 * std::sqrt(k / m) * std::sin((2 * j - 1) * M_PI / 26) / (2 * M_PI);
            EXPECT_NEAR(hz[j - 1], want, 1e-5 * want) << c.name << ": mode " << j;
        }
    }
}

// A brick off the origin whose corners 2, 3 and 7 have a turned rectangular, a cylindrical and a
// spherical output system (the deck holds them in sets of their own, with a *TRANSFORM each) and
// are moved by enforced displacements in those systems: every node comes back, each enforced
// corner moved by the global vector of its components.
TEST(AbqCcxPlateResults, NodesOfEveryOutputSystemComeBackWithTheirGlobalMotions)
{
    if (CcxPlateMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    LocalLoadCase cases[3] = {{2, 3, {30, 30, 40}, {0.01, -0.02, 0.005}},
                              {3, 4, {30, 40, 40}, {0.004, -0.006, 0.015}},
                              {7, 5, {30, 40, 50}, {0.02, 0.007, -0.01}}};
    const int offsets[9][3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    std::ostringstream model;
    model << "material 1 E=210000 nu=0.3\nproperty 1 SOLID 1\n"
             "csys 3 rect 0 0 0 0 0 30\ncsys 4 cyl 0 0 0 0 0 0\ncsys 5 sph 0 0 0 0 0 0\n";
    for (int n = 1; n <= 8; ++n)
        model << "node " << n << " " << 20 + 10 * offsets[n][0] << " " << 30 + 10 * offsets[n][1] << " "
              << 40 + 10 * offsets[n][2] << "\n";
    model << "element 1 SOLID Brick8 1 1 2 3 4 5 6 7 8\n"
             "constraintset 1 title=Held\nconstraint 1 1 111000\nconstraint 1 4 111000\nconstraint 1 5 111000\n";
    std::ostringstream script;
    script << "Type LoadVals\n x As Single\n y As Single\n z As Single\n value As Single\n fn As Long\n"
              " phase As Single\n phasefn As Long\nEnd Type\n"
              "Type LoadDir\n bx As Double\n by As Double\n bz As Double\n tx As Double\n ty As Double\n"
              " tz As Double\n u As Double\n curve As Long\n surface As Long\nEnd Type\n"
              "Sub Main\n    Dim lv As LoadVals, ld As LoadDir, r As Long\n";
    for (const LocalLoadCase& c : cases)
        script << "    r = zub_NodeCreate(" << c.node << ", 0, 1, 0, " << c.csys << ", " << c.position[0] << ", "
               << c.position[1] << ", " << c.position[2] << ")\n";
    script << "    r = zub_LoadCreateSet(1, \"Enforced\")\n";
    for (const LocalLoadCase& c : cases)
        script << "    r = zub_ListClear(1): r = zub_ListAdd(1, " << c.node << ")\n    lv.x = " << c.local[0]
               << ": lv.y = " << c.local[1] << ": lv.z = " << c.local[2] << "\n    If zub_LoadNodal(3, 1, " << c.csys
               << ", lv, 0, ld) = 0 Then Print \"load refused\"\n";
    script << "End Sub\n";
    TempFolder dir;
    const CcxPlateRun r = CcxPlateSolve(dir, model.str(), script.str(), "<@14002><SP><OK>");
    ASSERT_EQ(r.out.find("load refused"), std::string::npos) << r.out;
    const std::string deck = CcxPlateReadFile(dir.File("model.inp"));
    ASSERT_NE(deck.find("*TRANSFORM, NSET=C5, TYPE=S"), std::string::npos) << deck;
    EXPECT_NE(r.log.find("the spherical *TRANSFORM of node set C5 as a rectangular one of each of its 1 nodes"),
              std::string::npos)
        << r.log;
    std::map<int, std::array<double, 3>> moved;
    for (int node = 1; node <= 8; ++node)
        for (int k = 0; k < 3; ++k) {
            const auto v = r.values.find({1, 2 + k, node});
            ASSERT_NE(v, r.values.end()) << "node " << node << " vector " << 2 + k << "\n" << r.listing;
            moved[node][k] = v->second;
        }
    ExpectLoadVectors(cases, 3, moved, 1e-6, 1e-8, r.log + r.listing);
}

// A deck that is missing, a folder, a file of no keyword lines (a neutral file) and a binary file:
// one line naming it, status 2, and nothing written.
TEST(AbqCcxPlateResults, AnInputThatIsNoDeckGetsOneLine)
{
    TempFolder dir;
    ASSERT_EQ(std::system(("mkdir '" + dir.File("folder.inp") + "'").c_str()), 0);
    std::ofstream(dir.File("results.inp")) << "   -1\n   100\nresults\n7.1\n   -1\n";
    std::ofstream(dir.File("model.inp"), std::ios::binary) << std::string("TRK\0\0\1*NODE\n", 12);
    const struct {
        const char* file;
        const char* says;
    } cases[] = {
        {"nothere.inp", "nothere.inp does not exist"},
        {"folder.inp", "folder.inp is a folder, not a deck"},
        {"results.inp", "results.inp is no ABAQUS deck (no keyword line)"},
        {"model.inp", "model.inp is no ABAQUS deck (binary)"},
    };
    for (const auto& c : cases) {
        const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir.path, {CCX_PLATE_ROAD, c.file});
        EXPECT_EQ(run.status, 2) << c.file << ": " << run.out << run.err;
        EXPECT_EQ(run.err, "") << c.file;
        EXPECT_NE(run.out.find(c.says), std::string::npos) << c.file << ": " << run.out;
        EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << c.file << ": " << run.out;
        const std::string job = std::string(c.file).substr(0, std::string(c.file).find('.')) + "_ccx.log";
        EXPECT_FALSE(std::ifstream(dir.File(job)).good()) << c.file;
    }
}
