// Swept surfaces: the cubic spline pieces that stand for an arc or circle of a cross-section
// while it is carried along a path, and the sweep on the program's own records: every straight
// piece of the path extrudes the cross-section, every arc revolves it, and the moved copy is
// trimmed to the mitre plane of the joint before it becomes the next piece's cross-section.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/msg/message_output.h"
#include "core/util/vec_math.h"
#include "core/lists/id_list.h"
#include "core/msg/message_ask.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/records/point_record.h"
#include "core/model_header.h"
#include "geometry/curve_eval.h"
#include "geometry/surface_commands.h"

namespace {

constexpr double PIECE_DEGREES = 90.0;
constexpr double DEG = 3.14159265358979323846 / 180.0;

void CrossOf(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool ToUnit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(l > 0)) return false;
    for (int k = 0; k < 3; k++) v[k] /= l;
    return true;
}

}  // namespace

bool Curve_ArcToSplines(const CurveRecord* arc, std::vector<int32_t>* entries, size_t index)
{
    double axis[3], centre[3], p[3], end[3], angle = 0, radius = 0;
    if (index >= entries->size() || !Curve_ArcGeometry(arc, axis, centre, p, end, &angle, &radius)) return false;
    if (!ToUnit(axis)) return false;
    const long pieces = std::lround(angle / PIECE_DEGREES);  // halves away from zero
    if (pieces == 0) return true;
    if (pieces > 32767 || pieces < -32768) return false;
    const double phi = angle / static_cast<double>(pieces) * DEG;
    // The handle length that puts the piece's middle on the circle: (4/3) tan(phi/4) r.
    const double handle = 4.0 / 3.0 * std::tan(phi / 4.0);
    for (long i = 0; i < pieces; i++) {
        double e[3], t0[3], t1[3];
        Surf_TurnPoint(p, centre, axis, phi / DEG, e);
        const double dp[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        const double de[3] = {e[0] - centre[0], e[1] - centre[1], e[2] - centre[2]};
        CrossOf(axis, dp, t0);
        CrossOf(de, axis, t1);
        if (!ToUnit(t0) || !ToUnit(t1)) return false;
        double a[3], b[3];
        for (int k = 0; k < 3; k++) {
            a[k] = p[k] + handle * radius * t0[k];
            b[k] = e[k] + handle * radius * t1[k];
        }
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        if (!Ent_CreateSpline(p, a, b, e, false)) return false;
        if (i == 0) (*entries)[index] = id;
        else entries->insert(entries->begin() + static_cast<std::ptrdiff_t>(index + static_cast<size_t>(i)), id);
        for (int k = 0; k < 3; k++) p[k] = e[k];
    }
    return true;
}

namespace {

constexpr double TURN_MIN = 0.1, TURN_MAX = 179.9;
constexpr int32_t MSG_SOLID_PATH = 22974;  // 11034 holds the renumber message
constexpr int32_t ASK_NOT_TANGENT = 15077;

// A path piece in path direction: its start, end, and unit tangents (travel direction) at both.
struct Piece {
    bool arc = false;
    double start[3], end[3], t0[3], t1[3];
    double centre[3], axis[3], angle = 0, length = 0;
};

bool ReadPiece(const LoopEntry& e, Piece* p)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(e.curve, &c, &b)) return false;
    if (c.kind == CURVE_LINE) {
        double a[3], z[3];
        if (!Curve_EvalPoint(&c, &b, e.reversed ? 1.0 : 0.0, a) || !Curve_EvalPoint(&c, &b, e.reversed ? 0.0 : 1.0, z))
            return false;
        for (int k = 0; k < 3; k++) {
            p->start[k] = a[k];
            p->end[k] = z[k];
            p->t0[k] = z[k] - a[k];
        }
        p->length = std::sqrt(p->t0[0] * p->t0[0] + p->t0[1] * p->t0[1] + p->t0[2] * p->t0[2]);
        if (!ToUnit(p->t0)) return false;
        std::memcpy(p->t1, p->t0, sizeof p->t1);
        return true;
    }
    if (c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) return false;
    double s[3], e2[3], radius = 0;
    if (!Curve_ArcGeometry(&c, p->axis, p->centre, s, e2, &p->angle, &radius) || !ToUnit(p->axis)) return false;
    p->arc = true;
    if (e.reversed)
        for (double& a : p->axis) a = -a;
    const double* a = e.reversed ? e2 : s;
    const double* z = e.reversed ? s : e2;
    std::memcpy(p->start, a, sizeof p->start);
    std::memcpy(p->end, z, sizeof p->end);
    const double da[3] = {a[0] - p->centre[0], a[1] - p->centre[1], a[2] - p->centre[2]};
    const double dz[3] = {z[0] - p->centre[0], z[1] - p->centre[1], z[2] - p->centre[2]};
    CrossOf(p->axis, da, p->t0);
    CrossOf(p->axis, dz, p->t1);
    return ToUnit(p->t0) && ToUnit(p->t1);
}

double AngleBetween(const double a[3], const double b[3])
{
    const double d = std::max(-1.0, std::min(1.0, a[0] * b[0] + a[1] * b[1] + a[2] * b[2]));
    return std::acos(d) / DEG;
}

// Moves every point of the curves along dir onto the plane through q with the normal.
bool TrimOnto(const std::vector<int32_t>& curves, const double q[3], const double normal[3], const double dir[3])
{
    for (int32_t id : curves) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) return false;
        std::vector<int32_t> points;
        if (c.kind == CURVE_BSPLINE) {
            points.assign(b.point, b.point + b.count);
        } else {
            for (int32_t p : c.point)
                if (p != 0) points.push_back(p);
        }
        for (int32_t pid : points) {
            PointRecord pr;
            int32_t key = pid;
            if (!Db_Read(key, &pr)) return false;
            const double at[3] = {pr.x, pr.y, pr.z};
            double moved[3];
            if (!Vec_IntersectLinePlane(at, dir, q, normal, &moved[0], &moved[1], &moved[2])) continue;
            pr.x = moved[0], pr.y = moved[1], pr.z = moved[2];
            key = pid;
            if (!Db_Write(key, &pr)) return false;
        }
    }
    return true;
}

}  // namespace

bool Surf_ApplySweep(const std::vector<int32_t>& section, const std::vector<int32_t>& path, bool askTangency)
{
    if (section.empty() || path.empty()) return false;
    if (Surf_RejectSolidCurves(section.data(), static_cast<int32_t>(section.size()))) return false;
    std::vector<LoopEntry> chain;
    if (!Surf_OrderBoundaryLoop(false, path, 0, nullptr, &chain)) return false;
    std::vector<Piece> pieces(chain.size());
    for (size_t i = 0; i < chain.size(); i++) {
        CurveRecord c;
        BsplineRecord b;
        if (Curve_ReadById(chain[i].curve, &c, &b) && c.kind == CURVE_SOLID_EDGE) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SOLID_PATH);
            return false;
        }
        // Splines in the path are carried by their chords only through the interactive command.
        if (!ReadPiece(chain[i], &pieces[i])) return false;
    }
    if (askTangency)
        for (size_t i = 0; i + 1 < pieces.size(); i++) {
            const double a = AngleBetween(pieces[i].t1, pieces[i + 1].t0);
            if (a > TURN_MIN && a < TURN_MAX) {
                if (Msg_Ask(MB_YESNO, ASK_NOT_TANGENT, "Curve", static_cast<long>(chain[i].curve), "Curve",
                            static_cast<long>(chain[i + 1].curve)) != 1)
                    return false;
                break;
            }
        }
    // Arcs and circles of the cross-section become spline pieces.
    std::vector<int32_t> current(section);
    for (size_t i = 0; i < current.size(); i++) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(current[i], &c, &b)) return false;
        if (c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) continue;
        const size_t before = current.size();
        if (!Curve_ArcToSplines(&c, &current, i)) return false;
        i += current.size() - before;
    }
    for (size_t i = 0; i < pieces.size(); i++) {
        const Piece& p = pieces[i];
        std::vector<int32_t> moved;
        if (p.arc) {
            if (!Surf_ApplyExtrudeRevolve(false, current, p.centre, p.axis, p.angle, &moved)) return false;
        } else {
            if (!Surf_ApplyExtrudeRevolve(true, current, p.start, p.t0, p.length, &moved)) return false;
            // The moved copy meets the joint: the mitre plane between this piece and the next,
            // or square to the piece at the path's end.
            double normal[3] = {p.t1[0], p.t1[1], p.t1[2]};
            if (i + 1 < pieces.size()) {
                const double out2[3] = {-pieces[i + 1].t0[0], -pieces[i + 1].t0[1], -pieces[i + 1].t0[2]};
                const double a = AngleBetween(p.t1, out2);
                if (a > TURN_MIN && a < TURN_MAX) {
                    double n[3], back[3], turned[3], w[3];
                    CrossOf(p.t1, out2, n);
                    ToUnit(n);
                    for (int k = 0; k < 3; k++) back[k] = p.end[k] - p.t1[k];
                    Surf_TurnPoint(back, p.end, n, a / 2, turned);
                    for (int k = 0; k < 3; k++) w[k] = p.end[k] - turned[k];
                    CrossOf(w, n, normal);
                    ToUnit(normal);
                }
            }
            if (!TrimOnto(moved, p.end, normal, p.t1)) return false;
        }
        current = moved;
    }
    return true;
}
