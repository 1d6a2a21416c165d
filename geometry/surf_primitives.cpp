// Planes, surfaces bounded by an arc, cylinders, cones, tubes and spheres on the program's own
// records; the cylinder and sphere also fill the faces and kind of a volume record when a volume
// is built.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Builds simple shapes from their edges up: corner points are computed from axes, radii and
// angles, lines and arcs are stored between them, and the curve IDs then go through Store, Ruled
// or Disc to become surfaces. An ID of 0 stands for a failed step or an edge that does not exist.
// The ID of a new record is read from the model header just before the record is created, so
// nothing may create another of that type in between. When no volume record is asked for,
// Surf_UseEngine can send a plane, cylinder or sphere to the solid engine instead.
constexpr double FULL_TURN = 359.99999999;
constexpr double SMALL = 1e-8;

// Must be called before the curve is created: it reads the ID the next curve will take and
// reserves nothing.
int32_t NextCurve() { return Db_Header()->nextFreeId[DBT_CURVE]; }
int32_t NextSurface() { return Db_Header()->nextFreeId[DBT_SURFACE]; }

int32_t AddLine(const double a[3], const double b[3])
{
    const int32_t id = NextCurve();
    return Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], false) ? id : 0;
}

// A circle about c through p turning towards q for a full turn, else the arc from p through q to e.
int32_t ArcOrCircle(bool full, const double c[3], const double p[3], const double q[3], const double e[3])
{
    const int32_t id = NextCurve();
    const bool ok = full ? Curve_CircleFromPoints(c, p, q, false) : Curve_ArcThroughPoints(c, p, q, e, false);
    return ok ? id : 0;
}

// Each flag belongs to the curve in the same position and is 1 where that curve runs against the
// direction of the loop around the surface. The ID is written before the store, so it means
// something only when the result is true.
bool Store(int32_t kind, const int32_t curves[6], const uint8_t flags[6], int32_t* id)
{
    SurfaceRecord s;
    Surf_InitFromCurves(&s, kind, curves, flags);
    *id = NextSurface();
    // The surface joins the first set found from 1 upwards, or set 0 if there is none.
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    return Surf_Store(*id, &s, Id_IsValid(set) ? set : 0, true);
}

// The ruled surface between two curves; its ID, 0 on failure.
int32_t Ruled(int32_t a, int32_t b)
{
    const int32_t id = NextSurface();
    return Surf_ApplyRuled(a, b) ? id : 0;
}

// Returns the sector between an arc and its centre, or 0 on failure. It serves as end cap, equator
// face and flat side of a half sphere.
int32_t Disc(int32_t arc)
{
    int32_t id = 0;
    return Surf_ApplyFromArc(arc, &id) ? id : 0;
}

}  // namespace

// Fields not set here stay zero, so tube and caps are off and the inner radii are 0. A sphere uses
// angle and longitudeTo as its elevation limits, -90 to 90, and the two latitude fields as the
// turn about the polar axis, 0 to 360. For a cylinder, angle is the turn itself.
SurfPrimitiveParams Surf_DefaultPrimitiveParams(bool sphere, bool volume)
{
    SurfPrimitiveParams p{};
    p.volume = volume ? 1 : 0;
    p.radius = 1.0;
    if (sphere) {
        p.angle = -90;
        p.latitudeFrom = 0;
        p.longitudeTo = 90;
        p.latitudeTo = 360;
    } else {
        p.topOuter = 1.0;
        p.angle = 360;
    }
    return p;
}

// The origin is a corner, not the middle. With normal z, x axis (1,0,0), width 2 and height 3, the
// corners are (0,0), (2,0), (2,3) and (0,3).
bool Surf_ApplyPlane(const double o[3], const double normal[3], const double xAxis[3], double width, double height)
{
    double x[3] = {xAxis[0], xAxis[1], xAxis[2]}, y[3];
    // The second side comes from the cross product, so it is square to both inputs. An x axis
    // parallel to the normal leaves it with no length to scale.
    Pt_Cross(normal, x, y);
    if (!Pt_MakeUnit(x) || !Pt_MakeUnit(y)) return false;
    if (Surf_UseEngine(SURF_SHEET_PLANE)) {
        double n[3] = {normal[0], normal[1], normal[2]};
        if (!Pt_MakeUnit(n)) return false;
        return Surf_EnginePlane(o, n, x, width, height);
    }
    double ow[3], oh[3], owh[3];
    for (int k = 0; k < 3; k++) {
        ow[k] = o[k] + width * x[k];
        oh[k] = o[k] + height * y[k];
        owh[k] = ow[k] + height * y[k];
    }
    int32_t ids[6] = {AddLine(o, ow), 0, 0, 0, 0, 0};
    if (ids[0] == 0 || (ids[1] = AddLine(ow, owh)) == 0 || (ids[2] = AddLine(oh, owh)) == 0 ||
        (ids[3] = AddLine(o, oh)) == 0)
        return false;
    // The last two lines are drawn away from the loop's direction, from the far end of the height
    // side and from the origin, so both are flagged as reversed to close the loop.
    const uint8_t flags[6] = {0, 0, 1, 1, 0, 0};
    int32_t id = 0;
    return Store(SURF_BILINEAR, ids, flags, &id);
}

bool Surf_ApplyFromArc(int32_t curveId, int32_t* surfaceId)
{
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(curveId, &c, &b)) return false;
    // Only an arc or a circle has a centre to draw the lines from.
    if (c.kind != CURVE_ARC && c.kind != CURVE_CIRCLE) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CHOOSE_ARCS, "Curve", static_cast<long>(curveId));
        return false;
    }
    double centre[3], s[3], e[3];
    if (!Curve_ReadPoint(c.point[0], centre) || !Curve_EvalPoint(&c, &b, 0, s) || !Curve_EvalPoint(&c, &b, 1, e))
        return false;
    // The loop runs along the arc from start to end, back to the centre and out to the start. Both
    // lines are drawn from the centre, so only the one to the end point is flagged. On a circle
    // the two ends coincide and so do the lines.
    int32_t ids[6] = {curveId, AddLine(centre, e), 0, 0, 0, 0};
    if (ids[1] == 0 || (ids[2] = AddLine(centre, s)) == 0) return false;
    const uint8_t flags[6] = {0, 1, 0, 0, 0, 0};
    int32_t id = 0;
    if (!Store(SURF_REVOLVED, ids, flags, &id)) return false;
    if (surfaceId != nullptr) *surfaceId = id;
    return true;
}

// The x direction is used as given: its length multiplies both radii, so it should be a unit
// vector square to the axis. A radius of 0 at one end gives a cone. Asking for a volume keeps the
// work on stored surfaces and turns the caps on, since the volume needs every face.
bool Surf_ApplyCylinder(const double base[3], const double axis[3], double height, const double x[3],
                        const SurfPrimitiveParams* p, VolumeRecord* volume)
{
    double a[3] = {axis[0], axis[1], axis[2]};
    if (!Pt_MakeUnit(a)) return false;
    if (volume == nullptr && Surf_UseEngine(SURF_SHEET_CYLINDER)) return Surf_EngineCylinder(base, a, height, x, p);
    const bool tube = p->tube != 0, full = p->angle >= FULL_TURN;
    const bool caps = p->caps != 0 || volume != nullptr;
    int32_t kind = tube ? VOL_BRICK : VOL_WEDGE;
    double top[3];
    for (int k = 0; k < 3; k++) top[k] = base[k] + height * a[k];
    // An arc needs its middle point, so a 120 degree turn passes through 60. A full circle only
    // needs a second direction to fix its plane, and a half turn would put that point in line with
    // the start and the centre.
    const double halfTurn = full ? 90.0 : p->angle / 2;

    struct Wall {
        int32_t bottom = 0, top = 0, endLine = 0, startLine = 0, surface = 0;
    };
    // Makes one side wall from bottom radius rb and top radius rt; a tube calls it twice. An end
    // with radius 0 gets no arc and keeps ID 0, which the cap code later reads as the tip of a
    // cone.
    auto makeWall = [&](double rb, double rt, Wall* w) {
        double bs[3], ts[3], bq[3], tq[3], be[3], te[3];
        for (int k = 0; k < 3; k++) {
            bs[k] = base[k] + rb * x[k];
            ts[k] = top[k] + rt * x[k];
        }
        Surf_TurnPoint(bs, base, a, halfTurn, bq);
        Surf_TurnPoint(ts, base, a, halfTurn, tq);
        Surf_TurnPoint(bs, base, a, p->angle, be);
        Surf_TurnPoint(ts, base, a, p->angle, te);
        if (rb > 0 && (w->bottom = ArcOrCircle(full, base, bs, bq, be)) == 0) return false;
        if (rt > 0 && (w->top = ArcOrCircle(full, top, ts, tq, te)) == 0) return false;
        if ((w->endLine = AddLine(be, te)) == 0 || (w->startLine = AddLine(bs, ts)) == 0) return false;
        int32_t ids[6] = {0, 0, 0, 0, 0, 0};
        uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
        // With the tip at the bottom the loop follows the top arc, goes down the end line and up
        // the start line. Only the end line, drawn upwards, runs against it.
        if (rb <= 0) {
            ids[0] = w->top, ids[1] = w->endLine, ids[2] = w->startLine;
            flags[1] = 1;
        } else if (rt <= 0) {
            ids[0] = w->bottom, ids[1] = w->endLine, ids[2] = w->startLine;
            flags[2] = 1;
        } else {
            ids[0] = w->bottom, ids[1] = w->endLine, ids[2] = w->top, ids[3] = w->startLine;
            // Along the bottom arc and up the end line, the loop must return along the top arc and
            // down the start line, which are both drawn the other way.
            flags[2] = flags[3] = 1;
        }
        return Store(SURF_RULED, ids, flags, &w->surface);
    };
    Wall outer, inner;
    if (!makeWall(p->radius, p->topOuter, &outer)) return false;
    // The slots hold bottom, top, outer wall, end side, inner wall and start side. That is the
    // brick order; wedge and tetra volumes are packed from it below.
    int32_t slot[6] = {0, 0, outer.surface, 0, 0, 0};
    if (tube && !makeWall(p->bottomInner, p->topInner, &inner)) return false;
    slot[4] = inner.surface;
    if (caps) {
        if (!tube) {
            // A cone has just one arc, at whichever end is not the tip, so a single disc closes it
            // and the volume becomes a tetra.
            const int32_t first = outer.bottom != 0 ? outer.bottom : outer.top;
            if ((slot[0] = Disc(first)) == 0) return false;
            if (outer.bottom == 0 || outer.top == 0) {
                kind = VOL_TETRA;
            } else if ((slot[1] = Disc(outer.top)) == 0) {
                return false;
            }
            const int32_t axisLine = AddLine(base, top);
            if (axisLine == 0 || (slot[3] = Ruled(axisLine, outer.endLine)) == 0) return false;
            // After a full turn the start and end sides lie in the same place, so one surface
            // fills both slots.
            slot[5] = full ? slot[3] : Ruled(axisLine, outer.startLine);
        } else {
            if ((slot[0] = Ruled(outer.bottom, inner.bottom)) == 0 || (slot[1] = Ruled(outer.top, inner.top)) == 0 ||
                (slot[3] = Ruled(outer.endLine, inner.endLine)) == 0)
                return false;
            slot[5] = full ? slot[3] : Ruled(outer.startLine, inner.startLine);
        }
        if (slot[5] == 0) return false;
    }
    if (volume != nullptr) {
        if (kind == VOL_WEDGE) {
            // A wedge has no inner wall, so slot 4 is dropped and the start side moves up to fifth
            // place.
            const int32_t v[6] = {slot[0], slot[1], slot[2], slot[3], slot[5], 0};
            std::memcpy(volume->surface, v, sizeof v);
        } else if (kind == VOL_TETRA) {
            const int32_t v[6] = {slot[0], slot[2], slot[3], slot[5], 0, 0};
            std::memcpy(volume->surface, v, sizeof v);
        } else {
            std::memcpy(volume->surface, slot, sizeof slot);
        }
        volume->kind = kind;
    }
    return true;
}

bool Surf_ApplySphere(const double centre[3], const double polar[3], const double x[3], const SurfPrimitiveParams* p,
                      VolumeRecord* first, VolumeRecord* second)
{
    double P[3] = {polar[0], polar[1], polar[2]}, X[3] = {x[0], x[1], x[2]}, N[3];
    if (!Pt_MakeUnit(P) || !Pt_MakeUnit(X)) return false;
    Pt_Cross(P, X, N);
    if (!Pt_MakeUnit(N)) return false;
    if (first == nullptr && second == nullptr && Surf_UseEngine(SURF_SHEET_SPHERE))
        return Surf_EngineSphere(centre, P, X, p->radius);
    const double phi1 = p->angle, phi2 = p->longitudeTo, th1 = p->latitudeFrom, th2 = p->latitudeTo;
    const double dth = th2 - th1;
    const bool full = dth >= FULL_TURN;
    const bool caps = p->caps != 0 || first != nullptr;
    double r0[3];
    for (int k = 0; k < 3; k++) r0[k] = centre[k] + p->radius * X[k];
    // Turns the point at radius along X first by the elevation about N, then about the polar axis.
    // The order matters because N is the elevation axis only for the meridian through X.
    auto M = [&](double phi, double theta, double out[3]) {
        double t[3];
        Surf_TurnPoint(r0, centre, N, phi, t);
        Surf_TurnPoint(t, centre, P, theta, out);
    };
    const double tip[3] = {centre[0] + P[0], centre[1] + P[1], centre[2] + P[2]};
    // The foot of the start point on the polar axis is the centre of the parallel. With radius 2
    // and elevation 60 the ring has radius 1 and its centre lies about 1.73 from the sphere's. At
    // a pole the ring shrinks to nothing, so callers skip it there.
    auto parallel = [&](double phi, int32_t* foot_id, double foot[3]) {
        double a[3], b[3], q[3];
        M(phi, th1, a);
        M(phi, th2, b);
        Vec_ProjectOnLine(a, centre, tip, foot);
        Surf_TurnPoint(a, foot, P, full ? 90.0 : dth / 2, q);
        *foot_id = ArcOrCircle(dth > FULL_TURN, foot, a, q, b);
        return *foot_id != 0;
    };
    auto meridian = [&](double from, double to, double theta) {
        double a[3], m[3], b[3];
        M(from, theta, a);
        M((from + to) / 2, theta, m);
        M(to, theta, b);
        const int32_t id = NextCurve();
        return Curve_ArcThroughPoints(centre, a, m, b, false) ? id : 0;
    };
    // From pole to pole no parallel would be left to bound the surface, so that case is split at
    // the equator.
    const bool wholeElevation = phi1 == -90.0 && phi2 == 90.0;
    if (!wholeElevation) {
        int32_t topPar = 0, botPar = 0;
        // The axis line runs between the feet of the two parallels; at a pole the foot is the pole.
        double topFoot[3], botFoot[3], at[3];
        M(phi2, th1, at);
        Vec_ProjectOnLine(at, centre, tip, topFoot);
        M(phi1, th1, at);
        Vec_ProjectOnLine(at, centre, tip, botFoot);
        if (phi2 < 90 && !parallel(phi2, &topPar, topFoot)) return false;
        const int32_t m2 = meridian(phi1, phi2, th2);
        if (m2 == 0) return false;
        if (phi1 > -90 && !parallel(phi1, &botPar, botFoot)) return false;
        const int32_t m1 = meridian(phi1, phi2, th1);
        if (m1 == 0) return false;
        int32_t ids[6] = {0, 0, 0, 0, 0, 0};
        uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
        bool pole = false;
        if (std::fabs(phi1 + 90) <= SMALL) {
            ids[0] = topPar, ids[1] = m2, ids[2] = m1;
            flags[1] = 1;
            pole = true;
        } else if (std::fabs(phi2 - 90) <= SMALL) {
            ids[0] = botPar, ids[1] = m2, ids[2] = m1;
            flags[2] = 1;
            pole = true;
        } else {
            ids[0] = topPar, ids[1] = m2, ids[2] = botPar, ids[3] = m1;
            flags[1] = flags[2] = 1;
        }
        int32_t zone = 0;
        if (!Store(SURF_REVOLVED, ids, flags, &zone)) return false;
        int32_t slot[6] = {0, 0, 0, 0, 0, 0};
        // A zone touching a pole has one parallel and is a tetra, with the zone first and its disc
        // second. Otherwise the discs take slots 0 and 1 and the zone slot 2, as in a wedge.
        slot[pole ? 0 : 2] = zone;
        if (caps) {
            if ((slot[pole ? 1 : 0] = Disc(ids[0])) == 0) return false;
            const int32_t axisLine = AddLine(topFoot, botFoot);
            const int32_t s2 = pole ? 2 : 3;
            if (axisLine == 0 || (slot[s2] = Ruled(axisLine, m2)) == 0) return false;
            slot[s2 + 1] = full ? slot[s2] : Ruled(axisLine, m1);
            if (slot[s2 + 1] == 0) return false;
            if (!pole && (slot[1] = Disc(botPar)) == 0) return false;
        }
        // A single zone makes one volume, so the second record is left untouched.
        if (first != nullptr) {
            first->kind = pole ? VOL_TETRA : VOL_WEDGE;
            std::memcpy(first->surface, slot, sizeof slot);
        }
        return true;
    }
    // The whole elevation: two three-sided halves sharing the equator.
    int32_t equator = 0;
    double foot[3];
    if (!parallel(0, &equator, foot)) return false;
    auto half = [&](bool lower, VolumeRecord* v) {
        const double from = lower ? -90 : 0, to = lower ? 0 : 90;
        const int32_t a2 = meridian(from, to, th2), a1 = meridian(from, to, th1);
        if (a2 == 0 || a1 == 0) return false;
        int32_t ids[6] = {equator, a2, a1, 0, 0, 0};
        uint8_t flags[6] = {0, 0, 0, 0, 0, 0};
        // Meridians are drawn from the lower elevation limit to the upper one. The lower half
        // therefore reverses the one at the end of the turn to reach its pole, and the upper half
        // reverses the one at the start to come back.
        flags[lower ? 1 : 2] = 1;
        int32_t surface = 0;
        if (!Store(SURF_REVOLVED, ids, flags, &surface)) return false;
        int32_t slot[6] = {surface, 0, 0, 0, 0, 0};
        if (caps) {
            if ((slot[1] = Disc(a2)) == 0) return false;
            slot[3] = full ? slot[1] : Disc(a1);
            if (slot[3] == 0) return false;
        }
        if (v != nullptr) {
            v->kind = VOL_TETRA;
            std::memcpy(v->surface, slot, sizeof slot);
        }
        return true;
    };
    if (!half(true, first) || !half(false, second)) return false;
    if (caps) {
        // The equator disc is made once and put in slot 2 of both halves, so the two volumes share
        // that face.
        const int32_t disc = Disc(equator);
        if (disc == 0) return false;
        if (first != nullptr) first->surface[2] = disc;
        if (second != nullptr) second->surface[2] = disc;
    }
    return true;
}

// ---- dialogs

// ---- commands
