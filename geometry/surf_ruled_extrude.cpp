// Ruled, extruded and revolved surfaces on the program's own records: the ruled surface between
// two curves with its joining lines, the head-to-tail orientation of an edge chain, the refusal of
// solid-edge curves, and extrusion and revolution of curve chains that share their generators.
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
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/point_vectors.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/topology.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_RULED_CLOSED = 10468, MSG_BOTH_ON_AXIS = 10435;
constexpr int32_t MSG_SOLID_STANDARD = 11106, MSG_SOLID_INDIVIDUAL = 11107;
constexpr double COINCIDENT = 1e-8;
constexpr double RULED_DEG_TO_RAD = 3.14159265358979323846 / 180.0;
constexpr double ON_AXIS = 1e-15;
constexpr double FULL_TURN_END = 359.99999999, FULL_TURN_START = 360.0;

bool EvalId(int32_t id, double t, double out[3])
{
    CurveRecord c;
    BsplineRecord b;
    return Curve_ReadById(id, &c, &b) && Curve_EvalPoint(&c, &b, t, out);
}

// A line between two positions; its ID, 0 when it cannot be stored.
int32_t MakeLine(const double a[3], const double b[3])
{
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    return Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false) ? id : 0;
}

// A free bit-set list for the point merge of a surface store.
int32_t MergeList() { return Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1); }

bool StoreSurface(int32_t kind, const int32_t curves[6], const uint8_t flags[6], bool announce)
{
    SurfaceRecord s;
    Surf_InitFromCurves(&s, kind, curves, flags);
    const int32_t set = MergeList();
    return Surf_Store(Db_Header()->nextFreeId[DBT_SURFACE], &s, Id_IsValid(set) ? set : 0, announce);
}

// A copy of point id moved by the extrusion or revolution; its new ID, 0 on failure.
int32_t MovePoint(int32_t id, bool extrude, const double base[3], const double dir[3], double value)
{
    PointRecord src;
    int32_t key = id;
    if (!Db_Read(key, &src)) return 0;
    PointRecord p;
    std::memset(&p, 0, sizeof p);
    Ent_InitRecord(DBT_POINT, &p);
    p.defCsys = src.defCsys;
    p.meshSize = src.meshSize;
    p.color = src.color;
    p.layer = src.layer;
    const double at[3] = {src.x, src.y, src.z};
    if (extrude) {
        p.x = at[0] + value * dir[0];
        p.y = at[1] + value * dir[1];
        p.z = at[2] + value * dir[2];
    } else {
        double out[3];
        Surf_TurnPoint(at, base, dir, value, out);
        p.x = out[0];
        p.y = out[1];
        p.z = out[2];
    }
    const int32_t nid = Db_Header()->nextFreeId[DBT_POINT];
    return Ent_StorePoint(nid, &p, false, false) ? nid : 0;
}

// The moved copy K' of curve k; its ID, 0 on failure.
int32_t MoveCurve(int32_t k, bool extrude, const double base[3], const double dir[3], double value)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(k, &c, &b)) return 0;
    std::memset(c.refCount, 0, sizeof c.refCount);
    c.meshDivisions = 0;
    c.meshBias = 1.0f;
    if (c.kind == CURVE_BSPLINE) {
        for (int32_t i = 0; i < b.count; i++)
            if ((b.point[i] = MovePoint(b.point[i], extrude, base, dir, value)) == 0) return 0;
    } else {
        for (int32_t& p : c.point)
            if (p != 0 && (p = MovePoint(p, extrude, base, dir, value)) == 0) return 0;
    }
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    return Ent_StoreCurve(id, &c, c.kind == CURVE_BSPLINE ? &b : nullptr, false) ? id : 0;
}

// The generator of a revolution from position e to its turned copy; -1 when e lies on the axis,
// 0 when it cannot be made.
int32_t RevolveGenerator(const double e[3], const double moved[3], const double base[3], const double axis[3],
                         double angle, double fullTurn)
{
    const double tip[3] = {base[0] + axis[0], base[1] + axis[1], base[2] + axis[2]};
    double foot[3];
    Vec_ProjectOnLine(e, base, tip, foot);
    if (Pt_Dist(e, foot) < ON_AXIS) return -1;
    const double half = angle / 2 >= 90 ? 90 : angle / 2;
    double through[3];
    Surf_TurnPoint(e, base, axis, half, through);
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    const bool ok = angle >= fullTurn ? Curve_CircleFromPoints(foot, e, through, false)
                                      : Curve_ArcThroughPoints(foot, e, through, moved, false);
    return ok ? id : 0;
}

}  // namespace

void Surf_TurnPoint(const double p[3], const double base[3], const double axis[3], double degrees, double out[3])
{
    const double d[3] = {p[0] - base[0], p[1] - base[1], p[2] - base[2]};
    const double x[3] = {axis[1] * d[2] - axis[2] * d[1], axis[2] * d[0] - axis[0] * d[2],
                         axis[0] * d[1] - axis[1] * d[0]};
    const double along = axis[0] * d[0] + axis[1] * d[1] + axis[2] * d[2];
    const double a = degrees * RULED_DEG_TO_RAD, cs = std::cos(a), sn = std::sin(a);
    for (int k = 0; k < 3; k++) out[k] = base[k] + d[k] * cs + x[k] * sn + axis[k] * along * (1 - cs);
}

bool Surf_RejectSolidCurves(const int32_t* ids, int32_t count)
{
    for (int32_t i = 0; i < count; i++) {
        if (ids[i] == 0) continue;
        CurveRecord c;
        int32_t key = ids[i];
        if (!Db_Read(key, &c)) continue;
        if (c.kind != CURVE_SOLID_EDGE) continue;
        Msg_Print(MSGF_ERROR | MSGF_BOX, c.engineIndex == 1 ? MSG_SOLID_INDIVIDUAL : MSG_SOLID_STANDARD);
        return true;
    }
    return false;
}

void Surf_OrientEdgeChain(int32_t count, const int32_t* ids, uint8_t* flags)
{
    double prev[3];
    if (count < 1 || !EvalId(ids[0], flags[0] ? 0.0 : 1.0, prev)) return;
    for (int32_t i = 1; i < count; i++) {
        CurveRecord c;
        BsplineRecord b;
        if (ids[i] == 0 || !Curve_ReadById(ids[i], &c, &b)) continue;
        double s[3], e[3];
        if (!Curve_EvalPoint(&c, &b, flags[i] ? 1.0 : 0.0, s) || !Curve_EvalPoint(&c, &b, flags[i] ? 0.0 : 1.0, e))
            continue;
        if (c.kind != CURVE_CIRCLE && Pt_Dist(s, prev) > COINCIDENT && Pt_Dist(e, prev) <= COINCIDENT) {
            flags[i] = flags[i] ? 0 : 1;
            std::memcpy(e, s, sizeof e);
        }
        std::memcpy(prev, e, sizeof prev);
    }
}

bool Surf_ApplyRuled(int32_t curve1, int32_t curve2) { return Surf_ApplyRuledWith(curve1, curve2, false); }

bool Surf_ApplyRuledWith(int32_t curve1, int32_t curve2, bool engine)
{
    CurveRecord c1, c2;
    BsplineRecord b1, b2;
    if (!Curve_ReadById(curve1, &c1, &b1) || !Curve_ReadById(curve2, &c2, &b2)) return false;
    double p[4][3];
    if (!Curve_EvalPoint(&c1, &b1, 0, p[0]) || !Curve_EvalPoint(&c1, &b1, 1, p[1]) ||
        !Curve_EvalPoint(&c2, &b2, 0, p[2]) || !Curve_EvalPoint(&c2, &b2, 1, p[3]))
        return false;
    const bool t1 = Pt_Dist(p[1], p[2]) < COINCIDENT, t2 = Pt_Dist(p[3], p[0]) < COINCIDENT;
    const bool t3 = Pt_Dist(p[3], p[1]) < COINCIDENT, t4 = Pt_Dist(p[2], p[0]) < COINCIDENT;
    if ((t1 && t2) || (t3 && t4)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_RULED_CLOSED);
        return false;
    }
    int32_t from1 = 0, to1 = 0, from2 = -1, to2 = -1;
    uint8_t f1 = 0, f2 = 0;
    if (t1) {
        from1 = 0, to1 = 3, f1 = 1, f2 = 1;
    } else if (t2) {
        from1 = 1, to1 = 2;
    } else if (t3) {
        from1 = 0, to1 = 2, f1 = 1;
    } else if (t4) {
        from1 = 1, to1 = 3, f2 = 1;
    } else {
        double same = 0, opposite = 0;
        for (int i = 0; i < 5; i++) {
            double a[3], s[3], o[3];
            Curve_EvalPoint(&c1, &b1, 0.2 * i, a);
            Curve_EvalPoint(&c2, &b2, 0.2 * i, s);
            Curve_EvalPoint(&c2, &b2, 0.2 * (4 - i), o);
            same += Pt_Dist(a, s);
            opposite += Pt_Dist(a, o);
        }
        if (same <= opposite) {
            from1 = 1, to1 = 3, from2 = 2, to2 = 0, f2 = 1;
        } else {
            from1 = 1, to1 = 2, from2 = 3, to2 = 0;
        }
    }
    const int32_t line1 = MakeLine(p[from1], p[to1]);
    if (line1 == 0) return false;
    int32_t line2 = 0;
    if (from2 >= 0 && (line2 = MakeLine(p[from2], p[to2])) == 0) return false;
    int32_t ids[6] = {curve1, line1, curve2, line2, 0, 0};
    uint8_t flags[6] = {f1, 0, f2, 0, 0, 0};
    Surf_OrientEdgeChain(line2 != 0 ? 4 : 3, ids, flags);
    if (engine) return Surf_EngineRuled(curve1, curve2, flags[0], flags[2], line1, line2);
    if (Surf_RejectSolidCurves(ids, 4)) return false;
    return StoreSurface(SURF_RULED, ids, flags, true);
}

bool Surf_ApplyExtrudeRevolve(bool extrude, const std::vector<int32_t>& curves, const double base[3],
                              const double direction[3], double value, std::vector<int32_t>* moved)
{
    if (moved != nullptr) moved->assign(curves.size(), 0);
    if (Surf_RejectSolidCurves(curves.data(), static_cast<int32_t>(curves.size()))) return false;
    double dir[3] = {direction[0], direction[1], direction[2]};
    const double len = Vec_Length(dir[0], dir[1], dir[2]);
    if (!(len > 0)) return false;
    for (double& d : dir) d /= len;

    int32_t firstCurve = 0, firstStartGenerator = 0, handedEnd = 0;
    bool firstReversed = false, prevReversed = false;
    for (size_t n = 0; n < curves.size(); n++) {
        const int32_t k = curves[n];
        CurveRecord ck;
        BsplineRecord bk;
        if (!Curve_ReadById(k, &ck, &bk)) return false;
        bool reversed = false, shareStart = false, closeChain = false;
        bool aAtStart = false, bAtEnd = false;
        if (n == 0) {
            if (curves.size() > 1) {
                CurveRecord next;
                BsplineRecord nb;
                if (Curve_ReadById(curves[1], &next, &nb) &&
                    Curve_JoinEnds(&ck, &next, &aAtStart, &bAtEnd, 0, nullptr, k, curves[1], false, nullptr))
                    reversed = aAtStart;
            }
            firstCurve = k;
            firstReversed = reversed;
        } else {
            CurveRecord prev;
            BsplineRecord pb;
            if (Curve_ReadById(curves[n - 1], &prev, &pb) &&
                Curve_JoinEnds(&prev, &ck, &aAtStart, &bAtEnd, 0, nullptr, curves[n - 1], k, false, nullptr) &&
                aAtStart == prevReversed) {
                reversed = bAtEnd;
                shareStart = handedEnd != 0;
            }
            if (n + 1 == curves.size() && firstStartGenerator != 0) {
                CurveRecord first;
                BsplineRecord fb;
                if (Curve_ReadById(firstCurve, &first, &fb) &&
                    Curve_JoinEnds(&ck, &first, &aAtStart, &bAtEnd, 0, nullptr, k, firstCurve, false, nullptr) &&
                    aAtStart == reversed && bAtEnd == firstReversed)
                    closeChain = true;
            }
        }
        double s[3], e[3];
        if (!Curve_EvalPoint(&ck, &bk, reversed ? 1.0 : 0.0, s) || !Curve_EvalPoint(&ck, &bk, reversed ? 0.0 : 1.0, e))
            return false;
        const int32_t copy = MoveCurve(k, extrude, base, dir, value);
        if (copy == 0) return false;
        if (moved != nullptr) (*moved)[n] = copy;
        double s2[3], e2[3];
        if (!EvalId(copy, reversed ? 1.0 : 0.0, s2) || !EvalId(copy, reversed ? 0.0 : 1.0, e2)) return false;

        int32_t gEnd = closeChain ? firstStartGenerator : 0, gStart = shareStart ? handedEnd : 0;
        if (gEnd == 0) {
            gEnd = extrude ? MakeLine(e, e2) : RevolveGenerator(e, e2, base, dir, value, FULL_TURN_END);
            if (gEnd == 0) return false;
        }
        if (gStart == 0) {
            gStart = extrude ? MakeLine(s, s2) : RevolveGenerator(s, s2, base, dir, value, FULL_TURN_START);
            if (gStart == 0) return false;
        }
        if (gEnd < 0 && gStart < 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BOTH_ON_AXIS, "Curve", static_cast<long>(k), "Curve");
            return false;
        }
        if (n == 0 && gEnd > 0 && gStart > 0) firstStartGenerator = gStart;
        handedEnd = gEnd > 0 ? gEnd : 0;
        prevReversed = reversed;

        const uint8_t r = reversed ? 1 : 0, o = reversed ? 0 : 1;
        int32_t ids[6] = {0, 0, 0, 0, 0, 0};
        uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
        if (gEnd < 0) {
            ids[0] = gStart, ids[1] = copy, ids[2] = k;
            flags[0] = 0, flags[1] = r, flags[2] = o;
        } else if (gStart < 0) {
            ids[0] = gEnd, ids[1] = copy, ids[2] = k;
            flags[0] = 0, flags[1] = o, flags[2] = r;
        } else {
            ids[0] = gEnd, ids[1] = copy, ids[2] = gStart, ids[3] = k;
            flags[0] = 0, flags[1] = o, flags[2] = 1, flags[3] = r;
        }
        if (!StoreSurface(extrude ? SURF_RULED : SURF_REVOLVED, ids, flags, false)) return false;
    }
    return true;
}

bool Surf_CurvesInEntryOrder(int32_t rangeSet, std::vector<int32_t>* curves)
{
    curves->clear();
    const int32_t order = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    const int32_t scratch = Id_IsValid(order) ? Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, order + 1) : order;
    if (Id_IsNone(scratch) || !IdList_RangesToOrder(DBT_CURVE, DBT_ID_RANGES, rangeSet, order, scratch)) return false;
    for (int32_t entry : Db_Ids(DBT_ID_ORDER, order)) {
        IdOrderEntryRecord r;
        int32_t key = entry;
        if (Db_Read(key, &r, order)) curves->push_back(r.entity);
    }
    Db_DeleteSet(DBT_ID_ORDER, order);
    Db_DeleteSet(DBT_ID_ORDER, scratch);
    return true;
}
