// Solid faces from their display facets or engine edges, one facet of a hidden-line view, and
// solid bodies through their engine's edge list.
#include "render_gdi/gdi_solid_face.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/solid_record.h"
#include "core/records/surface_facet_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/util/color_words.h"
#include "render_gdi/gdi_elem_color.h"
#include "render_gdi/gdi_elem_face.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_geom_curves.h"
#include "render_gdi/gdi_hidden.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_table.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

// Draws solid faces and bodies from two sources: the facet and vertex records stored under the
// surface's ID, and the edge curves listed by the engine. Facet record 1 is a header and the
// records from 2 up are triangles or polylines, so the loops here start at 2 and tell them apart
// with SurfaceFacet_IsLine. Gdi_ForEachSolidFacet hands out triangles with their record IDs, and
// Gdi_DrawHiddenSurface takes such an ID and paints that one triangle. A vertex that does not read
// or project costs its own triangle or line, while the rest of the picture goes on.
constexpr int32_t FACET_PIECE_MAX = 65535;  // depth entries name their piece in 16 bits

// Record 1's first word of a face's facet table: no triangle lies at or past it. 0 without a table.
int32_t FacetEnd(int32_t surfaceId)
{
    SurfaceFacetRecord head;
    // An end below 2 counts as no table, because record 1 is this header and triangles can start
    // at 2 at the earliest.
    return surfaceId >= 1 && Db_Read(1, &head, surfaceId) && head.point[0] >= 2 ? head.point[0] : 0;
}


// The facet records of a face from `from` up to `to`, in ascending ID, that read.
template <typename Fn> bool EachFacetRecord(int32_t surfaceId, int32_t from, int32_t to, Fn fn)
{
    // Both limits are inclusive. A record that does not read is passed over, so false can come
    // only from fn asking to stop.
    for (int32_t id = Db_NextId(0, DBT_SURFACE_FACET, DB_SEEK_AT_OR_AFTER, surfaceId, from, 1);
         !Id_IsNone(id) && id <= to; id = Db_NextId(0, DBT_SURFACE_FACET, DB_SEEK_NEXT, surfaceId, id, 1)) {
        SurfaceFacetRecord f;
        if (Db_Read(id, &f, surfaceId) && !fn(id, f)) return false;
    }
    return true;
}

bool ReadVertex(int32_t surfaceId, int32_t id, SurfaceGridPoint* p)
{
    int32_t key = id;
    // IDs below 1 are turned down before the database is asked, so an unset corner counts as a
    // missing vertex.
    return id >= 1 && Db_Read(key, p, surfaceId);
}

bool ProjectModel(const ViewDrawState* ds, const double p[3], double out[3])
{
    // Infinite or not-a-number results are refused here because callers go on to turn the values
    // into whole window positions, which has no defined result for them.
    return View_ProjectEntity(ds, DBT_SURFACE_GRID_POINT, 0, out, &p[0], &p[1], &p[2]) && std::isfinite(out[0]) &&
           std::isfinite(out[1]) && std::isfinite(out[2]);
}

// The engine's edges of a face or body, each drawn with colourWord (0: the curve's own colour).
void DrawEngineEdges(ViewDrawState* ds, int32_t engine, int32_t handle, int32_t colourWord)
{
    if (handle == 0) return;
    // The handle belongs to one engine, so that engine is made current before its table is used.
    if (!Kernel_IsCurrent(engine)) Kernel_Select(engine);
    const SolidEngine* e = Kernel_EngineTable(engine);
    if (e == nullptr || e->getCurveList == nullptr) return;
    int32_t count = 0, *list = nullptr;
    const bool ok = e->getCurveList(handle, &count, &list);
    std::vector<int32_t> ids;
    // The IDs are copied so that the engine's list can be given back before any drawing starts.
    // The list is freed even when the call reports failure, as it may have been allocated by then.
    if (ok && list != nullptr && count > 0) ids.assign(list, list + count);
    if (list != nullptr && e->free != nullptr) e->free(list);
    for (int32_t id : ids)
        if (id > 0) Gdi_DrawCurve(ds, id, colourWord);
}

// One stored polyline through the vertex records first ... last: as one window polyline when it
// fits the point buffer, else segment by segment between the vertices that read.
void DrawPolyline(ViewDrawState* ds, int32_t surfaceId, int32_t first, int32_t last, uint32_t color, int32_t style)
{
    // The vertex records may run either way: first 12 and last 9 give step -1 and n = 4. The count
    // is taken in 64 bits so that the difference of two far-apart IDs cannot overflow.
    const int32_t step = last >= first ? 1 : -1;
    const int64_t n = std::llabs(static_cast<int64_t>(last) - first) + 1;
    // The buffer holds x and y pairs, two integers for each vertex. Two-point lines skip this
    // branch and go through Gdi_Line3D below.
    if (n > 2 && ds->pointBuffer != nullptr && n < ds->pointBufferSize) {
        int32_t used = 0;
        for (int32_t id = first;; id += step) {
            SurfaceGridPoint p;
            double q[3];
            if (!ReadVertex(surfaceId, id, &p) || !ProjectModel(ds, p.xyz, q)) return;  // a damaged polyline
            View_ModelToScreen(ds, q[0], q[1], &ds->pointBuffer[2 * used], &ds->pointBuffer[2 * used + 1]);
            used++;
            // The end test comes after the vertex is stored, so last itself is included and the
            // loop works in both directions.
            if (id == last) break;
        }
        Gdi_Polyline(ds, ds->pointBuffer, used, color, style);
        return;
    }
    double prev[3] = {0, 0, 0};
    bool have = false;
    for (int32_t id = first;; id += step) {
        SurfaceGridPoint p;
        double q[3];
        const bool read = ReadVertex(surfaceId, id, &p) && ProjectModel(ds, p.xyz, q);
        if (read && have) Gdi_Line3D(ds, prev[0], prev[1], prev[2], q[0], q[1], q[2], color, style);
        if (read) prev[0] = q[0], prev[1] = q[1], prev[2] = q[2];
        // A vertex that fails breaks the line on both sides of it. With vertices 5 to 8 and 6
        // unreadable, only the segment 7-8 is drawn, and no line is made across the gap from 5 to
        // 7.
        have = read;
        if (id == last) break;
    }
}

}  // namespace

void Gdi_DrawSolidFaceLines(ViewDrawState* ds, int32_t surfaceId, const SurfaceRecord& s, uint16_t word)
{
    if (ds->pollMode != 0) {
        // To DrawEngineEdges the word 0 means the curve's own colour, so a surface whose colour
        // word really is 0 has to pass GDI_CURVE_COLOR_ZERO instead.
        DrawEngineEdges(ds, s.engineIndex, s.faceHandle, word != 0 ? word : GDI_CURVE_COLOR_ZERO);
        return;
    }
    if (FacetEnd(surfaceId) == 0) return;
    // Polylines reaching past the highest vertex record are damaged: nothing of them is drawn.
    const int32_t top = Db_NextId(0, DBT_SURFACE_GRID_POINT, DB_SEEK_AT_OR_BEFORE, surfaceId, ID_MAX, 1);
    if (Id_IsNone(top)) return;
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    // The header's end bounds triangles only, so the search for polylines runs on to the last
    // record. The callback gives true each time, which is why the result is not looked at.
    EachFacetRecord(surfaceId, 2, ID_MAX, [&](int32_t, const SurfaceFacetRecord& f) {
        if (SurfaceFacet_IsLine(f) && f.point[0] >= 1 && f.point[1] >= 1 && f.point[0] <= top && f.point[1] <= top)
            DrawPolyline(ds, surfaceId, f.point[0], f.point[1], color, style);
        return true;
    });
}

bool Gdi_ForEachSolidFacet(ViewDrawState* ds, int32_t surfaceId,
                           const std::function<bool(int32_t facet, const double (*corners)[3])>& visit)
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    // A face with nothing to show gives true, since false is kept for a visit that wants to stop.
    if (!Db_Read(key, &s) || s.kind != SURF_SOLID_FACE || !Gdi_LayerVisible(ds, s.layer)) return true;
    const int32_t end = FacetEnd(surfaceId);
    if (end == 0) return true;
    // The header's end is exclusive and the loop's limit inclusive, hence the minus one: an end of
    // 10 visits records 2 to 9, and an end of 70000 stops at 65535.
    return EachFacetRecord(surfaceId, 2, std::min(end - 1, FACET_PIECE_MAX),
                           [&](int32_t id, const SurfaceFacetRecord& f) {
                               if (SurfaceFacet_IsLine(f)) return true;
                               double c[3][3];
                               for (int32_t k = 0; k < 3; k++) {
                                   SurfaceGridPoint p;
                                   // A triangle whose vertex does not read or project is left out,
                                   // as a plain surface's cell is: the rest of the picture stays.
                                   if (!ReadVertex(surfaceId, f.point[k], &p) || !ProjectModel(ds, p.xyz, c[k]))
                                       return true;
                               }
                               return visit(id, c);
                           });
}

bool Gdi_DrawHiddenSurface(ViewDrawState* ds, int32_t surfaceId, int32_t facet)
{
    SurfaceRecord s;
    int32_t key = surfaceId;
    if (!Db_Read(key, &s)) return false;
    if (!Gdi_LayerVisible(ds, s.layer)) return true;
    uint16_t word = s.color;
    // Item mode 1 takes the view's own colour word, mode 2 the layer's colour, and other modes
    // keep the surface's.
    if (Gdi_ItemMode(ds, VIEW_ITEM_SURFACE) == 1) word = Gdi_ItemWord(ds, VIEW_ITEM_SURFACE);
    if (Gdi_ItemMode(ds, VIEW_ITEM_SURFACE) == 2) word = Gdi_LayerColor(s.layer, s.color);
    uint32_t edgeColor = Gdi_DeviceColor(ds, word);
    int32_t edgeStyle = Gdi_StyleOf(word);
    const uint16_t background = static_cast<uint16_t>(ds->view->background_color);
    uint32_t fillColor = Gdi_DeviceColor(ds, background);
    // Bits 8 to 11 hold the pattern, and 15 wraps to 0: the word 0x0305 gives pattern 3, and
    // 0x0F05 gives 0.
    int32_t fillPattern = (background >> 8 & 0xF) % 15;
    const bool fillOn = Gdi_ItemOn(ds, GDI_ITEM_FILL);
    const bool filledEdges = Gdi_ItemOn(ds, GDI_ITEM_FILLED_EDGES);
    // Without fill the triangle is still painted, in the view's background colour, so that it
    // covers what was drawn behind it. The separate edge colours below apply only with fill on.
    if (fillOn) {
        fillColor = edgeColor;
        fillPattern = (word >> 8 & 0xF) % 15;
        if (filledEdges && Gdi_ItemMode(ds, GDI_ITEM_FILLED_EDGES) == 2) {
            edgeColor = Gdi_DeviceColor(ds, static_cast<uint16_t>(Color_Complement(word)));
        } else if (filledEdges && Gdi_ItemMode(ds, GDI_ITEM_FILLED_EDGES) == 1) {
            const uint16_t w = Gdi_ItemWord(ds, GDI_ITEM_FILLED_EDGES);
            edgeColor = Gdi_DeviceColor(ds, w);
            edgeStyle = Gdi_StyleOf(w);
        }
    }
    SurfaceFacetRecord f;
    // Record 1 is the header and polylines have no area, so neither is painted, and the drawing
    // goes on.
    if (facet < 2 || !Db_Read(facet, &f, surfaceId) || SurfaceFacet_IsLine(f)) return true;
    SurfaceGridPoint v[3];
    double pts[3][3];
    int32_t pos[3][2];
    for (int32_t k = 0; k < 3; k++) {
        if (!ReadVertex(surfaceId, f.point[k], &v[k]) || !ProjectModel(ds, v[k].xyz, pts[k])) return true;
        View_ModelToScreen(ds, pts[k][0], pts[k][1], &pos[k][0], &pos[k][1]);
    }
    // The facet is filled without its outline: only the face's own boundary edges are drawn.
    auto* view = const_cast<ViewRecord*>(ds->view);
    // Gdi_FillElementFace takes its settings from the view, so the edge flag is cleared there for
    // the length of the call. Nothing may return between this line and the one that puts the saved
    // value back, or the view would lose its setting.
    const uint8_t saved = view->item_draw[GDI_ITEM_FILLED_EDGES];
    view->item_draw[GDI_ITEM_FILLED_EDGES] = 0;
    // The corners are facet vertices and not model nodes, so the node IDs are 0 and the list
    // simply takes the three points in order.
    const int32_t nodes[3] = {0, 0, 0}, list[3] = {0, 1, 2};
    Gdi_FillElementFace(ds, 0, 1, TOPO_TRIA3, nodes, 3, pts, pos, nullptr, list, edgeColor, edgeStyle, fillColor,
                        fillPattern, fillOn ? GDI_FILL_ON : GDI_FILL_HIDDEN, 0, 0);
    view->item_draw[GDI_ITEM_FILLED_EDGES] = saved;
    // Boundary flag k belongs to the side from corner k to the next one, so flag 2 is the side
    // from corner 2 back to 0. The sides come after the fill, which would otherwise paint over
    // them.
    if (filledEdges)
        for (int32_t k = 0; k < 3; k++)
            if (f.boundary[k] != 0)
                Gdi_Line(ds, pos[k][0], pos[k][1], pos[(k + 1) % 3][0], pos[(k + 1) % 3][1], edgeColor, edgeStyle);
    if (Gdi_ItemMode(ds, GDI_ITEM_ACCURACY) == 1)
        for (int32_t k = 0; k < 3; k++) {
            double end[3];
            // The arrow starts from the stored vertex and normal in model coordinates, not from
            // the projected corner.
            Sym_VectorArrow(ds, v[k].xyz, v[k].normal, false, ds->view->other_vector_length / 2, edgeColor, edgeStyle,
                            1, true, end);
        }
    return true;
}

bool Gdi_DrawSolidBody(ViewDrawState* ds, int32_t solidId)
{
    SolidRecord r;
    int32_t key = solidId;
    if (!Db_Read(key, &r)) return false;
    DrawEngineEdges(ds, r.engineIndex, r.bodyHandle, 0);
    return true;
}
