// The zub_Coord, zub_CSys and zub_Xform functions: locations computed from the workplane, curves,
// surfaces, points and nodes or picked by the user; coordinate systems from an origin and two
// directions or three points; locations converted between systems and the workplane.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "automation/api_resolve.h"
#include "automation/zub_geom.h"
#include "automation/zub_geom_families.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "entities/csys/csys_store.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_definition.h"
#include "input/locate_dialog.h"

namespace {

// Answers script requests for locations, creates coordinate systems and converts points between
// systems. Most location handlers compute into a local array and copy it to the script's argument
// only on success, so a failed call leaves that argument as it was. They report -1 for success and
// 0 for failure, whereas CoordPick reports 1 or 0 and the coordinate system creators report the
// new ID or 0. The Xform handlers for named systems overwrite the script's location in place.
// Geom_InstallCoords registers them all.
constexpr int32_t MSG_NO_INTERSECTION = 10402;
constexpr int32_t MSG_NO_SURFACE_HIT = 11094;
constexpr int32_t COORD_ERROR_BOX = MSGF_ERROR | MSGF_BOX;
// Used as the lower limit of the tolerance in EdgeCentre and passed to Surf_ProjectPoint.
constexpr double COORD_FINE = 1e-8;
constexpr size_t COORD_PROMPT_CHARS = 156;
constexpr int32_t COORD_FIT_SAMPLES = 10;

// The argument must point to three writable doubles; neither this function nor Set checks it.
double* Out(const BasArg& a) { return static_cast<double*>(a.ptr); }

void Set(double* out, const double v[3]) { std::memcpy(out, v, 3 * sizeof(double)); }

bool ReadStoredCurve(int32_t id, CurveRecord* c, BsplineRecord* b) { return id > 0 && Curve_ReadById(id, c, b); }

// Treats the two numbers as workplane coordinates with the third at 0 and writes the global
// location straight to the script's argument. It has no failure result.
const char* CoordInWorkplane(BasArg* a, double* result)
{
    double* xyz = Out(a[2]);
    Csys_WorkplaneToGlobal(a[0].d, a[1].d, 0, &xyz[0], &xyz[1], &xyz[2]);
    *result = -1;
    return nullptr;
}

// Refuses a curve paired with itself before any intersection is tried, with a message of its own.
// The origin is passed as the reference location, and of the two points returned only the first
// reaches the script.
const char* CoordIntersectCurves(BasArg* a, double* result)
{
    *result = 0;
    if (a[0].l == a[1].l) {
        Msg_Print(COORD_ERROR_BOX, MSG_SAME_TWICE, Shell_EntityTypeName(DBT_CURVE));
        return nullptr;
    }
    const double from[3] = {0, 0, 0};
    double p[3], other[3];
    if (a[0].l <= 0 || a[1].l <= 0 || !Curve_IntersectCurves(a[0].l, a[1].l, from, p, other)) {
        Msg_Print(COORD_ERROR_BOX, MSG_NO_INTERSECTION, Shell_EntityTypeName(DBT_CURVE), (long)a[0].l, (long)a[1].l);
        return nullptr;
    }
    Set(Out(a[2]), p);
    *result = -1;
    return nullptr;
}

// An unreadable curve, a non-finite location or a failed search all leave 0 without a message.
const char* CoordOntoCurve(BasArg* a, double* result)
{
    *result = 0;
    CurveRecord c;
    BsplineRecord b;
    if (!Geom_Finite(Geom_Loc(a[1]), 3) || !ReadStoredCurve(a[0].l, &c, &b)) return nullptr;
    double p[3];
    if (!Curve_NearestPoint(Geom_Loc(a[1]), &c, &b, p)) return nullptr;
    Set(Out(a[2]), p);
    *result = -1;
    return nullptr;
}

// The point at a share of a line's or arc's length, or of another curve's parameter range; false
// when it cannot be evaluated.
bool PointAlong(const CurveRecord& c, const BsplineRecord& b, double share, double out[3])
{
    // The share is not limited to 0 to 1. On a line from (0,0,0) to (10,0,0), 0.25 gives (2.5,0,0)
    // and 1.2 gives (12,0,0), beyond the end.
    if (c.kind == CURVE_LINE) {
        double p[3], q[3];
        if (!Geom_ReadPoint(c.point[0], p) || !Geom_ReadPoint(c.point[1], q)) return false;
        for (int k = 0; k < 3; ++k) out[k] = p[k] + (q[k] - p[k]) * share;
        return true;
    }
    if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        double n[3], pc[3], s[3], e[3], angle = 0, radius = 0;
        if (!Curve_ArcGeometry(&c, n, pc, s, e, &angle, &radius)) return false;
        // Turning the start by a share of the sweep is the same as moving by that share of the
        // length: half of a 90 degree arc is a turn of 45. The angle must be in degrees, as
        // Geom_Rotate expects.
        Geom_Rotate(s, pc, n, share * angle, out);
        return true;
    }
    return Curve_EvalPoint(&c, &b, (float)share, out);
}

// Takes a percentage, so 25 becomes a share of 0.25.
const char* CoordAlongCurve(BasArg* a, double* result)
{
    *result = 0;
    CurveRecord c;
    BsplineRecord b;
    const double percent = a[1].f;
    // The range test relies on the curve kinds being numbered consecutively from CURVE_LINE to
    // CURVE_SOLID_EDGE.
    if (!std::isfinite(percent) || !ReadStoredCurve(a[0].l, &c, &b) || c.kind < CURVE_LINE || c.kind > CURVE_SOLID_EDGE)
        return nullptr;
    double p[3];
    if (!PointAlong(c, b, (double)(float)(percent / 100.0), p)) return nullptr;
    Set(Out(a[2]), p);
    *result = -1;
    return nullptr;
}

// Equals CoordAlongCurve at 50 percent, since 0.5 is exact in single precision. On a spline this
// is the middle of the parameter range, which need not be half the length.
const char* CoordMidpoint(BasArg* a, double* result)
{
    *result = 0;
    CurveRecord c;
    BsplineRecord b;
    if (!ReadStoredCurve(a[0].l, &c, &b) || c.kind < CURVE_LINE || c.kind > CURVE_SOLID_EDGE) return nullptr;
    double p[3];
    if (!PointAlong(c, b, 0.5, p)) return nullptr;
    Set(Out(a[1]), p);
    *result = -1;
    return nullptr;
}

// The centre of a solid edge that is a circular arc: the circumcentres of seven triples of ten
// samples must agree within 1 % of its length.
bool EdgeCentre(const CurveRecord& c, double out[3])
{
    // The evaluators take a spline record beside the curve, so a zeroed one is passed for the
    // edge.
    BsplineRecord none;
    std::memset(&none, 0, sizeof none);
    double q[COORD_FIT_SAMPLES][3];
    for (int i = 0; i < COORD_FIT_SAMPLES; ++i)
        if (!Curve_EvalPoint(&c, &none, i / 9.0, q[i])) return false;
    double k0[3];
    if (!Vec_Circumcenter(q[0], q[1], q[2], k0)) return false;
    // An edge of length 50 allows a deviation of 0.5. Below a length of 1e-6 the floor of 1e-8
    // applies, so rounding does not reject a tiny arc.
    double tol = 0.01 * Curve_Length(&c, &none, true);
    if (tol < COORD_FINE) tol = COORD_FINE;
    double sum[3] = {k0[0], k0[1], k0[2]};
    for (int i = 1; i <= 6; ++i) {
        double ki[3];
        if (!Vec_Circumcenter(q[i], q[i + 1], q[i + 2], ki)) return false;
        // Each centre is compared with the first one, not with its neighbour, so a slow drift
        // along a spiral-like edge cannot add up unnoticed.
        if (Vec_Length(ki[0] - k0[0], ki[1] - k0[1], ki[2] - k0[2]) > tol) return false;
        for (int k = 0; k < 3; ++k) sum[k] += ki[k];
    }
    // The sum holds the first centre and the six later ones, hence the division by 7.
    for (int k = 0; k < 3; ++k) out[k] = sum[k] / 7;
    return true;
}

// Arcs and circles have their centre stored in point slot 0. A solid edge has to be fitted by
// EdgeCentre, and an edge that does not fit gets the same message as a curve of the wrong kind.
const char* CoordCenter(BasArg* a, double* result)
{
    *result = 0;
    CurveRecord c;
    BsplineRecord b;
    if (!ReadStoredCurve(a[0].l, &c, &b)) return nullptr;
    double p[3];
    if (c.kind == CURVE_ARC || c.kind == CURVE_CIRCLE) {
        if (!Geom_ReadPoint(c.point[0], p)) return nullptr;
    } else if (c.kind != CURVE_SOLID_EDGE || !EdgeCentre(c, p)) {
        Msg_Print(COORD_ERROR_BOX, MSG_CHOOSE_ARCS, Shell_EntityTypeName(DBT_CURVE), (long)a[0].l);
        return nullptr;
    }
    Set(Out(a[1]), p);
    *result = -1;
    return nullptr;
}

// The surface record is read first, both to prove that the ID exists and because Surf_ProjectPoint
// needs it.
const char* CoordOntoSurface(BasArg* a, double* result)
{
    *result = 0;
    SurfaceRecord s;
    int32_t id = a[0].l;
    if (id <= 0 || !Geom_Finite(Geom_Loc(a[1]), 3) || !Db_Read(id, &s)) return nullptr;
    double p[3];
    if (!Surf_ProjectPoint(Geom_Loc(a[1]), COORD_FINE, a[0].l, &s, p)) return nullptr;
    Set(Out(a[2]), p);
    *result = -1;
    return nullptr;
}

// The two parameters are checked for being finite but not for range; the surface must exist before
// it is evaluated.
const char* CoordInSurface(BasArg* a, double* result)
{
    *result = 0;
    double p[3];
    if (a[0].l <= 0 || !std::isfinite(a[1].d) || !std::isfinite(a[2].d) ||
        !Db_RecordExists(DBT_SURFACE, SET_MAIN, a[0].l) || !Surf_EvalPoint(a[0].l, false, a[1].d, a[2].d, p))
        return nullptr;
    Set(Out(a[3]), p);
    *result = -1;
    return nullptr;
}

// The script names the curve first and the surface second, while Surf_IntersectCurve and the
// message take the surface first. Swapping the indexes would look up each ID in the wrong table.
const char* CoordSurfaceIntersect(BasArg* a, double* result)
{
    *result = 0;
    const double from[3] = {0, 0, 0};
    double p[3];
    if (a[0].l <= 0 || a[1].l <= 0 || !Surf_IntersectCurve(a[1].l, a[0].l, from, p)) {
        Msg_Print(COORD_ERROR_BOX, MSG_NO_SURFACE_HIT, Shell_EntityTypeName(DBT_SURFACE), (long)a[1].l,
                  Shell_EntityTypeName(DBT_CURVE), (long)a[0].l);
        return nullptr;
    }
    Set(Out(a[2]), p);
    *result = -1;
    return nullptr;
}

const char* CoordOnPoint(BasArg* a, double* result)
{
    *result = 0;
    double p[3];
    if (!Geom_ReadPoint(a[0].l, p)) return nullptr;
    Set(Out(a[1]), p);
    *result = -1;
    return nullptr;
}

// Returns the coordinates held in the node record without any conversion.
const char* CoordOnNode(BasArg* a, double* result)
{
    *result = 0;
    NodeRecord n;
    int32_t id = a[0].l;
    if (id <= 0 || !Db_Read(id, &n)) return nullptr;
    const double p[3] = {n.x, n.y, n.z};
    Set(Out(a[1]), p);
    *result = -1;
    return nullptr;
}

// The Locate dialog with the script's prompt in its caption; headless it is answered by the
// program file or cancelled.
const char* CoordPick(BasArg* a, double* result)
{
    char title[160];
    // The limit of 156 prompt characters fills the buffer exactly: 3 for the separator, 156 for
    // the prompt and 1 for the terminator make 160. A null prompt becomes an empty text.
    std::snprintf(title, sizeof title, " - %.*s", (int)COORD_PROMPT_CHARS, a[1].text ? a[1].text : "");
    Dlg_SetLocateCustomTitle(title);
    double* xyz = Out(a[0]);
    // The dialog starts from the script's current numbers and works on a copy, so cancelling
    // leaves them untouched.
    double p[3] = {xyz[0], xyz[1], xyz[2]};
    int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    const bool ok = Dlg_Locate(Shell_MainWindow(), DBT_POINT, LOC_CUSTOM_TITLE, &p[0], &p[1], &p[2], &id);
    if (ok) Set(xyz, p);
    *result = ok ? 1 : 0;
    return nullptr;
}

// A new system through three defining points; 0 when they lie on one line or the store fails.
int32_t CreateCsys(const double p0[3], const double p1[3], const double p2[3], int32_t kind, int32_t refCsys)
{
    if (!Geom_Finite(p0, 3) || !Geom_Finite(p1, 3) || !Geom_Finite(p2, 3)) return 0;
    if (Vec_Collinear(p0, p1, p2)) return 0;
    const ModelHeader* h = Db_Header();
    CsysRecord rec;
    // Clears the fields that are not set below, so no stray memory is stored.
    std::memset(&rec, 0, sizeof rec);
    rec.layer = h->activeId[DBT_LAYER];
    rec.color = h->defaultColor[DBT_CSYS];
    rec.kind = (uint8_t)kind;
    rec.refCsys = refCsys;
    // Csys_FromDefinition takes the three points as one run of nine numbers: origin, then the
    // second point, then the third.
    double p[9];
    for (int k = 0; k < 3; ++k) {
        p[k] = p0[k];
        p[3 + k] = p1[k];
        p[6 + k] = p2[k];
    }
    Csys_FromDefinition(CSYS_METHOD_XY_LOCATE, p, &rec);
    const int32_t id = h->nextFreeId[DBT_CSYS];
    return Csys_Store(id, &rec, false) ? id : 0;
}

// Turns the last three numbers of each vector argument into a point by adding them to the origin:
// origin (1,1,0) and (2,0,0) give (3,1,0). The first three are checked for being finite but not
// used. The origin itself is checked in CreateCsys.
const char* CSysCreateVec(BasArg* a, double* result)
{
    *result = 0;
    const double *o = Geom_Loc(a[0]), *xa = Geom_Loc(a[1]), *xy = Geom_Loc(a[2]);
    if (!Geom_Finite(xa, 6) || !Geom_Finite(xy, 6)) return nullptr;
    const double p1[3] = {o[0] + xa[3], o[1] + xa[4], o[2] + xa[5]};
    const double p2[3] = {o[0] + xy[3], o[1] + xy[4], o[2] + xy[5]};
    const int32_t kind = Db_Header()->defaultSubKind[DBT_CSYS];
    *result = CreateCsys(o, p1, p2, kind <= 2 ? kind : 0, 0);
    return nullptr;
}

// A kind outside rectangular, cylindrical and spherical is refused: no conversion could use it.
const char* CSysCreatePoints(BasArg* a, double* result)
{
    *result = 0;
    // Only the low byte counts: 257 is taken as 1, and -1 becomes 255 and is refused.
    const int32_t kind = a[3].l & 0xFF;
    if (kind > 2) return nullptr;
    *result = CreateCsys(Geom_Loc(a[0]), Geom_Loc(a[1]), Geom_Loc(a[2]), kind, Db_Header()->activeId[DBT_CSYS]);
    return nullptr;
}

// A system the conversions can use: a built-in one or one with a record.
bool KnownCsys(int32_t id) { return Csys_Type(id) >= 0; }

// Converts from global coordinates into the given system, overwriting the script's location. The
// system is checked first, so an unknown ID leaves the location unchanged.
const char* XformUp(BasArg* a, double* result)
{
    *result = 0;
    if (!KnownCsys(a[0].l)) return nullptr;
    double* p = Out(a[1]);
    Csys_PointFromGlobal(a[0].l, &p[0], &p[1], &p[2]);
    *result = -1;
    return nullptr;
}

// The reverse of XformUp: the location is read in the given system and replaced by its global
// coordinates.
const char* XformDown(BasArg* a, double* result)
{
    *result = 0;
    if (!KnownCsys(a[0].l)) return nullptr;
    double* p = Out(a[1]);
    Csys_PointToGlobal(a[0].l, &p[0], &p[1], &p[2]);
    *result = -1;
    return nullptr;
}

// Both systems must be known before the location is touched, as it is converted in place.
const char* XformAcross(BasArg* a, double* result)
{
    *result = 0;
    if (!KnownCsys(a[0].l) || !KnownCsys(a[1].l)) return nullptr;
    double* p = Out(a[2]);
    Csys_ConvertPoint(a[0].l, a[1].l, &p[0], &p[1], &p[2]);
    *result = -1;
    return nullptr;
}

// Unlike the other conversions it leaves its input alone and writes to a second argument. All
// three workplane coordinates are returned, so a point off the plane keeps its third one, which
// CoordInWorkplane takes as 0.
const char* XformWorkplane(BasArg* a, double* result)
{
    const double* p = Geom_Loc(a[0]);
    double* wp = Out(a[1]);
    Csys_GlobalToWorkplane(p[0], p[1], p[2], &wp[0], &wp[1], &wp[2]);
    *result = -1;
    return nullptr;
}

}  // namespace

// Binds the location, coordinate system and conversion handlers, which are local to this file, to
// their script names.
void Geom_InstallCoords()
{
    Api_SetHandler("CoordInWorkplane", CoordInWorkplane);
    Api_SetHandler("CoordIntersectCurves", CoordIntersectCurves);
    Api_SetHandler("CoordOntoCurve", CoordOntoCurve);
    Api_SetHandler("CoordAlongCurve", CoordAlongCurve);
    Api_SetHandler("CoordCenter", CoordCenter);
    Api_SetHandler("CoordMidpoint", CoordMidpoint);
    Api_SetHandler("CoordOntoSurface", CoordOntoSurface);
    Api_SetHandler("CoordInSurface", CoordInSurface);
    Api_SetHandler("CoordSurfaceIntersect", CoordSurfaceIntersect);
    Api_SetHandler("CoordOnPoint", CoordOnPoint);
    Api_SetHandler("CoordOnNode", CoordOnNode);
    Api_SetHandler("CoordPick", CoordPick);
    Api_SetHandler("CSysCreateVec", CSysCreateVec);
    Api_SetHandler("CSysCreatePoints", CSysCreatePoints);
    Api_SetHandler("XformUp", XformUp);
    Api_SetHandler("XformDown", XformDown);
    Api_SetHandler("XformAcross", XformAcross);
    Api_SetHandler("XformWorkplane", XformWorkplane);
}
