// Walled shapes from the thinnest wall to walls that overlap: a box, a symmetric I, a channel and a
// round tube against their closed forms (area, both moments, no product of inertia), never above
// the solid outline's; walls of no thickness, negative, meeting or overlapping are refused by name
// and leave the property as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "entities/sections/sect_shapes.h"
#include "entities/sections/sect_values.h"

namespace {

constexpr double SW_PI = 3.14159265358979323846;

struct SwExpect {
    bool refused;
    double area, ia, ib;  // closed forms; the moments in either order
    double solidArea, solidIa, solidIb;
};

// A box H x W of wall t.
SwExpect SwBox(double H, double W, double t)
{
    const double h = H - 2 * t, w = W - 2 * t;
    return {false, H * W - h * w, (W * H * H * H - w * h * h * h) / 12, (H * W * W * W - h * w * w * w) / 12,
            H * W, W * H * H * H / 12, H * W * W * W / 12};
}

// An I (or, side, a channel) of height H, flanges W by tf, web t.
SwExpect SwFlanged(double H, double W, double tf, double t, bool channel)
{
    const double hw = H - 2 * tf, A = 2 * W * tf + hw * t;
    const double ia = (W * H * H * H - (W - t) * hw * hw * hw) / 12;
    double ib = (2 * tf * W * W * W + hw * t * t * t) / 12;
    if (channel) {
        const double xc = (2 * tf * W * W / 2 + hw * t * t / 2) / A;
        ib = 2 * tf * W * W * W / 3 + hw * t * t * t / 3 - A * xc * xc;
    }
    // The solid outline: the rectangle the flanges span.
    return {false, A, ia, ib, H * W, W * H * H * H / 12, H * W * W * W / 12};
}

SwExpect SwTube(double R, double t)
{
    const double r = R - t;
    const double I = SW_PI / 4 * (R * R * R * R - r * r * r * r);
    return {false, SW_PI * (R * R - r * r), I, I, SW_PI * R * R, SW_PI / 4 * R * R * R * R, SW_PI / 4 * R * R * R * R};
}

const SwExpect SW_REFUSED{true, 0, 0, 0, 0, 0, 0};

std::string g_swSaid;  // the lines printed, through the log sink

TEST(SectionWalls, WalledShapesMatchClosedFormsOrAreRefusedByName)
{
    struct Row {
        const char* name;
        int32_t shape;
        std::vector<double> dims;  // D1 .. D6
        SwExpect want;
    };
    const Row rows[] = {
        // Box 3 high, 2 wide: D1 H, D2 W, D6 the wall.
        {"box wall 1e-6", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 1e-6}, SwBox(3, 2, 1e-6)},
        {"box wall 0.01", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 0.01}, SwBox(3, 2, 0.01)},
        {"box wall 0.2", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 0.2}, SwBox(3, 2, 0.2)},
        {"box wall 0.999", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 0.999}, SwBox(3, 2, 0.999)},
        {"box walls meeting", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 1.0}, SW_REFUSED},
        {"box walls overlapping", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 1.2}, SW_REFUSED},
        {"box wall 0", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, 0}, SW_REFUSED},
        {"box wall negative", SHAPE_RECT_TUBE, {3, 2, 0, 0, 0, -0.1}, SW_REFUSED},
        // I 10 high, flanges 4 wide: D1 H, D2 top width, D3 bottom width, D4 D5 flanges, D6 web.
        {"I walls 1e-6", SHAPE_I_BEAM, {10, 4, 4, 1e-6, 1e-6, 1e-6}, SwFlanged(10, 4, 1e-6, 1e-6, false)},
        {"I walls normal", SHAPE_I_BEAM, {10, 4, 4, 0.5, 0.5, 0.3}, SwFlanged(10, 4, 0.5, 0.3, false)},
        {"I flanges meeting", SHAPE_I_BEAM, {10, 4, 4, 5, 5, 0.3}, SW_REFUSED},
        {"I flanges overlapping", SHAPE_I_BEAM, {10, 4, 4, 6, 5, 0.3}, SW_REFUSED},
        {"I web wider than the flanges", SHAPE_I_BEAM, {10, 4, 4, 0.5, 0.5, 4.5}, SW_REFUSED},
        {"I web 0", SHAPE_I_BEAM, {10, 4, 4, 0.5, 0.5, 0}, SW_REFUSED},
        {"channel walls 1e-6", SHAPE_CHANNEL, {10, 4, 4, 1e-6, 1e-6, 1e-6}, SwFlanged(10, 4, 1e-6, 1e-6, true)},
        {"channel walls normal", SHAPE_CHANNEL, {10, 4, 4, 0.5, 0.5, 0.3}, SwFlanged(10, 4, 0.5, 0.3, true)},
        {"channel flanges meeting", SHAPE_CHANNEL, {10, 4, 4, 5, 5, 0.3}, SW_REFUSED},
        {"channel flange negative", SHAPE_CHANNEL, {10, 4, 4, -0.5, 0.5, 0.3}, SW_REFUSED},
        // Round tube of outer radius 1.5: D1 R, D6 the wall.
        {"tube wall 1e-6", SHAPE_CIRC_TUBE, {1.5, 0, 0, 0, 0, 1e-6}, SwTube(1.5, 1e-6)},
        {"tube wall 0.25", SHAPE_CIRC_TUBE, {1.5, 0, 0, 0, 0, 0.25}, SwTube(1.5, 0.25)},
        {"tube wall meeting", SHAPE_CIRC_TUBE, {1.5, 0, 0, 0, 0, 1.5}, SW_REFUSED},
        {"tube wall overlapping", SHAPE_CIRC_TUBE, {1.5, 0, 0, 0, 0, 2.0}, SW_REFUSED},
        {"tube wall 0", SHAPE_CIRC_TUBE, {1.5, 0, 0, 0, 0, 0}, SW_REFUSED},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Msg_Reset();
        g_swSaid.clear();
        Msg_SetLogSink([](const char*, const char* text) { g_swSaid += text != nullptr ? text : ""; });
        SectionWork w;
        w.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
        PropertyRecord p{};
        p.optionB = static_cast<uint8_t>(row.shape);
        for (size_t k = 0; k < row.dims.size(); ++k) p.value[SECT_V_DIM + k] = row.dims[k];
        p.value[0] = p.value[1] = p.value[2] = p.value[3] = -7.0;  // what the property held before
        Section_DefaultRecoveryPoints(&w, row.shape);
        Section_BuildShapeOutline(&w, row.shape, &p.value[SECT_V_DIM], 0);
        const bool done = Section_ComputeShapeValues(&w, 0, &p, true);
        Msg_SetLogSink(nullptr);
        const std::string said = g_swSaid;
        if (row.want.refused) {
            EXPECT_FALSE(done);
            EXPECT_NE(said.find("Section refused: D"), std::string::npos) << said;
            EXPECT_NE(said.find("where its walls make a section"), std::string::npos) << said;
            EXPECT_EQ(w.prop.value[0], -7.0);  // nothing written
            EXPECT_EQ(p.value[0], -7.0);
            continue;
        }
        ASSERT_TRUE(done) << said;
        const double* v = w.prop.value;
        const double tol = 1e-7;
        EXPECT_NEAR(v[0], row.want.area, tol * row.want.area);
        const double lo = std::min(v[1], v[2]), hi = std::max(v[1], v[2]);
        EXPECT_NEAR(lo, std::min(row.want.ia, row.want.ib), tol * std::min(row.want.ia, row.want.ib));
        EXPECT_NEAR(hi, std::max(row.want.ia, row.want.ib), tol * std::max(row.want.ia, row.want.ib));
        EXPECT_EQ(v[3], 0.0);  // symmetric about an axis: no product of inertia
        EXPECT_LE(v[0], row.want.solidArea);
        EXPECT_LE(hi, std::max(row.want.solidIa, row.want.solidIb));
        EXPECT_LE(lo, std::min(row.want.solidIa, row.want.solidIb));
    }
}

}  // namespace
