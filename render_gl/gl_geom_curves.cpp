// Curves of the geometry cache drawn through OpenGL: lines, arcs and circles as line strips,
// splines and B-splines through the module's NURBS entries, solid edges as their stored facet
// polylines (faceted by their engine on first use), with mesh-division points and beam sections;
// and the coordinate systems as three coloured axes.
#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "views/view_geom_sampling.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_setup.h"
#include "render_gl/gl_slots.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "views/view_draw_state.h"

namespace {

// Walks the curve rows of the shared geometry cache and turns them into immediate-mode OpenGL
// calls. Gl_DrawCurves re-reads the database record of a row for its layer, sets the colour and
// hands the row to the helper for its kind; the helpers resolve point indices through PointAt and
// draw nothing when a required one is out of range. Colour, point size and lighting are OpenGL
// state shared by the steps, so the order in which they are set and restored matters.
// Gl_DrawCoordSystems works from the database alone and follows the same lighting convention.
constexpr uint32_t GLC_MAP1_VERTEX_3 = 0x0D97;
constexpr uint32_t GLU_SAMPLING_TOLERANCE = 100203;
// Longest chord of a NURBS curve on the screen, in pixels: the renderer's own default (50) lets a
// tight bend stray pixels off the curve.
constexpr float NURBS_CHORD_PIXELS = 4.0f;
constexpr int32_t GROUP_CSYS = 0, CURVE_GROUP_CURVES = 2;
enum : int32_t {
    ITEM_DIVISION_POINTS = 24,
    CURVE_ITEM_LIGHTING = 28,
    ITEM_DIVISION_COLOR = 24,
    CURVE_ITEM_ELEMENT_SHAPE = 12
};
enum : int32_t { SHAPE_CROSS_SECTION = 3, SHAPE_STRESS_RECOVERY = 4 };
constexpr int32_t FIXED_CSYS = 2;  // systems 0, 1 and 2 are built in and have no records

// Takes the colour from the float palette, three floats an entry, so index 5 reads floats 15 to
// 17. Without a palette, or with an index outside it, Gl_ColorRgb resolves the value as a colour
// word instead.
void CurveColor(const ViewDrawState* ds, int32_t index)
{
    const float* palette = Gl_FloatPalette();
    float r, g, b;
    if (palette != nullptr && index >= 0 && index < GL_PALETTE_ENTRIES)
        r = palette[3 * index], g = palette[3 * index + 1], b = palette[3 * index + 2];
    else Gl_ColorRgb(ds, static_cast<uint32_t>(index), &r, &g, &b);
    g_glModule.GL_Color3f(r, g, b);
}

// Turns a row's index into the cache's point arrays into coordinates. The index is a position, not
// a point ID. On false, out is left untouched, so callers must test the result before using it.
bool PointAt(const GlGeomCache& g, int32_t index, float out[3])
{
    if (index < 0 || index >= g.pointCount) return false;
    out[0] = g.px[index], out[1] = g.py[index], out[2] = g.pz[index];
    return true;
}

// Gives 2 pixels at device scale 1 and 6 at scale 3; a scale of 0 or less counts as 1, so the
// points never shrink to nothing.
double PointSize(const ViewDrawState* ds) { return 2.0 * std::max(ds->deviceScale, 1); }

// One NURBS curve through the module's GLU entries: n control points (3 floats each) and
// n + order knots.
void Nurbs(float* knots, int32_t knotCount, float* control, int32_t order)
{
    const GlModuleTable& gl = g_glModule;
    GlNurbsHandle n = gl.GL_NewNurbsRenderer();
    if (n == nullptr) return;
    gl.GL_NurbsProperty(n, GLU_SAMPLING_TOLERANCE, NURBS_CHORD_PIXELS);
    gl.GL_BeginCurve(n);
    gl.GL_Enable(GLC_MAP1_VERTEX_3);
    // The stride of 3 counts floats, matching control points packed as x, y, z. GLU takes the
    // number of control points from knotCount minus order, so both must agree with the array that
    // is passed.
    gl.GL_NurbsCurve(n, knotCount, knots, 3, control, order, GLC_MAP1_VERTEX_3);
    gl.GL_EndCurve(n);
    gl.GL_DeleteNurbsRenderer(n);
}

void DrawSpline(const GlGeomCache& g, const int32_t* row)
{
    float control[12];
    for (int32_t i = 0; i < 4; i++)
        if (!PointAt(g, row[i], control + 3 * i)) return;
    // Four control points and order 4 need 4 + 4 = 8 knots. The fourfold knots at 0 and 1 clamp
    // the curve to its first and last control point, which makes it a single cubic Bezier segment.
    float knots[8] = {0, 0, 0, 0, 1, 1, 1, 1};
    Nurbs(knots, 8, control, 4);
}

void DrawBspline(const GlGeomCache& g, const int32_t* row)
{
    const int32_t first = row[0], last = row[1], k0 = row[2], k1 = row[3], order = row[4];
    if (g.controlPoints == nullptr || g.knots == nullptr) return;
    // The row holds inclusive index ranges into the shared control point and knot tables; both
    // must lie within the used part before anything is read through them.
    if (first < 0 || last < first || last >= g.controlUsed || k0 < 0 || k1 < k0 || k1 >= g.knotUsed) return;
    const int32_t n = last - first + 1, knotCount = k1 - k0 + 1;
    // A B-spline of n control points has exactly n + order knots: control points 10 to 15 with
    // order 4 give n = 6 and need 10 knots. Any other count would make GLU read past one of the
    // arrays or reject the curve.
    if (order < 2 || order > n || knotCount != n + order) return;
    std::vector<float> control(3 * static_cast<size_t>(n));
    // The control table stores indices into the point arrays, not coordinates, so the points are
    // gathered into one contiguous array for GLU.
    for (int32_t i = 0; i < n; i++)
        if (!PointAt(g, g.controlPoints[first + i], control.data() + 3 * i)) return;
    Nurbs(g.knots + k0, knotCount, control.data(), order);
}

void DrawArc(const ViewDrawState* ds, const GlGeomCache& g, int32_t kind, const int32_t* row)
{
    // Starts at zero because the slots after the first three may be skipped below and are still
    // passed on with the rest.
    double pos[CURVE_POINT_SLOTS][3] = {};
    for (int32_t i = 0; i < CURVE_POINT_SLOTS && i < 5; i++) {
        float p[3];
        if (!PointAt(g, row[i], p)) {
            if (i < 3) return;  // a point the arc's frame needs is missing
            continue;
        }
        pos[i][0] = p[0], pos[i][1] = p[1], pos[i][2] = p[2];
    }
    int32_t segments = 1;
    double angle = 0, radius = 0, axes[3][3] = {};
    Curve_ArcSetup(ds, kind, pos, &segments, &angle, &radius, axes);
    // At least one segment keeps the division by segments below valid, and the upper bound limits
    // the loop whatever the setup returns.
    segments = std::clamp(segments, 1, 100000);
    const GlModuleTable& gl = g_glModule;
    gl.GL_Begin(GLC_LINE_STRIP);
    // Both ends are included: 4 segments give 5 vertices, at fractions 0, 0.25, 0.5, 0.75 and 1.
    for (int32_t i = 0; i <= segments; i++) {
        double q[3];
        Curve_ArcPointAtAngle(static_cast<double>(i) / segments, angle, radius, axes, pos, q);
        gl.GL_Vertex3f(static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2]));
    }
    gl.GL_End();
}

// The facet polyline of a solid edge, read chunk by chunk (sets 1, 2, ...) until a missing chunk
// or one flagged last; a chunk claims at most its 27 slots.
void DrawEdgePolyline(int32_t curveId)
{
    const GlModuleTable& gl = g_glModule;
    auto record = std::make_unique<EdgePolylineRecord>();
    gl.GL_Begin(GLC_LINE_STRIP);
    for (int32_t chunk = 1; chunk <= ID_MAX; chunk++) {
        int32_t key = curveId;
        if (!Db_Read(key, record.get(), chunk)) break;
        // The stored count is limited to the size of the point array, so a damaged record cannot
        // lead the loop beyond it.
        const int32_t n = std::clamp(record->count, 0, EDGE_POLYLINE_POINTS);
        for (int32_t i = 0; i < n; i++)
            gl.GL_Vertex3f(static_cast<float>(record->point[i][0]), static_cast<float>(record->point[i][1]),
                           static_cast<float>(record->point[i][2]));
        if (record->last != 0) break;
    }
    // Both ways out of the loop are breaks, not returns, so the strip is closed even when the
    // first chunk is missing.
    gl.GL_End();
}

void DrawSolidEdge(const ViewDrawState* ds, const GlGeomCache& g, const int32_t* row, int32_t curveId)
{
    const GlModuleTable& gl = g_glModule;
    // A 1 in this cell marks an edge drawn straight between its two end points; it needs neither
    // an engine nor stored facets.
    if (row[2] == 1) {
        float a[3], b[3];
        if (!PointAt(g, row[0], a) || !PointAt(g, row[1], b)) return;
        gl.GL_Begin(GLC_LINES);
        gl.GL_Vertex3f(a[0], a[1], a[2]);
        gl.GL_Vertex3f(b[0], b[1], b[2]);
        gl.GL_End();
        return;
    }
    // The engine named by the row must be the current one before Kernel_StoreFacets is called
    // below, since that call is not told which engine to use.
    if (!Kernel_IsCurrent(row[3])) Kernel_Select(row[3]);
    // Stored on first use and reused by every later drawing.
    if (!Db_RecordExists(DBT_EDGE_POLYLINE, 1, curveId)) {
        const double tolerance = ds->view != nullptr ? ds->view->curve_error : 0.0;
        // When faceting fails there is no polyline to read, so the edge is left out and the other
        // curves still draw.
        if (!Kernel_StoreFacets(curveId, row[4], tolerance, ds->modelDiagonal)) return;
    }
    DrawEdgePolyline(curveId);
}

}  // namespace

void Gl_DrawCurves(ViewDrawState* ds)
{
    const GlGeomCache& g = *Gl_GeomCache();
    const GlModuleTable& gl = g_glModule;
    const ViewRecord* v = ds->view;
    gl.GL_Disable(GLC_LIGHTING);
    gl.GL_PointSize(0.5);
    const int32_t rows = g.curves != nullptr ? g.curveCells / GL_CURVE_CELLS : 0;
    const bool divisions =
        v != nullptr && v->item_draw[ITEM_DIVISION_POINTS] != 0 && g.divisionPoints != nullptr && g.divisionCount > 0;
    const int32_t shape = v != nullptr ? v->item_label_mode[CURVE_ITEM_ELEMENT_SHAPE] : 0;
    const bool sections = shape == SHAPE_CROSS_SECTION || shape == SHAPE_STRESS_RECOVERY;
    // One buffer serves all rows. Curve_ReadById receives it with the curve record, and the beam
    // section at the end of the same pass takes both, so it must not be reused in between.
    auto b = std::make_unique<BsplineRecord>();
    int32_t cursor = 0;  // division points are stored in ascending curve ID order, like the rows
    for (int32_t i = 0; i < rows; i++) {
        const int32_t* row = g.curves + static_cast<int64_t>(i) * GL_CURVE_CELLS;
        const int32_t id = row[GL_CURVE_ID];
        CurveRecord c;
        const bool read = Curve_ReadById(id, &c, b.get());
        // A row whose record can no longer be read is skipped along with the hidden ones, because
        // the layer needed for the test comes from that record.
        if (!read || !Gl_GeometryVisible(ds, CURVE_GROUP_CURVES, id, c.layer)) continue;
        CurveColor(ds, row[GL_CURVE_COLOR]);
        switch (row[GL_CURVE_KIND]) {
        case CURVE_LINE: {
            float a[3], e[3];
            if (!PointAt(g, row[0], a) || !PointAt(g, row[1], e)) break;
            gl.GL_Begin(GLC_LINES);
            gl.GL_Vertex3f(a[0], a[1], a[2]);
            gl.GL_Vertex3f(e[0], e[1], e[2]);
            gl.GL_End();
            break;
        }
        case CURVE_ARC:
        case CURVE_CIRCLE: DrawArc(ds, g, row[GL_CURVE_KIND], row); break;
        case CURVE_SPLINE: DrawSpline(g, row); break;
        case CURVE_BSPLINE: DrawBspline(g, row); break;
        case CURVE_SOLID_EDGE: DrawSolidEdge(ds, g, row, id); break;
        default: break;
        }
        // The cursor first passes over points of lower IDs, such as those of hidden curves, then
        // draws the run with this ID. With stored IDs 3, 3, 7 and curve 3 hidden, curve 7 skips
        // two points and draws the third. This works only while both lists ascend.
        if (divisions) {
            while (cursor < g.divisionCount && g.divisionPoints[4 * cursor + 3] < static_cast<float>(id)) cursor++;
            float r, gr, bl;
            Gl_ColorRgb(ds, v->item_color[ITEM_DIVISION_COLOR], &r, &gr, &bl);
            // The size is set before GL_Begin because OpenGL does not accept a point size change
            // between begin and end.
            gl.GL_PointSize(PointSize(ds));
            gl.GL_Color3f(r, gr, bl);
            gl.GL_Begin(GLC_POINTS);
            for (; cursor < g.divisionCount && g.divisionPoints[4 * cursor + 3] == static_cast<float>(id); cursor++) {
                const float* p = g.divisionPoints + 4 * cursor;
                gl.GL_Vertex3f(p[0], p[1], p[2]);
            }
            gl.GL_End();
            gl.GL_PointSize(0.5);
        }
        if (sections && c.meshProperty != 0) {
            CurveColor(ds, row[GL_CURVE_COLOR]);  // the division points may have changed it
            gl.GL_PointSize(PointSize(ds));
            Gl_DrawCurveBeamSection(ds, &c, b.get());
            gl.GL_PointSize(0.5);
        }
    }
    // Lighting was turned off for the curves and comes back only if the view asks for it; without
    // a view it stays off.
    if (v != nullptr && v->item_draw[CURVE_ITEM_LIGHTING] != 0) gl.GL_Enable(GLC_LIGHTING);
}

bool Gl_DrawCoordSystems(const ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    const double scale = ds->symbolLength;
    gl.GL_Disable(GLC_LIGHTING);
    // The walk starts at ID 3, just after the built-in systems.
    for (int32_t id : Db_Ids(DBT_CSYS, SET_MAIN, FIXED_CSYS + 1)) {
        CsysRecord c;
        int32_t key = id;
        if (!Db_Read(key, &c)) continue;
        if (!Gl_GeometryVisible(ds, GROUP_CSYS, id, c.layer)) continue;
        double m[3][3];
        Vec_RotationFromAngles(c.angles[0], c.angles[1], c.angles[2], m);
        static const float kAxisColor[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        for (int32_t k = 0; k < 3; k++) {
            gl.GL_Color3f(kAxisColor[k][0], kAxisColor[k][1], kAxisColor[k][2]);
            gl.GL_Begin(GLC_LINES);
            gl.GL_Vertex3f(static_cast<float>(c.origin[0]), static_cast<float>(c.origin[1]),
                           static_cast<float>(c.origin[2]));
            // Row k of the rotation matrix is the direction of axis k, so each axis line ends one
            // symbol length from the origin: x in red, y in green, z in blue.
            gl.GL_Vertex3f(static_cast<float>(c.origin[0] + scale * m[k][0]),
                           static_cast<float>(c.origin[1] + scale * m[k][1]),
                           static_cast<float>(c.origin[2] + scale * m[k][2]));
            gl.GL_End();
        }
    }
    if (ds->view != nullptr && ds->view->item_draw[CURVE_ITEM_LIGHTING] != 0) gl.GL_Enable(GLC_LIGHTING);
    return true;
}
