// The shared creators and helpers of the geometry-building script families, and their install.
#include "automation/zub_geom.h"

#include <cmath>
#include <cstring>

#include "automation/api_lists.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/geom_messages.h"
#include "views/workplane.h"
#include "geometry/cmd/curve_cmd.h"

namespace {

// Creates lines, arcs, circles and cubic splines for the script handlers, and supplies the vector,
// workplane and point helpers they share. A creator checks its input, stores the defining points
// through Geom_StorePoints, then stores a curve that refers to them by ID. If either step fails,
// the points already stored are deleted and 0 is returned, so a failed call leaves no loose
// points. Api_InstallGeom registers the handler families.
constexpr double GEOM_ZERO = 1e-15;
constexpr int32_t GEOM_ERROR_BOX = MSGF_ERROR | MSGF_BOX;

double Dist(const double a[3], const double b[3]) { return Vec_Length(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// Stores the curve under the next free curve ID, announced; its points go when the store fails.
int32_t StoreCurveOnPoints(int32_t kind, int32_t colour, int32_t layer, const int32_t* ids, int32_t count,
                           bool announce)
{
    // Slots beyond count stay 0, which Geom_ReadPoint treats as no point. The count must not
    // exceed CURVE_POINT_SLOTS, since the loop does not check it.
    int32_t slots[CURVE_POINT_SLOTS] = {0, 0, 0, 0, 0};
    for (int32_t k = 0; k < count; ++k) slots[k] = ids[k];
    CurveRecord c;
    Ent_InitCurve(&c, kind, slots[0], slots[1], slots[2], slots[3], slots[4]);
    // The record holds 16 bits of colour, so higher bits are dropped: 65537 is stored as 1.
    c.color = (uint16_t)(colour & 0xFFFF);
    c.layer = layer;
    const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
    if (!Ent_StoreCurve(id, &c, nullptr, announce)) {
        Geom_RemovePoints(count, ids);
        return 0;
    }
    return id;
}

}  // namespace

// Works component by component, so out may be the same array as a or b.
void Geom_Sub(const double a[3], const double b[3], double out[3])
{
    for (int k = 0; k < 3; ++k) out[k] = a[k] - b[k];
}

double Geom_Len(const double v[3]) { return Vec_Length(v[0], v[1], v[2]); }

double Geom_Dist(const double a[3], const double b[3]) { return Dist(a, b); }

void Geom_Cross(const double a[3], const double b[3], double out[3]) { Vec_Cross(a, b, &out[0], &out[1], &out[2]); }

void Geom_Normalize(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }

// Returns the centre of the circle through three points by crossing the perpendicular bisectors of
// a-b and b-c in their common plane. For (0,0), (2,0) and (2,2) the bisectors are x = 1 and y = 1,
// so the centre is (1,1). Callers test for points in one line first, as these give no plane
// normal.
bool Geom_BisectorCentre(const double a[3], const double b[3], const double c[3], double out[3])
{
    double u[3], v[3], n[3], w[3], d1[3], d2[3];
    Geom_Sub(b, a, u);
    Geom_Sub(c, a, v);
    Geom_Cross(u, v, n);
    Geom_Normalize(n);
    Geom_Cross(n, u, d1);
    Geom_Sub(c, b, w);
    Geom_Cross(n, w, d2);
    const double m1[3] = {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2};
    const double m2[3] = {(b[0] + c[0]) / 2, (b[1] + c[1]) / 2, (b[2] + c[2]) / 2};
    // Vec_IntersectLines takes each line as two points, so a second point is made by adding the
    // direction to the midpoint.
    const double m1b[3] = {m1[0] + d1[0], m1[1] + d1[1], m1[2] + d1[2]};
    const double m2b[3] = {m2[0] + d2[0], m2[1] + d2[1], m2[2] + d2[2]};
    return Vec_IntersectLines(m1, m1b, m2, m2b, out);
}

void Geom_Project(const double in[3], double out[3]) { Curve_ProjectToWorkplane(in, out); }
// Hands out the workplane's own data rather than a copy; it follows the current workplane and must
// not be altered through a cast.
const double* Geom_WorkplaneNormal() { return Pick_Workplane()->normal; }
const double* Geom_WorkplaneXAxis() { return Pick_Workplane()->x_axis; }

// Here n counts doubles, not locations: 3 for a location, 6 for a vector argument of two triples.
// NaN and infinities fail.
bool Geom_Finite(const double* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

void Geom_Rotate(const double point[3], const double base[3], const double axis[3], double degrees, double out[3])
{
    // Results go to locals first, so out may be the same array as point, base or axis.
    double x, y, z;
    Vec_RotateAboutAxis(degrees, base, axis, point, &x, &y, &z);
    out[0] = x;
    out[1] = y;
    out[2] = z;
}

// Deletes in reverse order of storing and skips IDs that are not positive.
void Geom_RemovePoints(int32_t count, const int32_t* ids)
{
    for (int32_t k = count - 1; k >= 0; --k) {
        int32_t id = ids[k];
        if (id > 0) Db_Delete(DBT_POINT, id);
    }
}

// Stores all the points or none. If the third of four fails, ids[1] and ids[0] are deleted; the
// contents of ids are then of no use to the caller.
bool Geom_StorePoints(int32_t count, const double (*loc)[3], int32_t* ids)
{
    for (int32_t k = 0; k < count; ++k) {
        PointRecord p;
        Ent_InitPoint(&p, loc[k][0], loc[k][1], loc[k][2]);
        // Read again for each point, since storing one uses up the free ID.
        ids[k] = Db_Header()->nextFreeId[DBT_POINT];
        if (!Ent_StorePoint(ids[k], &p, false, false)) {
            Geom_RemovePoints(k, ids);
            return false;
        }
    }
    return true;
}

// Collects the IDs into a vector before returning, so a caller can change the list while going
// through them. The walk starts at -1 and ends at the first ID outside 1 to ID_MAX.
std::vector<int32_t> Geom_ListMembers(int32_t list)
{
    std::vector<int32_t> out;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); id > 0 && id <= ID_MAX;
         id = IdList_Next(DBT_SCRIPT_LIST, list, id))
        out.push_back(id);
    return out;
}

// On failure out keeps its old contents, so a caller must test the result or set out beforehand.
bool Geom_ReadPoint(int32_t id, double out[3])
{
    PointRecord p;
    std::memset(&p, 0, sizeof p);
    if (id <= 0 || !Db_Read(id, &p)) return false;
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
    return true;
}

int32_t Api_CreateLineBetween(int32_t colour, int32_t layer, const double p[3], const double q[3])
{
    if (!Geom_Finite(p, 3) || !Geom_Finite(q, 3)) return 0;
    // The line is refused only if all three differences are within the limit; a difference along
    // one axis is enough to accept it.
    if (std::fabs(p[0] - q[0]) <= GEOM_ZERO && std::fabs(p[1] - q[1]) <= GEOM_ZERO &&
        std::fabs(p[2] - q[2]) <= GEOM_ZERO) {
        Msg_Print(GEOM_ERROR_BOX, MSG_ZERO_LINE);
        return 0;
    }
    const double loc[2][3] = {{p[0], p[1], p[2]}, {q[0], q[1], q[2]}};
    int32_t ids[2];
    if (!Geom_StorePoints(2, loc, ids)) return 0;
    return StoreCurveOnPoints(CURVE_LINE, colour, layer, ids, 2, true);
}

// Tests for coincident points but not that start, on and end lie at one distance from the centre;
// the caller has to ensure that. With announce false the refusal is silent as well.
int32_t Api_CreateArc(int32_t colour, int32_t layer, const double centre[3], const double start[3], const double on[3],
                      const double end[3], bool announce)
{
    if (!Geom_Finite(centre, 3) || !Geom_Finite(start, 3) || !Geom_Finite(on, 3) || !Geom_Finite(end, 3)) return 0;
    // Written as a negated comparison so that a NaN distance is refused too.
    if (!(Dist(start, centre) > 0) || !(Dist(start, end) > 0) || !(Dist(start, on) > 0) || !(Dist(end, on) > 0) ||
        !(Dist(centre, on) > 0)) {
        if (announce) Msg_Print(GEOM_ERROR_BOX, MSG_ARC_COINCIDENT);
        return 0;
    }
    // The order is the slot order of the stored curve; CirclePointTangent and CoordCenter rely on
    // the centre being in slot 0.
    const double loc[4][3] = {{centre[0], centre[1], centre[2]},
                              {start[0], start[1], start[2]},
                              {on[0], on[1], on[2]},
                              {end[0], end[1], end[2]}};
    int32_t ids[4];
    if (!Geom_StorePoints(4, loc, ids)) return 0;
    return StoreCurveOnPoints(CURVE_ARC, colour, layer, ids, 4, announce);
}

// Expects the centre, the start and the three quarter points in that order and does not check
// them.
int32_t Api_StoreCircle(int32_t colour, int32_t layer, const double (*loc)[3], bool announce)
{
    int32_t ids[5];
    if (!Geom_StorePoints(5, loc, ids)) return 0;
    return StoreCurveOnPoints(CURVE_CIRCLE, colour, layer, ids, 5, announce);
}

// The cross product of start and third, both taken from the centre, gives the axis for the quarter
// points. With centre (0,0), start (2,0) and third (0,5), they are (0,2), (-2,0) and (0,-2); a
// third point at (0,-5) reverses their order.
int32_t Api_CreateCircle(int32_t colour, int32_t layer, const double centre[3], const double start[3],
                         const double third[3], bool announce)
{
    if (!Geom_Finite(centre, 3) || !Geom_Finite(start, 3) || !Geom_Finite(third, 3)) return 0;
    double u[3], v[3], n[3];
    for (int k = 0; k < 3; ++k) {
        u[k] = start[k] - centre[k];
        v[k] = third[k] - centre[k];
    }
    Vec_Cross(u, v, &n[0], &n[1], &n[2]);
    if (!(Dist(start, centre) > 0) || !(Dist(start, third) > 0) || !(Vec_Length(n[0], n[1], n[2]) > GEOM_ZERO)) {
        if (announce) Msg_Print(GEOM_ERROR_BOX, MSG_ARC_COINCIDENT);
        return 0;
    }
    double loc[5][3];
    std::memcpy(loc[0], centre, sizeof loc[0]);
    std::memcpy(loc[1], start, sizeof loc[1]);
    // The axis n is not normalized and has length 10 in that case, so Vec_RotateAboutAxis has to
    // accept any length above zero.
    for (int k = 1; k <= 3; ++k) Geom_Rotate(start, centre, n, 90.0 * k, loc[k + 1]);
    return Api_StoreCircle(colour, layer, loc, announce);
}

// Control points are checked only for being finite; coincident ones are passed on.
int32_t Api_CreateCubicSpline(int32_t colour, int32_t layer, const double (*ctrl)[3], bool announce)
{
    for (int k = 0; k < 4; ++k)
        if (!Geom_Finite(ctrl[k], 3)) return 0;
    int32_t ids[4];
    if (!Geom_StorePoints(4, ctrl, ids)) return 0;
    return StoreCurveOnPoints(CURVE_SPLINE, colour, layer, ids, 4, announce);
}

// The arc, circle and coordinate families register different names, so their order among
// themselves does not matter.
void Api_InstallGeom()
{
    Geom_InstallLines();
    Geom_InstallArcs();
    Geom_InstallCircles();
    Geom_InstallCoords();
    Geom_InstallSplines();
    Geom_InstallSurfaces();
    Geom_InstallCurves();
    Geom_InstallSolids();
}
