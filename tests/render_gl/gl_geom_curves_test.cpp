// Curves and coordinate systems of the OpenGL geometry drawers: a B-spline, an arc and a circle
// drawn through the module against scipy's and the analytic curves, solid-edge polylines stored
// once and read chunk by chunk, division points per curve, and the coordinate-system axes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/lists/id_list.h"
#include "core/records/csys_record.h"
#include "core/records/group_record.h"
#include "core/records/solid_record.h"
#include "core/records/view_record.h"
#include "platform/gl/gl_device.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_setup.h"
#include "solids/binding/solid_bodies.h"
#include "tests/geometry/surface_fixture.h"
#include "tests/render_gl/gl_fixture.h"
#include "tests/support/tarko_child.h"
#include "views/view_draw_state.h"

namespace {

class GlCurvesTest : public SurfaceTest {
protected:
    void SetUp() override
    {
        SurfaceTest::SetUp();
        GlDev_Reset();
        Gl_SetupReset();
        view.show_all_layers = 1;
        view.item_color_mode[3] = 1;  // every curve in one bright colour
        view.item_color[3] = 15;
        ds.view = &view;
        ds.segmentAngle = 5;
        ds.deviceScale = 1;
        ds.symbolLength = 1;
    }
    void TearDown() override
    {
        Gl_FreeGeomCache();
        if (ctx != nullptr) {
            g_glModule.GL_MakeCurrent(nullptr, nullptr);
            g_glModule.GL_DeleteContext(ctx);
        }
        if (dc != nullptr) DeleteDC(dc);
        Gl_UnloadModule(true);
        Gl_SetModulePath(nullptr);
        Gl_Reset();
        Gl_SetupReset();
        GlDev_Reset();
        SurfaceTest::TearDown();
    }
    // A size x size picture of the model square [-1, 1]^2.
    void OpenRaster()
    {
        Gl_SetModulePath(GlModulePath("vitrel11.so").c_str());
        ASSERT_TRUE(Gl_LoadModule());
        dc = Dc_CreateRaster(kSize, kSize);
        ASSERT_TRUE(Gl_ChoosePixelFormat(dc, false));
        ctx = g_glModule.GL_CreateContext(dc);
        ASSERT_NE(ctx, nullptr);
        ASSERT_NE(g_glModule.GL_MakeCurrent(dc, ctx), 0);
        Gl_LoadViewColors(&ds);
    }
    void Clear()
    {
        const GlModuleTable& gl = g_glModule;
        gl.GL_Viewport(0, 0, kSize, kSize);
        gl.GL_MatrixMode(GLC_PROJECTION);
        gl.GL_LoadIdentity();
        gl.GL_Ortho(-1, 1, -1, 1, -10, 10);
        gl.GL_MatrixMode(GLC_MODELVIEW);
        gl.GL_LoadIdentity();
        gl.GL_ClearColor(0, 0, 0, 0);
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
    }
    // Column and row of every pixel that is not background.
    std::vector<std::pair<int, int>> Drawn() const
    {
        g_glModule.GL_Flush();
        SwapBuffers(dc);
        int w = 0, h = 0;
        const uint32_t* px = Dc_Pixels(dc, &w, &h);
        std::vector<std::pair<int, int>> out;
        for (int r = 0; r < h; r++)
            for (int c = 0; c < w; c++)
                if ((px[r * w + c] & 0xFFFFFF) != 0) out.emplace_back(c, r);
        return out;
    }
    static constexpr int kSize = 200;
    HDC dc = nullptr;
    GlContextHandle ctx = nullptr;
    ViewRecord view{};
    ViewDrawState ds{};
};

std::string Json(const std::vector<double>& v)
{
    std::string s = "[";
    for (size_t i = 0; i < v.size(); i++) s += (i ? "," : "") + std::to_string(v[i]);
    return s + "]";
}

}  // namespace

// A cubic B-spline of six control points, an arc and a circle, each drawn alone (the window
// clipped to a group holding that curve): every drawn pixel lies within one pixel of the curve
// scipy or the circle's equation gives, and every part of the curve has a drawn pixel nearby.
TEST_F(GlCurvesTest, DrawnCurvesLieOnTheirExactCurves)
{
    OpenRaster();
    const std::vector<Vec3> ctrl = {{-0.9, -0.6, 0}, {-0.5, 0.8, 0}, {0, -0.8, 0},
                                    {0.3, 0.7, 0},   {0.7, 0.6, 0},  {0.9, -0.7, 0}};
    const int32_t spline = BSpline(ctrl, 4);
    CurveRecord sc;
    BsplineRecord sb;
    Read(spline, &sc, &sb);
    ASSERT_EQ(sb.count + sb.order, 10);
    const double r = 0.6, a0 = 0.3, a1 = 2.5;  // arc from a0 to a1 radians about (0.1, -0.2)
    auto at = [](double cx, double cy, double rad, double a) {
        return Vec3{cx + rad * std::cos(a), cy + rad * std::sin(a), 0};
    };
    const int32_t arc =
        Curve(CURVE_ARC, {{0.1, -0.2, 0}, at(0.1, -0.2, r, a0), at(0.1, -0.2, r, (a0 + a1) / 2), at(0.1, -0.2, r, a1)});
    const int32_t circle =
        Curve(CURVE_CIRCLE, {{-0.3, 0.2, 0}, {0.4, 0.2, 0}, {-0.3, 0.9, 0}, {-1.0, 0.2, 0}, {-0.3, -0.5, 0}});
    Gl_BuildPointTable(&ds);
    Gl_BuildCurveTable(&ds);

    GroupRecord group{};
    group.listSet[2] = 5151;
    ds.group = &group;
    ds.groupShown = 1;
    struct Case {
        int32_t id;
        std::string curve;  // the exact curve, as the script's JSON
    };
    std::vector<double> knots(sb.knot, sb.knot + sb.count + sb.order), xs, ys;
    for (const Vec3& p : ctrl) xs.push_back(p[0]), ys.push_back(p[1]);
    const Case cases[] = {
        {spline,
         "{\"kind\": \"bspline\", \"knots\": " + Json(knots) + ", \"x\": " + Json(xs) + ", \"y\": " + Json(ys) + "}"},
        {arc, "{\"kind\": \"arc\", \"c\": [0.1, -0.2], \"r\": 0.6, \"a\": [0.3, 2.5]}"},
        {circle, "{\"kind\": \"arc\", \"c\": [-0.3, 0.2], \"r\": 0.7, \"a\": [0, 6.283185307179586]}"},
    };
    TempFolder folder;
    const std::string dir = folder.path;
    std::string list = "[";
    for (const Case& c : cases) {
        for (const Case& other : cases) IdList_Remove(DBT_GROUP_LIST, 5151, other.id);
        ASSERT_TRUE(IdList_Add(DBT_GROUP_LIST, 5151, c.id));
        Clear();
        Gl_DrawCurves(&ds);
        const auto px = Drawn();
        ASSERT_GT(px.size(), 50u) << c.id;
        std::string pix = "[";
        for (size_t i = 0; i < px.size(); i++)
            pix += (i ? ",[" : "[") + std::to_string(px[i].first) + "," + std::to_string(px[i].second) + "]";
        list += std::string(list.size() > 1 ? "," : "") + "{\"curve\": " + c.curve + ", \"pixels\": " + pix + "]}";
    }
    list += "]";
    const std::string data = dir + "/gl_curves.json", script = dir + "/gl_curves.py";
    std::ofstream(data) << list;
    std::ofstream(script) << R"PY(
import json, sys
import numpy as np
from scipy.interpolate import BSpline
W = 200
worst = 0.0
for case in json.load(open(sys.argv[1])):
    c = case['curve']
    if c['kind'] == 'bspline':
        t = np.array(c['knots']); k = 3
        ctrl = np.stack([c['x'], c['y']], axis=1)
        u = np.linspace(t[k], t[len(t) - k - 1], 20000)
        xy = BSpline(t, ctrl, k)(u)
    else:
        a = np.linspace(c['a'][0], c['a'][1], 20000)
        xy = np.stack([c['c'][0] + c['r'] * np.cos(a), c['c'][1] + c['r'] * np.sin(a)], axis=1)
    curve = np.stack([(xy[:, 0] + 1) / 2 * W, (1 - xy[:, 1]) / 2 * W], axis=1)
    pix = np.array(case['pixels'], dtype=float) + 0.5
    d = np.sqrt(((pix[:, None, :] - curve[None, ::10, :]) ** 2).sum(axis=2))
    off = d.min(axis=1).max()
    gap = d.min(axis=0).max()
    print(c['kind'], 'farthest pixel', round(off, 3), 'largest gap', round(gap, 3))
    if off > 1.0 or gap > 1.5:
        sys.exit(1)
)PY";
    const TarkoRun run = RunBuiltProgram("/usr/bin/python3", dir, {script, data});
    EXPECT_EQ(run.status, 0) << run.out << run.err;
}

namespace {

// A module table that records the primitives the drawers ask for, with no OpenGL behind it.
struct Primitive {
    uint32_t mode;
    std::vector<std::array<float, 3>> vertices;
    std::array<float, 3> color;
};
std::vector<Primitive> g_prims;
std::array<float, 3> g_color;
int32_t g_nurbs = 0;

class RecordingModule {
public:
    RecordingModule() : saved(g_glModule)
    {
        g_prims.clear();
        g_nurbs = 0;
        GlModuleTable& gl = g_glModule;
        gl.GL_Enable = [](uint32_t) {};
        gl.GL_Disable = [](uint32_t) {};
        gl.GL_PointSize = [](double) {};
        gl.GL_Color3f = [](float r, float g, float b) { g_color = {r, g, b}; };
        gl.GL_Begin = [](uint32_t m) { g_prims.push_back({m, {}, g_color}); };
        gl.GL_Vertex3f = [](float x, float y, float z) { g_prims.back().vertices.push_back({x, y, z}); };
        gl.GL_End = [] {};
        gl.GL_NewNurbsRenderer = []() -> GlNurbsHandle { return &g_nurbs; };
        gl.GL_BeginCurve = [](GlNurbsHandle) {};
        gl.GL_NurbsProperty = [](GlNurbsHandle, uint32_t, float) {};
        gl.GL_EndCurve = [](GlNurbsHandle) {};
        gl.GL_DeleteNurbsRenderer = [](GlNurbsHandle) {};
        gl.GL_NurbsCurve = [](GlNurbsHandle, int32_t, float*, int32_t, float*, int32_t, uint32_t) { g_nurbs++; };
    }
    ~RecordingModule() { g_glModule = saved; }

private:
    GlModuleTable saved;
};

}  // namespace

// Solid edges: the end-point line when the row has end points; otherwise the facet polyline of
// the stored chunks, each chunk claiming at most its 27 slots and the chain ending at the chunk
// flagged last; without stored chunks and no engine to facet the edge, nothing.
TEST_F(GlCurvesTest, SolidEdgesDrawStoredPolylinesChunkByChunk)
{
    auto edge = [](bool ends) {
        int32_t id = Line({0, 0, 0}, {1, 0, 0});
        CurveRecord c;
        BsplineRecord b;
        Read(id, &c, &b);
        c.kind = CURVE_SOLID_EDGE;
        if (!ends) c.point[0] = c.point[1] = 0;
        c.engineIndex = 0;
        EXPECT_TRUE(Db_Write(id, &c));
        return id;
    };
    const int32_t withEnds = edge(true), stored = edge(false), damaged = edge(false), bare = edge(false);
    std::vector<double> pts;
    for (int i = 0; i < 64; i++) pts.insert(pts.end(), {double(i), 1.0, 0.0});
    ASSERT_TRUE(Kernel_StorePolyline(stored, pts.data(), 64));  // chunks of 27, 27 and 10
    auto rec = std::make_unique<EdgePolylineRecord>();
    for (int32_t set = 1; set <= 3; set++) {  // a count past the slots, and a chain past its last chunk
        *rec = EdgePolylineRecord{};
        rec->count = set == 1 ? 40 : 5;
        rec->last = set == 2 ? 1 : 0;
        int32_t key = damaged;
        ASSERT_TRUE(Db_WriteBytes(DBT_EDGE_POLYLINE, key, rec.get(), sizeof *rec, set));
    }
    Gl_BuildPointTable(&ds);
    Gl_BuildCurveTable(&ds);
    RecordingModule module;
    Gl_DrawCurves(&ds);
    ASSERT_EQ(g_prims.size(), 3u);  // the bare edge draws nothing
    EXPECT_EQ(g_prims[0].mode, GLC_LINES);
    EXPECT_EQ(g_prims[0].vertices.size(), 2u);
    EXPECT_EQ(g_prims[1].mode, GLC_LINE_STRIP);
    ASSERT_EQ(g_prims[1].vertices.size(), 64u);
    EXPECT_EQ(g_prims[1].vertices[63][0], 63.0f);
    EXPECT_EQ(g_prims[2].vertices.size(), 27u + 5u);
    EXPECT_FALSE(Db_RecordExists(DBT_EDGE_POLYLINE, 1, bare));
    Kernel_FacetBuffers(false, true);
    (void)withEnds;
}

// Division points follow their own curve: each curve's points are drawn after it, all lying on
// it, and a view that hides them draws none.
TEST_F(GlCurvesTest, DivisionPointsAreDrawnWithTheirOwnCurve)
{
    Line({0, 0, 0}, {4, 0, 0});
    Line({0, 5, 0}, {4, 5, 0});
    view.item_label_mode[24] = 2;  // every curve gets divisions
    Gl_BuildPointTable(&ds);
    Gl_BuildCurveTable(&ds);
    ASSERT_GT(Gl_GeomCache()->divisionCount, 2);
    for (uint8_t shown : {1, 0}) {
        view.item_draw[24] = shown;
        RecordingModule module;
        Gl_DrawCurves(&ds);
        std::vector<const Primitive*> points;
        for (const Primitive& p : g_prims)
            if (p.mode == GLC_POINTS) points.push_back(&p);
        if (shown == 0) {
            EXPECT_TRUE(points.empty());
            continue;
        }
        ASSERT_EQ(points.size(), 2u);
        ASSERT_EQ(g_prims.size(), 4u);
        EXPECT_EQ(g_prims[1].mode, GLC_POINTS);
        for (int k = 0; k < 2; k++) {
            EXPECT_FALSE(points[k]->vertices.empty());
            for (const auto& v : points[k]->vertices) EXPECT_EQ(v[1], 5.0f * k);
        }
        EXPECT_EQ(points[0]->vertices.size() + points[1]->vertices.size(), size_t(Gl_GeomCache()->divisionCount));
    }
}

// Coordinate systems: three axes of the symbol length in red, green and blue from the origin;
// one on a hidden layer only while the view shows every layer.
TEST_F(GlCurvesTest, CoordSystemsDrawThreeColouredAxesOnShownLayers)
{
    auto put = [](int32_t id, double x, int32_t layer) {
        CsysRecord c{};
        c.origin[0] = x;
        c.layer = layer;
        EXPECT_TRUE(Db_Write(id, &c));
    };
    put(3, 1.0, 1);
    put(4, 7.0, 77);
    ds.symbolLength = 2.5;
    ds.viewId = 1;
    ASSERT_TRUE(IdList_Add(DBT_VIEW_LAYER_LIST, 1, 1));
    for (uint8_t all : {1, 0}) {
        view.show_all_layers = all;
        RecordingModule module;
        EXPECT_TRUE(Gl_DrawCoordSystems(&ds));
        ASSERT_EQ(g_prims.size(), all ? 6u : 3u);
        for (int k = 0; k < 3; k++) {
            const Primitive& p = g_prims[k];
            EXPECT_EQ(p.mode, GLC_LINES);
            ASSERT_EQ(p.vertices.size(), 2u);
            std::array<float, 3> end = {1, 0, 0}, colour = {0, 0, 0};
            end[k] += 2.5f;
            colour[k] = 1;
            EXPECT_EQ(p.vertices[0], (std::array<float, 3>{1, 0, 0}));
            EXPECT_EQ(p.vertices[1], end) << k;
            EXPECT_EQ(p.color, colour) << k;
        }
    }
}
