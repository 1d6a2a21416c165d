// Live cutting-plane frames of a rendered Section Cut view: a 100 x 100 x 100 block of hexahedra
// (1,000,000 elements) with the nodal field f = x + 2y + 3z, drawn once through the OpenGL view
// renderer under the module's software OpenGL, then timed per dynamic frame (cut of every element
// by the plane, list compile, draw) over planes sweeping through the block; beside gmsh cutting
// the same mesh and field with its CutPlane plugin in the same run (per cut, the mesh and view
// hand-over untimed).
// Last line: gl_section cut_ratio=C fps=N (gmsh's time per cut over ours; our frames per second)
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/bench_views.h"
#include "bench/hex_block.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/gdi.h"
#include "platform/gl/gl_device.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_paint.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_view.h"
#include "render_gl/gl_slots.h"
#include "results/output_store.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

constexpr int kW = 800, kH = 600;
constexpr int kSide = 100;
constexpr int kCuts = 10;

double Field(int i, int j, int k) { return 0.01 * i + 2 * 0.01 * j + 3 * 0.01 * k; }

// The level of cut c: planes z = const sweeping through the inside of the unit block.
double Level(int c) { return 0.05 + 0.9 * c / (kCuts - 1); }

}  // namespace

int main()
{
    char tmpl[] = "/tmp/tarko_gl_section_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    if (!hex_block::BuildModel(dir + "/block.mod", kSide)) return 1;
    const int32_t set = Out_CreateSet(0, 0, 0.0, "cut");
    const int32_t data = Out_CreateVectorOfKind(set, 1000, 0, OUT_KIND_NODAL, "f");
    if (set <= 0 || data == 0) return 1;
    for (int k = 0; k <= kSide; k++)
        for (int j = 0; j <= kSide; j++)
            for (int i = 0; i <= kSide; i++) {
                const double f = Field(i, j, k);
                if (!Out_PutValueRange(1, hex_block::NodeId(kSide, i, j, k), data, &f)) return 1;
            }
    OutputVectorRecord r{};
    if (!Out_ReadVector(set, 1000, &r)) return 1;
    r.entityKind = OUT_KIND_NODAL;
    if (!Out_FinishVector(set, 1000, true, &r)) return 1;
    Db_ClearChangeLog();

    if (!BenchViews_Start()) return 1;
    HWND window = BenchViews_OpenGlWindow(kW, kH);
    if (window == 0) return 1;
    View_ComputeModelExtents();
    ViewRecord view;
    View_InitDefault(&view, 0);
    view.rotation[0] = -60, view.rotation[1] = 0, view.rotation[2] = -30;
    for (int32_t item : {VIEW_ITEM_NODE, VIEW_ITEM_POINT, VIEW_ITEM_CURVE, VIEW_ITEM_CSYS, VIEW_ITEM_VIEW_AXES})
        view.item_draw[item] = 0;
    view.display_style = VIEW_STYLE_FULL_HIDDEN;
    view.render_mode = 1;
    view.output_set = set;
    view.contour_vector = 1000;
    view.contour_style = CONTOUR_STYLE_SECTION_CUT;
    view.section_normal[0] = 0, view.section_normal[1] = 0, view.section_normal[2] = 1;
    view.section_origin[0] = view.section_origin[1] = 0.5, view.section_origin[2] = Level(0);
    View_CenterOnModel(&view);

    // The first picture: cache, contour data and the section cut, as the view opens.
    HDC dc = Win_GetDC(window);
    ViewDrawState ds;
    View_SetupDrawState(window, dc, &ds, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kW, kH);
    double t = hex_block::Now();
    if (!Gl_RenderView(window, &ds)) {
        std::fprintf(stderr, "the first picture failed\n");
        return 1;
    }
    const double first = hex_block::Now() - t;
    View_EndDraw(window, &ds);

    // Dynamic frames: the command prepares the cut once, then each move of its scroll bar cuts,
    // compiles and draws one plane.
    ViewDrawState live;
    View_SetupDrawState(window, dc, &live, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&live, 0, 0, kW, kH);
    Gl_PrepareSectionCut(&live);
    const GlCutFrame frame = Gl_CutFrameOf(view.section_normal);
    t = hex_block::Now();
    int64_t triangles = 0;
    for (int c = 0; c < kCuts; c++) {
        const double p[3] = {0.5, 0.5, Level(c)};
        double uvw[3];
        Gl_CutFrameToFrame(frame, p, uvw);
        if (!Gl_DynamicSectionFrame(&live, uvw[0])) {
            std::fprintf(stderr, "a cutting frame failed\n");
            return 1;
        }
        triangles += Gl_TriangleList()->count / 21;
    }
    const double ours = (hex_block::Now() - t) / kCuts;
    View_EndDraw(window, &live);
    std::printf("mesh         %d hexahedra, field f = x + 2y + 3z\n", kSide * kSide * kSide);
    std::printf("first frame  %.3f s (cache, contours, cut)\n", first);
    std::printf("ours         %.4f s per cutting frame (%.0f triangles a frame)\n", ours,
                static_cast<double>(triangles) / kCuts);

    // gmsh: the same mesh and nodal field (untimed), then the plugin run once per plane.
    hex_block::GmshAddBlock(kSide);
    const int tag = gmsh::view::add("f");
    std::vector<std::size_t> tags;
    std::vector<std::vector<double>> values;
    for (int k = 0; k <= kSide; k++)
        for (int j = 0; j <= kSide; j++)
            for (int i = 0; i <= kSide; i++) {
                tags.push_back(static_cast<std::size_t>(hex_block::NodeId(kSide, i, j, k)));
                values.push_back({Field(i, j, k)});
            }
    gmsh::view::addModelData(tag, 0, "block", "NodeData", tags, values);
    std::vector<int> views;
    gmsh::view::getTags(views);
    const double viewIndex = static_cast<double>(views.size()) - 1;
    t = hex_block::Now();
    for (int c = 0; c < kCuts; c++) {
        gmsh::plugin::setNumber("CutPlane", "A", 0);
        gmsh::plugin::setNumber("CutPlane", "B", 0);
        gmsh::plugin::setNumber("CutPlane", "C", 1);
        gmsh::plugin::setNumber("CutPlane", "D", -Level(c));
        gmsh::plugin::setNumber("CutPlane", "View", viewIndex);
        gmsh::plugin::run("CutPlane");
    }
    const double peer = (hex_block::Now() - t) / kCuts;
    gmsh::finalize();
    std::printf("gmsh         %.4f s per cut (CutPlane plugin)\n", peer);
    std::printf("gl_section cut_ratio=%.2f fps=%.1f\n", peer / ours, 1.0 / ours);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
