// A 300 x 300 plate of quadrilaterals drawn filled with their edges by the wireframe renderer into
// a 1280 x 1024 raster, records read from the model database, against ImageMagick drawing the
// same projected quadrilaterals from an MVG file, timed in the same run. Both pictures are checked
// to hold the fill colour at the middle of the first element.
// Last line: render_elements ratio=R (ImageMagick's time over ours; 1 or more meets the goal).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/view_record.h"
#include "platform/cfb/cfb.h"
#include "platform/gdi/gdi.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_wireframe.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

constexpr int kW = 1280, kH = 1024;
constexpr int32_t kSide = 300;

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// IDs start at 1 and run row by row with kSide + 1 nodes to a row: (0, 0) is node 1, (300, 0) is
// 301, (0, 1) is 302 and the last corner (300, 300) is 90601.
int32_t NodeId(int32_t i, int32_t j) { return j * (kSide + 1) + i + 1; }

}  // namespace

int main()
{
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char tmpl[] = "/tmp/tarko_render_elements_XXXXXX";
    if (mkdtemp(tmpl) == nullptr) return 1;
    const std::string dir = tmpl;
    ModelDirect_Reset();
    Cfb_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((dir + "/plate.mod").c_str(), &settings)) {
        std::fprintf(stderr, "cannot create the model in %s\n", dir.c_str());
        return 1;
    }
    NodeRecord n{};
    n.layer = 1;
    // Both loops run to kSide inclusive, because 300 elements in a row need 301 nodes.
    for (int32_t j = 0; j <= kSide; j++)
        for (int32_t i = 0; i <= kSide; i++) {
            n.x = i, n.y = j, n.z = 0;
            int32_t key = NodeId(i, j);
            if (!Db_Write(key, &n)) return 1;
        }
    ElementRecord e{};
    e.elemType = ELEM_PLATE, e.topology = TOPO_QUAD4, e.layer = 1, e.color = 60;
    for (int32_t j = 0; j < kSide; j++)
        for (int32_t i = 0; i < kSide; i++) {
            // The corners go round the quadrilateral, not across it: element 1 gets nodes 1, 2,
            // 303 and 302.
            e.node[0] = NodeId(i, j), e.node[1] = NodeId(i + 1, j);
            e.node[2] = NodeId(i + 1, j + 1), e.node[3] = NodeId(i, j + 1);
            int32_t key = j * kSide + i + 1;
            if (!Db_Write(key, &e)) return 1;
        }
    Db_ClearChangeLog();
    if (!Color_CreatePalette("", "")) return 1;
    Gdi_InstallRenderer();
    View_ComputeModelExtents();
    ViewRecord view;
    View_InitDefault(&view, 0);
    view.rotation[0] = view.rotation[1] = view.rotation[2] = 0;
    view.item_draw[VIEW_ITEM_NODE] = 0;
    view.item_draw[VIEW_ITEM_ELEMENT] = 1;
    view.item_draw[GDI_ITEM_FILL] = 1;
    view.item_draw[GDI_ITEM_FILLED_EDGES] = 1;
    view.item_color_mode[GDI_ITEM_FILLED_EDGES] = 1;
    view.item_color[GDI_ITEM_FILLED_EDGES] = 0;
    View_CenterOnModel(&view);

    HDC dc = Dc_CreateRaster(kW, kH);
    // The raster is blackened before the clock starts; the MVG file paints its own black rectangle
    // to get the same background.
    PatBlt(dc, 0, 0, kW, kH, BLACKNESS);
    ViewDrawState ds;
    View_SetupDrawState(0, dc, &ds, 1, &view, 0, false, 0, -1);
    View_SetupWindowScale(&ds, 0, 0, kW, kH);
    // Only the draw call is inside our time; building the model and setting up the view are not.
    const auto t0 = std::chrono::steady_clock::now();
    const bool drawn = Gdi_DrawWireframe(0, &ds);
    const double oursSeconds = Seconds(t0);

    // The mask drops the top byte, so that the value can be compared with a masked raster pixel.
    // Red sits in the lowest byte, which is why the hex colours below print the low byte first:
    // 0x0000FF becomes #FF0000.
    const uint32_t fill = Color_ToRgb(ds.palette, Color_ToDevice(0, ds.palette, 60)) & 0xFFFFFF;
    const std::string mvg = dir + "/plate.mvg";
    FILE* f = std::fopen(mvg.c_str(), "wb");
    if (f == nullptr) return 1;
    std::fprintf(f, "viewbox 0 0 %d %d\nfill black\nrectangle 0,0 %d,%d\nfill #%02X%02X%02X\nstroke black\n", kW, kH,
                 kW, kH, fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF);
    int32_t probeX = 0, probeY = 0;
    for (int32_t j = 0; j < kSide; j++)
        for (int32_t i = 0; i < kSide; i++) {
            std::fputs("polygon", f);
            const int32_t corner[4] = {NodeId(i, j), NodeId(i + 1, j), NodeId(i + 1, j + 1), NodeId(i, j + 1)};
            int32_t sx = 0, sy = 0;
            // Each corner is projected through the same draw state that our renderer used, so
            // ImageMagick gets the same pixel coordinates and does no projection of its own.
            for (int32_t id : corner) {
                int32_t key = id;
                if (!Db_Read(key, &n)) return 1;
                double p[3];
                if (!View_ProjectEntity(&ds, DBT_NODE, id, p, &n.x, &n.y, &n.z)) return 1;
                int32_t x, y;
                View_ModelToScreen(&ds, p[0], p[1], &x, &y);
                sx += x, sy += y;
                std::fprintf(f, " %d,%d", x, y);
            }
            std::fputc('\n', f);
            // The probe is the mean of the first element's four corners in whole pixels: x values
            // 100, 103, 103 and 100 sum to 406 and give 101.
            if (i == 0 && j == 0) probeX = sx / 4, probeY = sy / 4;
        }
    // Closing flushes the buffered polygons; convert would otherwise read a truncated file.
    std::fclose(f);
    int w, h;
    const uint32_t* px = Dc_Pixels(dc, &w, &h);
    // The bounds are tested first, so a probe outside the raster gives false without reading px.
    const bool oursFilled =
        probeX >= 0 && probeX < w && probeY >= 0 && probeY < h && (px[probeY * w + probeX] & 0xFFFFFF) == fill;
    View_EndDraw(0, &ds);

    const std::string out = dir + "/peer.txt";
    // +antialias turns smoothing off, the crop leaves just the probe pixel, and -depth 8 makes its
    // text form two hex digits a channel, as the search string below expects.
    const std::string cmd = "convert +antialias 'mvg:" + mvg + "' -depth 8 -crop 1x1+" + std::to_string(probeX) + "+" +
                            std::to_string(probeY) + " txt:'" + out + "'";
    // This time covers the whole convert process: starting up, parsing the file, drawing, and
    // writing the one-pixel text.
    const auto t1 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double peerSeconds = Seconds(t1);
    std::string peer;
    // If convert left no file, peer stays empty and the colour search fails.
    if (FILE* g = std::fopen(out.c_str(), "rb")) {
        char buf[512];
        size_t k;
        while ((k = std::fread(buf, 1, sizeof buf, g)) > 0) peer.append(buf, k);
        std::fclose(g);
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "#%02X%02X%02X", fill & 0xFF, (fill >> 8) & 0xFF, (fill >> 16) & 0xFF);
    const bool peerFilled = rc == 0 && peer.find(hex) != std::string::npos;
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    ModelDirect_Reset();

    std::printf("ours        %.3f s (%d elements, first element %s)\n", oursSeconds, kSide * kSide,
                oursFilled ? "filled" : "not filled");
    std::printf("imagemagick %.3f s (status %d, first element %s)\n", peerSeconds, rc,
                peerFilled ? "filled" : "not filled");
    std::printf("render_elements ratio=%.2f\n", peerSeconds / oursSeconds);
    // The exit code depends on the drawing and the two colour checks alone; a poor ratio still
    // returns 0.
    return drawn && oursFilled && peerFilled ? 0 : 1;
}
