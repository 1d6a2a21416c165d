// The point and curve tables of the OpenGL geometry cache, with the control points and knots of
// B-splines and the mesh-division points of curves.
#include <algorithm>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_model_cache.h"
#include "render_gl/gl_slots.h"
#include "solids/binding/engine_binding.h"
#include "views/view_draw_state.h"

namespace {

constexpr int32_t GEOM_PALETTE_ENTRIES = 150;
constexpr int32_t GEOM_ITEM_POINT = 2, GEOM_ITEM_CURVE = 3, ITEM_CURVE_MESH_SIZE = 24;
constexpr int32_t DIVISIONS_MAX = 100000;  // division points kept per curve

// Only the low byte of the word counts, and the remainder keeps the result in 0..149: a low byte
// of 200 gives entry 50.
int32_t ColorIndex(uint16_t word) { return (word & 0xFF) % GEOM_PALETTE_ENTRIES; }

// The view's mode for the item picks the word: 1 takes the view's own colour, 2 the layer's, any
// other value the entity's. Without a view the mode is 0, so v is dereferenced only when it is
// set.
uint16_t ItemWord(const ViewDrawState* ds, int32_t item, uint16_t own, int32_t layer)
{
    const ViewRecord* v = ds->view;
    const int32_t mode = v != nullptr ? v->item_color_mode[item] : 0;
    if (mode == 1) return static_cast<uint16_t>(v->item_color[item]);
    if (mode == 2) return Gdi_LayerColor(layer, own);
    return own;
}

// Gives the point's row in the px, py and pz tables, or -1 for an ID that has none. It depends on
// pointMap, which lives only from Gl_BuildPointTable to the end of Gl_BuildCurveTable.
int32_t PointIndex(const GlGeomCache& g, int32_t id)
{
    if (id <= 0 || g.pointMap == nullptr || id >= g.pointMapSize) return -1;
    return g.pointMap[id];
}

// Room for `more` entries after `used` in a table of `room`, grown by half again when short.
template <typename T> bool Ensure(T** p, void** h, int32_t used, int32_t more, int32_t* room)
{
    // The sum is taken in 64 bits so that it cannot wrap. With used 90, more 20 and room 100 the
    // next line asks for max(110, 151) = 151 cells.
    if (static_cast<int64_t>(used) + more <= *room) return true;
    const int64_t want = std::max<int64_t>(static_cast<int64_t>(used) + more, *room + *room / 2 + 1);
    if (want >= INT32_MAX || !Gl_ResizeTable(p, h, want)) return false;
    *room = static_cast<int32_t>(want);
    // The room changes only after a successful resize, so on failure it still describes the block
    // the caller holds.
    return true;
}

}  // namespace

// Must run before Gl_BuildCurveTable, which turns point IDs into rows through the map made here.
// Old tables are released first, and a failed build leaves no tables and a count of 0.
void Gl_BuildPointTable(ViewDrawState* ds)
{
    GlGeomCache& g = *Gl_GeomCache();
    Gl_FreeTable(&g.px, &g.pxHandle), Gl_FreeTable(&g.py, &g.pyHandle), Gl_FreeTable(&g.pz, &g.pzHandle);
    Gl_FreeTable(&g.pointColor, &g.pointColorHandle), Gl_FreeTable(&g.pointId, &g.pointIdHandle),
        Gl_FreeTable(&g.pointMap, &g.pointMapHandle);
    g.pointCount = g.pointMapSize = 0;
    const ModelHeader* h = Db_Header();
    const int32_t count = std::max(0, h->recordCount[DBT_POINT]);
    const int32_t highest = std::clamp(h->highestId[DBT_POINT], 0, ID_MAX);
    // The extra cell keeps each size above zero for a model without points. The chain stops at the
    // first failure, so the frees below also meet tables that were not allocated in this call.
    bool ok = Gl_AllocTable(&g.px, &g.pxHandle, count + 1) && Gl_AllocTable(&g.py, &g.pyHandle, count + 1) &&
              Gl_AllocTable(&g.pz, &g.pzHandle, count + 1) &&
              Gl_AllocTable(&g.pointColor, &g.pointColorHandle, count + 1) &&
              Gl_AllocTable(&g.pointId, &g.pointIdHandle, count + 1) &&
              Gl_AllocTable(&g.pointMap, &g.pointMapHandle, highest + 1);
    if (!ok) {
        Gl_FreeTable(&g.px, &g.pxHandle), Gl_FreeTable(&g.py, &g.pyHandle), Gl_FreeTable(&g.pz, &g.pzHandle);
        Gl_FreeTable(&g.pointColor, &g.pointColorHandle), Gl_FreeTable(&g.pointId, &g.pointIdHandle);
        Gl_FreeTable(&g.pointMap, &g.pointMapHandle);
        return;
    }
    g.pointMapSize = highest + 1;
    // Row 0 is a real point, so an unmapped ID needs -1 rather than 0.
    std::fill(g.pointMap, g.pointMap + g.pointMapSize, -1);
    int32_t n = 0;
    for (int32_t id = Db_NextId(0, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); !Id_IsNone(id) && n < count;
         id = Db_NextId(0, DBT_POINT, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        PointRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p)) continue;
        g.px[n] = static_cast<float>(p.x), g.py[n] = static_cast<float>(p.y), g.pz[n] = static_cast<float>(p.z);
        g.pointColor[n] = ColorIndex(ItemWord(ds, GEOM_ITEM_POINT, p.color, p.layer));
        g.pointId[n] = id;
        if (id < g.pointMapSize) g.pointMap[id] = n;  // a header that undercounts leaves the ID unmapped
        n++;
    }
    // Unreadable records take no row, so this can be lower than the header's count.
    g.pointCount = n;
}

// Writes one row of GL_CURVE_CELLS integers per readable curve. The meaning of the first five
// cells depends on the curve's kind, while B-spline points, knots and division points go to shared
// side tables. It uses up the point map, so each call needs a fresh Gl_BuildPointTable before it.
void Gl_BuildCurveTable(ViewDrawState* ds)
{
    GlGeomCache& g = *Gl_GeomCache();
    Gl_FreeTable(&g.curves, &g.curvesHandle), Gl_FreeTable(&g.controlPoints, &g.controlPointsHandle),
        Gl_FreeTable(&g.knots, &g.knotsHandle);
    Gl_FreeTable(&g.divisionPoints, &g.divisionPointsHandle);
    g.curveCells = g.controlUsed = g.controlRoom = g.knotUsed = g.knotRoom = g.divisionCount = 0;
    const int32_t count = std::max(0, Db_Header()->recordCount[DBT_CURVE]);
    const int64_t rows = static_cast<int64_t>(count) + 1;
    int32_t divisionRoom = 1;
    if (Gl_AllocTable(&g.controlPoints, &g.controlPointsHandle, rows * GL_BSPLINE_POINT_ROOM))
        g.controlRoom = static_cast<int32_t>(std::min<int64_t>(rows * GL_BSPLINE_POINT_ROOM, INT32_MAX - 1));
    if (Gl_AllocTable(&g.knots, &g.knotsHandle, rows * GL_BSPLINE_KNOT_ROOM))
        g.knotRoom = static_cast<int32_t>(std::min<int64_t>(rows * GL_BSPLINE_KNOT_ROOM, INT32_MAX - 1));
    // A room of 0 switches division points off for the whole build; the curve rows are still made.
    if (!Gl_AllocTable(&g.divisionPoints, &g.divisionPointsHandle, 4)) divisionRoom = 0;
    if (!Gl_AllocTable(&g.curves, &g.curvesHandle, rows * GL_CURVE_CELLS)) {
        Gl_FreeTable(&g.pointMap, &g.pointMapHandle);
        g.pointMapSize = 0;
        return;
    }
    const int32_t sizeMode = ds->view != nullptr ? ds->view->item_label_mode[ITEM_CURVE_MESH_SIZE] : 0;
    int32_t row = 0;
    for (int32_t id = Db_NextId(0, DBT_CURVE, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1); !Id_IsNone(id) && row < count;
         id = Db_NextId(0, DBT_CURVE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        CurveRecord c;
        auto* b = static_cast<BsplineRecord*>(std::calloc(1, sizeof(BsplineRecord)));
        if (b == nullptr) break;
        if (!Curve_ReadById(id, &c, b)) {
            std::free(b);
            continue;
        }
        int32_t* r = g.curves + static_cast<int64_t>(row) * GL_CURVE_CELLS;
        std::fill(r, r + GL_CURVE_CELLS, 0);
        switch (c.kind) {
        case CURVE_LINE: r[0] = PointIndex(g, c.point[0]), r[1] = PointIndex(g, c.point[1]); break;
        case CURVE_BSPLINE: {
            const int32_t n = std::clamp(b->count, 0, BSPLINE_MAX_POINTS);
            const int32_t knots = std::clamp(n + b->order, 0, BSPLINE_MAX_KNOTS);
            // A curve may need more than the room first set aside per curve: the tables grow.
            if (!Ensure(&g.controlPoints, &g.controlPointsHandle, g.controlUsed, n, &g.controlRoom) ||
                !Ensure(&g.knots, &g.knotsHandle, g.knotUsed, knots, &g.knotRoom))
                break;
            // Cells 0 and 1 hold the first and last control point, both inclusive: with 10 used
            // and n = 4 they are 10 and 13. When the tables cannot grow, the break above leaves
            // only the switch, so the row keeps zeros here but still gets its colour, kind and ID.
            r[0] = g.controlUsed, r[1] = g.controlUsed + n - 1;
            // A point missing from the map is stored as -1, which keeps the later points in their
            // places.
            for (int32_t i = 0; i < n; i++) g.controlPoints[g.controlUsed++] = PointIndex(g, b->point[i]);
            r[2] = g.knotUsed, r[3] = g.knotUsed + knots - 1;
            for (int32_t i = 0; i < knots; i++) g.knots[g.knotUsed++] = static_cast<float>(b->knot[i]);
            r[4] = b->order;
            break;
        }
        case CURVE_SOLID_EDGE:
            if (c.point[0] != 0 && c.point[1] != 0)
                r[0] = PointIndex(g, c.point[0]), r[1] = PointIndex(g, c.point[1]), r[2] = 1;
            r[3] = c.engineIndex;
            r[4] = c.edgeHandle;
            // The edge's engine is made current before the division calls below, and is not
            // switched back afterwards.
            if (!Kernel_IsCurrent(c.engineIndex)) Kernel_Select(c.engineIndex);
            break;
        default:  // arcs, circles and splines: their five points
            for (int32_t i = 0; i < 5; i++) r[i] = c.point[i] != 0 ? PointIndex(g, c.point[i]) : 0;
            break;
        }
        r[GL_CURVE_COLOR] = ColorIndex(ItemWord(ds, GEOM_ITEM_CURVE, c.color, c.layer));
        r[GL_CURVE_KIND] = c.kind;
        r[GL_CURVE_ID] = id;
        row++;

        int32_t n = 0, centre = 0, kind = 0;
        double bias = 1;
        double* params = nullptr;
        const bool own = Curve_MeshDivisions(id, &c, b, sizeMode == 0, &n, &bias, &centre, &kind, &params);
        // Mode 2 stores points even when Curve_MeshDivisions returns false.
        if ((own || sizeMode == 2) && divisionRoom > 0) {
            n = std::clamp(n, 0, DIVISIONS_MAX);
            // Used and room are counted in floats here, four per point, whereas divisionCount
            // counts points.
            if (Ensure(&g.divisionPoints, &g.divisionPointsHandle, 4 * g.divisionCount, 4 * n, &divisionRoom)) {
                for (int32_t i = 0; i < n; i++) {
                    double p[3];
                    // A failed point ends this curve's list; the points already stored stay
                    // counted.
                    if (!Curve_DivisionPoint(&c, b, i, n, bias, centre, kind, params, p)) break;
                    float* e = g.divisionPoints + 4 * g.divisionCount++;
                    e[0] = static_cast<float>(p[0]), e[1] = static_cast<float>(p[1]), e[2] = static_cast<float>(p[2]);
                    e[3] = static_cast<float>(id);
                }
            }
        }
        Curve_FreeDivisions(&params);
        std::free(b);
    }
    // Counts cells, not rows.
    g.curveCells = row * GL_CURVE_CELLS;
    // The spare room is given back. If the resize fails, the larger block and its room both stay
    // as they were.
    if (g.controlUsed > 0 && Gl_ResizeTable(&g.controlPoints, &g.controlPointsHandle, g.controlUsed))
        g.controlRoom = g.controlUsed;
    if (g.knotUsed > 0 && Gl_ResizeTable(&g.knots, &g.knotsHandle, g.knotUsed)) g.knotRoom = g.knotUsed;
    // From here PointIndex returns -1 for every ID until the point table is built again.
    Gl_FreeTable(&g.pointMap, &g.pointMapHandle);
    g.pointMapSize = 0;
}
