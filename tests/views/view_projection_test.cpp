// Projection and window mapping, judged by numpy for random views, and the small mappings.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>

#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "tests/views/views_fixture.h"
#include "views/view_draw_state.h"

namespace {

// numpy rebuilds each view from its angles, centre, scale, window box and perspective and checks
// our view-plane point, window position and the way back to the model.
const char* kViewProjectionCheck = R"PY(
import sys, numpy as np
def rot(a, b, c):
    a, b, c = np.radians([a, b, c])
    rx = np.array([[1,0,0],[0,np.cos(a),-np.sin(a)],[0,np.sin(a),np.cos(a)]])
    ry = np.array([[np.cos(b),0,np.sin(b)],[0,1,0],[-np.sin(b),0,np.cos(b)]])
    rz = np.array([[np.cos(c),-np.sin(c),0],[np.sin(c),np.cos(c),0],[0,0,1]])
    return rx @ ry @ rz
def proj(m, p):
    q = m @ p
    return np.array([q[0], -q[1], q[2]])
bad = 0
for line in open(sys.argv[1]):
    f = [float(t) for t in line.split()]
    ang, ctr, scale, box, win, persp, dist, stereo, p = f[0:3], np.array(f[3:6]), f[6], f[7:13], f[13:17], f[17], f[18], f[19], np.array(f[20:23])
    got_uvw, got_xy, got_back = np.array(f[23:26]), f[26:28], np.array(f[28:31])
    m = rot(*ang)
    corners = np.array([[box[i&1], box[2+((i>>1)&1)], box[4+((i>>2)&1)]] for i in range(8)])
    w = np.array([proj(m, c)[2] for c in corners])
    near, vanish = w.max(), w.min() - dist * (w.max() - w.min())
    c = proj(m, ctr)
    uvw = proj(m, p)
    if persp:
        t = (uvw[2] - vanish) / (near - vanish)
        uvw[0] = (uvw[0] + stereo - c[0]) * t + c[0] - stereo
        uvw[1] = (uvw[1] - c[1]) * t + c[1]
    l, t_, r, b = win
    ww, wh = r - l + 1, b - t_ + 1
    short = min(ww, wh)
    diag = np.linalg.norm([box[1]-box[0], box[3]-box[2], box[5]-box[4]])
    xs = short * scale / diag
    pcx, pcy = l + ww // 2, t_ + wh // 2
    def rnd(v):
        r = np.floor(abs(v) + 0.5) * np.sign(v)
        return min(max(r, -32768), 32767)
    xy = [rnd(uvw[0] * xs + pcx - c[0] * xs), rnd(uvw[1] * xs + pcy - c[1] * xs)]
    # the way back from the view plane (stereo shift is not undone, so compare without it)
    back = uvw.copy()
    if persp:
        back[0] += stereo * 0
    ok = np.allclose(got_uvw, uvw, rtol=0, atol=1e-9 * max(1, np.abs(uvw).max())) and xy == list(got_xy)
    if not persp or stereo == 0:
        ok = ok and np.allclose(got_back, p, rtol=0, atol=1e-9 * max(1, np.abs(p).max()))
    if not ok:
        bad += 1
        print('mismatch', line.strip(), uvw, xy)
iso = rot(35.26439, 45, 0)[2]
if abs(np.degrees(np.arcsin(abs(iso[1]) / np.linalg.norm(iso))) - 35.26439) > 1e-4 or not np.allclose(np.abs(iso), 1/np.sqrt(3), atol=1e-6):
    bad += 1
    print('isometric', iso)
print('bad', bad)
)PY";

// Returns what the command wrote to standard output. The exit status from pclose is dropped, so
// the caller must judge by the text; a command that can't be started leaves out the expected
// words.
std::string RunCommand(const std::string& cmd)
{
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (p == nullptr) return out;
    char buf[512];
    while (std::fgets(buf, sizeof buf, p) != nullptr) out += buf;
    pclose(p);
    return out;
}

}  // namespace

// Each of the 300 rounds takes one random point to the view plane, to a pixel and back. Inputs and
// results form one row of 31 numbers, whose order must match the slices f[0:3] to f[28:31] in the
// script.
TEST_F(ViewsTest, ProjectionAgreesWithNumpy)
{
    std::mt19937 rng(2024);
    std::uniform_real_distribution<double> angle(-180, 180), coord(-50, 50), unit(0, 1);
    const std::string data = dir + "/cases.txt";
    std::ofstream out(data);
    // Seventeen significant digits carry a double through text unchanged, so the script's 1e-9
    // tolerance measures the projection and not the printing.
    out.precision(17);
    for (int n = 0; n < 300; n++) {
        double box[6];
        for (int k = 0; k < 3; k++) {
            const double a = coord(rng), b = coord(rng);
            // Widening by 1 at both ends keeps each side at least 2 long, so the diagonal and
            // depth range that the script divides by can't be zero. For a = 3 and b = -4 the side
            // runs from -5 to 4.
            box[2 * k] = std::min(a, b) - 1;
            box[2 * k + 1] = std::max(a, b) + 1;
        }
        // The box isn't an argument of View_SetupProjection, so it has to be in the header before
        // that call, as minimum then maximum for x, y and z.
        std::memcpy(Db_Header()->extents, box, sizeof box);
        ViewRecord v;
        View_InitDefault(&v, 0);
        for (double& a : v.rotation) a = angle(rng);
        for (double& c : v.center) c = coord(rng);
        v.scale = 0.1 + 5 * unit(rng);
        const bool persp = n % 3 == 1;
        v.item_draw[VIEW_ITEM_PERSPECTIVE] = persp ? 1 : 0;
        v.perspective_distance = static_cast<float>(0.5 + 3 * unit(rng));
        ViewDrawState ds{};
        // A shift needs perspective and an odd n, which leaves n = 1, 7, 13 and so on, 50 of the
        // 300 rounds. It lies between -5 and 5.
        ds.stereoShift = n % 3 == 2 ? 0 : (persp && n % 2 ? coord(rng) / 10 : 0);
        const int32_t left = static_cast<int32_t>(unit(rng) * 200), top = static_cast<int32_t>(unit(rng) * 200);
        const int32_t right = left + 50 + static_cast<int32_t>(unit(rng) * 900);
        const int32_t bottom = top + 50 + static_cast<int32_t>(unit(rng) * 700);
        View_SetupProjection(&ds, &v, left, top, right, bottom);
        const double p[3] = {coord(rng), coord(rng), coord(rng)};
        double uvw[3];
        ASSERT_TRUE(View_ProjectEntity(&ds, DBT_POINT, 0, uvw, &p[0], &p[1], &p[2]));
        int32_t x, y;
        View_ModelToScreen(&ds, uvw[0], uvw[1], &x, &y);
        double back[3] = {uvw[0], uvw[1], uvw[2]};
        // The way back doesn't undo a stereo shift. Such rounds keep the view-plane point in back
        // only to fill the three columns, and the script doesn't compare them.
        if (ds.stereoShift == 0) {
            double q[3];
            View_ViewToModel(&ds, back, &q[0], &q[1], &q[2]);
            std::memcpy(back, q, sizeof q);
        }
        // Window to view plane is the exact inverse of the unrounded forward mapping.
        double u, vv;
        View_ScreenToModel(&ds, x, y, &u, &vv);
        // Rounding to a whole pixel moves a point by at most half a pixel, which is 0.5 / xScale
        // in view units; at 4 pixels per unit that is 0.125.
        EXPECT_NEAR(u, uvw[0], 0.5 / ds.xScale + 1e-9);
        EXPECT_NEAR(vv, uvw[1], 0.5 / ds.yScale + 1e-9);
        out << v.rotation[0] << ' ' << v.rotation[1] << ' ' << v.rotation[2] << ' ' << v.center[0] << ' ' << v.center[1]
            << ' ' << v.center[2] << ' ' << v.scale;
        for (double b : box) out << ' ' << b;
        out << ' ' << left << ' ' << top << ' ' << right << ' ' << bottom << ' ' << (persp ? 1 : 0) << ' '
            << static_cast<double>(v.perspective_distance) << ' ' << ds.stereoShift << ' ' << p[0] << ' ' << p[1] << ' '
            << p[2] << ' ' << uvw[0] << ' ' << uvw[1] << ' ' << uvw[2] << ' ' << x << ' ' << y << ' ' << back[0] << ' '
            << back[1] << ' ' << back[2] << '\n';
    }
    // Buffered rows must reach the disk before the script opens the file.
    out.close();
    const std::string script = dir + "/check.py";
    std::ofstream(script) << kViewProjectionCheck;
    const std::string result = RunCommand("/usr/bin/python3 '" + script + "' '" + data + "' 2>&1");
    // The script prints its count last, so the text is absent if it stops early, and a count such
    // as "bad 10" doesn't contain it.
    EXPECT_NE(result.find("bad 0"), std::string::npos) << result;
}

TEST_F(ViewsTest, WindowMappingRoundsHalvesAwayAndClamps)
{
    ViewRecord v;
    View_InitDefault(&v, 0);
    ViewDrawState ds{};
    ds.view = &v;
    ds.xScale = ds.yScale = 1.0;
    struct Case {
        double u, offset;
        int32_t want;
    };
    // Halves go away from zero and results are held to the signed 16-bit range. In the last case u
    // alone would fit, but 0.5 + 32767 rounds to 32768, so the limit has to apply to the sum with
    // the offset.
    const Case cases[] = {{2.5, 0, 3},       {-2.5, 0, -3},       {2.49, 0, 2},
                          {40000, 0, 32767}, {-40000, 0, -32768}, {0.5, 32767, 32767}};
    for (const Case& c : cases) {
        ds.pixOffsetX = ds.pixOffsetY = c.offset;
        int32_t x, y;
        View_ModelToScreen(&ds, c.u, c.u, &x, &y);
        EXPECT_EQ(x, c.want) << c.u;
        EXPECT_EQ(y, c.want) << c.u;
    }
}

// With no rotation the depth of the box runs from -1 to 1. The near plane is at 1 and the
// vanishing depth at -1 - 2.0 * 2 = -5, so a point at depth w is scaled by (w + 5) / 6: 4/6 at the
// far side and 1 at the near side.
TEST_F(ViewsTest, PerspectiveShrinksTheFarSideToItsShare)
{
    std::memcpy(Db_Header()->extents, (const double[6]){-1, 1, -1, 1, -1, 1}, 6 * sizeof(double));
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.item_draw[VIEW_ITEM_PERSPECTIVE] = 1;  // default distance 2.0
    ViewDrawState ds{};
    View_SetupProjection(&ds, &v, 0, 0, 399, 399);
    const double far[3] = {1, 0, -1}, nearP[3] = {1, 0, 1};
    double a[3], b[3];
    View_ProjectEntity(&ds, DBT_POINT, 0, a, &far[0], &far[1], &far[2]);
    View_ProjectEntity(&ds, DBT_POINT, 0, b, &nearP[0], &nearP[1], &nearP[2]);
    EXPECT_NEAR(a[0], 2.0 / 3.0, 1e-12);
    EXPECT_NEAR(b[0], 1.0, 1e-12);
    double x, y, z;
    // The inverse needs the factor for the point's own depth, which is why a[2] keeps the unscaled
    // depth: 2/3 at depth -1 gives x = 1 again.
    View_ViewToModel(&ds, a, &x, &y, &z);
    EXPECT_NEAR(x, 1, 1e-12);
    EXPECT_NEAR(z, -1, 1e-12);
}

TEST_F(ViewsTest, NodesProjectDeformedByTheirTableRecord)
{
    std::memcpy(Db_Header()->extents, (const double[6]){-1, 1, -1, 1, -1, 1}, 6 * sizeof(double));
    NodeRecord node{};
    node.x = 1;
    ASSERT_TRUE(Put(DBT_NODE, SET_MAIN, 7, &node));
    struct {
        int32_t word;
        float d[3];
    } def{0, {0.5f, 0, 0}};
    ViewRecord v;
    View_InitDefault(&v, 0);
    ViewDrawState ds{};
    ds.viewId = 3;
    ASSERT_TRUE(Put(82, 3, 7, &def));
    View_SetupProjection(&ds, &v, 0, 0, 99, 99);
    ds.deformVector.absMax = 1.0f;
    v.item_draw[VIEW_ITEM_DEFORMED_STYLE] = 0;  // absolute scale 1.0
    struct Case {
        int32_t style;
        uint8_t skip;
        double wantU;
    };
    // skip_deformation counts only for the animate style: with plain deform the node still moves
    // from 1 to 1.5, with animate it stays at 1.
    const Case cases[] = {{DEFORM_STYLE_NONE, 0, 1.0},
                          {DEFORM_STYLE_DEFORM, 1, 1.5},
                          {DEFORM_STYLE_ANIMATE, 0, 1.5},
                          {DEFORM_STYLE_ANIMATE, 1, 1.0}};
    for (const Case& c : cases) {
        // The setup leaves ds referring to v, so changes to v take effect without another setup,
        // and v must outlive ds.
        v.deform_style = c.style;
        v.skip_deformation = c.skip;
        double p[3];
        ASSERT_TRUE(View_ProjectEntity(&ds, DBT_NODE, 7, p, nullptr, nullptr, nullptr));
        EXPECT_DOUBLE_EQ(p[0], c.wantU) << c.style;
        const double given[3] = {2, 0, 0};  // -7: node 7's deformation on given coordinates
        ASSERT_TRUE(View_ProjectEntity(&ds, DBT_NODE, -7, p, &given[0], &given[1], &given[2]));
        // The displacement is added to the given x = 2, so the result is 2.5 or 2, which is 1 more
        // than for the stored x = 1.
        EXPECT_DOUBLE_EQ(p[0], c.wantU + 1.0) << c.style;
    }
    // The nines show whether the output is written: the curve type returns false and leaves them,
    // while a missing point returns true and overwrites them.
    double p[3] = {9, 9, 9};
    EXPECT_FALSE(View_ProjectEntity(&ds, DBT_CURVE, 1, p, nullptr, nullptr, nullptr));
    EXPECT_EQ(p[0], 9);
    ASSERT_TRUE(View_ProjectEntity(&ds, DBT_POINT, 99, p, nullptr, nullptr, nullptr));  // missing: origin
    EXPECT_EQ(p[0], 0);
}

TEST_F(ViewsTest, CursorLandsOnTheWorkplaneAndSnapsToItsGrid)
{
    // The hook is a lambda without captures, which can reach this variable only because it is
    // static.
    static ViewWorkplane plane;
    View_GetWorkplane(&plane);
    plane.snapMode = VIEW_SNAP_GRID;
    plane.xSpacing = plane.ySpacing = 10;
    ViewProjectionHooks hooks{};
    hooks.workplane = [](ViewWorkplane* out) { *out = plane; };
    View_SetProjectionHooks(hooks);
    std::memcpy(Db_Header()->extents, (const double[6]){-100, 100, -100, 100, -100, 100}, 6 * sizeof(double));
    ViewRecord v;
    View_InitDefault(&v, 0);
    const double angles[][3] = {{0, 0, 0}, {-23, 34, 0}, {-90, 0, 0}};  // the last sees the plane edge-on
    for (const auto& a : angles) {
        std::memcpy(v.rotation, a, sizeof a);
        ViewDrawState ds{};
        View_SetupProjection(&ds, &v, 0, 0, 399, 299);
        double x, y, z;
        int32_t picked = -1;
        View_ScreenToModel3D(&ds, true, 263, 71, 0, &x, &y, &z, &picked);
        EXPECT_EQ(picked, 0);
        // remainder gives the signed distance to the nearest multiple of 10, so 9.9999999999
        // counts as almost 0, where fmod would return nearly 10.
        EXPECT_NEAR(std::remainder(x, 10.0), 0, 1e-9) << a[0];
        EXPECT_NEAR(std::remainder(y, 10.0), 0, 1e-9) << a[0];
        EXPECT_NEAR(z, 0, 1e-9) << a[0];
    }
    // The loop uses EXPECT, so a failure there still reaches this line; an ASSERT would return
    // before it.
    View_ProjectionReset();
}

TEST_F(ViewsTest, BlocksAxesAndFreeAreas)
{
    RECT r{0, 0, 399, 299};
    // Position 6 centres the 40 wide block on x = 100, giving 80 to 120, and starts it at y = 80.
    // The bottom stays at the window's 299 rather than 80 + 20.
    View_PlaceBlockRect(&r, 6, 100, 80, 40, 20);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 80);
    EXPECT_EQ(r.right, 120);
    EXPECT_EQ(r.bottom, 299);
    RECT same{0, 0, 399, 299};
    View_PlaceBlockRect(&same, 8, 100, 80, 40, 20);
    EXPECT_EQ(same.right, 399);
    struct AxisCase {
        int32_t type;
        bool xAxis;
        double want;
    };
    // On a logarithmic axis the value 2 is an exponent and becomes 100. Type 1 makes y
    // logarithmic, type 3 x, type 2 both and type 0 neither.
    const AxisCase axes[] = {{2, true, 100}, {2, false, 100}, {1, false, 100}, {1, true, 2},
                             {3, true, 100}, {3, false, 2},   {0, true, 2}};
    for (const AxisCase& c : axes) EXPECT_DOUBLE_EQ(View_XyAxisValue(nullptr, c.type, 2, c.xAxis), c.want);
    const RECT area{0, 0, 100, 100};
    RECT got = View_FreeAreaBeside(area, RECT{60, 0, 100, 100});
    EXPECT_EQ(got.right, 60);
    got = View_FreeAreaBeside(area, RECT{200, 0, 300, 100});  // no overlap: the whole area
    EXPECT_EQ(got.right, 100);
    got = View_FreeAreaBeside(area, RECT{-10, -10, 110, 110});  // covered: the whole area
    EXPECT_EQ(got.right, 100);
    got = View_FreeAreaBeside(area, RECT{0, 0, 100, 30});
    EXPECT_EQ(got.top, 30);
    // This call shrinks the rectangle in place, while View_FreeAreaBeside returns a new one.
    RECT rem = area;
    View_RemainingRect(&rem, RECT{0, 0, 20, 100});
    EXPECT_EQ(rem.left, 20);
}
