// A warped plate of 1000 x 1000 quadrilaterals (1,000,000 elements) drawn by the OpenGL view
// renderer in Quick Hidden Line with Shading into a 1280 x 1024 window under the module's
// software OpenGL: (a) the first frame (cache build from the model, list compile, draw) and (b)
// frames per second replaying valid lists, beside a plain loop drawing the same 2,000,000 lit
// triangles from vertex arrays through the same module in the same context (the limit here), and
// beside gmsh under xvfb-run printing a PNG of the same mesh, timed as a whole run against our
// first frame plus reading the model (reported as skipped when gmsh cannot render here).
// The same plate with a nodal contour of its height, drawn with per-vertex colours and with the
// contour texture: first frame (contour build reported beside it) and replay against the plain
// loop drawing the same triangles with a colour array.
// Last line: gl_render replay_ratio=R first_frame_ratio=F gmsh_ratio=G vertex_ratio=V texture_ratio=T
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
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/gdi.h"
#include "platform/gl/gl_device.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_contour.h"
#include "render_gl/gl_render_state.h"
#include "results/output_store.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

// Builds the plate in a temporary model file, opens it in an OpenGL window and times the renderer
// against bare vertex-array loops in the same context. main goes through model, first frame,
// replay, plain loop, contours, coloured plain loop, gmsh and report in that order. One view
// record is changed along the way, so a later stage draws with what earlier ones set, and the
// vertex array v serves both plain loops. NodeId and Warp keep numbering and heights alike in the
// model and the gmsh mesh. A failed check before the gmsh stage ends the run with exit code 1.
constexpr int kW = 1280, kH = 1024;
constexpr int32_t kSide = 1000;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// Ids start at 1 and run along i first: (0, 0) is 1, (0, 1) is 1002 and the last corner (1000,
// 1000) is 1002001. The contour values further down rely on this order.
int32_t NodeId(int32_t i, int32_t j) { return j * (kSide + 1) + i + 1; }
// The result stays within -40 to 40, the range that the colour bytes of the second plain loop are
// scaled from.
double Warp(int32_t i, int32_t j) { return 40.0 * std::sin(i * 0.01) * std::cos(j * 0.013); }

// Draws one complete frame with a draw state of its own. The result is kept until View_EndDraw has
// run, so the state is closed after a failed frame too.
bool Render(HWND window, ViewRecord* view)
{
    HDC dc = Win_GetDC(window);
    ViewDrawState ds;
    View_SetupDrawState(window, dc, &ds, 1, view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kW, kH);
    const bool ok = Gl_RenderView(window, &ds);
    View_EndDraw(window, &ds);
    return ok;
}

}  // namespace

int main()
{
    // mkdtemp writes the final name over the X characters, so this must be a writable array and
    // not a pointer to a literal.
    char tmpl[] = "/tmp/tarko_gl_render_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((dir + "/plate.mod").c_str(), &settings)) return 1;
    NodeRecord n{};
    n.layer = 1;
    for (int32_t j = 0; j <= kSide; j++)
        for (int32_t i = 0; i <= kSide; i++) {
            n.x = i, n.y = j, n.z = Warp(i, j);
            int32_t key = NodeId(i, j);
            if (!Db_Write(key, &n)) return 1;
        }
    ElementRecord e{};
    e.elemType = ELEM_PLATE, e.topology = TOPO_QUAD4, e.layer = 1, e.color = 60;
    for (int32_t j = 0; j < kSide; j++)
        for (int32_t i = 0; i < kSide; i++) {
            // The corners go round the quadrilateral, not row by row: element 1 gets nodes 1, 2,
            // 1003, 1002.
            e.node[0] = NodeId(i, j), e.node[1] = NodeId(i + 1, j);
            e.node[2] = NodeId(i + 1, j + 1), e.node[3] = NodeId(i, j + 1);
            int32_t key = j * kSide + i + 1;
            if (!Db_Write(key, &e)) return 1;
        }
    Db_ClearChangeLog();

    if (!BenchViews_Start()) return 1;
    HWND window = BenchViews_OpenGlWindow(kW, kH);
    if (window == 0) return 1;
    View_ComputeModelExtents();
    ViewRecord view;
    View_InitDefault(&view, 0);
    view.rotation[0] = -50, view.rotation[1] = 0, view.rotation[2] = -30;
    view.item_draw[VIEW_ITEM_NODE] = 0;
    view.item_draw[VIEW_ITEM_VIEW_AXES] = 0;
    // The plain loop draws triangles only: no workplane and no snap grid either.
    view.item_draw[VIEW_ITEM_WORKPLANE] = view.item_draw[VIEW_ITEM_GRID] = 0;
    view.item_draw[VIEW_ITEM_ELEMENT] = 1;
    view.item_draw[28] = 1;  // Shading
    view.display_style = VIEW_STYLE_QUICK_HIDDEN;
    view.render_mode = 1;
    View_CenterOnModel(&view);

    // (a) the first frame.
    Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
    // The clock starts after everything has been marked dirty, so the rebuild falls inside the
    // timed frame.
    auto t0 = std::chrono::steady_clock::now();
    if (!Render(window, &view)) return 1;
    const double first = Seconds(t0);
    // (b) replay of the valid lists.
    int frames = 0;
    t0 = std::chrono::steady_clock::now();
    // Runs for at least 3 frames and at least 5 seconds. Frames of 2 s give 3 frames in 6 s, while
    // frames of 0.1 s give about 50.
    while (frames < 3 || Seconds(t0) < 5) {
        if (!Render(window, &view)) return 1;
        frames++;
    }
    const double replayFps = frames / Seconds(t0);

    // The plain loop: the same triangles from vertex arrays, lit, in the window's context.
    const GlModuleTable& gl = g_glModule;
    std::vector<float> v, nrm;
    // Each quadrilateral needs 18 floats: 2 triangles of 3 corners with 3 coordinates. That makes
    // 18,000,000 floats here, and as many again for the normals.
    v.reserve(static_cast<size_t>(kSide) * kSide * 18);
    nrm.reserve(v.capacity());
    for (int32_t j = 0; j < kSide; j++)
        for (int32_t i = 0; i < kSide; i++) {
            const int32_t q[4][2] = {{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}};
            // Splits the quadrilateral along the diagonal from corner 0 to corner 2; both
            // triangles keep the same winding.
            for (int32_t t : {0, 1, 2, 0, 2, 3}) {
                // Shifts x and y so that the plate is centred on the origin, from -500 to 500; the
                // height is left as it is.
                v.push_back(q[t][0] - kSide / 2.0f), v.push_back(q[t][1] - kSide / 2.0f);
                v.push_back(static_cast<float>(Warp(q[t][0], q[t][1])));
                // One constant normal serves every vertex. The shading is not that of the warped
                // surface, but lighting still has a normal to work on.
                nrm.push_back(0), nrm.push_back(0), nrm.push_back(1);
            }
        }
    HDC dc = Win_GetDC(window);
    gl.GL_EnableClientState(GLC_VERTEX_ARRAY);
    gl.GL_EnableClientState(0x8075);  // normal array
    // An array left enabled by earlier drawing would be read for each vertex through whatever
    // pointer was last set.
    gl.GL_DisableClientState(GLC_COLOR_ARRAY);
    // OpenGL keeps only the address, so v and nrm must not grow or be freed while they are drawn
    // from.
    gl.GL_VertexPointer(3, GLC_FLOAT, 0, v.data());
    gl.GL_NormalPointer(GLC_FLOAT, 0, nrm.data());
    gl.GL_Enable(GLC_LIGHTING);
    gl.GL_Enable(GLC_LIGHT0);
    gl.GL_Enable(GLC_DEPTH_TEST);
    int plain = 0;
    t0 = std::chrono::steady_clock::now();
    while (plain < 3 || Seconds(t0) < 5) {
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        // The count is in vertices, not triangles: 18,000,000 floats over 3 is 6,000,000 vertices.
        gl.GL_DrawArrays(GLC_TRIANGLES, 0, static_cast<int32_t>(v.size() / 3));
        gl.GL_Flush();
        SwapBuffers(dc);
        plain++;
    }
    const double plainFps = plain / Seconds(t0);
    // The renderer draws in this same context next, so the arrays of the plain loop are switched
    // off first.
    gl.GL_DisableClientState(GLC_VERTEX_ARRAY);
    gl.GL_DisableClientState(0x8075);

    // Contours of the height, per-vertex (0) and texture (1).
    const int32_t outSet = Out_CreateSet(0, 0, 0.0, "bench");
    // A failed set leaves data at 0, so the single test below catches both failures before any
    // value is written.
    const int32_t data = outSet > 0 ? Out_CreateVectorOfKind(outSet, 1, 0, 7, "height") : 0;
    std::vector<double> heights;
    heights.reserve(static_cast<size_t>(kSide + 1) * (kSide + 1));
    // Same loop order as NodeId, so entry k belongs to node k + 1 and the whole vector can be
    // stored as one range starting at id 1.
    for (int32_t j = 0; j <= kSide; j++)
        for (int32_t i = 0; i <= kSide; i++) heights.push_back(Warp(i, j));
    OutputVectorRecord rec{};
    if (data == 0 || !Out_PutValueRange(static_cast<int32_t>(heights.size()), 1, data, heights.data()) ||
        !Out_ReadVector(outSet, 1, &rec))
        return 1;
    rec.entityKind = 7;
    if (!Out_FinishVector(outSet, 1, true, &rec)) return 1;
    view.output_set = outSet;
    view.contour_vector = 1;
    view.contour_style = CONTOUR_STYLE_CONTOUR;
    double contourFirst[2] = {}, contourFps[2] = {}, contourBuild = 0;
    for (int32_t kind = 0; kind < 2; kind++) {
        view.item_color_mode[80] = static_cast<uint8_t>(kind);
        // Marks everything dirty again for each kind, so the second first frame does not profit
        // from the lists of the previous kind.
        Gl_MarkDirty(1, false, true, GL_DIRTY_ALL);
        t0 = std::chrono::steady_clock::now();
        if (!Render(window, &view)) return 1;
        contourFirst[kind] = Seconds(t0);
        int k = 0;
        t0 = std::chrono::steady_clock::now();
        while (k < 3 || Seconds(t0) < 5) {
            if (!Render(window, &view)) return 1;
            k++;
        }
        contourFps[kind] = k / Seconds(t0);
    }
    {
        HDC cdc = Win_GetDC(window);
        ViewDrawState ds;
        View_SetupDrawState(window, cdc, &ds, 1, &view, 0, false, 0, -1);
        // Times only the two contour steps, on a separate draw state and without drawing a frame.
        // The view still holds the texture setting from the last pass above.
        t0 = std::chrono::steady_clock::now();
        Gl_BuildContourData(&ds, 1.0, outSet);
        Gl_FilterCriteria(&ds, 1.0);
        contourBuild = Seconds(t0);
        View_EndDraw(window, &ds);
    }
    // The plain loop with a colour per vertex.
    std::vector<uint8_t> colours;
    colours.reserve(v.size());
    // Starts at 2 and steps by 3 to pick the height of each vertex.
    for (size_t k = 2; k < v.size(); k += 3) {
        // Maps -40 to 0 and 40 to 255. A height of 0 gives 127.5, which rounds to 128, so that
        // vertex gets the colour 128, 127, 128.
        const uint8_t c = static_cast<uint8_t>(std::lround((v[k] + 40.0f) / 80.0f * 255.0f));
        colours.push_back(c), colours.push_back(static_cast<uint8_t>(255 - c)), colours.push_back(128);
    }
    gl.GL_EnableClientState(GLC_VERTEX_ARRAY);
    gl.GL_EnableClientState(GLC_COLOR_ARRAY);
    // The pointer is set again because the renderer has used the context since the first loop.
    gl.GL_VertexPointer(3, GLC_FLOAT, 0, v.data());
    gl.GL_ColorPointer(3, GLC_UNSIGNED_BYTE, 0, colours.data());
    // With lighting on, the vertex colours would not be used directly as the final colour.
    gl.GL_Disable(GLC_LIGHTING);
    int plainColour = 0;
    t0 = std::chrono::steady_clock::now();
    while (plainColour < 3 || Seconds(t0) < 5) {
        gl.GL_Clear(GLC_COLOR_BUFFER_BIT | GLC_DEPTH_BUFFER_BIT);
        gl.GL_DrawArrays(GLC_TRIANGLES, 0, static_cast<int32_t>(v.size() / 3));
        gl.GL_Flush();
        SwapBuffers(dc);
        plainColour++;
    }
    const double plainColourFps = plainColour / Seconds(t0);
    gl.GL_DisableClientState(GLC_VERTEX_ARRAY);

    // gmsh: the same mesh printed to a PNG under xvfb-run, as a whole run.
    double gmsh = -1;
    {
        FILE* f = std::fopen((dir + "/plate.msh").c_str(), "w");
        if (f != nullptr) {
            std::fprintf(f, "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n%d\n", (kSide + 1) * (kSide + 1));
            for (int32_t j = 0; j <= kSide; j++)
                for (int32_t i = 0; i <= kSide; i++) std::fprintf(f, "%d %d %d %.6g\n", NodeId(i, j), i, j, Warp(i, j));
            std::fprintf(f, "$EndNodes\n$Elements\n%d\n", kSide * kSide);
            for (int32_t j = 0; j < kSide; j++)
                for (int32_t i = 0; i < kSide; i++)
                    std::fprintf(f, "%d 3 2 1 1 %d %d %d %d\n", j * kSide + i + 1, NodeId(i, j), NodeId(i + 1, j),
                                 NodeId(i + 1, j + 1), NodeId(i, j + 1));
            std::fprintf(f, "$EndElements\n");
            // Closing flushes the buffered text, so gmsh finds the whole mesh on disk.
            std::fclose(f);
            if (FILE* g = std::fopen((dir + "/print.geo").c_str(), "w")) {
                std::fprintf(g,
                             "Merge \"plate.msh\";\nGeneral.GraphicsWidth = %d;\nGeneral.GraphicsHeight = %d;\n"
                             "Mesh.SurfaceFaces = 1;\nPrint \"plate.png\";\nExit;\n",
                             kW, kH);
                std::fclose(g);
            }
            // Changing into the folder first makes the relative names in print.geo, and the log,
            // resolve there.
            const std::string cmd = "cd '" + dir + "' && xvfb-run -a gmsh print.geo > gmsh.log 2>&1";
            t0 = std::chrono::steady_clock::now();
            // The status is nonzero if the cd, xvfb-run or gmsh fails. The time includes starting
            // the virtual display and the gmsh process.
            const int rc = std::system(cmd.c_str());
            const double took = Seconds(t0);
            // A zero status alone does not prove that a picture was written, so the PNG must exist
            // as well.
            if (rc == 0 && std::filesystem::exists(dir + "/plate.png")) gmsh = took;
        }
    }
    std::error_code ec;
    // The error_code overload does not throw, so a folder that cannot be removed does not stop the
    // report.
    std::filesystem::remove_all(dir, ec);
    std::printf("first frame  %.3f s (cache build, list compile, draw of %d elements)\n", first, kSide * kSide);
    std::printf("replay       %.2f frames/s (%d frames)\n", replayFps, frames);
    std::printf("plain loop   %.2f frames/s (%d frames of %d lit triangles)\n", plainFps, plain, 2 * kSide * kSide);
    std::printf("first frame ratio: plain-loop frame time over our first frame\n");
    if (gmsh > 0) std::printf("gmsh         %.3f s (whole run under xvfb-run)\n", gmsh);
    else std::printf("gmsh         skipped (it could not render here)\n");
    std::printf("contour build %.3f s (node values, range, corner levels)\n", contourBuild);
    std::printf("vertex colours  first frame %.3f s, replay %.2f frames/s\n", contourFirst[0], contourFps[0]);
    std::printf("texture         first frame %.3f s, replay %.2f frames/s\n", contourFirst[1], contourFps[1]);
    std::printf("plain coloured  %.2f frames/s\n", plainColourFps);
    // Above 1 the renderer beats the plain coloured loop: 12 frames/s against 10 gives 1.20.
    const double V = contourFps[0] / plainColourFps, T = contourFps[1] / plainColourFps;
    // Compares times, not rates: a plain loop at 10 frames/s takes 0.1 s a frame, so a first frame
    // of 2 s gives 0.050.
    const double F = (1.0 / plainFps) / first;
    if (gmsh > 0)
        std::printf(
            "gl_render replay_ratio=%.2f first_frame_ratio=%.3f gmsh_ratio=%.2f vertex_ratio=%.2f texture_ratio=%.2f\n",
            replayFps / plainFps, F, gmsh / first, V, T);
    else
        std::printf(
            "gl_render replay_ratio=%.2f first_frame_ratio=%.3f gmsh_ratio=skipped vertex_ratio=%.2f texture_ratio=%.2f\n",
            replayFps / plainFps, F, V, T);
    return 0;
}
