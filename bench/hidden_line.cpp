// A slab of 100 x 100 x 1 bricks (a skin of 20,400 free faces, gently warped so depths vary)
// painted by the GDI hidden-line renderer at 1280 x 1024: each run drops the view's depth list and
// builds, sorts (and in full mode orders) and paints it again; the free faces are built once
// before. Beside it, in the same run, Mesa's off-screen renderer (through the OpenGL module) draws
// the same 40,800 triangles with a depth buffer at the same size.
// Last line: hidden_line quick_ratio=Q full_ratio=F (Mesa's frame time over ours).
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_views.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "entities/elements/elem_faces.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/gdi.h"
#include "platform/gl/gl_device.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "views/color_palette.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr int kW = 1280, kH = 1024;
constexpr int32_t kSide = 100;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

int32_t NodeId(int32_t i, int32_t j, int32_t k) { return 1 + i + (kSide + 1) * (j + (kSide + 1) * k); }
double Warp(int32_t i, int32_t j) { return 8.0 * std::sin(i * 0.05) * std::cos(j * 0.04); }

bool PaintGdi(ViewRecord* view)
{
    HDC dc = Dc_CreateRaster(kW, kH);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kW, kH);
    const bool ok = Gdi_DrawHiddenView(0, &ds);
    View_EndDraw(0, &ds);
    DeleteDC(dc);
    return ok;
}

// Seconds per paint with the depth list built anew each time (at least three paints, 3 s).
double TimeGdi(ViewRecord* view, int32_t style)
{
    view->display_style = style;
    int runs = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (runs < 3 || Seconds(t0) < 3) {
        View_InvalidateCaches(1, false, true, false, false, false, false);
        if (!PaintGdi(view)) return -1;
        runs++;
    }
    return Seconds(t0) / runs;
}

}  // namespace

int main()
{
    char tmpl[] = "/tmp/tarko_hidden_line_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    // The slab's model goes with its folder however the run ends: a benchmark leaves nothing behind.
    struct FolderRemoval {
        std::string dir;
        ~FolderRemoval()
        {
            ModelDirect_Close(false);
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } removal{dir};
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((dir + "/slab.mod").c_str(), &settings)) return 1;
    NodeRecord n{};
    n.layer = 1;
    for (int32_t k = 0; k <= 1; k++)
        for (int32_t j = 0; j <= kSide; j++)
            for (int32_t i = 0; i <= kSide; i++) {
                n.x = i, n.y = j, n.z = Warp(i, j) + 3.0 * k;
                int32_t key = NodeId(i, j, k);
                if (!Db_Write(key, &n)) return 1;
            }
    ElementRecord e{};
    e.elemType = ELEM_SOLID, e.topology = TOPO_BRICK8, e.layer = 1, e.color = 60;
    for (int32_t j = 0; j < kSide; j++)
        for (int32_t i = 0; i < kSide; i++) {
            const int32_t c[8] = {NodeId(i, j, 0), NodeId(i + 1, j, 0), NodeId(i + 1, j + 1, 0), NodeId(i, j + 1, 0),
                                  NodeId(i, j, 1), NodeId(i + 1, j, 1), NodeId(i + 1, j + 1, 1), NodeId(i, j + 1, 1)};
            for (int32_t s = 0; s < 8; s++) e.node[s] = c[s];
            int32_t key = j * kSide + i + 1;
            if (!Db_Write(key, &e)) return 1;
        }
    Db_ClearChangeLog();

    if (!BenchViews_Start()) return 1;
    View_ComputeModelExtents();
    ViewRecord view;
    View_InitDefault(&view, 0);
    view.rotation[0] = -55, view.rotation[1] = 0, view.rotation[2] = -30;
    view.item_draw[VIEW_ITEM_NODE] = 0;
    view.item_draw[VIEW_ITEM_VIEW_AXES] = 0;
    view.item_draw[VIEW_ITEM_ELEMENT] = 1;
    View_CenterOnModel(&view);

    // The skin, built once by the first paint.
    view.display_style = VIEW_STYLE_QUICK_HIDDEN;
    if (!PaintGdi(&view)) return 1;
    int32_t faces = Db_CountRecords(DBT_FREE_FACE, 1);
    const double quick = TimeGdi(&view, VIEW_STYLE_QUICK_HIDDEN);
    const double full = TimeGdi(&view, VIEW_STYLE_FULL_HIDDEN);
    if (quick <= 0 || full <= 0) return 1;
    int32_t entries = Db_CountRecords(DBT_DEPTH_LIST, 1);

    // Mesa: one frame of the OpenGL view renderer makes the window's context, then the skin's
    // triangles are drawn from vertex arrays with the depth test.
    HWND window = BenchViews_OpenGlWindow(kW, kH);
    if (window == 0) return 1;
    ViewRecord glView = view;
    glView.display_style = VIEW_STYLE_QUICK_HIDDEN;
    glView.render_mode = 1;
    {
        HDC dc = Win_GetDC(window);
        ViewDrawState ds;
        View_SetupDrawState(window, dc, &ds, 1, &glView, 0, false, 0, -1);
        View_SetupWindowScale(&ds, 0, 0, kW, kH);
        Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
        if (!Gl_RenderView(window, &ds)) return 1;
        View_EndDraw(window, &ds);
    }
    std::vector<float> v;
    for (int32_t k = 1; k <= faces; k++) {
        FreeFaceRecord f;
        int32_t key = k;
        if (!Db_Read(key, &f, 1)) break;
        ElementRecord r;
        key = f.element;
        if (!Db_Read(key, &r)) return 1;
        int32_t ids[ELEM_FACE_NODES];
        uint8_t edge, tri, mid;
        if (!Gdi_ElementFaceNodes(r, f.face, ids, 0, 0, &edge, &tri, &mid)) continue;
        for (int32_t t : {0, 1, 2, 0, 2, 3}) {
            NodeRecord p;
            key = ids[t];
            if (!Db_Read(key, &p)) return 1;
            v.push_back(static_cast<float>(p.x - kSide / 2.0)), v.push_back(static_cast<float>(p.y - kSide / 2.0));
            v.push_back(static_cast<float>(p.z));
        }
    }
    const GlModuleTable& gl = g_glModule;
    HDC dc = Win_GetDC(window);
    gl.GL_EnableClientState(GLC_VERTEX_ARRAY);
    gl.GL_DisableClientState(GLC_COLOR_ARRAY);
    gl.GL_VertexPointer(3, GLC_FLOAT, 0, v.data());
    gl.GL_Enable(GLC_DEPTH_TEST);
    int frames = 0;
    const auto t0 = std::chrono::steady_clock::now();
    while (frames < 3 || Seconds(t0) < 3) {
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        gl.GL_DrawArrays(GLC_TRIANGLES, 0, static_cast<int32_t>(v.size() / 3));
        gl.GL_Flush();
        SwapBuffers(dc);
        frames++;
    }
    const double mesa = Seconds(t0) / frames;
    gl.GL_DisableClientState(GLC_VERTEX_ARRAY);

    std::printf("\nskin: %d free faces (%d facing the viewer painted), %zu triangles at %d x %d\n", faces, entries,
                v.size() / 9, kW, kH);
    std::printf("quick hidden line: %.4f s a paint (build, sort, paint)\n", quick);
    std::printf("full hidden line:  %.4f s a paint (build, sort, order, paint)\n", full);
    std::printf("Mesa depth buffer: %.4f s a frame\n", mesa);
    std::printf("hidden_line quick_ratio=%.3f full_ratio=%.3f\n", mesa / quick, mesa / full);
    return 0;
}
