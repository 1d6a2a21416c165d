// Curve_ModifyEnds: the one way commands move the ends of a stored curve or split it in two, for
// every kind of the program's own curves, keeping the point counters exact and leaving no point
// without a curve behind.
#include <cmath>
#include <cstring>
#include <set>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/point_vectors.h"
#include "geometry/spline_math.h"

namespace {

constexpr int32_t MSG_NOT_CHANGED = 10889;

bool StorePoint(const double p[3], int32_t* id)
{
    PointRecord r;
    Ent_InitPoint(&r, p[0], p[1], p[2]);
    *id = Db_Header()->nextFreeId[DBT_POINT];
    return Ent_StorePoint(*id, &r, false, false);
}

// A copy of the curve under the next curve ID: same kind, property, colour, layer and mesh
// settings; nothing refers to it yet.
bool StoreNewCurve(const CurveRecord* c, const BsplineRecord* b)
{
    CurveRecord copy = *c;
    std::memset(copy.refCount, 0, sizeof copy.refCount);
    return Ent_StoreCurve(Db_Header()->nextFreeId[DBT_CURVE], &copy, b, false);
}

void DeleteIfUnreferenced(int32_t id)
{
    if (id != 0 && Db_IsUnreferenced(DBT_POINT, SET_MAIN, id)) Db_Delete(DBT_POINT, id);
}

// The slots of a kind that must name readable points; false for kinds these edits cannot change.
bool SlotsReadable(const CurveRecord* c)
{
    int32_t slots[5], n = 0;
    switch (c->kind) {
    case CURVE_LINE: n = 2, slots[0] = 0, slots[1] = 1; break;
    case CURVE_ARC:
    case CURVE_SPLINE: n = 4, slots[0] = 0, slots[1] = 1, slots[2] = 2, slots[3] = 3; break;
    case CURVE_CIRCLE: n = 5, slots[0] = 0, slots[1] = 1, slots[2] = 2, slots[3] = 3, slots[4] = 4; break;
    default: return false;
    }
    for (int32_t i = 0; i < n; i++) {
        double p[3];
        if (!Curve_ReadPoint(c->point[slots[i]], p)) return false;
    }
    return true;
}

void CounterStep(const BsplineRecord& b, int32_t delta)
{
    for (int32_t i = 0; i < b.count; i++)
        if (b.point[i] != 0) Db_AdjustRefCounts(DBT_POINT, SET_MAIN, b.point[i], b.point[i], 1, DBT_CURVE, delta);
}

// Drops this curve's reference on the control points of a removed piece and deletes those that
// no curve uses any more.
void DropPiece(const BsplineRecord& b)
{
    CounterStep(b, -1);
    for (int32_t i = 0; i < b.count; i++) DeleteIfUnreferenced(b.point[i]);
}

// Points that the splits stored (in the pieces but not in the original): removed again when a
// later split fails, so a refused change leaves the model as it was.
void DropNewPoints(const BsplineRecord& original, std::initializer_list<const BsplineRecord*> pieces)
{
    std::set<int32_t> kept(original.point, original.point + original.count);
    for (const BsplineRecord* p : pieces)
        for (int32_t i = 0; i < p->count; i++)
            if (kept.count(p->point[i]) == 0) {
                int32_t id = p->point[i];
                Db_Delete(DBT_POINT, id);
            }
}

bool SplitRefused(int32_t curveId)
{
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NOT_CHANGED, Shell_EntityTypeName(DBT_CURVE), static_cast<long>(curveId));
    return false;
}

bool ModifyBspline(int32_t curveId, CurveRecord* c, BsplineRecord* b, bool newEnd, bool newStart, const double end[3],
                   const double start[3])
{
    const BsplineRecord original = *b;
    BsplineRecord first = *b, second{}, middle{};
    if (newStart) {
        const double tS = Curve_NearestParam(c, b, start);
        if (!Spline_SplitAt(&first, &second, tS)) return SplitRefused(curveId);
        if (newEnd) {
            const double tE = Curve_NearestParam(c, &first, end);
            if (!Spline_SplitAt(&first, &middle, tE)) {
                DropNewPoints(original, {&first, &second});
                return SplitRefused(curveId);
            }
            // The last piece becomes a new curve; the middle is removed.
            CounterStep(second, -1);
            if (!StoreNewCurve(c, &second)) return false;
            DropPiece(middle);
            *b = first;
        } else {
            DropPiece(first);
            *b = second;
        }
    } else {
        const double tE = Curve_NearestParam(c, b, end);
        if (!Spline_SplitAt(&first, &second, tE)) return SplitRefused(curveId);
        DropPiece(second);
        *b = first;
    }
    CounterStep(*b, -1);  // the store below counts the kept piece again
    return true;
}

// An arc (or a circle made an arc) with one or both ends moved; the slots hold the new IDs.
bool ModifyArc(CurveRecord* c, bool newEnd, bool newStart, int32_t endId, int32_t startId, const double n[3],
               const double centre[3], double radius, double as, double ae)
{
    if (newEnd && newStart) {
        double s[3], mid[3], oldStart[3];
        if (!Curve_ReadPoint(startId, s) || !Curve_ReadPoint(c->point[1], oldStart)) return false;
        int32_t midId, oldStartId = c->point[1];
        c->point[1] = startId;
        Pt_Rotate(as / 2, centre, n, s, mid);
        if (!StorePoint(mid, &midId)) return false;
        c->point[2] = midId;
        if (!StoreNewCurve(c, nullptr)) return false;
        int32_t centreId;
        if (!StorePoint(centre, &centreId)) return false;
        c->point[0] = centreId;
        c->point[1] = oldStartId;
        c->point[3] = endId;
        Pt_Rotate(ae / 2, centre, n, oldStart, mid);
        if (!StorePoint(mid, &midId)) return false;
        c->point[2] = midId;
        return true;
    }
    if (newStart) c->point[1] = startId;
    else c->point[3] = endId;
    double n2[3], pc[3], s[3], e[3], a2, r2;
    if (!Curve_ArcGeometry(c, n2, pc, s, e, &a2, &r2)) return false;
    double mid[3];
    int32_t midId;
    if (Vec_Dot(n2, n) >= 0) {
        double m[3];
        if (!Curve_ReadPoint(c->point[2], m)) return false;
        const double d1 = Vec_Length(m[0] - s[0], m[1] - s[1], m[2] - s[2]);
        const double d2 = Vec_Length(m[0] - e[0], m[1] - e[1], m[2] - e[2]);
        if (d1 > 1e-8 * radius && d2 > 1e-8 * radius) return true;
        Pt_Rotate(a2 / 2, centre, n, s, mid);
    } else {
        Pt_Rotate((360.0 - a2) / 2, centre, n, s, mid);
    }
    if (!StorePoint(mid, &midId)) return false;
    c->point[2] = midId;
    return true;
}

void Lerp(double t, const double a[3], const double b[3], double out[3]) { Curve_LerpPoint(t, a, b, out); }

bool ModifySpline(CurveRecord* c, bool newEnd, bool newStart, int32_t endId, int32_t startId, double tE, double tS)
{
    double p[4][3];
    for (int i = 0; i < 4; i++)
        if (!Curve_ReadPoint(c->point[i], p[i])) return false;
    int32_t aId = 0, dId = 0, fId = 0, cqId = 0;
    if (newEnd) {
        double a[3], b[3], cq[3], d[3];
        Lerp(tE, p[0], p[1], a);
        Lerp(tE, p[1], p[2], b);
        Lerp(tE, p[2], p[3], cq);
        Lerp(tE, a, b, d);
        if (!StorePoint(a, &aId) || !StorePoint(d, &dId)) return false;
    }
    if (newStart) {
        double a[3], b[3], cq[3], f[3];
        Lerp(tS, p[0], p[1], a);
        Lerp(tS, p[1], p[2], b);
        Lerp(tS, p[2], p[3], cq);
        Lerp(tS, b, cq, f);
        if (!StorePoint(f, &fId) || !StorePoint(cq, &cqId)) return false;
    }
    const CurveRecord before = *c;
    if (newEnd) {
        c->point[1] = aId, c->point[2] = dId, c->point[3] = endId;
        if (!newStart) return true;
        // Split: the new curve takes the first piece, the curve keeps the last.
        if (!StoreNewCurve(c, nullptr)) return false;
        std::memcpy(c->point, before.point, sizeof c->point);
    }
    c->point[0] = startId, c->point[1] = fId, c->point[2] = cqId;
    return true;
}

}  // namespace

void Curve_LerpPoint(double t, const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; i++) out[i] = a[i] + (b[i] - a[i]) * t;
}

bool Curve_ModifyEnds(int32_t curveId, CurveRecord* c, BsplineRecord* b, bool newEnd, bool newStart,
                      const double end[3], const double start[3])
{
    if (!newEnd && !newStart) return true;
    // Checked before anything is stored: a curve read from a file may be of no kind these edits
    // know, or miss a point; it is then left as it was.
    if (c->kind == CURVE_BSPLINE) {
        if (!Spline_IsUsable(b)) return false;
        double(*ctrl)[3] = new double[BSPLINE_MAX_POINTS][3];
        const bool readable = Spline_ReadControlPoints(b, ctrl);
        delete[] ctrl;
        if (!readable) return false;
        if (!ModifyBspline(curveId, c, b, newEnd, newStart, end, start)) return false;
        if (!Ent_StoreCurve(curveId, c, b, false)) return false;
        Ent_ReleaseCurveRefs(0, nullptr, c->meshProperty, true);
        return true;
    }
    if (!SlotsReadable(c)) return false;
    int32_t kept[5];
    std::memcpy(kept, c->point, sizeof kept);
    const int32_t keptProperty = c->meshProperty;
    int32_t endId = 0, startId = 0;
    if (newEnd && !StorePoint(end, &endId)) return false;
    if (newStart && !StorePoint(start, &startId)) return false;

    double n[3] = {0, 0, 1}, centre[3] = {0, 0, 0}, s0[3], e0[3], angle = 0, radius = 0;
    const double tS = newStart ? Curve_NearestParam(c, b, start) : 0.0;
    const double tE = newEnd ? Curve_NearestParam(c, b, end) : 1.0;
    if (c->kind == CURVE_ARC || c->kind == CURVE_CIRCLE) {
        if (!Curve_ArcGeometry(c, n, centre, s0, e0, &angle, &radius)) return false;
    }
    const double as = (1.0 - tS) * angle, ae = tE * angle;
    bool ok = true;
    switch (c->kind) {
    case CURVE_LINE: {
        if (newStart && newEnd) {
            c->point[0] = startId;
            ok = StoreNewCurve(c, nullptr);
            std::memcpy(c->point, kept, sizeof kept);
            c->point[1] = endId;
        } else if (newEnd) {
            c->point[1] = endId;
        } else {
            c->point[0] = startId;
        }
        break;
    }
    case CURVE_CIRCLE: {
        // The circle becomes an arc ending where it started; that end point is only needed when
        // the old end stays (a new start), else it would be left without a curve.
        int32_t closeId = 0;
        if (newStart) ok = StorePoint(s0, &closeId);
        c->kind = CURVE_ARC;
        c->point[3] = closeId;
        c->point[4] = 0;
        ok = ok && ModifyArc(c, newEnd, newStart, endId, startId, n, centre, radius, as, ae);
        break;
    }
    case CURVE_ARC: ok = ModifyArc(c, newEnd, newStart, endId, startId, n, centre, radius, as, ae); break;
    case CURVE_SPLINE: ok = ModifySpline(c, newEnd, newStart, endId, startId, tE, tS); break;
    default: ok = false; break;
    }
    if (!ok || !Ent_StoreCurve(curveId, c, nullptr, false)) return false;
    Ent_ReleaseCurveRefs(5, kept, keptProperty, true);
    return true;
}
