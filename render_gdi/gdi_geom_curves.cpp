// Curves, boundary surfaces and volumes drawn as chains of chords.
#include "render_gdi/gdi_geom_curves.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "geometry/curve_eval.h"
#include "views/view_geom_sampling.h"
#include "geometry/spline_math.h"
#include "geometry/topology.h"
#include "geometry/vol_definition.h"
#include "render_gdi/gdi_beam_orient.h"
#include "render_gdi/gdi_elem_items.h"
#include "render_gdi/gdi_geom_mesh_size.h"
#include "render_gdi/gdi_primitives.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gdi/sym_arrows.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

namespace {

constexpr int32_t MSG_BOUNDARY_BROKEN = 11127;
constexpr int32_t CMD_DELETE_SURFACE = 6604;  // the undo step is Delete Geometry Surface's
constexpr int32_t HEAD_ARROW = 1;
// Steps of 1/n added up can land slightly above 1, so the limit sits a few rounding units higher
// and still admits the last step; a strict limit of 1 could drop the chord that reaches the
// curve's end.
constexpr double PARAM_END = 1.000000000000001;
constexpr int32_t MAX_CHORDS = 100000;  // a segment angle near zero must not loop for ever

// Boundary IDs queued by Gdi_DrawBoundary during a paint, each held once, until
// Gdi_TakeBrokenBoundaries empties the list.
struct CurveModule {
    std::vector<int32_t> broken;
};
CurveModule s_curves;

// Direction arrows hang on the colour mode of the accuracy item, not on an option of the curve
// item.
bool ShowArrows(const ViewDrawState* ds) { return Gdi_ItemMode(ds, GDI_ITEM_ACCURACY) == 1; }

bool ReadCurveEntity(int32_t type, int32_t id, void* r)
{
    int32_t key = id;
    return Db_ReadBytes(type, key, r, DB_ALL_RECORD);
}

// Projects a model point and also fails on a result that is not finite. The check matters because
// NaN compares false against each clip edge, so BeyondOneEdge would count such a point as inside
// and the polyline path would convert it to screen integers.
bool ProjectCurvePoint(const ViewDrawState* ds, const double p[3], double out[3])
{
    return View_ProjectEntity(ds, DBT_POINT, 0, out, &p[0], &p[1], &p[2]) && std::isfinite(out[0]) &&
           std::isfinite(out[1]) && std::isfinite(out[2]);
}

bool ProjectPointId(const ViewDrawState* ds, int32_t pointId, double out[3])
{
    double p[3];
    return Curve_ReadPoint(pointId, p) && ProjectCurvePoint(ds, p, out);
}

// Chords for a whole turn: a segment angle of 10 degrees gives 36. The negated test sends zero,
// negative and NaN angles alike to a single chord. Gdi_DrawCurveSpline uses this count for its
// whole parameter range, whatever the curve's real sweep.
int32_t FullTurnChords(const ViewDrawState* ds)
{
    if (!(ds->segmentAngle > 0)) return 1;
    return std::clamp(Vec_Round(360.0 / ds->segmentAngle), 1, MAX_CHORDS);
}

// Points beyond each clip edge: true when all of them lie beyond one edge (nothing to draw), and
// *outside when any point lies beyond any edge (the chords need clipping).
bool BeyondOneEdge(const ViewDrawState* ds, const double (*p)[3], int32_t n, bool* outside)
{
    // Each comparison adds 0 or 1, and a point beyond a corner counts for two edges. With one
    // point left of the box and one above it, no counter reaches n = 2, so the result is false
    // with *outside set: the chord may still cross the box and has to be drawn.
    int32_t l = 0, r = 0, t = 0, b = 0;
    for (int32_t i = 0; i < n; i++) {
        l += p[i][0] < ds->clipBox[0];
        r += p[i][0] > ds->clipBox[1];
        t += p[i][1] < ds->clipBox[2];
        b += p[i][1] > ds->clipBox[3];
    }
    *outside = l + r + t + b > 0;
    return l == n || r == n || t == n || b == n;
}

void Chord(ViewDrawState* ds, const double a[3], const double b[3], uint32_t color, int32_t style)
{
    Gdi_Line3D(ds, a[0], a[1], a[2], b[0], b[1], b[2], color, style);
}

// Point i occupies the integers 2i and 2i + 1, while pointBufferSize counts points. There is no
// bounds check here, so the caller must keep i below pointBufferSize.
void ToBuffer(ViewDrawState* ds, int32_t i, const double p[3])
{
    View_ModelToScreen(ds, p[0], p[1], &ds->pointBuffer[2 * i], &ds->pointBuffer[2 * i + 1]);
}

// Picks the colour word by the item's mode: 1 takes the view's fixed word for the item, 2 the
// colour of the layer, anything else the entity's own word.
uint16_t LayerWord(const ViewDrawState* ds, int32_t item, uint16_t own, int32_t layer)
{
    switch (Gdi_ItemMode(ds, item)) {
    case 1: return Gdi_ItemWord(ds, item);
    case 2: return Gdi_LayerColor(layer, own);
    default: return own;
    }
}

}  // namespace

// Rounds to the nearest count: 100 degrees at 15 gives 6.67, hence 7 chords. Negative sweeps and
// results below 2 give one chord. The cap is applied while the value is still a double, because
// converting an out-of-range double to int32_t is undefined.
int32_t Gdi_ArcChordCount(double sweepDegrees, double segmentAngle)
{
    if (!(segmentAngle > 0) || !std::isfinite(sweepDegrees)) return 1;
    const double k = std::round(sweepDegrees / segmentAngle);
    return k < 2 ? 1 : static_cast<int32_t>(std::min<double>(k, MAX_CHORDS));
}

// Samples the arc at the fractions i / n of its angle, i running from 0 to n, so n chords need n +
// 1 points and both ends are hit exactly. The radius must be in the same view-plane units as pos,
// since it is compared with the clip box directly.
void Gdi_DrawCurveArc(ViewDrawState* ds, const double (*pos)[3], int32_t n, double angleRad, double r,
                      const double axes[3][3], uint32_t color, int32_t style, bool direction)
{
    if (n < 1 || !std::isfinite(r) || !std::isfinite(angleRad)) return;
    n = std::min(n, MAX_CHORDS);
    const double* c = pos[0];
    const double* box = ds->clipBox;
    // Rejects by the square around the full circle: centre x 5 with radius 2 starts at 3, so a box
    // ending at 2 shows nothing. An arc whose circle touches the box passes even when its own
    // sweep lies outside.
    if (c[0] - r > box[1] || c[0] + r < box[0] || c[1] - r > box[3] || c[1] + r < box[2]) return;
    auto point = [&](int32_t i, double out[3]) {
        Curve_ArcPointAtAngle(static_cast<double>(i) / n, angleRad, r, axes, pos, out);
    };
    // One polyline is used only when the whole circle fits in the clip box and the buffer has room
    // for n + 1 points. Otherwise the chords go out one at a time through Gdi_Line3D, which needs
    // no buffer.
    const bool inside = c[0] - r >= box[0] && c[0] + r <= box[1] && c[1] - r >= box[2] && c[1] + r <= box[3];
    if (ds->pointBuffer != nullptr && ds->pointBufferSize >= n + 1 && inside) {
        for (int32_t i = 0; i <= n; i++) {
            double p[3];
            point(i, p);
            ToBuffer(ds, i, p);
        }
        Gdi_Polyline(ds, ds->pointBuffer, n + 1, color, style);
    } else {
        double a[3], b[3];
        point(0, a);
        for (int32_t i = 1; i <= n; i++) {
            point(i, b);
            Chord(ds, a, b, color, style);
            std::memcpy(a, b, sizeof a);
        }
    }
    // The last chord gives the arrow its direction, so it points the way the parameter grows at
    // the arc's end.
    if (direction && ShowArrows(ds)) {
        double a[3], b[3];
        point(n - 1, a);
        point(n, b);
        Sym_Arrow3D(ds, a, b, color, style, HEAD_ARROW, n > 4 ? n / 5.0 : 0.0);
    }
}

// Draws the cubic Bezier curve of the four projected points in pos, in equal parameter steps.
// Points are evaluated in view-plane coordinates, after projection, so no step needs a projection
// of its own.
void Gdi_DrawCurveSpline(ViewDrawState* ds, const double (*pos)[3], uint32_t color, int32_t style, bool direction)
{
    const int32_t n = FullTurnChords(ds);
    const double dt = 1.0 / n;
    bool outside = false;
    // Testing the four control points is enough, because a Bezier curve stays within their convex
    // hull: if all four lie beyond one edge, so does the curve.
    if (BeyondOneEdge(ds, pos, 4, &outside)) return;
    auto bezier = [&](double t, double out[3]) {
        // Bernstein weights; at t = 0.5 they are 1/8, 3/8, 3/8 and 1/8, which add up to 1.
        const double s = 1 - t;
        for (int32_t k = 0; k < 3; k++)
            out[k] =
                s * s * s * pos[0][k] + 3 * t * s * s * pos[1][k] + 3 * t * t * s * pos[2][k] + t * t * t * pos[3][k];
    };
    if (ds->pointBuffer != nullptr && ds->pointBufferSize >= n + 1 && !outside) {
        ToBuffer(ds, 0, pos[0]);
        int32_t m = 1;
        // The test m <= n keeps the writes within the n + 1 points checked above, whatever
        // rounding does to t.
        for (double t = dt; t <= PARAM_END && m <= n; t += dt) {
            double p[3];
            bezier(t, p);
            ToBuffer(ds, m++, p);
        }
        Gdi_Polyline(ds, ds->pointBuffer, m, color, style);
    } else {
        double a[3] = {pos[0][0], pos[0][1], pos[0][2]}, b[3];
        int32_t m = 0;
        for (double t = dt; t <= PARAM_END && m < n; t += dt, m++) {
            bezier(t, b);
            Chord(ds, a, b, color, style);
            std::memcpy(a, b, sizeof a);
        }
    }
    // The end tangent of a cubic Bezier runs from its third control point to its fourth, so these
    // two give the arrow's direction without evaluating the curve.
    if (direction && ShowArrows(ds)) Sym_Arrow3D(ds, pos[2], pos[3], color, style, HEAD_ARROW, 0.0);
}

// Draws a B-spline from its projected control points, by one bulk sampling into the point buffer
// when that is possible and by evaluating each chord's end otherwise. ctrl must hold b->count
// points.
void Gdi_DrawCurveBspline(ViewDrawState* ds, const double (*ctrl)[3], const CurveRecord* c, const BsplineRecord* b,
                          uint32_t color, int32_t style, bool direction)
{
    if (!Spline_IsUsable(b)) return;  // a bad knot vector or count has no curve to draw
    const int32_t count = b->count;
    const int32_t n = std::clamp(Curve_SegmentsPerCircle(count, ds->segmentAngle), 1, MAX_CHORDS);
    const double dt = 1.0 / n;
    bool outside = false;
    // Culling by control points relies on the curve staying within their hull; a long curve with
    // just some points beyond an edge goes on to be drawn chord by chord.
    if (BeyondOneEdge(ds, ctrl, count, &outside)) return;
    // The size test asks for one point more than the n + 1 written: a buffer of 100 points takes
    // at most n = 98. The work arrays are requested last, so they are not allocated when the
    // buffer is missing or too small.
    if (ds->pointBuffer != nullptr && n < ds->pointBufferSize - 1 && Spline_AllocWorkArrays()) {
        Spline_SamplePolyline(b, n, ds, ctrl);
        // The end point is taken straight from the last control point instead of being sampled, so
        // the drawn curve meets its end exactly.
        ToBuffer(ds, n, ctrl[count - 1]);
        if (outside) {
            // Chord i joins buffer points i and i + 1, which lie next to each other as p[0] to
            // p[3]. Sending the chords singly lets each be clipped by itself.
            for (int32_t i = 0; i < n; i++) {
                const int32_t* p = ds->pointBuffer + 2 * i;
                Gdi_Line(ds, p[0], p[1], p[2], p[3], color, style);
            }
        } else {
            Gdi_Polyline(ds, ds->pointBuffer, n + 1, color, style);
        }
    } else {
        double a[3] = {ctrl[0][0], ctrl[0][1], ctrl[0][2]}, q[3];
        int32_t m = 0;
        for (double t = dt; t <= PARAM_END && m < n; t += dt, m++) {
            Curve_EvalSegment(ds, CURVE_BSPLINE, ctrl, c, b, t, q, false);
            Chord(ds, a, q, color, style);
            std::memcpy(a, q, sizeof a);
        }
    }
    if (direction && ShowArrows(ds) && count >= 2)
        Sym_Arrow3D(ds, ctrl[count - 2], ctrl[count - 1], color, style, HEAD_ARROW, 0.0);
}

void Gdi_DrawCurveSolidEdge(ViewDrawState* ds, const CurveRecord* c, int32_t curveId, uint32_t color, int32_t style)
{
    // The edge's facet polyline, stored in chunks (sets 1, 2, ...): made by its engine on first use
    // (with the view's Max % Error) and reused by every later drawing; when the engine cannot
    // make it, nothing is drawn.
    if (ds->pointBuffer == nullptr || ds->pointBufferSize < 2) return;
    // The edge handle belongs to the engine that made the curve, so that engine has to be current
    // before facets are requested below.
    if (!Kernel_IsCurrent(c->engineIndex)) Kernel_Select(c->engineIndex);
    if (!Db_RecordExists(DBT_EDGE_POLYLINE, 1, curveId)) {
        const double tolerance = ds->view != nullptr ? ds->view->curve_error : 0.0;
        if (!Kernel_StoreFacets(curveId, c->edgeHandle, tolerance, ds->modelDiagonal)) return;
    }
    int32_t used = 0;
    auto record = std::make_unique<EdgePolylineRecord>();
    // Chunks are numbered from 1 without gaps: the walk ends at the first one that cannot be read
    // or at the one marked last.
    for (int32_t chunk = 1; chunk <= ID_MAX; chunk++) {
        int32_t key = curveId;
        if (!Db_Read(key, record.get(), chunk)) break;
        // Bounds the stored count to the record's array, so a bad count cannot read past point[].
        const int32_t n = std::clamp(record->count, 0, EDGE_POLYLINE_POINTS);
        for (int32_t i = 0; i < n; i++) {
            double q[3];
            if (!ProjectCurvePoint(ds, record->point[i], q)) return;
            // When the buffer is full, its points are painted and the last one is carried over as
            // the first of the next polyline, which keeps the edge unbroken. With room for 4,
            // points 0 to 3 are drawn, point 3 moves to slot 0 and the next goes to slot 1. This
            // is why a buffer of fewer than 2 points is refused at the top.
            if (used == ds->pointBufferSize) {
                Gdi_Polyline(ds, ds->pointBuffer, used, color, style);
                ds->pointBuffer[0] = ds->pointBuffer[2 * (used - 1)];
                ds->pointBuffer[1] = ds->pointBuffer[2 * (used - 1) + 1];
                used = 1;
            }
            ToBuffer(ds, used++, q);
        }
        if (record->last != 0) break;
    }
    // A single point makes no line, so an edge with fewer than two stored points draws nothing.
    if (used >= 2) Gdi_Polyline(ds, ds->pointBuffer, used, color, style);
}

bool Gdi_ForEachCurveChord(ViewDrawState* ds, int32_t curveId,
                           const std::function<bool(int32_t piece, const double a[3], const double b[3])>& visit)
{
    CurveRecord c;
    auto b = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(curveId, &c, b.get()) || !Gdi_LayerVisible(ds, c.layer)) return true;
    double a[3], e[3];
    if (c.kind == CURVE_LINE || c.kind == CURVE_SOLID_EDGE) {
        if (c.point[0] == 0 || c.point[1] == 0) return true;
        if (!ProjectPointId(ds, c.point[0], a) || !ProjectPointId(ds, c.point[1], e)) return true;
        return visit(1, a, e);
    }
    // A B-spline without stored control points has nothing to evaluate; it counts as a curve
    // without pieces, not as a failure.
    if (c.kind == CURVE_BSPLINE && b->count == 0) return true;
    double model[3];
    // Points are evaluated in model space and then projected, so the ends handed to visit carry a
    // view depth as well as x and y.
    if (!Curve_EvalPoint(&c, b.get(), 0.0, model) || !ProjectCurvePoint(ds, model, a)) return true;
    for (int32_t k = 1; k <= GDI_CURVE_DEPTH_CHORDS; k++) {
        // A point that fails midway ends the walk with true; the pieces already handed over stay
        // valid, and only a refusal by visit gives false.
        if (!Curve_EvalPoint(&c, b.get(), static_cast<double>(k) / GDI_CURVE_DEPTH_CHORDS, model) ||
            !ProjectCurvePoint(ds, model, e))
            return true;
        // Piece k covers the parameters from (k - 1) / 16 to k / 16, so piece 4 runs from 0.1875
        // to 0.25. Gdi_DrawCurveChord finds a piece again by this number, so the numbering must
        // not depend on what is visible.
        if (!visit(k, a, e)) return false;
        std::memcpy(a, e, sizeof a);
    }
    return true;
}

// Repeats the walk of Gdi_ForEachCurveChord up to the wanted piece, so the geometry matches the
// depth list without being stored. The visitor returns false merely to stop early, which is why
// the walk's result is ignored.
bool Gdi_DrawCurveChord(ViewDrawState* ds, int32_t curveId, int32_t piece)
{
    CurveRecord c;
    auto b = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(curveId, &c, b.get())) return true;
    const uint16_t word = LayerWord(ds, VIEW_ITEM_CURVE, c.color, c.layer);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    // The depth entries hold the chords lifted toward the viewer; they are drawn where they are.
    Gdi_ForEachCurveChord(ds, curveId, [&](int32_t k, const double a[3], const double e[3]) {
        if (k != piece) return true;
        Chord(ds, a, e, color, style);
        return false;
    });
    return true;
}

// Reads the curve, projects its defining points, draws it by kind, then adds labels and marks when
// it is drawn for itself. False means a record, a projection or the mesh marks failed; a hidden
// layer or nothing to draw gives true, so the caller's walk goes on.
bool Gdi_DrawCurve(ViewDrawState* ds, int32_t curveId, int32_t colourWord)
{
    CurveRecord c;
    auto b = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(curveId, &c, b.get())) return false;
    if (c.kind == CURVE_BSPLINE && b->count == 0) return false;  // its B-spline data is missing
    const bool own = colourWord == 0;
    // The curve's layer counts only when the curve is drawn for itself. Drawn for a boundary or
    // volume, it follows the layer test its owner has already made.
    if (own && !Gdi_LayerVisible(ds, c.layer)) return true;
    int32_t kind = c.kind;
    // Value-initialised, so point slots the record leaves at 0 stay at the origin. It is sized for
    // the largest B-spline and kept on the heap because of that size.
    auto pos = std::make_unique<double[][3]>(BSPLINE_MAX_POINTS);
    if (kind == CURVE_BSPLINE) {
        if (b->count < 1 || b->count > BSPLINE_MAX_POINTS) return true;  // nothing defined to draw
        for (int32_t i = 0; i < b->count; i++)
            if (!ProjectPointId(ds, b->point[i], pos[i])) return false;
    } else if (kind >= CURVE_LINE && kind <= CURVE_SPLINE) {
        for (int32_t i = 0; i < CURVE_POINT_SLOTS; i++)
            if (c.point[i] != 0 && !ProjectPointId(ds, c.point[i], pos[i])) return false;
    } else if (kind == CURVE_SOLID_EDGE && c.point[0] != 0 && c.point[1] != 0) {
        // With both end points known, a solid edge is drawn as the straight line between them.
        // Only the local kind changes, so later tests on c.kind still see a solid edge; the facet
        // polyline is used just for edges lacking an end point.
        if (!ProjectPointId(ds, c.point[0], pos[0]) || !ProjectPointId(ds, c.point[1], pos[1])) return false;
        kind = CURVE_LINE;
    }
    // The cast keeps the low 16 bits, which turns GDI_CURVE_COLOR_ZERO (0x10000) into colour word
    // 0.
    const uint16_t word = own ? LayerWord(ds, VIEW_ITEM_CURVE, c.color, c.layer) : static_cast<uint16_t>(colourWord);
    const uint32_t color = Gdi_DeviceColor(ds, word);
    const int32_t style = Gdi_StyleOf(word);
    int32_t chords = 1;
    double angle = 0, radius = 0, axes[3][3] = {};
    switch (kind) {
    case CURVE_LINE:
        Chord(ds, pos[0], pos[1], color, style);
        if (own && ShowArrows(ds)) Sym_Arrow3D(ds, pos[0], pos[1], color, style, HEAD_ARROW, 0.0);
        break;
    case CURVE_ARC:
    case CURVE_CIRCLE:
        // The setup fills in the chord count, sweep angle, radius and axes; the label position
        // below reuses these values, so it must run first.
        Curve_ArcSetup(ds, kind, pos.get(), &chords, &angle, &radius, axes);
        Gdi_DrawCurveArc(ds, pos.get(), chords, angle, radius, axes, color, style, own);
        break;
    case CURVE_SPLINE: Gdi_DrawCurveSpline(ds, pos.get(), color, style, own); break;
    case CURVE_BSPLINE: Gdi_DrawCurveBspline(ds, pos.get(), &c, b.get(), color, style, own); break;
    case CURVE_SOLID_EDGE: Gdi_DrawCurveSolidEdge(ds, &c, curveId, color, style); break;
    default: break;
    }
    if (own) {
        const int32_t labelMode = Gdi_ItemOption(ds, VIEW_ITEM_CURVE);
        const bool sizes = Gdi_ItemOn(ds, GDI_ITEM_CURVE_MESH_SIZE);
        const int32_t sizeMode = Gdi_ItemOption(ds, GDI_ITEM_CURVE_MESH_SIZE);
        int32_t lx = 0, ly = 0;
        // The mid-curve point is worked out only when something is placed there: a curve label, or
        // the mesh-size labels of options 1 and 3.
        if (labelMode != 0 || (sizes && (sizeMode == 1 || sizeMode == 3))) {
            double m[3] = {0, 0, 0};
            bool have = true;
            if (kind == CURVE_LINE) {
                for (int32_t k = 0; k < 3; k++) m[k] = (pos[0][k] + pos[1][k]) / 2;
            } else if (kind == CURVE_ARC || kind == CURVE_CIRCLE) {
                Curve_ArcPointAtAngle(0.5, angle, radius, axes, pos.get(), m);
            } else if (kind == CURVE_SPLINE || (kind == CURVE_BSPLINE && Spline_IsUsable(b.get()))) {
                Curve_EvalSegment(ds, kind, pos.get(), &c, b.get(), 0.5, m, false);
            } else {
                have = false;
            }
            if (have && std::isfinite(m[0]) && std::isfinite(m[1])) View_ModelToScreen(ds, m[0], m[1], &lx, &ly);
        }
        // The B-spline record is passed on only for a B-spline. The mark colours start from the
        // curve's own and may be replaced inside.
        if (sizes && !Gdi_DrawCurveMeshSize(ds, curveId, &c, c.kind == CURVE_BSPLINE ? b.get() : nullptr, word, color,
                                            style, lx, ly))
            return false;
        const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
        const uint16_t labelWord = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
        const int32_t s = ds->symbolSize;
        if (labelMode == 1) View_DrawIdLabel(ds, 'C', curveId, lx + s, ly - s, labelWord, word, font, 1, 2);
        if (labelMode == 2 && c.meshProperty != 0)
            View_DrawIdLabel(ds, 'A', c.meshProperty, lx + s, ly - s, labelWord, word, font, 1, 2);
    }
    // Placed outside the block above, so beam sections also appear when a boundary or volume draws
    // the curve in its colour.
    const int32_t shape = Gdi_ItemOption(ds, GDI_ITEM_ELEM_SHAPE);
    if (c.meshProperty != 0 && (shape == 3 || shape == 4)) Gdi_DrawCurveBeamSection(ds, &c, b.get(), color, style);
    return true;
}

// Draws the curves of a boundary surface in the surface's colour and labels each loop once. Other
// surface kinds return true at once, before their boundary record is looked for.
bool Gdi_DrawBoundary(ViewDrawState* ds, int32_t surfaceId, int32_t)
{
    SurfaceRecord s;
    if (!ReadCurveEntity(DBT_SURFACE, surfaceId, &s)) return false;
    if (s.kind != SURF_BOUNDARY) return true;
    auto bnd = std::make_unique<BoundaryRecord>();
    if (!ReadCurveEntity(DBT_BOUNDARY, surfaceId, bnd.get())) return false;
    if (!Gdi_LayerVisible(ds, s.layer)) return true;
    const uint16_t word = LayerWord(ds, VIEW_ITEM_BOUNDARY, s.color, s.layer);
    const int32_t labelMode = Gdi_ItemOption(ds, VIEW_ITEM_BOUNDARY);
    for (int32_t i = 0; i < BOUNDARY_MAX_CURVES; i++) {
        const int32_t curveId = bnd->curve[i];
        // Empty slots are skipped, not taken as the end, so curves after a gap are still drawn.
        if (curveId == 0) continue;
        if (!Db_RecordExists(DBT_CURVE, SET_MAIN, curveId)) {
            // The paint never changes the model: the boundary waits for deletion until it is over.
            Msg_Print(MSGF_ERROR, MSG_BOUNDARY_BROKEN, static_cast<long>(surfaceId));
            // Until the deletion has run, each repaint finds the same broken boundary again; the
            // search keeps it from being queued twice.
            if (std::find(s_curves.broken.begin(), s_curves.broken.end(), surfaceId) == s_curves.broken.end())
                s_curves.broken.push_back(surfaceId);
            return true;
        }
        // Passing 0 would make the curve use its own colour, layer test and labels, so a surface
        // colour of 0 goes as GDI_CURVE_COLOR_ZERO.
        if (!Gdi_DrawCurve(ds, curveId, word != 0 ? word : GDI_CURVE_COLOR_ZERO)) return false;
        if (labelMode == 0 || (bnd->curveFlags[i] & BND_LOOP_FIRST) == 0) continue;
        CurveRecord c;
        auto b = std::make_unique<BsplineRecord>();
        if (!Curve_ReadById(curveId, &c, b.get())) continue;
        double p[3], q[3];
        // The label sits a quarter of the way along the loop's first curve in the direction the
        // loop runs, so a reversed curve is evaluated at 0.75 rather than 0.25. Failing to place
        // it costs the label, not the boundary.
        if (!Curve_EvalPoint(&c, b.get(), (bnd->curveFlags[i] & BND_REVERSED) ? 0.75 : 0.25, p) ||
            !ProjectCurvePoint(ds, p, q))
            continue;
        int32_t x, y;
        View_ModelToScreen(ds, q[0], q[1], &x, &y);
        const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
        const uint16_t labelWord = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
        if (labelMode == 1) View_DrawIdLabel(ds, 'B', surfaceId, x, y, labelWord, word, font, 1, 2);
        if (labelMode == 2 && c.meshProperty != 0)
            View_DrawIdLabel(ds, 'A', c.meshProperty, x, y, labelWord, word, font, 1, 2);
    }
    return true;
}

bool Gdi_DrawVolume(ViewDrawState* ds, int32_t volumeId, int32_t)
{
    VolumeRecord v;
    if (!ReadCurveEntity(DBT_VOLUME, volumeId, &v)) return false;
    if (!Gdi_LayerVisible(ds, v.layer)) return true;
    const uint16_t word = LayerWord(ds, VIEW_ITEM_VOLUME, v.color, v.layer);
    int32_t engine = 0, count = 0;
    int32_t* list = nullptr;
    // The curve list comes from Vol_GetCurves and must go back through Vol_FreeCurves with the
    // same engine value. For that reason a failing curve ends the loop through ok, and false is
    // returned only after the list is released.
    if (Vol_GetCurves(volumeId, &engine, &count, &list)) {
        bool ok = true;
        for (int32_t i = 0; i < count && ok; i++)
            ok = Gdi_DrawCurve(ds, list[i], word != 0 ? word : GDI_CURVE_COLOR_ZERO);
        Vol_FreeCurves(engine, list);
        if (!ok) return false;
    }
    const int32_t labelMode = Gdi_ItemOption(ds, VIEW_ITEM_VOLUME);
    if (labelMode == 0) return true;
    auto def = std::make_unique<VolumeDefinition>();
    if (!Vol_LoadDefinition(&v, def.get())) return true;
    double p[3], q[3];
    // The label goes to the middle of the volume's parameter range. The definition is released
    // straight after the evaluation, before the projection can return early.
    Vol_EvalPoint(def.get(), 0.5, 0.5, 0.5, p);
    Vol_FreeDefinition(def.get());
    if (!ProjectCurvePoint(ds, p, q)) return true;
    int32_t x, y;
    View_ModelToScreen(ds, q[0], q[1], &x, &y);
    const int32_t font = Gdi_ItemOption(ds, VIEW_ITEM_LABELS);
    const uint16_t labelWord = Gdi_ItemWord(ds, VIEW_ITEM_LABELS);
    if (labelMode == 1) View_DrawIdLabel(ds, 'V', volumeId, x, y, labelWord, word, font, 0, 0);
    SolidVolumeEntry entry;
    if (labelMode == 2 && ReadCurveEntity(DBT_SOLID_VOLUME, volumeId, &entry) && entry.meshProperty != 0)
        View_DrawIdLabel(ds, 'A', entry.meshProperty, x, y, labelWord, word, font, 0, 0);
    return true;
}

std::vector<int32_t> Gdi_TakeBrokenBoundaries()
{
    std::vector<int32_t> out;
    // The swap hands over the IDs and leaves the queue empty in one step, so the next paint starts
    // a fresh list.
    out.swap(s_curves.broken);
    return out;
}

void Gdi_DeleteBrokenBoundaries()
{
    // Inside a running command the deletion would join that command's undo step, and inside the
    // paint that follows an undo it would be rolled back with it: wait for a paint outside both.
    if (s_curves.broken.empty() || Shell_CommandRunning() || Journal_Sandboxed()) return;
    // The IDs are taken before anything is deleted, so the queue is already empty if a deletion
    // leads back here.
    const std::vector<int32_t> ids = Gdi_TakeBrokenBoundaries();
    Journal_Close();
    Journal_BeginCommand(CMD_DELETE_SURFACE, "Delete Geometry Surface");
    // A surface may have been deleted since the paint queued it, so each ID is checked again
    // before its deletion.
    for (int32_t id : ids)
        if (Db_RecordExists(DBT_SURFACE, SET_MAIN, id)) Del_DeleteSelected(DBT_SURFACE, 0, 0, id, false, false);
}
