// A plate strip with a beam stiffener along its middle, sharing the plate's nodes, clamped at its
// root, through the CalculiX road (File Export ABAQUS by a program file, tools/peers/ccx_solve.py,
// File Neutral Read), a row of the standing patch table: the tip's deflection under a force across
// the plate within 1 % of the composite beam (E (b t^3 / 12 + I) of the strip and the stiffener
// about the mid-surface) for a material of no Poisson's ratio, of Quad4 and Quad8, and of a
// Poisson's ratio of 0.3, of Quad4, Tria3 and Quad8, on every mesh, each kind converging as its
// mesh is refined, and within 1 % of NASTRAN-95 on the COSMIC export of the same model; and at
// every held node the constraint forces and moments the road gives summing with the load to zero
// (the root node the stiffener shares with the plate gave moments of 0). CalculiX's expanded
// shells, isotropic bricks, once held the thickness strain of the plate's Poisson's ratio at the
// clamp and at the stiffener's knots: 1.2 % to 1.9 % stiff.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_stiffened_strip {

using namespace abq_ccx_road;

constexpr double SS_E = 200000, SS_L = 1000, SS_B = 100, SS_T = 10, SS_SIDE = 20, SS_P = 100;

// A strip: its plates' kind, cells along and across (the stiffener along the middle row of nodes),
// its material's Poisson's ratio.
struct SsStrip {
    const char* kind;
    int nx, ny;
    double nu;
};

double SsBeamInertia() { return std::pow(SS_SIDE, 4) / 12; }

// The strip of nx by ny cells (nodes row by row, a node amid every side of Quad8, a cell as two
// Tria3), the stiffener along its middle row; the root (x = 0) clamped, the force SS_P across the
// plate shared by the tip's nodes as the plate takes a uniform line load. The tip's middle node in
// *tip.
std::string SsModel(const SsStrip& c, int* tip)
{
    const bool quadratic = std::string(c.kind) == "Quad8", triangles = std::string(c.kind) == "Tria3";
    const int s = quadratic ? 2 : 1, columns = s * c.nx, rows = c.ny * s;
    auto node = [&](int i, int j) { return j * (columns + 1) + i + 1; };
    std::ostringstream t;
    t.precision(12);
    t << "title Stiffened\nmaterial 1 E=" << SS_E << " nu=" << c.nu << "\nproperty 1 PLATE 1 " << SS_T << "\nproperty 2 BEAM 1 "
      << SS_SIDE * SS_SIDE << " " << SsBeamInertia() << " " << SsBeamInertia() << " 0 "
      << 0.1406 * std::pow(SS_SIDE, 4) << "\n";
    for (int j = 0; j <= rows; ++j)
        for (int i = 0; i <= columns; ++i)
            if (!quadratic || i % 2 == 0 || j % 2 == 0)
                t << "node " << node(i, j) << " " << SS_L * i / columns << " " << SS_B * j / rows << " 0\n";
    int e = 0;
    for (int j = 0; j < rows; j += s)
        for (int i = 0; i < columns; i += s) {
            if (triangles) {
                t << "element " << ++e << " PLATE Tria3 1 " << node(i, j) << " " << node(i + 1, j) << " "
                  << node(i + 1, j + 1) << "\nelement " << ++e << " PLATE Tria3 1 " << node(i, j) << " "
                  << node(i + 1, j + 1) << " " << node(i, j + 1) << "\n";
                continue;
            }
            t << "element " << ++e << " PLATE " << (quadratic ? "Quad8" : "Quad4") << " 1 " << node(i, j) << " "
              << node(i + s, j) << " " << node(i + s, j + s) << " " << node(i, j + s);
            if (quadratic)
                t << " " << node(i + 1, j) << " " << node(i + 2, j + 1) << " " << node(i + 1, j + 2) << " "
                  << node(i, j + 1);
            t << "\n";
        }
    for (int i = 0; i < columns; ++i)
        t << "element " << ++e << " BEAM Line2 2 " << node(i, rows / 2) << " " << node(i + 1, rows / 2)
          << " orient=0,0,1\n";
    t << "constraintset 1 title=Root\n";
    for (int j = 0; j <= rows; ++j) t << "constraint 1 " << node(0, j) << " 111111\n";
    // The tip's nodal forces: a uniform line load along its side.
    std::map<int, double> f;
    for (int j = 0; j < rows; j += s) {
        const double share = SS_P * s / rows;
        if (quadratic)
            f[node(columns, j)] += share / 6, f[node(columns, j + 1)] += 2 * share / 3, f[node(columns, j + 2)] += share / 6;
        else
            f[node(columns, j)] += share / 2, f[node(columns, j + 1)] += share / 2;
    }
    t << "loadset 1 title=Tip\n";
    for (const auto& [n, v] : f) t << "load 1 force " << n << " 0 0 " << v << "\n";
    *tip = node(columns, rows / 2);
    return t.str();
}

// The tip's deflection NASTRAN-95 gives on the COSMIC export of the same model, exported by a
// program file and solved in processes of their own; NAN where the judge is not beside the checkout
// or gave none.
double SsNastran(const std::string& model, int tip)
{
    if (!Shared_Has(SHARED_NASTRAN95_RUN)) return NAN;
    TempFolder dir;
    EXPECT_EQ(BuildModelFromText(model, dir.File("strip.mod")), "");
    std::ofstream(dir.File("cosmic.prg")) << "#DELAY(1)\n{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nstrip.inp<OK>\n"
                                             "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"strip.mod", "-P", "cosmic.prg"});
    EXPECT_EQ(run.status, 0) << run.out;
    RunBuiltProgram(Shared_Path(SHARED_NASTRAN95_RUN), dir.path, {"strip.inp"});
    const TarkoRun disp = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py", "displacements", "strip.out"});
    EXPECT_EQ(disp.status, 0) << disp.out;
    std::istringstream rows(disp.out);
    for (int p = 0, c = 0; rows >> p >> c;) {
        double v = 0;
        rows >> v;
        if (p == tip && c == 3) return v;
    }
    return NAN;
}

}  // namespace abq_ccx_stiffened_strip

using namespace abq_ccx_stiffened_strip;

TEST(AbqCcxPatchTable, AStiffenedStripBendsAsTheCompositeBeamAndItsRootHoldsTheLoad)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double inertia = SS_B * std::pow(SS_T, 3) / 12 + SsBeamInertia();
    const double want = SS_P * std::pow(SS_L, 3) / (3 * SS_E * inertia);
    const SsStrip strips[] = {{"Quad4", 10, 2, 0.0}, {"Quad8", 10, 2, 0.0}, {"Quad4", 10, 2, 0.3}, {"Quad4", 20, 4, 0.3},
                              {"Tria3", 10, 2, 0.3}, {"Tria3", 20, 4, 0.3}, {"Quad8", 10, 2, 0.3}};
    std::map<std::string, double> coarser;  // kind -> the last error of a mesh of the kind at nu 0.3
    for (const SsStrip& c : strips) {
        const bool quadratic = std::string(c.kind) == "Quad8";
        const std::string name = std::string(c.kind) + " " + std::to_string(c.nx) + " x " + std::to_string(c.ny) +
                                 " nu " + std::to_string(c.nu).substr(0, 3);
        SCOPED_TRACE(name);
        int tip = 0;
        TempFolder dir;
        std::string road;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, SsModel(c, &tip), "<@14002><SP><OK>", &road));
        const auto w = values.find({1, 4, tip});
        ASSERT_NE(w, values.end()) << road;
        // Of no Poisson's ratio the strip bends as the composite beam. Of 0.3 the plate's clamped root
        // holds its section's contraction: NASTRAN-95 on the same mesh comes 0.4 % to 0.7 % stiffer
        // than the beam, and the road within 1 % of both, nearer the beam as the mesh is refined.
        const double nastran = c.nu > 0 && !quadratic ? SsNastran(SsModel(c, &tip), tip) : NAN;
        const double error = w->second / want - 1;
        std::printf("%s stiffened strip: tip %.6g against the composite beam's %.6g (%+.3f %%), NASTRAN-95 %.6g "
                    "(%+.3f %%)\n", name.c_str(), w->second, want, 100 * error, nastran,
                    100 * (w->second / nastran - 1));
        EXPECT_NEAR(error, 0, 0.01) << road;
        if (c.nu > 0 && !std::isnan(nastran)) EXPECT_NEAR(w->second / nastran, 1, 0.01) << road;
        if (c.nu > 0 && coarser.count(c.kind)) EXPECT_LE(std::fabs(error), std::fabs(coarser[c.kind]) + 1e-4) << road;
        if (c.nu > 0) coarser[c.kind] = error;
        if (c.nu > 0) EXPECT_NE(road.find("no Poisson's ratio between the shells' plane"), std::string::npos) << road;
        // Node by node at the root: forces, and moments where they come back, with the load's.
        std::map<int, std::array<double, 6>> held;
        std::map<int, bool> moments;
        for (const auto& [key, v] : values) {
            const auto [set, vec, node] = key;
            if (set != 1) continue;
            if (vec >= 52 && vec <= 54) held[node][size_t(vec - 52)] = v;
            if (vec >= 56 && vec <= 58) held[node][size_t(vec - 56 + 3)] = v, moments[node] = true;
        }
        Vec3 force{0, 0, 0}, moment{0, 0, 0};
        bool whole = true;
        for (const auto& [node, r] : held) {
            const int columns = (quadratic ? 2 : 1) * c.nx, rows = (quadratic ? 2 : 1) * c.ny;
            const Vec3 at{0, SS_B * ((node - 1) / (columns + 1)) / rows, 0};
            const Vec3 f{r[0], r[1], r[2]};
            force = force + f;
            moment = moment + Cross(at, f) + Vec3{r[3], r[4], r[5]};
            whole = whole && moments[node];
        }
        // To the digits of CalculiX's forces, which the nodes amid the clamped root's sides (held
        // across the plate as its ends) add to: 1.7e-6 of the load on 20 by 4.
        EXPECT_NEAR(force.x, 0, 1e-6 * SS_P) << road;
        EXPECT_NEAR(force.y, 0, 1e-6 * SS_P) << road;
        EXPECT_NEAR(force.z, -SS_P, 5e-6 * SS_P) << road;
        if (!quadratic) EXPECT_NE(road.find("onto the deck's nodes they stand for, by their weights"), std::string::npos);
        // The load's moment about the root's line (x = 0) is P L about -Y.
        // Every held node gives its moments (the root nodes of the triangles' parts once gave none,
        // their expanded nodes taken for those of the parts' nodes beside them).
        EXPECT_TRUE(whole) << road;
        EXPECT_NEAR(moment.y, SS_P * SS_L, 1e-6 * SS_P * SS_L) << road;
        EXPECT_EQ(road.find("give no constraint moment"), std::string::npos) << road;
        std::printf("%s root: forces %.7g %.7g %.7g, moments %s (about Y %.7g against %.7g)\n", name.c_str(), force.x, force.y, force.z, whole ? "whole" : "not all given",
                    moment.y, SS_P * SS_L);
    }
}
