// The mesh solver on standard shapes and hand meshes: Saint-Venant torsion constants, shear areas,
// shear centres and warping constants against published and thin-walled values.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "entities/sections/sect_integrate.h"
#include "entities/sections/sect_shapes.h"
#include "entities/sections/sect_values.h"
#include "tests/entities/sections/sect_test_shapes.h"

namespace {

constexpr double SECT_SOLVER_PI = 3.14159265358979323846;

// Solver values of one shape, in sketch axes (orientation 0, shear centre and warping on).
SectionWork SectSolverSolve(int32_t shape, std::initializer_list<double> dims)
{
    return ShapeWork(shape, dims, 0, true);
}

// A structured grid of nx x nz quadrilaterals (or 2 triangles each) over [0, w] x [0, h].
SectionMesh Grid(int32_t nx, int32_t nz, double w, double h, bool triangles = false, bool clockwise = false)
{
    SectionMesh m;
    m.nodes = (nx + 1) * (nz + 1);
    for (int32_t j = 0; j <= nz; j++)
        for (int32_t i = 0; i <= nx; i++) {
            m.yz.push_back(w * i / nx);
            m.yz.push_back(h * j / nz);
        }
    auto id = [&](int32_t i, int32_t j) { return j * (nx + 1) + i + 1; };
    for (int32_t j = 0; j < nz; j++)
        for (int32_t i = 0; i < nx; i++) {
            int32_t a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            if (clockwise) std::swap(b, d);
            if (triangles) {
                m.corners.insert(m.corners.end(), {a, b, c, a, a, c, d, a});
                m.elements += 2;
            } else {
                m.corners.insert(m.corners.end(), {a, b, c, d});
                m.elements++;
            }
        }
    return m;
}

TEST(SectionSolver, RectangleTorsionMatchesSaintVenantTable)
{
    // J = beta a b^3 for sides a >= b (published table).
    const double ratio[] = {1, 1.5, 2, 3, 4, 10};
    const double beta[] = {0.141, 0.196, 0.229, 0.263, 0.281, 0.312};
    for (int32_t k = 0; k < 6; k++) {
        const SectionWork w = SectSolverSolve(SHAPE_RECT_BAR, {1, ratio[k]});
        EXPECT_NEAR(w.result[SR_J] / (ratio[k] * beta[k]), 1.0, 0.02) << "a/b " << ratio[k];
        // Symmetric: the shear centre is the centroid.
        EXPECT_EQ(w.result[SR_SCY_C], 0.0);
        EXPECT_EQ(w.result[SR_SCZ_C], 0.0);
    }
}

TEST(SectionSolver, TorsionConvergesAsTheMeshIsRefined)
{
    // Unit square: J = 0.140577 (series solution).
    const double exact = 0.1405770;
    double last = 1;
    for (int32_t n : {2, 4, 8, 16, 32}) {
        SectionMesh m = Grid(n, n, 1, 1);
        double r[SR_COUNT];
        ASSERT_TRUE(Section_IntegrateMesh(&m, r));
        const double err = std::fabs(r[SR_J] - exact);
        EXPECT_LT(err, last) << n;
        last = err;
    }
    EXPECT_LT(last / exact, 2e-3);
}

TEST(SectionSolver, UnitSquareOfFourQuadsAndItsMirrorImage)
{
    double ccw[SR_COUNT], cw[SR_COUNT], tri[SR_COUNT];
    SectionMesh a = Grid(2, 2, 1, 1), b = Grid(2, 2, 1, 1, false, true), c = Grid(2, 2, 1, 1, true);
    ASSERT_TRUE(Section_IntegrateMesh(&a, ccw));
    ASSERT_TRUE(Section_IntegrateMesh(&b, cw));
    ASSERT_TRUE(Section_IntegrateMesh(&c, tri));
    EXPECT_NEAR(ccw[SR_AREA], 1, 1e-14);
    EXPECT_NEAR(ccw[SR_CY], 0.5, 1e-14);
    EXPECT_NEAR(ccw[SR_IYY], 1.0 / 12, 1e-14);
    EXPECT_NEAR(ccw[SR_IZZ], 1.0 / 12, 1e-14);
    EXPECT_EQ(ccw[SR_IYZ], 0.0);
    EXPECT_EQ(ccw[SR_ANGLE], 0.0);
    EXPECT_NEAR(ccw[SR_I1], 1.0 / 12, 1e-14);
    EXPECT_NEAR(ccw[SR_I2], 1.0 / 12, 1e-14);
    for (int32_t k = 0; k < SR_COUNT; k++) EXPECT_NEAR(cw[k], ccw[k], 1e-12 * (1 + std::fabs(ccw[k]))) << k;
    EXPECT_NEAR(tri[SR_IYY], 1.0 / 12, 1e-14);
    // Coordinates are left relative to the centroid.
    EXPECT_NEAR(a.yz[0], -0.5, 1e-14);
}

TEST(SectionSolver, ThinWalledAndShearValues)
{
    // Thin tube: J = 2 pi r^3 t with r the mean radius.
    const SectionWork tube = SectSolverSolve(SHAPE_CIRC_TUBE, {1, 0, 0, 0, 0, 0.05});
    EXPECT_NEAR(tube.result[SR_J] / (2 * SECT_SOLVER_PI * std::pow(0.975, 3) * 0.05), 1, 0.01);
    // Solid circle: J = pi R^4 / 2, shear area 6 (1 + nu) / (7 + 6 nu) A; the area stays exact.
    const SectionWork circle = SectSolverSolve(SHAPE_CIRC_BAR, {1});
    EXPECT_NEAR(circle.result[SR_J] / (SECT_SOLVER_PI / 2), 1, 0.01);
    EXPECT_NEAR(circle.prop.value[0], SECT_SOLVER_PI, 1e-12);
    EXPECT_NEAR(circle.prop.value[5] / SECT_SOLVER_PI, 7.8 / 8.8, 0.01);
    EXPECT_NEAR(circle.prop.value[6] / SECT_SOLVER_PI, 7.8 / 8.8, 0.01);
    // Rectangle: 10 (1 + nu) / (12 + 11 nu) A.
    const SectionWork rect = SectSolverSolve(SHAPE_RECT_BAR, {2, 1});
    EXPECT_NEAR(rect.prop.value[5] / 2, 13 / 15.3, 0.01);
    EXPECT_NEAR(rect.prop.value[6] / 2, 13 / 15.3, 0.01);
    // I-beam: warping constant If h^2 / 2 with If one flange's inertia about the web, h between
    // flange centres (Iy h^2 / 4 with Iy both flanges).
    const SectionWork ib = SectSolverSolve(SHAPE_I_BEAM, {10, 6, 6, 0.3, 0.3, 0.2});
    const double Iy = 2 * 0.3 * 216 / 12, h = 9.7;
    EXPECT_NEAR(ib.result[SR_WARP] / (Iy * h * h / 4), 1, 0.02);
    EXPECT_NEAR(ib.prop.value[18], ib.result[SR_WARP], 1e-9);
    // Channel: shear centre 3 b^2 tf / (6 b tf + h tw) outside the web's centre line.
    const SectionWork ch = SectSolverSolve(SHAPE_CHANNEL, {10, 4, 4, 0.2, 0.2, 0.2});
    const double b = 3.9, hc = 9.8, e = 3 * b * b * 0.2 / (6 * b * 0.2 + hc * 0.2);
    const double scx = ch.result[SR_CY] + ch.result[SR_SCY_C];
    EXPECT_NEAR((0.1 - scx) / e, 1, 0.03);
    EXPECT_EQ(ch.result[SR_SCZ_C], 0.0);
    // The neutral axis offset is minus the shear-centre offset.
    EXPECT_NEAR(ch.prop.value[16], -ch.result[SR_SCY_C], 1e-12);
}

TEST(SectionSolver, DegenerateAndDisconnectedMeshes)
{
    double r[SR_COUNT];
    for (double& v : r) v = 7;
    SectionMesh empty;
    EXPECT_TRUE(Section_IntegrateMesh(&empty, r));
    EXPECT_EQ(r[0], 7);
    // Zero area: true, nothing filled, coordinates not moved.
    SectionMesh line;
    line.nodes = 3;
    line.elements = 1;
    line.yz = {0, 0, 1, 0, 2, 0};
    line.corners = {1, 2, 3, 1};
    EXPECT_TRUE(Section_IntegrateMesh(&line, r));
    EXPECT_EQ(r[0], 7);
    EXPECT_EQ(line.yz[2], 1);
    // Corner indices outside the nodes are refused.
    SectionMesh bad = Grid(1, 1, 1, 1);
    bad.corners[2] = 9;
    EXPECT_FALSE(Section_IntegrateMesh(&bad, r));
    // Two separate squares numbered alternately (band 7): no start node reaches every node, so
    // no renumbering is made.
    SectionMesh two;
    two.nodes = 8;
    two.elements = 2;
    const double sq[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (int32_t k = 0; k < 4; k++)
        for (double shift : {0.0, 3.0}) {
            two.yz.push_back(sq[k][0] + shift);
            two.yz.push_back(sq[k][1]);
        }
    two.corners = {1, 3, 5, 7, 2, 4, 6, 8};
    const std::vector<double> before = two.yz;
    EXPECT_EQ(SectFE_ReduceBandwidth(&two), 7);
    EXPECT_EQ(two.yz, before);
}

TEST(SectionSolver, BandwidthReductionRenumbersALongStrip)
{
    // A 1 x 20 strip numbered across its length first has a wide band; numbering from an end
    // node along the strip narrows it.
    SectionMesh m;
    m.nodes = 42;
    for (int32_t j = 0; j < 2; j++)
        for (int32_t i = 0; i <= 20; i++) {
            m.yz.push_back(i);
            m.yz.push_back(j);
        }
    for (int32_t i = 0; i < 20; i++) m.corners.insert(m.corners.end(), {i + 1, i + 2, i + 23, i + 22});
    m.elements = 20;
    const int32_t b = SectFE_ReduceBandwidth(&m);
    EXPECT_LT(b, 23);
    EXPECT_LE(b, 5);
    double r[SR_COUNT];
    ASSERT_TRUE(Section_IntegrateMesh(&m, r));
    EXPECT_NEAR(r[SR_AREA], 20, 1e-12);
    EXPECT_NEAR(r[SR_IZZ], 8000.0 / 12, 1e-9);
}

}  // namespace

namespace {

// The node and element lines of a model fixture as a section mesh in the XY plane.
SectionMesh FixtureMesh(const char* name)
{
    std::ifstream in(std::string(TARKO_FIXTURES) + "/models/" + name);
    std::map<int32_t, int32_t> index;
    std::vector<std::array<int32_t, 4>> quads;
    SectionMesh m;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream s(line);
        std::string word;
        s >> word;
        if (word == "node") {
            int32_t id;
            double x, y, z;
            s >> id >> x >> y >> z;
            index[id] = ++m.nodes;
            m.yz.push_back(x);
            m.yz.push_back(y);
        } else if (word == "element") {
            int32_t id, prop;
            std::string type, topo;
            std::array<int32_t, 4> c{};
            s >> id >> type >> topo >> prop >> c[0] >> c[1] >> c[2] >> c[3];
            if (topo == "Quad4") quads.push_back(c);
        }
    }
    for (const auto& q : quads) {
        for (int32_t n : q) m.corners.push_back(index[n]);
        m.elements++;
    }
    return m;
}

TEST(SectionSolver, GmshPlateWithAHole)
{
    // 10 x 6 with a hole of radius 1.5 at its middle, 74 quadrilaterals of either orientation.
    SectionMesh m = FixtureMesh("plate_hole.txt");
    ASSERT_EQ(m.elements, 74);
    // The hole as meshed: the nodes on the circle, in angle order, by the shoelace formulas.
    std::vector<std::pair<double, std::pair<double, double>>> rim;
    for (int32_t i = 0; i < m.nodes; i++) {
        const double x = m.yz[2 * static_cast<size_t>(i)] - 5, y = m.yz[2 * static_cast<size_t>(i) + 1] - 3;
        if (std::fabs(std::hypot(x, y) - 1.5) < 1e-6) rim.push_back({std::atan2(y, x), {x, y}});
    }
    std::sort(rim.begin(), rim.end());
    ASSERT_GE(rim.size(), 8u);
    double hole = 0, hxx = 0, hyy = 0;
    for (size_t i = 0; i < rim.size(); i++) {
        const auto [x0, y0] = rim[i].second;
        const auto [x1, y1] = rim[(i + 1) % rim.size()].second;
        const double c = x0 * y1 - x1 * y0;
        hole += c / 2;
        hxx += (x0 * x0 + x0 * x1 + x1 * x1) * c / 12;
        hyy += (y0 * y0 + y0 * y1 + y1 * y1) * c / 12;
    }
    double r[SR_COUNT];
    ASSERT_TRUE(Section_IntegrateMesh(&m, r));
    EXPECT_NEAR(r[SR_AREA], 60 - hole, 1e-9);
    EXPECT_NEAR(r[SR_CY], 5, 1e-9);
    EXPECT_NEAR(r[SR_CZ], 3, 1e-9);
    EXPECT_NEAR(r[SR_IYY], 10 * 216 / 12.0 - hyy, 1e-9);
    EXPECT_NEAR(r[SR_IZZ], 6 * 1000 / 12.0 - hxx, 1e-9);
    // A coarse mesh that is not quite symmetric: the shear centre stays near the centroid.
    EXPECT_LT(std::fabs(r[SR_SCY_C]), 0.01);
    EXPECT_LT(std::fabs(r[SR_SCZ_C]), 0.01);
    // The hole lowers the torsion constant of the solid plate (0.229 ... 0.249 for a/b 1.67).
    EXPECT_GT(r[SR_J], 0.15 * 10 * 216);
    EXPECT_LT(r[SR_J], 0.215 * 10 * 216);
}

}  // namespace
