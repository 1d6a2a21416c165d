// Surface grids and cells, and solid or volume entries.
#include "render_gdi/gdi_geom_surface.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "geometry/surf_definition.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_solid_face.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Draws a surface as a grid of lines or as filled cells, with an optional label, and hands the
// same cells out one by one to a visitor. Both routes read the record, load its definition into a
// holder that frees it on return, and build a SurfaceGrid, which settles the division counts and
// evaluates the grid points. Cell numbers from one route fit the other only because both build the
// grid from the same accuracy option with at least one cell each way. Solid and volume entries are
// merely routed by their owner type.
constexpr int32_t SURF_DIV_VIEW = 1, SURF_DIV_MESH = 2;
constexpr int32_t GRID_POINT_LIMIT = 1500;

struct DefinitionHolder {
    // Runs on every return after the holder is declared, also when the load failed. A holder must
    // not be copied, because both copies would hand the same definition to Surf_FreeDefinition.
    SurfaceDefinition* d = nullptr;
    ~DefinitionHolder() { Surf_FreeDefinition(&d); }
};

// Checked before each conversion to pixels, since a NaN or infinite coordinate has no integer
// window position.
bool Finite(const double p[3]) { return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]); }

// The division grid of a loaded surface definition: nu by nv cells, the grid point (i, j) in the
// definition's (view-plane) coordinates. A direction whose bounding edges carry a bias takes its
// grid lines from their biased division parameters, blended across the surface; an unbiased one
// is uniform.
struct SurfaceGrid {
    const SurfaceDefinition* d;
    int32_t nu, nv, left;
    bool biasU, biasV;

    // cells: the grid of the filled cells of a hidden-line view, which has at least one cell in
    // each direction: a surface stored without display divisions (a model whose header has no
    // division defaults) still covers what lies behind it.
    SurfaceGrid(const ViewDrawState* ds, const SurfaceRecord& s, const SurfaceDefinition* def, int32_t divMode,
                bool cells)
        : d(def)
    {
        nu = s.divisionsS, nv = s.divisionsT;
        // View mode replaces the surface's own counts with one count for both directions; mesh
        // mode takes u from edge 0 and v from edge 1.
        if (divMode == SURF_DIV_VIEW) nu = nv = ds->view->surface_divisions;
        if (divMode == SURF_DIV_MESH) {
            nu = std::max(d->edge[0].divisionCount, 1);
            nv = std::max(d->edge[1].divisionCount, 1);
        }
        // The limit of 255 keeps i below 256, so 1 + i + 256 * j gives each cell its own number.
        // Without cells a count of 0 stays 0, and Gdi_DrawSurface then skips the grid.
        nu = std::clamp(nu, cells ? 1 : 0, 255), nv = std::clamp(nv, cells ? 1 : 0, 255);
        // The edge facing edge 1 is edge 2 for side code 2 and edge 3 otherwise. With side code 2
        // no edge is left to face edge 0, so u stays uniform whatever the bias of edge 0.
        left = d->sideCode == 2 ? 2 : 3;
        biasU = d->sideCode != 2 && (std::fabs(d->edge[0].bias - 1) > 1e-15 || std::fabs(d->edge[2].bias - 1) > 1e-15);
        biasV = std::fabs(d->edge[1].bias - 1) > 1e-15 || std::fabs(d->edge[left].bias - 1) > 1e-15;
    }
    static double EdgeParam(const CurveEvalBlock& e, bool forward, int32_t k, int32_t n)
    {
        // A direction of n cells has n + 1 points, hence the count passed on, with k running from
        // 0 to n. Eval asks for edges 0 and 1 forward and for the edges facing them backward.
        return Curve_BiasedParamOriented(forward, e.reversed, k, n + 1, e.bias, e.centre, e.geometric, nullptr);
    }
    void Eval(int32_t i, int32_t j, double out[3]) const
    {
        // Both counts must be at least 1 here, or the divisions give no finite parameter.
        double u = static_cast<double>(i) / nu, v = static_cast<double>(j) / nv;
        if (biasU) {
            const double u0 = EdgeParam(d->edge[0], true, i, nu), u1 = EdgeParam(d->edge[2], false, i, nu);
            // Blends linearly between the two edges: with u0 = 0.4 on edge 0, u1 = 0.2 on edge 2
            // and j halfway up, u is 0.3.
            u = u0 + (static_cast<double>(j) / nv) * (u1 - u0);
        }
        if (biasV) {
            const double v0 = EdgeParam(d->edge[left], false, j, nv), v1 = EdgeParam(d->edge[1], true, j, nv);
            v = v0 + (static_cast<double>(i) / nu) * (v1 - v0);
        }
        Surf_EvalDefinition(d, true, u, v, out);
    }
};

}  // namespace

bool Gdi_DrawSurface(ViewDrawState* ds, int32_t surfaceId, int32_t cell)
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return false;
    // Boundaries are drawn here only in a changes-only pass; otherwise the call succeeds without
    // drawing.
    if (s.kind == SURF_BOUNDARY) return ds->changesOnly ? Gdi_DrawBoundary(ds, surfaceId, cell) : true;
    if (!Gdi_LayerVisible(ds, s.layer)) return true;
    const int32_t divMode = Gdi_ItemOption(ds, GDI_ITEM_ACCURACY);
    DefinitionHolder def;
    // An unreadable record has already given false; a definition that does not load only skips
    // this surface.
    if (!Surf_LoadDefinition(ds, surfaceId, &s, &def.d, divMode == SURF_DIV_MESH, false, true)) return true;
    uint16_t word = s.color;
    if (Gdi_ItemMode(ds, VIEW_ITEM_SURFACE) == 1) word = Gdi_ItemWord(ds, VIEW_ITEM_SURFACE);
    if (Gdi_ItemMode(ds, VIEW_ITEM_SURFACE) == 2) word = Gdi_LayerColor(s.layer, s.color);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    const bool filled = Gdi_ItemOn(ds, GDI_ITEM_FILL);
    // Without the fill option a hidden-line cell is painted in the background colour, so it covers
    // what was painted before it and shows only its edges.
    uint32_t fillColor = Gdi_DeviceColor(ds, static_cast<uint16_t>(ds->view->background_color));
    // Bits 8 to 11 of the colour word give the fill type, with 15 folded to 0: 0x0300 gives 3,
    // 0x0F00 gives 0.
    int32_t fillType = (static_cast<uint16_t>(ds->view->background_color) >> 8 & 0xF) % 15;
    uint32_t edgeColor = color;
    int32_t edgeStyle = style;
    if (filled) {
        fillColor = color;
        fillType = (word >> 8 & 0xF) % 15;
        if (Gdi_ItemOn(ds, GDI_ITEM_FILLED_EDGES)) {
            // Mode 2 changes only the colour and keeps the surface's own line style; the other
            // modes take colour and style from the item's word.
            if (Gdi_ItemMode(ds, GDI_ITEM_FILLED_EDGES) == 2) {
                edgeColor = Gdi_DeviceColor(ds, static_cast<uint16_t>(Color_Complement(word)));
            } else {
                const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_FILLED_EDGES);
                edgeColor = Gdi_DeviceColor(ds, w);
                edgeStyle = Gdi_StyleOf(w);
            }
        }
    }
    const bool face = s.kind == SURF_SOLID_FACE;
    if (face && cell > 0) return true;  // a solid face enters a hidden-line view as its facets
    if (face) Gdi_DrawSolidFaceLines(ds, surfaceId, s, word);
    const SurfaceGrid grid(ds, s, def.d, divMode, cell > 0);
    // Zero counts make a solid face skip the grid, as its stored lines are already drawn, yet
    // still reach the label code.
    const int32_t nu = face ? 0 : grid.nu, nv = face ? 0 : grid.nv;
    const bool arrows = Gdi_ItemMode(ds, GDI_ITEM_ACCURACY) == 1;
    auto eval = [&](int32_t i, int32_t j, double out[3]) { grid.Eval(i, j, out); };
    if (nu >= 1 && nv >= 1) {
        // A small unfilled grid is drawn as whole rows and columns, so a line shared by two cells
        // is drawn once. The limit counts the grid plus one spare column: 10 by 5 cells need 66 +
        // 6 = 72 points.
        if (cell == 0 && ds->pointBuffer != nullptr && (nu + 2) * (nv + 1) <= GRID_POINT_LIMIT &&
            ds->pointBufferSize >= (nu + 1) * (nv + 1) * 2 && !filled) {
            int32_t* buf = ds->pointBuffer;
            const int32_t rowLen = nu + 1, count = (nu + 1) * (nv + 1);
            bool ok = true;
            for (int32_t j = 0; j <= nv && ok; j++) {
                double first[3] = {0, 0, 0};
                for (int32_t i = 0; i <= nu; i++) {
                    double p[3];
                    eval(i, j, p);
                    if (!Finite(p)) {
                        ok = false;
                        break;
                    }
                    View_ModelToScreen(ds, p[0], p[1], &buf[2 * (j * rowLen + i)], &buf[2 * (j * rowLen + i) + 1]);
                    if (arrows && i == 0) std::copy(p, p + 3, first);
                    if (arrows && i == 1) Sym_Arrow3D(ds, first, p, color, style, 1, nu > 7 ? nu / 8.0 : 0.0);
                }
            }
            // One bad point gives up the whole grid and the label, because the polylines run
            // through every point.
            if (!ok) return true;
            for (int32_t j = 0; j <= nv; j++) Gdi_Polyline(ds, buf + 2 * j * rowLen, rowLen, color, style);
            // Columns are not contiguous in the row-ordered buffer, so each is gathered behind the
            // grid points before it is drawn.
            int32_t* cols = buf + 2 * count;
            for (int32_t i = 0; i <= nu; i++) {
                for (int32_t j = 0; j <= nv; j++) {
                    cols[2 * j] = buf[2 * (j * rowLen + i)];
                    cols[2 * j + 1] = buf[2 * (j * rowLen + i) + 1];
                }
                Gdi_Polyline(ds, cols, nv + 1, color, style);
            }
        } else {
            // Undoes the cell numbering: cell 516 gives 515 % 256 = 3 along u and 515 / 256 = 2
            // along v.
            const int32_t i0 = cell > 0 ? (cell - 1) % 256 : 0, j0 = cell > 0 ? (cell - 1) / 256 : 0;
            if (cell > 0 && (i0 >= nu || j0 >= nv)) return true;  // no such cell
            const int32_t i1 = cell > 0 ? i0 + 1 : nu, j1 = cell > 0 ? j0 + 1 : nv;
            for (int32_t j = j0; j < j1; j++) {
                // Only a whole surface polls for an abort; an abort ends the drawing but is not
                // reported as a failure.
                if (cell == 0 && View_PollAbort(&ds->abortFlag, ds->pollMode)) return true;
                for (int32_t i = i0; i < i1; i++) {
                    double c[4][3];
                    eval(i, j, c[0]);
                    eval(i + 1, j, c[1]);
                    eval(i + 1, j + 1, c[2]);
                    eval(i, j + 1, c[3]);
                    // Here a bad corner costs only its own cell, unlike in the polyline branch.
                    if (!Finite(c[0]) || !Finite(c[1]) || !Finite(c[2]) || !Finite(c[3])) continue;
                    int32_t w[8];
                    for (int32_t k = 0; k < 4; k++) View_ModelToScreen(ds, c[k][0], c[k][1], &w[2 * k], &w[2 * k + 1]);
                    // A single cell is filled even when the fill option is off, since it has to
                    // hide what lies behind it.
                    const bool fill = filled || cell > 0;
                    Gdi_Polygon(ds, 4, w, edgeColor, edgeStyle, fillColor, fill ? fillType : GDI_FILL_HOLLOW, true,
                                fill, false);
                    if (arrows && i == 0) Sym_Arrow3D(ds, c[0], c[1], color, style, 1, nu > 7 ? nu / 8.0 : 0.0);
                }
            }
            if (cell > 0) return true;
        }
    }
    const int32_t labelMode = Gdi_ItemOption(ds, VIEW_ITEM_SURFACE);
    if (labelMode == 0) return true;
    double m[3];
    // The label sits at the middle of the parameter range, which need not be a grid point.
    Surf_EvalDefinition(def.d, true, 0.5, 0.5, m);
    if (!Finite(m)) return true;
    int32_t x, y;
    View_ModelToScreen(ds, m[0], m[1], &x, &y);
    const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
    const uint16_t labelWord = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
    if (labelMode == 1) View_DrawIdLabel(ds, 'S', surfaceId, x, y, labelWord, word, font, 0, 0);
    if (labelMode == 2 && s.meshProperty != 0)
        View_DrawIdLabel(ds, 'A', s.meshProperty, x, y, labelWord, word, font, 0, 0);
    return true;
}

// The stored owner type decides the route, and an owner that is neither volume nor solid counts as
// a failure, like an unreadable record.
bool Gdi_DrawSolidEntry(ViewDrawState* ds, int32_t id, int32_t extra)
{
    SolidVolumeEntry entry;
    int32_t key = id;
    if (!Db_Read(key, &entry)) return false;
    if (entry.ownerType == DBT_VOLUME) return Gdi_DrawVolume(ds, id, extra);
    if (entry.ownerType != DBT_SOLID) return false;
    return Gdi_DrawSolidBody(ds, id);
}

bool Gdi_ForEachSurfaceCell(ViewDrawState* ds, int32_t surfaceId,
                            const std::function<bool(int32_t cell, const double (*corners)[3])>& visit)
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    // Unlike in Gdi_DrawSurface, an unreadable record is passed over, because false is kept for a
    // visitor that wants to stop.
    if (!Db_Read(key, &s)) return true;
    if (s.kind == SURF_BOUNDARY || s.kind == SURF_SOLID_FACE || !Gdi_LayerVisible(ds, s.layer)) return true;
    const int32_t divMode = Gdi_ItemOption(ds, GDI_ITEM_ACCURACY);
    DefinitionHolder def;
    if (!Surf_LoadDefinition(ds, surfaceId, &s, &def.d, divMode == SURF_DIV_MESH, false, true)) return true;
    const SurfaceGrid grid(ds, s, def.d, divMode, true);
    for (int32_t j = 0; j < grid.nv; j++)
        for (int32_t i = 0; i < grid.nu; i++) {
            double c[4][3];
            grid.Eval(i, j, c[0]);
            grid.Eval(i + 1, j, c[1]);
            grid.Eval(i + 1, j + 1, c[2]);
            grid.Eval(i, j + 1, c[3]);
            if (!Finite(c[0]) || !Finite(c[1]) || !Finite(c[2]) || !Finite(c[3])) continue;
            // Numbers start at 1 because 0 asks Gdi_DrawSurface for the whole surface; i = 0, j =
            // 1 gives 257. The corners live on this stack frame, so the visitor must copy what it
            // wants to keep.
            if (!visit(1 + i + 256 * j, c)) return false;
        }
    return true;
}
