// The CalculiX road as the ABAQUS tests drive it (File Export of the deck by a program file,
// tools/peers/ccx_solve.py, File Neutral Read, dbtool's listing of the saved model's output), and
// the exact solution of a frame of straight beams that judges what the road brings back.
#pragma once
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

#include "tests/support/fixture_model.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_road {

struct Vec3 {
    double x, y, z;
};
inline Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 Cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
inline Vec3 Unit(Vec3 a) { return (1 / std::sqrt(Dot(a, a))) * a; }

inline bool CcxRoadMissing() { return std::system("command -v ccx > /dev/null 2>&1") != 0; }

// value lines of "dbtool output --values": (set, vector, entity) -> value.
inline std::map<std::tuple<int, int, int>, double> CcxRoadValues(const std::string& listing)
{
    std::map<std::tuple<int, int, int>, double> out;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        int set, vec, id;
        double v;
        if (std::sscanf(line.c_str(), "value %d %d %d %lf", &set, &vec, &id, &v) == 4) out[{set, vec, id}] = v;
    }
    return out;
}

// The values of the output sets whose titles hold what ("Mode", "Buckling"), in order.
inline std::vector<double> CcxRoadSetValues(const std::string& listing, const std::string& what)
{
    std::vector<double> out;
    std::istringstream lines(listing);
    for (std::string line; std::getline(lines, line);) {
        double v;
        if (line.find(" \"" + what + " ") != std::string::npos && std::sscanf(line.c_str(), "set %*d %lf", &v) == 1)
            out.push_back(v);
    }
    return out;
}

// The buckling factors of CalculiX's listing (its .dat file), in order.
inline std::vector<double> CcxRoadDatFactors(const std::string& path)
{
    std::ifstream dat(path);
    std::vector<double> out;
    bool table = false;
    for (std::string line; std::getline(dat, line);) {
        if (line.find("B U C K L I N G   F A C T O R   O U T P U T") != std::string::npos) table = true;
        int mode;
        double factor;
        char rest;
        if (table && std::sscanf(line.c_str(), " %d %lf %c", &mode, &factor, &rest) == 2) out.push_back(factor);
    }
    return out;
}

// A chain along X of six elements of the kind and property given, from node 1 (clamped) to node
// 7, with a point mass m at each node but the first, free only along X: six modes.
inline std::string CcxRoadChain(const char* property, const char* element, double m)
{
    std::ostringstream t;
    t << "title Chain\nmaterial 1 E=100000 nu=0.3\n" << property << "property 2 MASS 1 " << m << " 0 0 0 0 0 0 " << m
      << "\n";
    for (int i = 0; i <= 6; ++i) t << "node " << i + 1 << " " << 100 * i << " 0 0\n";
    for (int i = 1; i <= 6; ++i) t << "element " << i << " " << element << " Line2 1 " << i << " " << i + 1 << "\n";
    for (int i = 1; i <= 6; ++i) t << "element " << 6 + i << " MASS Point1 2 " << i + 1 << "\n";
    t << "constraintset 1 title=Line\nconstraint 1 1 111111\n";
    for (int i = 2; i <= 7; ++i) t << "constraint 1 " << i << " 011111\n";
    return t.str();
}

// A script making load set 1: the pressure q on elements 1 to elements, as examples/scripts/plate.bas
// gives it.
inline std::string CcxRoadPressure(int elements, double q)
{
    std::ostringstream s;
    s << "Type ElemVals\n    v1 As Single\n    v2 As Single\n    unused As Long\n    value As Single\n"
         "    fn As Long\n    phase As Single\n    fn2 As Long\n    flag As Long\nEnd Type\n"
         "Sub Main\n    Dim ev As ElemVals, r As Long, k As Long\n    r = zub_LoadCreateSet(1, \"pressure\")\n"
         "    For k = 1 To "
      << elements << ": r = zub_ListAdd(2, k): Next\n    ev.value = " << q
      << "\n    If zub_LoadElemental(42, 2, 1, ev) = 0 Then Print \"load refused\"\nEnd Sub\n";
    return s.str();
}

// The translate dialog's keys for a structural deck (ABAQUS) and dialog 393's (constraint set 1
// as the model's boundary).
inline constexpr const char* CCX_ROAD_STRUCTURAL = "<@14016><SP><OK>\nbeam.inp<OK>\n<@13001><SP><@19511>1<OK>\n";

// Exports the model's deck with the step dialog's keys, runs the road and reads its results back:
// the listing of the saved model's output, the road's log in *road and the program's output in
// *said (when given). A road that ends in failure (wantRoad, its exit status: 4 for results written
// with a loss named) makes the program's run end with status 2, naming the road's status; so does
// an export that names a loss (lossNamed).
inline std::string CcxRoadSolve(TempFolder& dir, const std::string& model, const std::string& stepKeys,
                                std::string* road, const std::string& before = "",
                                const std::string& deckKeys = CCX_ROAD_STRUCTURAL, std::string* said = nullptr,
                                int wantRoad = 0, bool lossNamed = false)
{
    EXPECT_EQ(BuildModelFromText(model, dir.File("beam.mod")), "");
    std::ofstream(dir.File("road.prg")) << before << "{FTM}" << deckKeys << stepKeys << "\n<Esc>\n"
                                        << "#EXECW(0, \"/usr/bin/python3 " << TARKO_SOURCE_DIR
                                        << "/tools/peers/ccx_solve.py beam.inp\")\n"
                                           "{~1035}\nbeam.neu<OK>\n<@11401>0<OK>\n{FA}solved.mod<OK>\n#ECHO(road done)\n";
    const TarkoRun run = RunTarko(dir.path, {"beam.mod", "-P", "road.prg"});
    EXPECT_EQ(run.status, wantRoad == 0 && !lossNamed ? 0 : 2) << run.out << run.err;
    if (wantRoad != 0)
        EXPECT_NE(run.out.find("ended with exit status " + std::to_string(wantRoad)), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("road done"), std::string::npos) << run.out;
    if (said) *said = run.out;
    std::ifstream log(dir.File("beam_ccx.log"));
    std::stringstream text;
    text << log.rdbuf();
    *road = text.str();
    const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                          {"output", "solved.mod", "--values"});
    EXPECT_EQ(dump.status, 0) << dump.err;
    return dump.out;
}

// A frame of straight two-node beams (stretch, twist and Euler-Bernoulli bending, no shear): each
// element's stiffness in its own axes (x along the element, y the orientation vector's part across
// it, z = x cross y; I1 bends it in the plane of x and y), turned to global axes and assembled;
// uniform line loads enter as their consistent nodal forces and moments, which give such a frame
// its exact nodal displacements. A node's freedoms may lie along axes of its own (axes; none: the
// global ones): held there, at the value given (value; none: 0).
struct FrameBeam {
    int a, b;           // node indices
    Vec3 orient, line;  // the orientation vector; the line load per length, global
};

struct FrameModel {
    std::vector<Vec3> at;
    std::vector<FrameBeam> beams;
    double E, G, A, I1, I2, J;
    std::vector<std::array<double, 6>> loads;  // per node: global force, moment
    std::vector<std::array<bool, 6>> held;     // per node: its held freedoms
    std::vector<std::array<double, 6>> value;  // per node: the values of its held freedoms
    std::vector<std::array<Vec3, 3>> axes;     // per node: the axes of its freedoms, global
};

// The nodes' displacements and rotations in global axes.
inline std::vector<std::array<double, 6>> FrameSolve(const FrameModel& f)
{
    const size_t n = 6 * f.at.size();
    std::vector<double> K(n * n, 0.0), F(n, 0.0);
    for (size_t i = 0; i < f.at.size(); ++i)
        for (int k = 0; k < 6; ++k) F[6 * i + k] = f.loads[i][static_cast<size_t>(k)];
    for (const FrameBeam& e : f.beams) {
        const Vec3 d = f.at[static_cast<size_t>(e.b)] - f.at[static_cast<size_t>(e.a)];
        const double L = std::sqrt(Dot(d, d));
        const Vec3 x = Unit(d), y = Unit(e.orient + (-Dot(e.orient, x)) * x), z = Cross(x, y);
        double k[12][12] = {};
        auto pair = [&](int i, int j, double v) { k[i][j] = k[j][i] = v; };
        const double EA = f.E * f.A / L, GJ = f.G * f.J / L;
        pair(0, 0, EA), pair(6, 6, EA), pair(0, 6, -EA), pair(3, 3, GJ), pair(9, 9, GJ), pair(3, 9, -GJ);
        // v along y with the turn about z (I1); w along z with the turn about y (I2).
        for (int plane = 0; plane < 2; ++plane) {
            const double EI = f.E * (plane == 0 ? f.I1 : f.I2);
            const int v1 = plane == 0 ? 1 : 2, r1 = plane == 0 ? 5 : 4, s = plane == 0 ? 1 : -1;
            const int v2 = v1 + 6, r2 = r1 + 6;
            pair(v1, v1, 12 * EI / (L * L * L)), pair(v2, v2, 12 * EI / (L * L * L)),
                pair(v1, v2, -12 * EI / (L * L * L));
            pair(v1, r1, s * 6 * EI / (L * L)), pair(v1, r2, s * 6 * EI / (L * L));
            pair(v2, r1, -s * 6 * EI / (L * L)), pair(v2, r2, -s * 6 * EI / (L * L));
            pair(r1, r1, 4 * EI / L), pair(r2, r2, 4 * EI / L), pair(r1, r2, 2 * EI / L);
        }
        const Vec3 axes[3] = {x, y, z};
        double T[12][12] = {};  // global to element freedoms: row r of each block is axis r
        for (int blk = 0; blk < 4; ++blk)
            for (int r = 0; r < 3; ++r) {
                const double c[3] = {axes[r].x, axes[r].y, axes[r].z};
                for (int col = 0; col < 3; ++col) T[3 * blk + r][3 * blk + col] = c[col];
            }
        size_t dof[12];
        for (int q = 0; q < 12; ++q) dof[q] = 6 * static_cast<size_t>(q < 6 ? e.a : e.b) + static_cast<size_t>(q % 6);
        for (int p = 0; p < 12; ++p)
            for (int q = 0; q < 12; ++q) {
                double v = 0;
                for (int r = 0; r < 12; ++r)
                    for (int s = 0; s < 12; ++s) v += T[r][p] * k[r][s] * T[s][q];
                K[dof[p] * n + dof[q]] += v;
            }
        const Vec3 m = (L * L / 12) * Cross(x, e.line);
        const double w[3] = {e.line.x, e.line.y, e.line.z}, mv[3] = {m.x, m.y, m.z};
        for (int c = 0; c < 3; ++c) {
            F[dof[c]] += w[c] * L / 2, F[dof[6 + c]] += w[c] * L / 2;
            F[dof[3 + c]] += mv[c], F[dof[9 + c]] -= mv[c];
        }
    }
    // Into each node's own freedoms: u_global = R u_local, R's columns the node's axes.
    std::vector<double> R;
    if (!f.axes.empty()) {
        R.assign(n * n, 0.0);
        for (size_t i = 0; i < f.at.size(); ++i)
            for (size_t half = 0; half < 2; ++half)
                for (size_t g = 0; g < 3; ++g)
                    for (size_t l = 0; l < 3; ++l) {
                        const Vec3 axis = f.axes[i][l];
                        R[(6 * i + 3 * half + g) * n + 6 * i + 3 * half + l] = g == 0 ? axis.x : g == 1 ? axis.y : axis.z;
                    }
        std::vector<double> KR(n * n, 0.0), Kl(n * n, 0.0), Fl(n, 0.0);
        for (size_t p = 0; p < n; ++p)
            for (size_t q = 0; q < n; ++q)
                if (R[p * n + q] != 0)
                    for (size_t r = 0; r < n; ++r) KR[r * n + q] += K[r * n + p] * R[p * n + q];
        for (size_t p = 0; p < n; ++p)
            for (size_t q = 0; q < n; ++q)
                if (R[p * n + q] != 0) {
                    for (size_t r = 0; r < n; ++r) Kl[q * n + r] += R[p * n + q] * KR[p * n + r];
                    Fl[q] += R[p * n + q] * F[p];
                }
        K.swap(Kl);
        F.swap(Fl);
    }
    // Held freedoms: their rows and columns become the identity, their values moved to the loads.
    for (size_t i = 0; i < f.at.size(); ++i)
        for (size_t c = 0; c < 6; ++c)
            if (f.held[i][c]) {
                const size_t h = 6 * i + c;
                const double v = f.value.empty() ? 0.0 : f.value[i][c];
                for (size_t q = 0; q < n; ++q) F[q] -= K[q * n + h] * v;
                for (size_t q = 0; q < n; ++q) K[h * n + q] = K[q * n + h] = 0;
                K[h * n + h] = 1, F[h] = v;
            }
    for (size_t p = 0; p < n; ++p) {  // Gauss, with the largest pivot of the column
        size_t best = p;
        for (size_t r = p + 1; r < n; ++r)
            if (std::fabs(K[r * n + p]) > std::fabs(K[best * n + p])) best = r;
        for (size_t q = 0; q < n; ++q) std::swap(K[p * n + q], K[best * n + q]);
        std::swap(F[p], F[best]);
        for (size_t r = p + 1; r < n; ++r) {
            const double factor = K[r * n + p] / K[p * n + p];
            if (factor == 0) continue;
            for (size_t q = p; q < n; ++q) K[r * n + q] -= factor * K[p * n + q];
            F[r] -= factor * F[p];
        }
    }
    std::vector<double> u(n);
    for (size_t p = n; p-- > 0;) {
        double v = F[p];
        for (size_t q = p + 1; q < n; ++q) v -= K[p * n + q] * u[q];
        u[p] = v / K[p * n + p];
    }
    std::vector<std::array<double, 6>> out(f.at.size());
    for (size_t p = 0; p < n; ++p) {
        double v = u[p];
        if (!R.empty()) {
            v = 0;
            for (size_t q = 0; q < n; ++q) v += R[p * n + q] * u[q];
        }
        out[p / 6][p % 6] = v;
    }
    return out;
}

}  // namespace abq_ccx_road
