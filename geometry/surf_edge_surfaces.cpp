// Surfaces on three or four edge curves that close a loop, and on three or four corners: the loop
// check that gives each edge's direction, and the surfaces on the program's own records.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/topology.h"
#include "core/group_codes.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t MSG_EDGE_NOT_LOOP = 10432;

// Stores a surface on the program's own records from six curve slots and their direction flags.
// The record goes to the next free surface id, and a set number of 0 is passed on when Db_NextSet
// finds none.
bool StoreWithMerge(int32_t kind, const int32_t curves[6], const uint8_t flags[6])
{
    SurfaceRecord s;
    Surf_InitFromCurves(&s, kind, curves, flags);
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    return Surf_Store(Db_Header()->nextFreeId[DBT_SURFACE], &s, Id_IsValid(set) ? set : 0, true);
}

}  // namespace

// Finds each edge's direction from two joins, one with the next curve and one with the previous.
// Both must give the same answer. A curve whose start meets both neighbours gets 1 from the first
// join and 0 from the second, so the curves form no loop. On false, the output may already hold
// flags for the slots before the mismatch.
bool Surf_EdgeLoopFlags(bool fourSided, const CurveRecord* curves, const int32_t* ids, uint8_t* reversed)
{
    const int n = fourSided ? 4 : 3;
    uint8_t asFirst[4] = {0, 0, 0, 0}, asSecond[4] = {0, 0, 0, 0};
    for (int i = 0; i < n; i++) {
        // The modulo makes the last pair close the loop: (3, 0) with four sides, (2, 0) with
        // three.
        const int j = (i + 1) % n;
        bool aAtStart = false, bAtEnd = false;
        if (!Curve_JoinEnds(&curves[i], &curves[j], &aAtStart, &bAtEnd, 0, nullptr, ids[i], ids[j], false, nullptr))
            return false;
        asFirst[i] = aAtStart ? 1 : 0;  // the first curve of a pair runs backwards when its start meets
        asSecond[j] = bAtEnd ? 1 : 0;   // the second one runs backwards when its end meets
    }
    for (int i = 0; i < n; i++) {
        if (asFirst[i] != asSecond[i]) return false;
        reversed[i] = asFirst[i];
    }
    return true;
}

// Gathers the curve ids, refuses unreadable and repeated ones, then fills the direction flags by
// mode: 0 aligns neighbours, 1 demands a closed loop, and other values leave the flags as they
// came. twiceAt receives the later slot of a repeated curve and stays -1 on other failures.
bool Surf_CheckEdgeCurves(EdgeCurvesInput* b, EdgeCurveReader readId, void* context, int32_t* twiceAt)
{
    if (twiceAt != nullptr) *twiceAt = -1;
    const int n = b->fourSided ? 4 : 3;
    CurveRecord c[4];
    for (int i = 0; i < n; i++) {
        // Without a reader the ids must already be in b->curve.
        if (readId != nullptr && !readId(context, i, &b->curve[i])) return false;
        BsplineRecord bs;
        if (!Curve_ReadById(b->curve[i], &c[i], &bs)) return false;
        for (int k = 0; k < i; k++)
            if (b->curve[k] == b->curve[i]) {
                Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SPECIFIED_TWICE, "Curve", static_cast<long>(b->curve[i]));
                if (twiceAt != nullptr) *twiceAt = i;
                return false;
            }
    }
    // A three-sided input may carry an old fourth id, and later code takes a nonzero slot 3 for a
    // fourth side.
    if (!b->fourSided) b->curve[3] = 0;
    if (b->mode == 0) {
        // Aligned curves: each runs the way of the first. B runs against A when joining A's start
        // to B's end and A's end to B's start is shorter than start to start and end to end.
        std::memset(b->reversed, 0, sizeof b->reversed);
        for (int i = 1; i < n; i++) {
            double a0[3], a1[3], b0[3], b1[3];
            BsplineRecord ba, bb;
            CurveRecord ca, cb;
            if (!Curve_ReadById(b->curve[i - 1], &ca, &ba) || !Curve_ReadById(b->curve[i], &cb, &bb) ||
                !Curve_EvalPoint(&ca, &ba, 0, a0) || !Curve_EvalPoint(&ca, &ba, 1, a1) ||
                !Curve_EvalPoint(&cb, &bb, 0, b0) || !Curve_EvalPoint(&cb, &bb, 1, b1))
                continue;
            // For A from (0, 0) to (10, 0) and B from (10, 1) to (0, 1), the crossed sum is 1 + 1
            // = 2 and the straight one about 20.1, so B runs against A.
            auto d = [](const double* x, const double* y) {
                return std::sqrt((x[0] - y[0]) * (x[0] - y[0]) + (x[1] - y[1]) * (x[1] - y[1]) +
                                 (x[2] - y[2]) * (x[2] - y[2]));
            };
            const bool against = d(a0, b1) + d(a1, b0) < d(a0, b0) + d(a1, b1);
            // The comparison is with the previous curve, so the exclusive or carries the direction
            // back to the first one. If B runs against A and C against B, the flags are 0, 1, 0.
            b->reversed[i] = static_cast<uint8_t>(b->reversed[i - 1] ^ (against ? 1 : 0));
        }
        return true;
    }
    if (b->mode == 1) {
        // The flags are worked out in a local array so that a failed loop check leaves the
        // caller's flags untouched.
        uint8_t flags[4] = {0, 0, 0, 0};
        if (!Surf_EdgeLoopFlags(b->fourSided != 0, c, b->curve, flags)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_EDGE_NOT_LOOP);
            return false;
        }
        std::memset(b->reversed, 0, sizeof b->reversed);
        std::memcpy(b->reversed, flags, 4);
    }
    return true;
}

// Expects ids and flags as Surf_CheckEdgeCurves leaves them. The engine form is tried first and
// its answer is final: when it fails, nothing falls back to the own records.
bool Surf_ApplyEdgeSurface(const EdgeCurvesInput* b)
{
    int32_t kinds[4] = {-1, -1, -1, -1};
    for (int i = 0; i < 4; i++) {
        // An empty slot keeps -1, so it never counts as a line; an unreadable curve gets 0.
        if (b->curve[i] == 0) continue;
        CurveRecord c;
        int32_t key = b->curve[i];
        kinds[i] = Db_Read(key, &c) ? c.kind : 0;
    }
    auto line = [&](int i) { return kinds[i] == CURVE_LINE; };
    int32_t kind = SURF_COONS;
    // The simplest kind that fits is chosen. Lines on all sides give a bilinear surface, lines in
    // slots 0 and 2 with arcs in 1 and 3 a ruled one, and an arc in both slot 0 and slot 1 a Coons
    // surface.
    if (line(0) && line(1) && line(2) && (line(3) || b->curve[3] == 0)) {
        kind = SURF_BILINEAR;
    } else if ((line(0) && line(2)) || (b->fourSided && line(1) && line(3))) {
        kind = SURF_RULED;
    }
    if (Surf_UseEngine(SURF_SHEET_EDGE)) return Surf_EngineEdgeSurface(b);
    if (Surf_RejectSolidCurves(b->curve, 6)) return false;
    return StoreWithMerge(kind, b->curve, b->reversed);
}

// Takes loose ids that should close a loop. The copy stops at four ids whatever the count, and a
// count other than 3 or 4 is refused before a curve is read.
bool Surf_ApplyEdgeCurves(int32_t count, const int32_t* ids)
{
    EdgeCurvesInput b{};
    b.mode = 1;
    b.fourSided = count == 4 ? 1 : 0;
    for (int i = 0; i < count && i < 4; i++) b.curve[i] = ids[i];
    const bool ok = (count == 3 || count == 4) && Surf_CheckEdgeCurves(&b, nullptr, nullptr, nullptr);
    return ok && Surf_ApplyEdgeSurface(&b);
}

bool Surf_ApplyCorners(int32_t count, const double corners[4][3])
{
    if (count != 3 && count != 4) return false;
    int32_t ids[6] = {0, 0, 0, 0, 0, 0};
    auto make = [&](int slot, int a, int b) {
        // Ent_CreateLine reports only success, so the id is taken beforehand from the next free
        // one.
        ids[slot] = Db_Header()->nextFreeId[DBT_CURVE];
        return Ent_CreateLine(corners[a][0], corners[a][1], corners[a][2], corners[b][0], corners[b][1], corners[b][2],
                              false);
    };
    if (!make(0, 0, 1) || !make(1, 1, 2)) return false;
    if (count == 4) {
        if (!make(2, 3, 2) || !make(3, 0, 3)) return false;
    } else if (!make(2, 0, 2)) {
        return false;
    }
    if (count == 4 && Surf_UseEngine(SURF_SHEET_RULED)) return Surf_EngineCorners(ids);
    if (count == 3 && Surf_UseEngine(SURF_SHEET_TRIANGLE)) return Surf_EngineTriangle(ids);
    const uint8_t flags[6] = {0, 0, 1, 1, 0, 0};
    uint8_t use[6];
    std::memcpy(use, flags, sizeof use);
    if (count == 3) use[3] = 0;
    return StoreWithMerge(SURF_BILINEAR, ids, use);
}

// Lofts four curves given in order across the surface; mode 0 sets the directions that
// Surf_LoftEdgeCurves relies on.
bool Surf_ApplyAlignedLoft(const int32_t ids[4])
{
    EdgeCurvesInput b{};
    b.mode = 0;
    b.fourSided = 1;
    std::memcpy(b.curve, ids, 4 * sizeof(int32_t));
    const bool read = Surf_CheckEdgeCurves(&b, nullptr, nullptr, nullptr);
    return read && Surf_LoftEdgeCurves(&b);
}

// Builds a Bezier surface through four curves by adding two splines, one across their ends and one
// across their starts. Curves 0 and 3 with the two splines form the boundary, and curves 1 and 2
// go to slots 4 and 5 as the inner ones.
bool Surf_LoftEdgeCurves(const EdgeCurvesInput* in)
{
    if (Surf_RejectSolidCurves(in->curve, 6)) return false;
    double ends[4][3], starts[4][3];
    for (int i = 0; i < 4; i++) {
        CurveRecord c;
        BsplineRecord bs;
        // Start and end follow the flags: a reversed curve ends at its parameter 0.
        if (!Curve_ReadById(in->curve[i], &c, &bs) || !Curve_EvalPoint(&c, &bs, in->reversed[i] ? 0.0 : 1.0, ends[i]) ||
            !Curve_EvalPoint(&c, &bs, in->reversed[i] ? 1.0 : 0.0, starts[i]))
            return false;
    }
    auto spline = [](const double p0[3], const double p1[3], const double p2[3], const double p3[3]) {
        double q1[3], q2[3];
        Curve_BezierInnerPoints(p0, p1, p2, p3, q1, q2);
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        return Ent_CreateSpline(p0, q1, q2, p3, false) ? id : 0;
    };
    const int32_t a = spline(ends[0], ends[1], ends[2], ends[3]);
    if (a == 0) return false;
    // The points are taken from curve 3 back to curve 0, so that this spline closes the loop:
    // curve 0 forward, spline a, curve 3 backwards, spline b.
    const int32_t b = spline(starts[3], starts[2], starts[1], starts[0]);
    if (b == 0) return false;
    const uint8_t* f = in->reversed;
    const int32_t ids[6] = {in->curve[0], a, in->curve[3], b, in->curve[1], in->curve[2]};
    // Curve 3 is travelled backwards in the loop, so its flag is inverted, and curve 2 follows it.
    // Curve 1 keeps its own flag, like curve 0.
    const uint8_t flags[6] = {f[0], 0, static_cast<uint8_t>(!f[3]), 0, f[1], static_cast<uint8_t>(!f[2])};
    return StoreWithMerge(SURF_BEZIER, ids, flags);
}

// Adds half the perimeter of each readable facet of a surface, so an edge shared by two facets
// counts once and an outer edge half. A 3-4-5 triangle adds 6. Without a first triangle record the
// sum is 0.
double Surf_FacetPerimeterSum(int32_t surfaceId)
{
    constexpr int32_t TRIANGLES = 43, VERTICES = 42;
    // Both record types are small; a buffer the size of the larger one holds either.
    const int32_t size = std::max(Db_RecordSize(TRIANGLES), Db_RecordSize(VERTICES));
    if (size <= 0) return 0;
    std::vector<uint8_t> buf(static_cast<size_t>(size) + 8, 0);
    int32_t key = 1;
    if (!Db_ReadBytes(TRIANGLES, key, buf.data(), DB_ALL_RECORD, surfaceId)) return 0;
    // Record 1 is a header whose first integer is the end of the triangle ids, itself excluded;
    // the triangles start at 2.
    int32_t end = 0;
    std::memcpy(&end, buf.data(), sizeof end);
    double sum = 0;
    for (int32_t t = 2; t < end; t++) {
        key = t;
        if (!Db_ReadBytes(TRIANGLES, key, buf.data(), DB_ALL_RECORD, surfaceId)) continue;
        // The vertex ids are copied out because the vertex reads below reuse the same buffer.
        int32_t v[3];
        std::memcpy(v, buf.data(), sizeof v);
        double p[3][3];
        bool ok = true;
        for (int k = 0; k < 3 && ok; k++) {
            key = v[k];
            ok = Db_ReadBytes(VERTICES, key, buf.data(), DB_ALL_RECORD, surfaceId);
            if (ok) std::memcpy(p[k], buf.data(), sizeof p[k]);
        }
        // A facet with a missing vertex is left out whole.
        if (!ok) continue;
        auto d = [](const double* a, const double* b) {
            return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                             (a[2] - b[2]) * (a[2] - b[2]));
        };
        sum += (d(p[0], p[1]) + d(p[1], p[2]) + d(p[2], p[0])) / 2;
    }
    return sum;
}
