// Section values of the standard shapes: exact area, centroid and inertias against hand formulas,
// the orientation of the sketch, and torsion, shear and warping from the mesh solver.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "entities/sections/sect_shapes.h"
#include "entities/sections/sect_values.h"
#include "tests/entities/sections/sect_test_shapes.h"

namespace {

constexpr double SECT_VALUES_PI = 3.14159265358979323846;

// Exact values of one shape (no solver): the property copy after the computation.
PropertyRecord Exact(int32_t shape, std::initializer_list<double> dims, int32_t orientation, SectionWork* out = nullptr)
{
    SectionWork w = ShapeWork(shape, dims, orientation, false);
    if (out) *out = w;
    return w.prop;
}

void ExpectRel(double got, double want, double tol, const char* what)
{
    EXPECT_NEAR(got, want, tol * std::max(1.0, std::fabs(want))) << what;
}

TEST(SectionValues, StandardShapesMatchHandFormulas)
{
    // Symmetric shapes give a product of exactly 0; the angle's is checked below.
    // Hand values with orientation 0 (element y = sketch x): Izz = integral of x^2, Iyy of y^2.
    const double R = 1.5, t = 0.25, r = R - t;
    // Channel H 10, Wt 4, Wb 6, Tt 1, Tb 2, tw 0.5 from rectangles.
    auto rects = [](std::initializer_list<std::array<double, 4>> rs, double* A, double* cx, double* cy, double* Ixx,
                    double* Iyy) {
        double a = 0, sx = 0, sy = 0, sxx = 0, syy = 0;
        for (auto q : rs) {  // x0, y0, w, h
            const double ar = q[2] * q[3], mx = q[0] + q[2] / 2, my = q[1] + q[3] / 2;
            a += ar;
            sx += ar * mx;
            sy += ar * my;
            sxx += ar * mx * mx + q[3] * q[2] * q[2] * q[2] / 12;
            syy += ar * my * my + q[2] * q[3] * q[3] * q[3] / 12;
        }
        *A = a;
        *cx = sx / a;
        *cy = sy / a;
        *Ixx = sxx - a * *cx * *cx;  // integral of x^2 about the centroid
        *Iyy = syy - a * *cy * *cy;
    };
    double cA, ccx, ccy, cxx, cyy;
    rects({{0, 0, 6, 2}, {0, 2, 0.5, 7}, {0, 9, 4, 1}}, &cA, &ccx, &ccy, &cxx, &cyy);
    double aA, acx, acy, axx, ayy;
    rects({{0, 0, 3, 0.4}, {0, 0.4, 0.3, 4.6}}, &aA, &acx, &acy, &axx, &ayy);
    double tA, tcx, tcy, txx, tyy;
    rects({{1.75, 0, 0.5, 5}, {0, 5, 4, 1}}, &tA, &tcx, &tcy, &txx, &tyy);
    struct Case {
        const char* name;
        int32_t shape;
        std::initializer_list<double> dims;
        double area, izz, iyy;
    } cases[] = {
        {"rectangle 2 x 1", SHAPE_RECT_BAR, {2, 1}, 2, 1.0 / 6, 2.0 / 3},
        {"rectangle 4 x 2", SHAPE_RECT_BAR, {4, 2}, 8, 4 * 8 / 12.0, 2 * 64 / 12.0},
        {"rect tube", SHAPE_RECT_TUBE, {4, 2, 0, 0, 0, 0.5}, 8 - 3, (4 * 8 - 3 * 1) / 12.0, (2 * 64 - 1 * 27) / 12.0},
        {"circle",
         SHAPE_CIRC_BAR,
         {R},
         SECT_VALUES_PI * R * R,
         SECT_VALUES_PI * std::pow(R, 4) / 4,
         SECT_VALUES_PI * std::pow(R, 4) / 4},
        {"tube",
         SHAPE_CIRC_TUBE,
         {R, 0, 0, 0, 0, t},
         SECT_VALUES_PI * (R * R - r * r),
         SECT_VALUES_PI * (std::pow(R, 4) - std::pow(r, 4)) / 4,
         SECT_VALUES_PI * (std::pow(R, 4) - std::pow(r, 4)) / 4},
        {"hexagon", SHAPE_HEX_BAR, {1}, 3 * std::sqrt(3.0) / 2, 5 * std::sqrt(3.0) / 16, 5 * std::sqrt(3.0) / 16},
        {"I-beam", SHAPE_I_BEAM, {10, 6, 8, 1.5, 2, 1}, 31.5, 112.875, 430.3983},
        {"channel", SHAPE_CHANNEL, {10, 4, 6, 1, 2, 0.5}, cA, cxx, cyy},
        {"angle", SHAPE_ANGLE, {5, 3, 0, 0, 0.4, 0.3}, aA, axx, ayy},
        {"tee", SHAPE_TEE, {6, 4, 0, 1, 0, 0.5}, tA, txx, tyy},
        {"trapezoid as rectangle", SHAPE_TRAP_BAR, {2, 3, 3}, 6, 2 * 27 / 12.0, 3 * 8 / 12.0},
    };
    for (const Case& c : cases) {
        const PropertyRecord p = Exact(c.shape, c.dims, 0);
        const double tol = c.shape == SHAPE_I_BEAM ? 1e-7 : 1e-9;
        ExpectRel(p.value[0], c.area, 1e-9, c.name);
        ExpectRel(p.value[1], c.izz, tol, c.name);
        ExpectRel(p.value[2], c.iyy, tol, c.name);
        if (c.shape != SHAPE_ANGLE && c.shape != SHAPE_CHANNEL) {
            EXPECT_EQ(p.value[3], 0.0) << c.name;
        }
    }
}

TEST(SectionValues, IBeamCentroidAndOrientations)
{
    SectionWork w;
    const PropertyRecord right = Exact(SHAPE_I_BEAM, {10, 6, 8, 1.5, 2, 1}, 0, &w);
    EXPECT_NEAR(w.result[SR_CY], 4, 1e-12);
    EXPECT_NEAR(w.result[SR_CZ], 4.234127, 1e-6);
    // Up and down swap the inertias; left keeps them.
    for (int32_t o = 1; o <= 3; o++) {
        const PropertyRecord p = Exact(SHAPE_I_BEAM, {10, 6, 8, 1.5, 2, 1}, o);
        const bool swapped = o != 2;
        EXPECT_NEAR(p.value[1], swapped ? right.value[2] : right.value[1], 1e-9) << o;
        EXPECT_NEAR(p.value[2], swapped ? right.value[1] : right.value[2], 1e-9) << o;
    }
    // Recovery point 1 (sketch (0, 0)) relative to the centroid, turned with the sketch.
    const double y0 = -4, z0 = -4.234126984126984;
    const double want[4][2] = {{y0, z0}, {z0, -y0}, {-y0, -z0}, {-z0, y0}};
    for (int32_t o = 0; o < 4; o++) {
        const PropertyRecord p = Exact(SHAPE_I_BEAM, {10, 6, 8, 1.5, 2, 1}, o);
        EXPECT_NEAR(p.value[8], want[o][0], 1e-9) << o;
        EXPECT_NEAR(p.value[9], want[o][1], 1e-9) << o;
    }
}

TEST(SectionValues, AngleProductOfInertiaSign)
{
    // Legs along the bottom and the left: the material lies towards +x and +y together, so the
    // centroidal integral of x y is positive; the record holds its negation for orientation 0.
    const PropertyRecord p = Exact(SHAPE_ANGLE, {5, 3, 0, 0, 0.4, 0.3}, 0);
    // Hand value: sum of A (x - cx)(y - cy) over the two rectangles.
    const double A1 = 1.2, A2 = 1.38, A = A1 + A2;
    const double cx = (A1 * 1.5 + A2 * 0.15) / A, cy = (A1 * 0.2 + A2 * 2.7) / A;
    const double pxy = A1 * (1.5 - cx) * (0.2 - cy) + A2 * (0.15 - cx) * (2.7 - cy);
    EXPECT_NEAR(p.value[3], pxy, 1e-9);
}

}  // namespace

namespace {

// Area, first and second moments of the outline's loops by the shoelace formulas (each loop
// signed by its own direction: the outer loop counter-clockwise, holes clockwise).
void PolygonMoments(const SectionWork& w, double m[6])
{
    for (int32_t k = 0; k < 6; k++) m[k] = 0;
    int32_t first = -1;
    for (int32_t i = 0; i < w.count; i++) {
        const uint8_t kind = w.points[static_cast<size_t>(i)].kind;
        if (kind != SPT_VERTEX && kind != SPT_LOOP_END) continue;
        if (first < 0) first = i;
        if (kind != SPT_LOOP_END) continue;
        double a = 0, sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int32_t j = first; j <= i; j++) {
            const SectionPoint& p = w.points[static_cast<size_t>(j)];
            const SectionPoint& q = w.points[static_cast<size_t>(j == i ? first : j + 1)];
            const double c = p.x * q.y - q.x * p.y;
            a += c / 2;
            sx += (p.x + q.x) * c / 6;
            sy += (p.y + q.y) * c / 6;
            sxx += (p.x * p.x + p.x * q.x + q.x * q.x) * c / 12;
            syy += (p.y * p.y + p.y * q.y + q.y * q.y) * c / 12;
            sxy += (p.x * q.y + 2 * p.x * p.y + 2 * q.x * q.y + q.x * p.y) * c / 24;
        }
        // The hole loops run counter-clockwise as well: they are subtracted.
        const double sign = m[0] == 0 ? 1 : -1;
        m[0] += sign * a;
        m[1] += sign * sx;
        m[2] += sign * sy;
        m[3] += sign * sxx;
        m[4] += sign * syy;
        m[5] += sign * sxy;
        first = -1;
    }
}

TEST(SectionValues, EveryPolygonalShapeAgreesWithTheShoelaceFormulas)
{
    struct Case {
        int32_t shape;
        double d[6];
    } cases[] = {
        {SHAPE_RECT_BAR, {3, 2}},
        {SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 0.3}},
        {SHAPE_TRAP_BAR, {3, 1, 2.5}},
        {SHAPE_TRAP_TUBE, {3, 1, 2.5, 0, 0, 0.2}},
        {SHAPE_HEX_BAR, {1.3}},
        {SHAPE_HEX_TUBE, {1.3, 0, 0, 0, 0, 0.2}},
        {SHAPE_I_BEAM, {10, 6, 8, 1.5, 2, 1}},
        {SHAPE_CHANNEL, {10, 4, 6, 1, 2, 0.5}},
        {SHAPE_ANGLE, {5, 3, 0, 0, 0.4, 0.3}},
        {SHAPE_TEE, {6, 4, 0, 1, 0, 0.5}},
        {SHAPE_ZED, {8, 3, 4, 0.5, 0.7, 0.4}},
        {SHAPE_HAT, {3, 2, 5, 0, 0, 0.25}},
    };
    for (const Case& c : cases) {
        int32_t field;
        double lo, hi;
        ASSERT_TRUE(Section_CheckDimensions(c.shape, c.d, &field, &lo, &hi)) << c.shape;
        SectionWork w;
        w.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
        PropertyRecord p;
        memset(&p, 0, sizeof p);
        p.optionB = static_cast<uint8_t>(c.shape);
        for (int32_t k = 0; k < 6; k++) p.value[SECT_V_DIM + k] = c.d[k];
        Section_BuildShapeOutline(&w, c.shape, c.d, 0);
        Section_ComputeShapeValues(&w, 0, &p, true);
        double m[6];
        PolygonMoments(w, m);
        const double A = m[0], cx = m[1] / A, cy = m[2] / A;
        const double Ixx = m[3] - A * cx * cx, Iyy = m[4] - A * cy * cy, Pxy = m[5] - A * cx * cy;
        const double scale = std::max(Ixx, Iyy);
        EXPECT_NEAR(w.prop.value[0], A, 1e-9 * A) << c.shape;
        EXPECT_NEAR(w.result[SR_CY], cx, 1e-9 * std::fabs(cx)) << c.shape;
        EXPECT_NEAR(w.result[SR_CZ], cy, 1e-9 * std::fabs(cy)) << c.shape;
        EXPECT_NEAR(w.prop.value[1], Ixx, 1e-9 * scale) << c.shape;  // Izz: integral of x^2
        EXPECT_NEAR(w.prop.value[2], Iyy, 1e-9 * scale) << c.shape;
        EXPECT_NEAR(w.prop.value[3], Pxy, 1e-9 * scale) << c.shape;
    }
}

}  // namespace

// A rectangular tube whose wall is a hundredth to a thousand-millionth of its width, square and
// twice as tall as wide: the torsion solve ends (its mesh refinement is bounded) with the
// thin-walled tube's torsion constant within 2 %, Bredt's 4 A^2 t / s over the walls' mid-line
// (the mesh solution rose 9 % above it at walls of 1e-8 of the width).
// A tube of a very thin wall either keeps the thin-walled torsion constant with shear areas within
// the section, or, where the mesh across its wall no longer resolves the shear, is refused with
// the solver's message and gives no value at all (walls of 1e-8 and thinner stored a negative
// shear area many times the section's area).
TEST(SectionValues, ATubeWithAVeryThinWallKeepsTheThinWalledTorsionConstantOrIsRefused)
{
    int refused = 0;
    for (const double h : {1.0, 2.0})
        for (const double t : {1e-2, 1e-3, 1e-4, 1e-6, 1e-7, 1e-8, 1e-9, 3e-11}) {
            char trace[64];
            std::snprintf(trace, sizeof trace, "height %g wall %g", h, t);
            SCOPED_TRACE(trace);
            SectionWork w;
            w.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
            w.recompute = w.computeShearCentre = w.computeWarping = 1;
            PropertyRecord p;
            memset(&p, 0, sizeof p);
            p.optionB = SHAPE_RECT_TUBE;
            const double dims[] = {h, 1, 0, 0, 0, t};
            for (int k = 0; k < 6; k++) p.value[SECT_V_DIM + k] = dims[k];
            Section_DefaultRecoveryPoints(&w, SHAPE_RECT_TUBE);
            Section_BuildShapeOutline(&w, SHAPE_RECT_TUBE, &p.value[SECT_V_DIM], 0);
            const PropertyRecord before = p;
            if (!Section_ComputeShapeValues(&w, 0, &p, true)) {
                refused++;
                EXPECT_EQ(memcmp(&p, &before, sizeof p), 0);
                EXPECT_LE(t, 1e-8) << "a wall the solver resolves was refused";
                continue;
            }
            const double area = h - (h - 2 * t) * (1 - 2 * t);
            EXPECT_NEAR(w.prop.value[0], area, 1e-9 * h);
            const double b = 1 - t, c = h - t, bredt = 4 * (b * c) * (b * c) * t / (2 * (b + c));
            EXPECT_NEAR(w.prop.value[4], bredt, 0.02 * bredt);
            for (const int v : {5, 6}) {
                EXPECT_GT(w.prop.value[v], 0.0) << v;
                EXPECT_LE(w.prop.value[v], w.prop.value[0] * (1 + 1e-9)) << v;
            }
        }
    EXPECT_GT(refused, 0);
}
