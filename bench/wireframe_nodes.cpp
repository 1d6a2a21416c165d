// One million nodes drawn with their marks by the wireframe renderer into a 1280 x 1024 raster,
// against ImageMagick drawing the same projected points from an MVG file, timed in the same run.
// Both pictures are checked to hold a mark at the first node's position.
// Last line: wireframe_nodes ratio=R (ImageMagick's time over ours; 1 or more meets the goal).
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

constexpr int kW = 1280, kH = 1024;
constexpr int32_t kNodes = 1000000;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// The model, palette, view and draw state are built before the clock starts. The draw state that
// serves the timed drawing then also projects every node for ImageMagick's file, so it is ended
// only after that loop. The exit status rests on the drawing call and the two mark checks; a low
// ratio alone does not fail the run.
int main()
{
    char tmpl[] = "/tmp/tarko_wireframe_nodes_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((dir + "/nodes.mod").c_str(), &settings)) {
        std::fprintf(stderr, "cannot create the model in %s\n", dir.c_str());
        return 1;
    }
    // A 1000 by 1000 grid, slightly sheared so that the projected marks do not all share rows.
    NodeRecord n{};
    n.layer = 1;
    n.color = 4;
    for (int32_t id = 1; id <= kNodes; id++) {
        // IDs run along x first: ID 1 gives i = 0, j = 0, ID 1000 gives i = 999, j = 0, and ID
        // 1001 gives i = 0, j = 1, stored at x = 0.00037, y = 1.
        const int32_t i = (id - 1) % 1000, j = (id - 1) / 1000;
        n.x = i + 0.37 * j / 1000.0;
        n.y = j + 0.21 * i / 1000.0;
        n.z = 0;
        int32_t key = id;
        if (!Db_Write(key, &n)) return 1;
    }
    Db_ClearChangeLog();
    if (!Color_CreatePalette("", "")) return 1;
    Gdi_InstallRenderer();
    View_ComputeModelExtents();
    ViewRecord view;
    View_InitDefault(&view, 0);
    view.item_draw[VIEW_ITEM_NODE] = 1;
    View_CenterOnModel(&view);

    HDC dc = Dc_CreateRaster(kW, kH);
    // The check for a mark takes any nonzero colour as drawn, which holds only on a raster that
    // starts black.
    PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kW, kH);
    const auto t0 = std::chrono::steady_clock::now();
    const bool drawn = Gdi_DrawWireframe(0, &ds);
    const double oursSeconds = Seconds(t0);

    // The same projected positions as points of an MVG picture.
    const std::string mvg = dir + "/nodes.mvg";
    FILE* f = std::fopen(mvg.c_str(), "wb");
    if (f == nullptr) return 1;
    // The viewbox has the raster's size, so a point's coordinates are its pixel. The rectangle is
    // filled black before the fill turns red, so red in the picture comes from the points.
    std::fprintf(f, "viewbox 0 0 %d %d\nfill black\nrectangle 0,0 %d,%d\nfill red\n", kW, kH, kW, kH);
    int32_t firstX = -1, firstY = -1;
    for (int32_t id = 1; id <= kNodes; id++) {
        int32_t key = id;
        if (!Db_Read(key, &n)) return 1;
        double p[3];
        if (!View_ProjectEntity(&ds, DBT_NODE, id, p, &n.x, &n.y, &n.z)) return 1;
        int32_t x, y;
        View_ModelToScreen(&ds, p[0], p[1], &x, &y);
        if (id == 1) firstX = x, firstY = y;
        std::fprintf(f, "point %d,%d\n", x, y);
    }
    // Closing flushes the buffered points; convert, a separate process, would otherwise read a
    // cut-off file.
    std::fclose(f);
    int w, h;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    // The bounds are tested first, so a first node projected outside the raster counts as missing
    // and no pixel is read out of range. The mask leaves the top byte out of the comparison with
    // black.
    const bool oursMarked =
        firstX >= 0 && firstX < w && firstY >= 0 && firstY < h && (px[firstY * w + firstX] & 0xFFFFFF) != 0;
    View_EndDraw(0, &ds);

    const std::string out = dir + "/peer.txt";
    // Cropping to the first node's pixel makes the text output list that single pixel, and 8-bit
    // depth writes pure red as #FF0000, the string searched for below.
    const std::string cmd = "convert 'mvg:" + mvg + "' -depth 8 -crop 1x1+" + std::to_string(firstX) + "+" +
                            std::to_string(firstY) + " txt:'" + out + "'";
    // This time covers the whole command: starting the process, parsing the file, drawing, and
    // writing the cropped pixel.
    const auto t1 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double peerSeconds = Seconds(t1);
    std::string peer;
    if (FILE* g = std::fopen(out.c_str(), "rb")) {
        char buf[512];
        size_t k;
        while ((k = std::fread(buf, 1, sizeof buf, g)) > 0) peer.append(buf, k);
        std::fclose(g);
    }
    const bool peerMarked = rc == 0 && peer.find("#FF0000") != std::string::npos;
    std::error_code ec;
    // With the error code overload a failed removal does not throw, so the results are still
    // printed.
    std::filesystem::remove_all(dir, ec);
    ModelDirect_Reset();

    std::printf("ours        %.3f s (%d nodes, first mark %s)\n", oursSeconds, kNodes,
                oursMarked ? "drawn" : "missing");
    std::printf("imagemagick %.3f s (status %d, first point %s)\n", peerSeconds, rc, peerMarked ? "drawn" : "missing");
    std::printf("wireframe_nodes ratio=%.2f\n", peerSeconds / oursSeconds);
    return drawn && oursMarked && peerMarked ? 0 : 1;
}
