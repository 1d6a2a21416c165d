// Cross-section outlines measured as polygons: the area, centroid and second moments of each
// standard shape's outline (loops after the first are holes) against the textbook values of its
// dimensions, the centring of the flanged shapes on their rectangles, the turn by orientation
// direction, the stress recovery points appended behind the outline, and the refusal of a shape
// whose rectangles have no area.
#include <cmath>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "core/records/property_record.h"
#include "render_gdi/gdi_beam_section.h"

namespace {

constexpr double PI = 3.14159265358979323846;

struct Moments {
    double area = 0, cu = 0, cv = 0, iuu = 0, ivv = 0;  // iuu = integral of v^2, about the origin
};

// Green's theorem over each loop; the first loop adds, later loops (holes) subtract.
Moments Measure(const std::vector<GdiSectionPoint>& o, int32_t n)
{
    Moments m;
    int32_t start = 0, loop = 0;
    for (int32_t i = 0; i < n; i++) {
        if (!o[i].loopEnd) continue;
        double a = 0, su = 0, sv = 0, iu = 0, iv = 0;
        for (int32_t k = start; k <= i; k++) {
            const GdiSectionPoint& p = o[k];
            const GdiSectionPoint& q = o[k == i ? start : k + 1];
            const double c = p.u * q.v - q.u * p.v;
            a += c / 2;
            su += (p.u + q.u) * c / 6;
            sv += (p.v + q.v) * c / 6;
            iu += (p.v * p.v + p.v * q.v + q.v * q.v) * c / 12;
            iv += (p.u * p.u + p.u * q.u + q.u * q.u) * c / 12;
        }
        const double sign = (a < 0 ? -1 : 1) * (loop == 0 ? 1 : -1);
        m.area += sign * a, m.cu += sign * su, m.cv += sign * sv, m.iuu += sign * iu, m.ivv += sign * iv;
        start = i + 1;
        loop++;
    }
    m.cu /= m.area;
    m.cv /= m.area;
    return m;
}

// Rectangles (u from, u to, v from, v to) as a composite: area, centroid and the second moments
// about the centroid by the parallel-axis rule.
struct R {
    double u0, u1, v0, v1;
};
Moments Composite(std::initializer_list<R> rects)
{
    Moments m;
    for (const R& r : rects) {
        const double a = (r.u1 - r.u0) * (r.v1 - r.v0);
        m.area += a, m.cu += a * (r.u0 + r.u1) / 2, m.cv += a * (r.v0 + r.v1) / 2;
    }
    m.cu /= m.area, m.cv /= m.area;
    for (const R& r : rects) {
        const double w = r.u1 - r.u0, h = r.v1 - r.v0, du = (r.u0 + r.u1) / 2 - m.cu, dv = (r.v0 + r.v1) / 2 - m.cv;
        m.iuu += w * h * h * h / 12 + w * h * dv * dv;
        m.ivv += h * w * w * w / 12 + w * h * du * du;
    }
    m.cu = m.cv = 0;  // the moments are about the centroid, where the drawn outline has its origin
    return m;
}

// Regular n-gon of circumradius r with a corner on the u axis.
Moments Polygon(int32_t n, double r)
{
    Moments m;
    const double a = 2 * PI / n;
    m.area = n * r * r * std::sin(a) / 2;
    m.iuu = m.ivv = n * std::pow(r, 4) * std::sin(a) * (2 + std::cos(a)) / 24;
    return m;
}

// A shape less its hole, both with moments about the same origin.
Moments Minus(Moments a, const Moments& b)
{
    const double area = a.area - b.area;
    a.cu = (a.area * a.cu - b.area * b.cu) / area;
    a.cv = (a.area * a.cv - b.area * b.cv) / area;
    a.area = area, a.iuu -= b.iuu, a.ivv -= b.ivv;
    return a;
}

PropertyRecord Section(int32_t code, double H, double Wt, double Wb, double Tt, double Tb, double T)
{
    PropertyRecord p;
    std::memset(&p, 0, sizeof p);
    p.propType = 2;
    p.optionB = static_cast<uint8_t>(code);
    const double dims[6] = {H, Wt, Wb, Tt, Tb, T};
    for (int k = 0; k < 6; k++) p.value[40 + k] = dims[k];
    return p;
}

TEST(BeamSectionOutline, EveryStandardShapeHasItsTextbookAreaAndInertias)
{
    const double H = 10, Wt = 6, Wb = 8, Tt = 1, Tb = 1.5, T = 0.75;
    // Trapezoid: a centred trapezoid of height H, widths Wt (top) and Wb (bottom).
    auto trapezoid = [](double h, double a, double b) {
        Moments m;
        m.area = h * (a + b) / 2;
        m.cv = h * (a - b) / (6 * (a + b));  // measured from mid-height, towards the top
        const double ic = h * h * h * (a * a + 4 * a * b + b * b) / (36 * (a + b));
        m.iuu = ic + m.area * m.cv * m.cv;
        m.ivv = h * (a + b) * (a * a + b * b) / 48;
        return m;
    };
    const double a = Wb / 2 - Wt / 2, b = Wb / 2 + Wt / 2;
    const double s = (Wb - Wt) * T / (2 * H);
    struct Case {
        int32_t code;
        Moments expected;
        bool centred;  // about the origin (flanged shapes): the centroid is (0, 0)
    } cases[] = {
        {1, Composite({{-Wt / 2, Wt / 2, -H / 2, H / 2}}), true},
        {2,
         Minus(Composite({{-Wt / 2, Wt / 2, -H / 2, H / 2}}),
               Composite({{-Wt / 2 + T, Wt / 2 - T, -H / 2 + T, H / 2 - T}})),
         true},
        {3, trapezoid(H, Wt, Wb), false},
        {4, Minus(trapezoid(H, Wt, Wb), trapezoid(H - 2 * T, Wt - 2 * T + 2 * s, Wb - 2 * T - 2 * s)), false},
        {5, Polygon(36, H), true},
        {6, Minus(Polygon(36, H), Polygon(36, H - T)), true},
        {7, Polygon(6, H), true},
        {8, Minus(Polygon(6, H), Polygon(6, H - T / std::sin(PI / 3))), true},
        {9, Composite({{0, Wb, 0, Tb}, {Wb / 2 - T / 2, Wb / 2 + T / 2, Tb, H - Tt}, {a, b, H - Tt, H}}), true},
        {10, Composite({{0, Wb, 0, Tb}, {0, T, Tb, H}, {T, Wt, H - Tt, H}}), true},
        {11, Composite({{0, Wt, 0, Tb}, {0, T, Tb, H}}), true},
        {12, Composite({{Wt / 2 - T / 2, Wt / 2 + T / 2, 0, H - Tt}, {0, Wt, H - Tt, H}}), true},
        {13, Composite({{Wt - T, Wt - T + Wb, 0, Tb}, {Wt - T, Wt, Tb, H - Tt}, {0, Wt, H - Tt, H}}), true},
        {14, Composite({{0, a, 0, T}, {a, a + T, 0, H}, {a + T, b, H - T, H}, {b - T, b, T, H - T}, {b - T, Wb, 0, T}}),
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        const PropertyRecord p = Section(c.code, H, Wt, Wb, Tt, Tb, T);
        std::vector<GdiSectionPoint> o;
        int32_t n = 0;
        ASSERT_TRUE(Gdi_BeamSectionOutline(&p, &o, &n));
        ASSERT_EQ(o.size(), static_cast<size_t>(n + 8));
        const Moments m = Measure(o, n);
        EXPECT_NEAR(m.area, c.expected.area, 1e-9 * c.expected.area);
        if (c.centred) {
            EXPECT_NEAR(m.cu, 0, 1e-9);
            EXPECT_NEAR(m.cv, 0, 1e-9);
        } else {
            EXPECT_NEAR(m.cv, c.expected.cv, 1e-9);
        }
        // Second moments about the outline's own centroid.
        EXPECT_NEAR(m.iuu - m.area * m.cv * m.cv, c.expected.iuu - c.expected.area * c.expected.cv * c.expected.cv,
                    1e-9 * c.expected.iuu);
        EXPECT_NEAR(m.ivv - m.area * m.cu * m.cu, c.expected.ivv, 1e-9 * c.expected.ivv);
    }
}

TEST(BeamSectionOutline, TSectionSitsOnItsCentroidAndTurnsWithItsDirection)
{
    // Height 10, top width 6, flange 1 thick, web 1 thick: centroid (3, 6.5) of the built shape.
    PropertyRecord p = Section(12, 10, 6, 0, 1, 0, 1);
    std::vector<GdiSectionPoint> o;
    int32_t n = 0;
    ASSERT_TRUE(Gdi_BeamSectionOutline(&p, &o, &n));
    ASSERT_EQ(n, 8);
    double vmin = 1e9, vmax = -1e9;
    for (int32_t i = 0; i < n; i++) vmin = std::fmin(vmin, o[i].v), vmax = std::fmax(vmax, o[i].v);
    EXPECT_DOUBLE_EQ(vmin, -6.5);  // the foot of the web
    EXPECT_DOUBLE_EQ(vmax, 3.5);   // the top of the flange
    EXPECT_DOUBLE_EQ(o[0].u, 0 - 0.5);
    // "Up" (1) puts the height along u: (u, v) becomes (v, -u).
    p.value[50] = 1;
    std::vector<GdiSectionPoint> up;
    ASSERT_TRUE(Gdi_BeamSectionOutline(&p, &up, &n));
    for (int32_t i = 0; i < n; i++) {
        EXPECT_DOUBLE_EQ(up[i].u, o[i].v);
        EXPECT_DOUBLE_EQ(up[i].v, -o[i].u);
    }
}

TEST(BeamSectionOutline, RecoveryPointsFollowTheOutlineAndTheShapeNoneUsesThem)
{
    // Shape "None" with only point C = (1, 2): the completed points make the rectangle.
    PropertyRecord p = Section(0, 0, 0, 0, 0, 0, 0);
    p.value[8] = 1, p.value[9] = 2;
    std::vector<GdiSectionPoint> o;
    int32_t n = 0;
    ASSERT_TRUE(Gdi_BeamSectionOutline(&p, &o, &n));
    ASSERT_EQ(n, 4);
    const double loop[4][2] = {{1, 2}, {1, -2}, {-1, -2}, {-1, 2}};
    for (int32_t i = 0; i < 4; i++) {
        EXPECT_DOUBLE_EQ(o[i].u, loop[i][0]);
        EXPECT_DOUBLE_EQ(o[i].v, loop[i][1]);
        EXPECT_EQ(o[i].loopEnd, i == 3 ? 1 : 0);
    }
    // A tapered beam's end B points (values 28 to 35) follow end A's, less the neutral axis offsets.
    p = Section(1, 2, 2, 0, 0, 0, 0);
    p.propType = 5;
    p.optionA = 1;
    p.value[8] = 1, p.value[9] = 1, p.value[28] = 3, p.value[29] = 3, p.value[36] = 0.5;
    ASSERT_TRUE(Gdi_BeamSectionOutline(&p, &o, &n));
    ASSERT_EQ(n, 4);
    EXPECT_DOUBLE_EQ(o[n].u, 1);
    EXPECT_DOUBLE_EQ(o[n + 4].u, 2.5);
    EXPECT_DOUBLE_EQ(o[n + 4].v, 3);
    for (int32_t i = n; i < n + 8; i++) EXPECT_EQ(o[i].loopEnd, 1);
}

TEST(BeamSectionOutline, FlangedShapeWithoutAreaDrawsNothing)
{
    for (int32_t code = 9; code <= 14; code++) {
        SCOPED_TRACE(code);
        const PropertyRecord p = Section(code, 0, 0, 0, 0, 0, 0);
        std::vector<GdiSectionPoint> o;
        int32_t n = 0;
        EXPECT_FALSE(Gdi_BeamSectionOutline(&p, &o, &n));
        for (const GdiSectionPoint& q : o) EXPECT_TRUE(std::isfinite(q.u) && std::isfinite(q.v));
    }
}

}  // namespace
