// Trim, Extend, Break and Join: the apply functions that change stored curves through
// Curve_ModifyEnds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_hooks.h"
#include "geometry/point_vectors.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

// Lies beyond any usable parameter or distance, so the first real value found always replaces it.
constexpr double TRIM_FAR = 9.99e30;
constexpr int32_t MSG_NOT_TRIMMED = 10405, MSG_NO_BREAK = 10406, MSG_NO_JOIN = 10407, MSG_NOT_MODIFIED_COUNT = 10445,
                  MSG_NO_EXTEND = 10885, MSG_NURB = 10886;

const char* CurveTypeName() { return Shell_EntityTypeName(DBT_CURVE); }

// The kind is tested first because the rational flag of the B-spline record only counts for a
// B-spline. Every apply function below refuses such a curve.
bool IsRational(const CurveRecord& c, const BsplineRecord& b) { return c.kind == CURVE_BSPLINE && b.rational != 0; }

// Reports a refused rational curve. Trim asks for the box; the others print a plain line, and
// Extend and Break add one box with the total at their end.
void Nurb(int32_t id, bool box)
{
    Msg_Print(box ? MSGF_ERROR | MSGF_BOX : MSGF_ERROR, MSG_NURB, CurveTypeName(), static_cast<long>(id));
}

// The curves are worked in ascending id order, whatever order they were picked in. A negative
// count gives an empty list; duplicates stay.
std::vector<int32_t> Sorted(const int32_t* ids, int32_t count)
{
    std::vector<int32_t> v(ids, ids + (count > 0 ? count : 0));
    std::sort(v.begin(), v.end());
    return v;
}

// Moves the nearer end (by parameter) of the curve: t > 0.5 the end, else the start.
bool MoveEnd(int32_t id, CurveRecord* c, BsplineRecord* b, bool end, const double p[3])
{
    // The first flag moves the curve's end to the first point, the second its start to the second
    // point. Exactly one is set here; with both set, the curve becomes two pieces, which Trim and
    // Break rely on.
    return Curve_ModifyEnds(id, c, b, end, !end, p, p);
}

// Shares the divisions of the curve split at P between its two pieces (first under id, second
// under next), as the curve's n division points with k the nearest to the split.
void ShareDivisions(int32_t id, int32_t next, const std::vector<std::vector<double>>& pts, int32_t k, int32_t word,
                    bool plain)
{
    const int32_t n = static_cast<int32_t>(pts.size());
    // A split nearest the first division point still leaves the first piece one division.
    if (k == 0) k = 1;
    CurveRecord c1, c2;
    BsplineRecord b1, b2;
    const bool have1 = Curve_ReadById(id, &c1, &b1), have2 = Curve_ReadById(next, &c2, &b2);
    // Evenly spaced divisions need only counts: n points bound n - 1 divisions, so with n = 11 and
    // k = 4 the pieces get 4 and 6. The centre bits of the old word go to both.
    if (plain) {
        const int32_t centre = static_cast<int32_t>(static_cast<uint32_t>(word) & CURVE_MESH_CENTER_MASK);
        if (have1) {
            c1.meshDivisions = k | centre;
            Db_Write(id, &c1);
        }
        if (have2) {
            c2.meshDivisions = (n - 1 - k) | centre;
            if (have1) c2.meshBias = c1.meshBias;
            Db_Write(next, &c2);
        }
        return;
    }
    struct Piece {
        int32_t id;
        bool have;
        CurveRecord* c;
        BsplineRecord* b;
    } pieces[2] = {{id, have1, &c1, &b1}, {next, have2, &c2, &b2}};
    // Uneven spacing cannot be kept as a count, so both pieces are first cleared of divisions and
    // bias, then given the old points one by one.
    for (Piece& p : pieces) {
        if (!p.have) continue;
        int32_t pid = p.id;
        Db_Delete(DBT_CURVE_MESH_SEGMENTS, pid);
        p.c->meshDivisions = 0;
        p.c->meshBias = 1.0f;
        Db_Write(pid, p.c);
    }
    for (int32_t i = 0; i < n; i++) {
        // The split point takes the place of division point k and is already an end of both
        // pieces.
        if (i == k) continue;
        for (Piece& p : pieces) {
            if (!p.have) continue;
            const double t = Curve_NearestParam(p.c, p.b, pts[i].data());
            // Each point is tried on both pieces. One that belongs to the other piece normally
            // lands at or beyond an end here, and the range drops it, as it does the curve's own
            // end points.
            if (t > 1e-5 && t < 0.99999) {
                Geom_AddCurveMeshPoint(p.id, t);
            }
        }
    }
}

}  // namespace

// ---- apply functions

bool Curve_ApplyTrim(int32_t curveId, const int32_t* cutting, int32_t count, const double removeNear[3], bool extended)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    if (IsRational(c, b)) {
        Nurb(curveId, true);
        return true;
    }
    // The picked location marks the part to remove: the nearest meeting points below and above
    // this parameter bound it.
    const double tPick = Curve_NearestParam(&c, &b, removeNear);
    double lower = -TRIM_FAR, upper = TRIM_FAR;
    bool foundLower = false, foundUpper = false;
    for (int32_t cut : Sorted(cutting, count)) {
        double r[2][3];
        if (!Curve_IntersectCurves(curveId, cut, removeNear, r[0], r[1])) continue;
        // Both meeting points are tried, so a single cutting curve that crosses twice can bound
        // the removed part on both sides.
        for (const double* p : r) {
            if (!extended) {
                CurveRecord cc;
                BsplineRecord cb;
                if (Curve_ReadById(cut, &cc, &cb)) {
                    const double u = Curve_NearestParam(&cc, &cb, p);
                    // Unless cutting curves count as extended, a meeting point must lie within the
                    // cutting curve's own length.
                    if (u < 0.0 || u > 1.0) continue;
                }
            }
            const double t = Curve_NearestParam(&c, &b, p);
            if (t < tPick) {
                // With meeting points at 0.2, 0.4 and 0.9 and the pick at 0.5, lower becomes 0.4
                // and upper 0.9. Points at or outside the curve's ends do not bound anything.
                if (t > lower && t > 0.0) lower = t, foundLower = true;
            } else if (t < upper && t < 1.0) {
                upper = t, foundUpper = true;
            }
        }
    }
    // Nothing to cut is reported to the user and still returns true; false is left for failed
    // reads, evaluations and stores.
    if (!foundLower && !foundUpper) {
        Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_NOT_TRIMMED, CurveTypeName(), static_cast<long>(curveId));
        return true;
    }
    double e[3] = {0, 0, 0}, s[3] = {0, 0, 0};
    if (foundLower && !Curve_EvalPoint(&c, &b, lower, e)) return false;
    if (foundUpper && !Curve_EvalPoint(&c, &b, upper, s)) return false;
    // The curve ends at lower and starts again at upper. With only one bound found, everything on
    // the other side of the pick goes, up to that end of the curve.
    return Curve_ModifyEnds(curveId, &c, &b, foundLower, foundUpper, e, s);
}

bool Curve_ApplyExtend(const int32_t* ids, int32_t count, const double location[3])
{
    int32_t refused = 0;
    for (int32_t id : Sorted(ids, count)) {
        CurveRecord c;
        BsplineRecord b;
        // A curve that something else refers to is left alone and counted for the closing message.
        if (!Db_IsUnreferenced(DBT_CURVE, SET_MAIN, id) || !Curve_ReadById(id, &c, &b)) {
            refused++;
            continue;
        }
        if (IsRational(c, b)) {
            Nurb(id, false);
            refused++;
            continue;
        }
        double p[3];
        if (!Curve_NearestPoint(location, &c, &b, p)) continue;
        const double t = Curve_NearestParam(&c, &b, p);
        // A B-spline's nearest point is found by search and cannot be split closer than 1e-8 to
        // an end: there an end counts as reached.
        const double atEnd = c.kind == CURVE_BSPLINE ? 1e-8 : 1e-15;
        if (std::fabs(t) > atEnd && std::fabs(t - 1.0) > atEnd) {
            // At t = 1.3 the end is drawn out, at t = -0.2 the start. A location inside the curve
            // shortens it: t = 0.7 brings the end back to 0.7.
            if (!MoveEnd(id, &c, &b, t > 0.5, p)) return false;
        } else if (c.kind == CURVE_BSPLINE) {
            Msg_Print(MSGF_ERROR, MSG_NO_EXTEND, CurveTypeName(), static_cast<long>(id));
        }
    }
    if (refused > 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_MODIFIED_COUNT, static_cast<long>(refused));
    return true;
}

bool Curve_ApplyBreak(const int32_t* ids, int32_t count, const double location[3])
{
    int32_t refused = 0;
    for (int32_t id : Sorted(ids, count)) {
        CurveRecord c;
        BsplineRecord b;
        if (!Db_IsUnreferenced(DBT_CURVE, SET_MAIN, id) || !Curve_ReadById(id, &c, &b)) {
            refused++;
            continue;
        }
        if (IsRational(c, b)) {
            Nurb(id, false);
            refused++;
            continue;
        }
        if (c.kind == CURVE_SOLID_EDGE) {
            // An edge can only be split by the engine that owns it, so that engine is made current
            // first.
            Kernel_Select(c.engineIndex);
            if (!Kernel_Ensure(false)) {
                refused++;
                continue;
            }
        }
        double p[3];
        if (!Curve_NearestPoint(location, &c, &b, p)) continue;
        const double t = Curve_NearestParam(&c, &b, p);
        // A break needs a point strictly between the ends, or one piece would have no length.
        if (t <= 0.0 || t >= 1.0) {
            Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_NO_BREAK, CurveTypeName(), static_cast<long>(id));
            continue;
        }
        // Read before the split, while it still names the id the second piece will be stored
        // under; ShareDivisions finds that piece by it.
        const int32_t next = Db_Header()->nextFreeId[DBT_CURVE];
        int32_t n = 0, centre = 0, kind = 0;
        double bias = 1.0, *params = nullptr;
        std::vector<std::vector<double>> pts;
        int32_t k = 0;
        // The division points are worked out while the records still describe the whole curve. If
        // one fails, the list is emptied and the break goes on without sharing divisions.
        if (Curve_MeshDivisions(id, &c, &b, false, &n, &bias, &centre, &kind, &params)) {
            double best = TRIM_FAR;
            for (int32_t i = 0; i < n; i++) {
                std::vector<double> q(3, 0.0);
                if (!Curve_DivisionPoint(&c, &b, i, n, bias, centre, kind, params, q.data())) {
                    pts.clear();
                    break;
                }
                const double d = Pt_Dist(q.data(), p);
                if (d < best) best = d, k = i;
                pts.push_back(q);
            }
        }
        // Must be decided before the parameters are freed on the next line.
        const bool plain = params == nullptr && kind == 0 && bias == 1.0;
        Curve_FreeDivisions(&params);
        const int32_t word = c.meshDivisions;
        if (c.kind == CURVE_SOLID_EDGE) {
            const SolidEngine* e = Kernel_Current();
            // The engine splits a solid edge itself; other kinds are split by moving the end and
            // the start to the same point.
            if (e == nullptr || e->splitEdge == nullptr || !e->splitEdge(c.edgeHandle, p)) return false;
        } else if (!Curve_ModifyEnds(id, &c, &b, true, true, p, p)) {
            return false;
        }
        if (!pts.empty()) ShareDivisions(id, next, pts, k, word, plain);
    }
    if (refused > 0) Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_MODIFIED_COUNT, static_cast<long>(refused));
    return true;
}

bool Curve_ApplyJoin(int32_t curve1, int32_t curve2, const double near[3], bool update1, bool update2)
{
    double x[3], other[3];
    // Only the first meeting point is used. It is found before either curve changes, so both are
    // moved to the same place.
    if (!Curve_IntersectCurves(curve1, curve2, near, x, other)) {
        Msg_Print(MSGF_WARNING | MSGF_BOX, MSG_NO_JOIN, CurveTypeName(), static_cast<long>(curve1), CurveTypeName(),
                  static_cast<long>(curve2));
        return true;
    }
    const int32_t ids[2] = {curve1, curve2};
    const bool update[2] = {update1, update2};
    for (int i = 0; i < 2; i++) {
        if (!update[i]) continue;
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(ids[i], &c, &b)) continue;
        if (IsRational(c, b)) {
            Nurb(ids[i], false);
            continue;
        }
        const double tX = Curve_NearestParam(&c, &b, x), tN = Curve_NearestParam(&c, &b, near);
        // The side holding the near location is kept. With the meeting at 0.6, near at 0.3 moves
        // the end and keeps 0 to 0.6, while near at 0.8 moves the start. A meeting at or past 1
        // always moves the end, extending the curve.
        if (!MoveEnd(ids[i], &c, &b, tX >= 1.0 || tN < tX, x)) return false;
    }
    return true;
}

// ---- dialogs

// ---- commands

namespace {}  // namespace
