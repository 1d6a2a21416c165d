// The universal file's beam section formulas against closed forms: solid and hollow rectangles and
// circles, a hexagon, and I, channel, T, Z and angle shapes without fillets, whose inertias are
// summed here from their rectangles; and the sections whose dimensions leave nothing to compute.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "interfaces/unv/unv_section_shapes.h"

namespace {

// A rectangle by its corners; a shape is a list of them (none overlapping).
struct SecRect {
    double x0, y0, x1, y1;
};

// Area, centroid and the two principal central second moments (larger first) of rectangles.
struct SecClosed {
    double area, cx, cy, imax, imin;
};

SecClosed Closed(const std::vector<SecRect>& rects)
{
    double a = 0, sx = 0, sy = 0;
    for (const SecRect& r : rects) {
        const double ar = (r.x1 - r.x0) * (r.y1 - r.y0);
        a += ar;
        sx += ar * (r.x0 + r.x1) / 2;
        sy += ar * (r.y0 + r.y1) / 2;
    }
    const double cx = sx / a, cy = sy / a;
    double ixx = 0, iyy = 0, ixy = 0;
    for (const SecRect& r : rects) {
        const double w = r.x1 - r.x0, h = r.y1 - r.y0, ar = w * h;
        const double dx = (r.x0 + r.x1) / 2 - cx, dy = (r.y0 + r.y1) / 2 - cy;
        ixx += w * h * h * h / 12 + ar * dy * dy;
        iyy += h * w * w * w / 12 + ar * dx * dx;
        ixy += ar * dx * dy;
    }
    const double m = (ixx + iyy) / 2, r = std::sqrt((ixx - iyy) * (ixx - iyy) / 4 + ixy * ixy);
    return {a, cx, cy, m + r, m - r};
}

void ExpectRel(double got, double want, double tol, const std::string& what)
{
    EXPECT_LE(std::fabs(got - want), tol * std::max(1e-300, std::fabs(want))) << what << ": " << got << " vs " << want;
}

std::vector<double> Shape(int32_t type, std::initializer_list<double> dims)
{
    double d[SECTION_SHAPE_DIMENSIONS] = {};
    int32_t k = 0;
    for (double v : dims) d[k++] = v;
    std::vector<double> out(SECTION_SHAPE_OUTPUTS, -1.0);
    EXPECT_TRUE(Section_ComputeShape(type, d, out.data())) << type;
    return out;
}

}  // namespace

TEST(SectionShapes, FlangedShapesWithoutFilletsMatchTheirRectangles)
{
    // Each: type, dimensions, the same shape as rectangles, and where the formula puts its centroid
    // relative to the rectangles' origin.
    struct Case {
        const char* what;
        int32_t type;
        std::initializer_list<double> dims;
        std::vector<SecRect> rects;
        bool centroidGiven;
        double tolerance = 1e-9;
    };
    const Case cases[] = {
        {"rectangle", 1, {2, 3}, {{0, 0, 2, 3}}, true},
        {"box", 2, {4, 3, 0.2, 0.3}, {{0, 0, 0.3, 3}, {3.7, 0, 4, 3}, {0.3, 0, 3.7, 0.2}, {0.3, 2.8, 3.7, 3}}, true},
        // I: depth 10, flanges 6 x 1, web 0.5; centroid (d5/2, d1/2) from the bottom left.
        {"I", 12, {10, 6, 1, 0.5, 0, 0, 0, 0, 0, 1}, {{0, 0, 6, 1}, {0, 9, 6, 10}, {2.75, 1, 3.25, 9}}, true},
        // Unequal flanges: top 6 x 1, bottom 4 x 1.5.
        {"unequal I", 12, {10, 6, 1, 0.5, 4, 1.5}, {{1, 0, 5, 1.5}, {0, 9, 6, 10}, {2.75, 1.5, 3.25, 9}}, false},
        // Channel: depth 10, flanges 4 x 1, web 0.5; x from the web back.
        {"channel", 7, {10, 4, 1, 0.5}, {{0, 0, 4, 1}, {0, 9, 4, 10}, {0, 1, 0.5, 9}}, true},
        // T: depth 10, flange 6 x 1, stem 0.5; y from the stem tip, x from the flange edge.
        {"T", 11, {10, 6, 1, 0.5}, {{0, 9, 6, 10}, {2.75, 0, 3.25, 9}}, true},
        // Z: depth 10, both flanges and the web 8 wide, flanges 1 thick, web 0.5. The format's
        // formula takes the flanges' own inertia about the web as one strip of the full width,
        // a few parts in ten thousand from the exact figure.
        {"Z", 9, {10, 8, 1, 0.5}, {{-0.25, -5, 0.25, 5}, {0.25, 4, 4, 5}, {-4, -5, -0.25, -4}}, false, 1e-3},
        // Equal angle: legs 4, thickness 0.5; principal axes at 45 degrees.
        {"equal angle", 8, {4, 4, 0.5}, {{0, 0, 0.5, 4}, {0.5, 0, 4, 0.5}}, true},
        {"unequal angle", 8, {6, 4, 0.5, 0.75}, {{0, 0, 0.5, 6}, {0.5, 0, 4, 0.75}}, false},
    };
    for (const Case& c : cases) {
        const std::vector<double> out = Shape(c.type, c.dims);
        const SecClosed want = Closed(c.rects);
        ExpectRel(out[0], want.area, 1e-12, std::string(c.what) + " area");
        ExpectRel(std::max(out[1], out[2]), want.imax, c.tolerance, std::string(c.what) + " larger inertia");
        ExpectRel(std::min(out[1], out[2]), want.imin, c.tolerance, std::string(c.what) + " smaller inertia");
        if (c.centroidGiven && c.type != 8) {
            // The formula's two centroid outputs name the two coordinates, in either order.
            const bool straight = std::fabs(out[16] - want.cx) < 1e-9 * std::max(1.0, want.cx);
            ExpectRel(straight ? out[16] : out[17], want.cx, 1e-9, std::string(c.what) + " centroid x");
            ExpectRel(straight ? out[17] : out[16], want.cy, 1e-9, std::string(c.what) + " centroid y");
        }
        if (c.type == 8 && c.centroidGiven) {
            EXPECT_EQ(out[13], 45.0) << c.what;
            EXPECT_EQ(out[8], 0.0) << c.what;
            ExpectRel(out[16], want.cx, 1e-12, std::string(c.what) + " centroid x");
            ExpectRel(out[17], want.cy, 1e-12, std::string(c.what) + " centroid y");
        }
        EXPECT_EQ(out[7], 0.0) << c.what;
    }
}

TEST(SectionShapes, RoundSectionsPolygonsAndTheSquaresTorsion)
{
    const double pi = std::acos(-1.0);
    // Solid circle: J = 2 I, k = 8.8 / 7.8, centroid at the centre.
    std::vector<double> out = Shape(3, {2, 0});
    ExpectRel(out[0], pi, 1e-13, "circle area");
    ExpectRel(out[1], pi / 4, 1e-13, "circle inertia");
    ExpectRel(out[5], pi / 2, 1e-13, "circle torsion");
    ExpectRel(out[3], 8.8 / 7.8, 1e-15, "circle shear factor");
    EXPECT_EQ(out[16], 0.0);
    EXPECT_EQ(out[17], 0.0);
    // Hollow circle by its inner diameter and the tube by its wall: the same section.
    for (const auto& hollow : {Shape(3, {2, 1}), Shape(4, {2, 0.5}), Shape(5, {2, 0.5})}) {
        ExpectRel(hollow[0], pi * 3 / 4, 1e-13, "hollow area");
        ExpectRel(hollow[1], pi * 15 / 64, 1e-13, "hollow inertia");
        ExpectRel(hollow[5], pi * 15 / 32, 1e-13, "hollow torsion");
    }
    // Hexagon by its height only: the side is the corner radius.
    const double h = 3.0, r = h / (2 * std::cos(pi / 6));
    out = Shape(13, {6, 0, h});
    ExpectRel(out[0], 1.5 * std::sqrt(3.0) * r * r, 1e-12, "hexagon area");
    ExpectRel(out[1], 5 * std::sqrt(3.0) / 16 * std::pow(r, 4), 1e-12, "hexagon inertia");
    ExpectRel(out[15], 6 * r, 1e-12, "hexagon perimeter");
    // Square and triangle by their heights.
    ExpectRel(Shape(13, {4, 0, 2})[0], 4.0, 1e-12, "square area");
    ExpectRel(Shape(13, {3, 0, 1.5})[15], 3 * std::sqrt(3.0), 1e-12, "triangle perimeter");
    // The square's torsion constant by the rectangle formula.
    out = Shape(1, {2, 2});
    ExpectRel(out[5], 5.3333 - 3.36 * 11.0 / 12.0, 1e-15, "square torsion");
}

TEST(SectionShapes, NothingToComputeGivesZerosAndAFailure)
{
    struct Case {
        const char* what;
        int32_t type;
        double d[SECTION_SHAPE_DIMENSIONS];
    };
    const Case cases[] = {
        {"unknown type", 0, {1, 1}},
        {"type past the list", 14, {1, 1}},
        {"empty rectangle", 1, {0, 0}},
        {"circle of no size", 3, {0, 0}},
        {"two-sided polygon", 13, {2, 1, 1}},
        {"box without walls", 2, {4, 3, 0, 0}},
        {"I without a web", 12, {10, 6, 1, 0, 0, 0, 0, 0, 0, 1}},
    };
    for (const Case& c : cases) {
        double out[SECTION_SHAPE_OUTPUTS];
        std::fill(out, out + SECTION_SHAPE_OUTPUTS, 7.0);
        EXPECT_FALSE(Section_ComputeShape(c.type, c.d, out)) << c.what;
        for (double v : out) EXPECT_EQ(v, 0.0) << c.what;
    }
}
