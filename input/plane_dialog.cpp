// Plane definition: one procedure serves every plane template. The fields show the plane in the
// active coordinate system; a compute reads them back, converts to global and only then takes a
// newly chosen system, as the Locate dialog does.
#include "input/plane_dialog.h"

#include <cmath>
#include <initializer_list>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "input/definition_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/input_messages.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "input/vec3_helpers.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "input/dialog_view_hooks.h"

namespace {

// Lets the user define a plane as an origin, a normal and an in-plane axis, all in global
// coordinates. Dlg_DefinePlane points s_plane.current at a context that refers to the caller's
// three arrays and runs modal templates until one ends with something other than DLG_REOPEN.
// Plane_FillFields turns the arrays into field values and Plane_Compute turns the fields back into
// the arrays, both by the method held in the shared InputMethodState. Choosing another method
// computes with the old one, closes the template and opens the next on the result.
constexpr int32_t MSG_STRAIGHT = 27106;
constexpr int32_t PLANE_MENU = 3102;
// For the base, the tips, the components, the points and the nodes this is the first of three
// consecutive controls: 10021 to 10023 are the coordinates of one tip. R_PLANE_AXIS likewise
// starts three radio buttons, one per axis.
constexpr int32_t F_PLANE_BASE = 10011, F_PLANE_T1 = 10021, F_PLANE_T2 = 10031, F_PLANE_DELTA = 10301,
                  F_PLANE_POINT = 11151, F_PLANE_NODE = 11101, F_PLANE_CURVE = 11201, F_PLANE_SURF = 11251,
                  B_PLANE_REVERSE = 13001, B_FIRST_QUADRANT = 13002, F_OFFSET = 10501, R_PLANE_NEGATIVE = 14002,
                  R_PLANE_POSITIVE = 14001, R_PLANE_AXIS = 14101;
constexpr int32_t PLANE_ERR_BOX = MSGF_ERROR | MSGF_BOX;

// Lives for one Dlg_DefinePlane call. Origin, normal and axis point at the caller's arrays, so a
// compute changes the caller's values while the dialog is still open. The IDs stay here from one
// template to the next.
struct PlaneContext {
    double* origin;
    double* normal;
    double* axis;
    int32_t titleNumber;
    // Shared by two methods: the three-point method uses all entries, while Surface Normal takes
    // the first as the base point and the second as the axis point, with 0 for no axis point.
    int32_t point[3];
    int32_t node[3];
    int32_t surface;
    bool reverse;
};

// The pointer is set only while Dlg_DefinePlane runs. The fill, compute, feedback and draw
// functions dereference it, so they may run only inside an open template.
struct PlaneState {
    PlaneContext* current;
};
PlaneState s_plane = {};

InputMethodState& PlaneMethodState() { return *Dlg_InputMethodState(); }
// A stored method outside the known range counts as PLANE_LOCATE. Template, fields and compute all
// ask here, so they agree on the method.
int32_t PlaneMethod()
{
    const int32_t m = PlaneMethodState().planeMethod;
    return m >= PLANE_LOCATE && m <= PLANE_SURFACE_NORMAL ? m : PLANE_LOCATE;
}

// The position in the table is the method number, so a new method needs its dialog number at the
// same position. A number outside the range gives 29, the same template as entry 0.
int32_t PlaneTemplateOf(int32_t m)
{
    static const int32_t templates[] = {29, 32, 30, 27, 3, 31, 33, 28, 34, 198, 327};
    return m >= 0 && m <= PLANE_SURFACE_NORMAL ? templates[m] : 29;
}

bool ControlExists(HWND dlg, int32_t id) { return Win_GetDlgItem(dlg, id) != 0; }

// The tolerance is absolute and applies to each component: (1e-16, 0, 0) counts as no direction
// here.
bool NearZero(const double v[3])
{
    return std::fabs(v[0]) <= 1e-15 && std::fabs(v[1]) <= 1e-15 && std::fabs(v[2]) <= 1e-15;
}
// Unlike NearZero this lets the smallest non-zero component through, so (1e-16, 0, 0) still counts
// as a direction.
bool IsExactlyZero(const double v[3]) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

// axis = (0, 1, 0) x normal, unit; (1, 0, 0) when that is exactly zero.
void DefaultAxis(const double normal[3], double axis[3])
{
    const double y[3] = {0, 1, 0};
    // A normal of (0, 0, 1) gives the axis (1, 0, 0), and (1, 0, 0) gives (0, 0, -1). A normal
    // along y leaves a zero product, which cannot be made a unit vector, hence the fixed axis
    // below.
    Vec3_Cross(y, normal, axis);
    if (IsExactlyZero(axis)) axis[0] = 1, axis[1] = 0, axis[2] = 0;
    else Vec3_Unit(axis);
}

void ShowPlanePoint(HWND dlg, int32_t first, const double global[3])
{
    // The conversion works in place, so it runs on a copy and the caller's point stays global.
    double p[3] = {global[0], global[1], global[2]};
    Csys_PointFromGlobal(Def_ActiveCsys(), &p[0], &p[1], &p[2]);
    Def_SetTriple(dlg, first, p);
}

// Selects the axis button of the component with the largest size and the sign button of that
// component. For (0.2, -0.9, 0.3) these are the second axis and negative. On a tie the earlier
// axis wins, because the comparison is strict.
void CheckLargest(HWND dlg, const double v[3])
{
    int32_t k = 0;
    for (int32_t i = 1; i < 3; i++)
        if (std::fabs(v[i]) > std::fabs(v[k])) k = i;
    Win_CheckRadioButton(dlg, R_PLANE_POSITIVE, R_PLANE_NEGATIVE, v[k] < 0 ? R_PLANE_NEGATIVE : R_PLANE_POSITIVE);
    Win_CheckRadioButton(dlg, R_PLANE_AXIS, R_PLANE_AXIS + 2, R_PLANE_AXIS + k);
}

// IDs already known in this call are kept and only zero entries get a proposal. Each proposal
// starts from the entry before it, so the three steps must run in this order. An entry that is
// still 0 leaves its field untouched.
void DefaultIds(HWND dlg, int32_t type, int32_t* ids, int32_t firstField)
{
    if (ids[0] == 0) ids[0] = Def_HighestUsed(type);
    if (ids[1] == 0) ids[1] = Def_UsedBefore(type, ids[0]);
    if (ids[2] == 0) ids[2] = Def_UsedBefore(type, ids[1]);
    for (int32_t i = 0; i < 3; i++)
        if (ids[i] != 0 && ControlExists(dlg, firstField + i)) Dlg_SetInt(dlg, firstField + i, ids[i]);
}

// Also repairs the context before showing it, so after this call the normal and the axis are
// non-zero and not parallel.
void Plane_FillFields(HWND dlg)
{
    PlaneContext& c = *s_plane.current;
    Dlg_SetEntityTitle(dlg, DEF_CSYS, DBT_CSYS, SET_MAIN, Def_ActiveCsys());
    // A failed compute leaves a zero normal behind; this is where it becomes the z direction.
    if (NearZero(c.normal)) c.normal[0] = 0, c.normal[1] = 0, c.normal[2] = 1;
    if (NearZero(c.axis)) c.axis[0] = 1, c.axis[1] = 0, c.axis[2] = 0;
    double cn[3];
    Vec3_Cross(c.normal, c.axis, cn);
    // The axis runs along the normal and spans no plane with it, so the default axis replaces it
    // and the third direction is built again for the cases below.
    if (NearZero(cn)) {
        DefaultAxis(c.normal, c.axis);
        Vec3_Cross(c.normal, c.axis, cn);
    }
    switch (PlaneMethod()) {
    case PLANE_LOCATE: {
        // The tips lie so that ThreePoints gets the same plane back. With origin (1, 2, 3), axis x
        // and normal z, they are (2, 2, 3) and (1, 3, 3), and x cross y is z again.
        const double p1[3] = {c.origin[0] + c.axis[0], c.origin[1] + c.axis[1], c.origin[2] + c.axis[2]};
        const double p2[3] = {c.origin[0] + cn[0], c.origin[1] + cn[1], c.origin[2] + cn[2]};
        ShowPlanePoint(dlg, F_PLANE_T1, p1);
        ShowPlanePoint(dlg, F_PLANE_T2, p2);
        break;
    }
    case PLANE_POINTS: DefaultIds(dlg, DBT_POINT, c.point, F_PLANE_POINT); break;
    case PLANE_NODES: DefaultIds(dlg, DBT_NODE, c.node, F_PLANE_NODE); break;
    case PLANE_COMPONENTS: {
        double n[3];
        // Converted on a copy, so the normal in the context stays global.
        Vec3_Copy(n, c.normal);
        Csys_VectorFromGlobal(Def_ActiveCsys(), c.origin, n);
        Def_SetTriple(dlg, F_PLANE_DELTA, n);
        break;
    }
    case PLANE_BISECT: {
        double t1[3], t2[3];
        const double tip[3] = {c.origin[0] + c.axis[0], c.origin[1] + c.axis[1], c.origin[2] + c.axis[2]};
        // The two tips lie 45 degrees to either side of the axis, turned about the direction
        // perpendicular to both axis and normal, so the line that bisects them is the current
        // axis.
        Vec_RotateAboutAxis(45.0, c.origin, cn, tip, &t1[0], &t1[1], &t1[2]);
        Vec_RotateAboutAxis(-45.0, c.origin, cn, tip, &t2[0], &t2[1], &t2[2]);
        ShowPlanePoint(dlg, F_PLANE_T1, t1);
        ShowPlanePoint(dlg, F_PLANE_T2, t2);
        break;
    }
    case PLANE_CSYS_PLANE:
    case PLANE_GLOBAL_PLANE: CheckLargest(dlg, c.normal); break;
    case PLANE_SURFACE_NORMAL:
        if (c.surface == 0) c.surface = Def_HighestUsed(DBT_SURFACE);
        if (c.surface != 0) Dlg_SetInt(dlg, F_PLANE_SURF, c.surface);
        if (c.point[0] != 0) Dlg_SetInt(dlg, F_PLANE_POINT, c.point[0]);
        if (c.point[1] != 0) Dlg_SetInt(dlg, F_PLANE_POINT + 1, c.point[1]);
        Win_CheckDlgButton(dlg, B_FIRST_QUADRANT, PlaneMethodState().firstQuadrant ? BST_CHECKED : BST_UNCHECKED);
        // First Quadrant works out the sense of the normal itself, so Reverse is disabled while it
        // is checked. The command handler repeats this when the box is clicked.
        Dlg_Enable(dlg, B_PLANE_REVERSE, !PlaneMethodState().firstQuadrant);
        break;
    default:  // PLANE_NORMAL, PLANE_ALIGN_TO_VIEW, PLANE_ALIGN_TO_CURVE
        // These methods share one case, so the control itself is tested: where the template has a
        // tip field, it shows the origin plus the normal.
        if (ControlExists(dlg, F_PLANE_T1)) {
            const double tip[3] = {c.origin[0] + c.normal[0], c.origin[1] + c.normal[1], c.origin[2] + c.normal[2]};
            ShowPlanePoint(dlg, F_PLANE_T1, tip);
        }
        break;
    }
    if (ControlExists(dlg, F_PLANE_BASE)) ShowPlanePoint(dlg, F_PLANE_BASE, c.origin);
}

// Reads a coordinate triple in the starting system and converts it to global.
bool ReadPlanePoint(HWND dlg, int32_t first, int32_t csys, double out[3])
{
    if (!Def_GetTriple(dlg, first, out)) return false;
    Csys_PointToGlobal(csys, &out[0], &out[1], &out[2]);
    return true;
}

// The three-point rule: normal = (p1 - o) x (p2 - o), axis = p1 - o. 1 success, 0 failure with
// feedback, -1 failure without.
int32_t ThreePoints(const double o[3], const double p1[3], const double p2[3], bool validate, double normal[3],
                    double axis[3])
{
    if (Dlg_AreCoincident(o, p1, validate) || Dlg_AreCoincident(o, p2, validate) || Dlg_AreCoincident(p1, p2, validate))
        return 0;
    const double e1[3] = {p1[0] - o[0], p1[1] - o[1], p1[2] - o[2]};
    const double e2[3] = {p2[0] - o[0], p2[1] - o[1], p2[2] - o[2]};
    double n[3];
    // The results keep their lengths: o = (0, 0, 0), p1 = (2, 0, 0) and p2 = (0, 3, 0) give the
    // normal (0, 0, 6) and the axis (2, 0, 0). Plane_Compute makes them unit vectors at its end.
    Vec3_Cross(e1, e2, n);
    if (IsExactlyZero(n)) {
        if (validate) Msg_Print(PLANE_ERR_BOX, MSG_DEF_COLINEAR);
        return -1;
    }
    Vec3_Copy(normal, n);
    Vec3_Copy(axis, e1);
    return 1;
}

// Reads three entity IDs and their positions. With validate each ID goes through the checked
// reader, otherwise it is read as a plain number. IDs accepted before a failing one are already
// stored in ids.
bool ReadIds(HWND dlg, int32_t type, int32_t firstField, bool validate, int32_t* ids, double pos[3][3], bool* feedback)
{
    for (int32_t i = 0; i < 3; i++) {
        int32_t id = 0;
        const bool ok = validate ? Dlg_GetEntityId(0, type, SET_MAIN, dlg, firstField + i, &id)
                                 : Dlg_GetInt(dlg, firstField + i, &id);
        if (!ok || !Def_EntityPosition(type, id, pos[i])) {
            *feedback = i > 0;
            return false;
        }
        ids[i] = id;
    }
    return true;
}

// Declared ahead because the failure path of Plane_Compute calls it.
void Plane_TrackFeedback(HWND dlg, int32_t method);

// The tangent plane of a surface at a point. False on failure (the reader or the geometry has
// reported it).
bool SurfaceNormal(HWND dlg, double origin[3], double normal[3], double axis[3])
{
    PlaneContext& c = *s_plane.current;
    int32_t surface = 0, point = 0;
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_PLANE_SURF, &surface)) return false;
    c.surface = surface;
    // Recorded before the remaining fields are read, so it names the surface even when one of them
    // is then refused.
    PlaneMethodState().lastPlaneSurface = surface;
    if (!Dlg_GetEntityId(0, DBT_POINT, SET_MAIN, dlg, F_PLANE_POINT, &point)) return false;
    c.point[0] = point;
    double p[3];
    if (!Def_EntityPosition(DBT_POINT, point, p)) return false;
    double n[3];
    if (!Surf_NormalNearPoint(surface, false, p, n)) return false;
    Vec3_Copy(origin, p);
    Vec3_Copy(normal, n);
    c.reverse = Win_IsDlgButtonChecked(dlg, B_PLANE_REVERSE) == BST_CHECKED;
    // Reversal comes before the offset, so a positive offset follows the normal the user chose.
    // With p = (0, 0, 5), a normal of (0, 0, 1), Reverse checked and an offset of 2, the origin
    // becomes (0, 0, 3).
    if (c.reverse) normal[0] = -normal[0], normal[1] = -normal[1], normal[2] = -normal[2];
    // An offset that does not read leaves the dialog open at its field rather than taking the
    // plane without it.
    double offset = 0;
    if (!Dlg_GetReal(dlg, F_OFFSET, &offset)) return false;
    for (int32_t i = 0; i < 3; i++) origin[i] += offset * normal[i];
    int32_t axisPoint = 0;
    // Read as a plain number first because 0 is a valid entry that means no axis point; only
    // another value goes through the checked reader below.
    if (!Dlg_GetInt(dlg, F_PLANE_POINT + 1, &axisPoint)) return false;
    c.point[1] = axisPoint;
    if (axisPoint == 0) {
        DefaultAxis(normal, axis);
    } else {
        int32_t checked = 0;
        double q[3];
        if (!Dlg_GetEntityId(0, DBT_POINT, SET_MAIN, dlg, F_PLANE_POINT + 1, &checked) ||
            !Def_EntityPosition(DBT_POINT, checked, q))
            return false;
        const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
        double nd[3];
        // The double product removes the part of d along the normal. For the normal (0, 0, 1) and
        // d = (3, 0, 4) the first product is (0, 3, 0) and the axis (3, 0, 0). A point straight
        // above the base leaves zero and gets the default axis.
        Vec3_Cross(normal, d, nd);
        Vec3_Cross(nd, normal, axis);
        if (IsExactlyZero(axis)) DefaultAxis(normal, axis);
    }
    PlaneMethodState().firstQuadrant = Win_IsDlgButtonChecked(dlg, B_FIRST_QUADRANT) == BST_CHECKED;
    if (PlaneMethodState().firstQuadrant) {
        SurfaceRecord rec{};
        int32_t key = surface;
        SurfaceDefinition* def = nullptr;
        // When the surface cannot be read or loaded, the plane found so far is kept and the method
        // still succeeds.
        if (Db_Read(key, &rec) && Surf_LoadDefinition(nullptr, surface, &rec, &def, false, false, false) &&
            def != nullptr) {
            double y[3], s[3];
            Vec3_Cross(normal, axis, y);
            Surf_EvalDefinition(def, true, 0.5, 0.5, s);
            // The surface's point at parameters 0.5, 0.5 decides the quadrant: axis and y are
            // flipped until it lies on the positive side of both. If d has -2 along the axis and 3
            // along y, only the axis flips, and the normal rebuilt from axis and y reverses with
            // it, which keeps the three directions right-handed.
            const double d[3] = {s[0] - origin[0], s[1] - origin[1], s[2] - origin[2]};
            if (Vec_Dot(d, axis) < 0) axis[0] = -axis[0], axis[1] = -axis[1], axis[2] = -axis[2];
            if (Vec_Dot(d, y) < 0) y[0] = -y[0], y[1] = -y[1], y[2] = -y[2];
            Vec3_Cross(axis, y, normal);
        }
        // Placed after the block so that the definition is released whether or not the load
        // succeeded.
        Surf_FreeDefinition(&def);
    }
    return true;
}

// The plane of an arc, circle or planar curve. False on failure.
bool AlignToCurve(HWND dlg, double origin[3], double normal[3], double axis[3])
{
    int32_t curve = 0;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_PLANE_CURVE, &curve)) return false;
    CurveRecord cr{};
    BsplineRecord br{};
    int32_t key = curve;
    if (!Db_Read(key, &cr)) return false;
    // Shared ending for a curve that defines no plane: it reports the reason, returns the focus to
    // the curve field and yields false.
    auto straight = [&]() {
        Msg_Print(PLANE_ERR_BOX, MSG_STRAIGHT);
        Dlg_RequestFocus(dlg, F_PLANE_CURVE);
        return false;
    };
    switch (cr.kind) {
    case CURVE_LINE: return straight();
    case CURVE_ARC:
    case CURVE_CIRCLE: {
        double n[3], pc[3], s[3], e[3], angle = 0;
        if (!Curve_ArcGeometry(&cr, n, pc, s, e, &angle, nullptr)) return false;
        Vec3_Copy(normal, n);
        Vec3_Copy(origin, pc);
        // The axis runs from the centre to the start of the arc, as long as the radius; the caller
        // makes it a unit vector.
        for (int32_t i = 0; i < 3; i++) axis[i] = s[i] - pc[i];
        return true;
    }
    case CURVE_SPLINE:
    case CURVE_BSPLINE:
    case CURVE_SOLID_EDGE: {
        key = curve;
        if (!Db_Read(key, &br)) br = BsplineRecord{};
        // On a closed curve the parameters 0 and 1 give the same point, so the first set spans no
        // plane and the second is tried. Only a curve whose points are collinear in both sets is
        // reported as straight.
        const double sets[2][3] = {{0.0, 0.5, 1.0}, {0.0, 0.25, 0.75}};
        for (const auto& t : sets) {
            double p[3][3];
            for (int32_t i = 0; i < 3; i++)
                if (!Curve_EvalPoint(&cr, &br, t[i], p[i])) return false;
            if (Vec_Collinear(p[0], p[1], p[2])) continue;
            const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            Vec3_Cross(a, b, normal);
            Vec3_Copy(origin, p[0]);
            Vec3_Copy(axis, b);
            return true;
        }
        return straight();
    }
    default: return true;
    }
}

// Works on local copies and writes normal and axis back only on success. With validate false it
// serves field changes: the curve and surface methods are not evaluated, and the checks that take
// the flag are told so.
bool Plane_Compute(HWND dlg, bool validate)
{
    PlaneContext& c = *s_plane.current;
    int32_t csys = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, DEF_CSYS, &csys)) return false;
    const int32_t old = Def_ActiveCsys();
    const int32_t m = PlaneMethod();
    bool feedback = true;
    double origin[3], normal[3], axis[3];
    Vec3_Copy(origin, c.origin);
    Vec3_Copy(normal, c.normal);
    Vec3_Copy(axis, c.axis);
    // Common failure exit. The zero normal marks the plane as undefined until the next fill
    // replaces it, and track decides whether the rubber-band shape is updated for the focused
    // field.
    auto fail = [&](bool track) {
        if (track) Plane_TrackFeedback(dlg, m);
        Def_FailCsys(true, csys);
        c.normal[0] = c.normal[1] = c.normal[2] = 0;
        return false;
    };
    // The four methods excluded here take their origin from entities and not from typed
    // coordinates.
    if (m != PLANE_POINTS && m != PLANE_NODES && m != PLANE_ALIGN_TO_CURVE && m != PLANE_SURFACE_NORMAL) {
        if (!ReadPlanePoint(dlg, F_PLANE_BASE, old, origin)) return fail(false);
        // Stored before the other fields are read, so that feedback drawn on a later failure
        // already starts at the new base.
        Vec3_Copy(c.origin, origin);
    }
    switch (m) {
    case PLANE_LOCATE: {
        double p1[3], p2[3];
        if (!ReadPlanePoint(dlg, F_PLANE_T1, old, p1) || !ReadPlanePoint(dlg, F_PLANE_T2, old, p2)) return fail(false);
        const int32_t r = ThreePoints(origin, p1, p2, validate, normal, axis);
        // Coincident points (0) still update the feedback; collinear points (-1) do not.
        if (r != 1) return fail(r == 0);
        break;
    }
    case PLANE_POINTS:
    case PLANE_NODES: {
        const bool points = m == PLANE_POINTS;
        double pos[3][3];
        if (!ReadIds(dlg, points ? DBT_POINT : DBT_NODE, points ? F_PLANE_POINT : F_PLANE_NODE, validate,
                     points ? c.point : c.node, pos, &feedback))
            return fail(feedback);
        Vec3_Copy(origin, pos[0]);
        Vec3_Copy(c.origin, origin);
        const int32_t r = ThreePoints(origin, pos[1], pos[2], validate, normal, axis);
        if (r != 1) return fail(r == 0);
        break;
    }
    case PLANE_COMPONENTS: {
        double n[3];
        if (!Def_GetTriple(dlg, F_PLANE_DELTA, n)) return fail(false);
        // The zero test runs on the typed components, before the conversion, because Vec3_Unit
        // needs a vector with a length.
        if (Dlg_IsZeroVector(n[0], n[1], n[2], validate)) return fail(true);
        Csys_VectorToGlobal(old, origin, n);
        Vec3_Unit(n);
        Vec3_Copy(normal, n);
        DefaultAxis(normal, axis);
        break;
    }
    case PLANE_BISECT: {
        double t1[3], t2[3];
        if (!ReadPlanePoint(dlg, F_PLANE_T1, old, t1) || !ReadPlanePoint(dlg, F_PLANE_T2, old, t2)) return fail(false);
        if (Dlg_AreCoincident(origin, t1, validate) || Dlg_AreCoincident(origin, t2, validate) ||
            Dlg_AreCoincident(t1, t2, validate))
            return fail(true);
        double d1[3] = {t1[0] - origin[0], t1[1] - origin[1], t1[2] - origin[2]};
        double d2[3] = {t2[0] - origin[0], t2[1] - origin[1], t2[2] - origin[2]};
        // Unit vectors make the sum bisect the angle whatever the distances of the tips. With d1 =
        // (4, 0, 0) and d2 = (0, 1, 0) the sum is (1, 1, 0), the cross product (0, 0, 1) and the
        // normal (1, -1, 0), so the plane halves the angle.
        Vec3_Unit(d1);
        Vec3_Unit(d2);
        const double s[3] = {d1[0] + d2[0], d1[1] + d2[1], d1[2] + d2[2]};
        double dd[3], n[3];
        Vec3_Cross(d1, d2, dd);
        Vec3_Cross(s, dd, n);
        // Tips in opposite directions make the sum zero, and tips in the same direction make the
        // cross product zero; neither case defines a bisecting plane.
        if (IsExactlyZero(s) || IsExactlyZero(n)) {
            if (validate) Msg_Print(PLANE_ERR_BOX, MSG_DEF_COLINEAR);
            return fail(true);
        }
        Vec3_Copy(normal, n);
        Vec3_Copy(axis, s);
        break;
    }
    case PLANE_NORMAL: {
        double t[3];
        if (!ReadPlanePoint(dlg, F_PLANE_T1, old, t)) return fail(false);
        if (Dlg_AreCoincident(origin, t, validate)) return fail(true);
        for (int32_t i = 0; i < 3; i++) normal[i] = t[i] - origin[i];
        Vec3_Unit(normal);
        DefaultAxis(normal, axis);
        break;
    }
    case PLANE_CSYS_PLANE:
    case PLANE_GLOBAL_PLANE: {
        normal[0] = normal[1] = normal[2] = 0;
        axis[0] = axis[1] = axis[2] = 0;
        const int32_t k = Dlg_GetRadio(dlg, R_PLANE_AXIS, R_PLANE_AXIS + 2, -1);
        if (k < 0) {
            Msg_Print(PLANE_ERR_BOX, MSG_DEF_NO_DIRECTION);
            Dlg_RequestFocus(dlg, R_PLANE_AXIS);
            return fail(false);
        }
        const double s = Win_IsDlgButtonChecked(dlg, R_PLANE_NEGATIVE) == BST_CHECKED ? -1.0 : 1.0;
        normal[k] = s;
        // The axis is the next one in cyclic order and takes the same sign: negative z gives the
        // normal (0, 0, -1) and the axis (-1, 0, 0), since (2 + 1) % 3 is 0.
        axis[(k + 1) % 3] = s;
        // For the coordinate system method the directions so far belong to the starting system;
        // for the global method they are already final.
        if (m == PLANE_CSYS_PLANE) {
            Csys_VectorToGlobal(old, origin, normal);
            Csys_VectorToGlobal(old, origin, axis);
        }
        break;
    }
    case PLANE_ALIGN_TO_VIEW: {
        // These values stand when no front view matrix is available. Otherwise the third column of
        // the matrix becomes the normal and the first the axis.
        normal[0] = 0, normal[1] = 0, normal[2] = 1;
        axis[0] = 1, axis[1] = 0, axis[2] = 0;
        double r[3][3];
        if (Def_FrontViewMatrix(r)) {
            for (int32_t i = 0; i < 3; i++) normal[i] = r[i][2], axis[i] = r[i][0];
        }
        if (Win_IsDlgButtonChecked(dlg, R_PLANE_NEGATIVE) == BST_CHECKED)
            for (int32_t i = 0; i < 3; i++) normal[i] = -normal[i], axis[i] = -axis[i];
        break;
    }
    case PLANE_ALIGN_TO_CURVE:
        // Moving between fields does not evaluate the curve; the plane from before stays until OK
        // or Preview.
        if (!validate) break;
        if (!AlignToCurve(dlg, origin, normal, axis)) return fail(true);
        break;
    case PLANE_SURFACE_NORMAL:
        if (!validate) break;
        if (!SurfaceNormal(dlg, origin, normal, axis)) return fail(false);
        break;
    default: break;
    }
    // The new system is taken only now, because every field above had to be converted with the old
    // one.
    Def_SetActiveCsys(csys);
    Vec3_Unit(normal);
    Vec3_Unit(axis);
    Vec3_Copy(c.origin, origin);
    Vec3_Copy(c.normal, normal);
    Vec3_Copy(c.axis, axis);
    if (m != PLANE_SURFACE_NORMAL) Plane_TrackFeedback(dlg, m);
    return true;
}

// Picks the rubber-band shape from the method and the focused field. Old shapes are cleared first,
// so a field that matches no branch shows none. The numbers passed to setShape match the SHAPE_
// codes in input/pick_types.h, such as 10 for SHAPE_VECTOR_TO_CURSOR.
void Plane_TrackFeedback(HWND dlg, int32_t method)
{
    const DefFeedbackHooks& h = Dlg_FeedbackHooks();
    if (h.resetShapes != nullptr) h.resetShapes();
    if (h.windowHasFocus == nullptr || !h.windowHasFocus() || h.setAnchor == nullptr || h.setShape == nullptr) return;
    const PlaneContext& c = *s_plane.current;
    const int32_t f = Win_GetDlgCtrlID(Win_GetFocus());
    const bool ids = method == PLANE_LOCATE || method == PLANE_POINTS || method == PLANE_NODES;
    if (ids && ((f >= F_PLANE_T1 && f <= F_PLANE_T1 + 2) || f == F_PLANE_NODE + 1 || f == F_PLANE_POINT + 1)) {
        h.setAnchor(0, c.origin);
        h.setShape(10, 0);
    } else if (ids && ((f >= F_PLANE_T2 && f <= F_PLANE_T2 + 2) || f == F_PLANE_NODE + 2 || f == F_PLANE_POINT + 2)) {
        h.setAnchor(0, c.origin);
        h.setAnchor(1, c.axis);
        h.setShape(20, 0);
    } else if ((method == PLANE_COMPONENTS || method == PLANE_CSYS_PLANE || method == PLANE_GLOBAL_PLANE ||
                method == PLANE_ALIGN_TO_VIEW) &&
               f >= F_PLANE_BASE && f <= F_PLANE_BASE + 2) {
        h.setAnchor(0, c.axis);
        h.setAnchor(1, c.normal);
        h.setShape(21, 0);
    } else if (method == PLANE_BISECT && f >= F_PLANE_T1 && f <= F_PLANE_T1 + 2) {
        h.setAnchor(0, c.origin);
        h.setShape(10, 0);
    } else if (method == PLANE_BISECT && f >= F_PLANE_T2 && f <= F_PLANE_T2 + 2) {
        double t1[3];
        // The context does not hold the first tip, so it is read from its fields again; without a
        // readable tip no shape is set.
        if (!Def_GetTriple(dlg, F_PLANE_T1, t1)) return;
        Csys_PointToGlobal(Def_ActiveCsys(), &t1[0], &t1[1], &t1[2]);
        h.setAnchor(0, c.origin);
        h.setAnchor(1, t1);
        h.setShape(22, 0);
    } else if (method == PLANE_NORMAL && f >= F_PLANE_T1 && f <= F_PLANE_T1 + 2) {
        h.setAnchor(0, c.origin);
        h.setShape(23, 0);
    }
}

// Refills the fields only when the active system has changed, since the numbers shown then belong
// to the former one. Otherwise the user's typing is left as it is.
bool Plane_Update(HWND dlg, bool validate)
{
    const int32_t before = Def_ActiveCsys();
    const bool ok = Plane_Compute(dlg, validate);
    if (Def_ActiveCsys() != before) {
        Plane_FillFields(dlg);
        Dlg_SetCsysLabels(dlg);
    }
    return ok;
}

// Hands over the origin and two tips one unit away, along the axis and along normal cross axis.
void DrawPlane()
{
    const PlaneContext& c = *s_plane.current;
    double second[3];
    Vec3_Cross(c.normal, c.axis, second);
    const double p1[3] = {c.origin[0] + c.axis[0], c.origin[1] + c.axis[1], c.origin[2] + c.axis[2]};
    const double p2[3] = {c.origin[0] + second[0], c.origin[1] + second[1], c.origin[2] + second[2]};
    Dlg_TempDrawPlane(c.origin, p1, p2);
}

// OK, Cancel and a change of method all close through here, so no rubber-band shape outlives its
// template.
void EndPlaneTemplate(HWND dlg, intptr_t code)
{
    if (Dlg_FeedbackHooks().eraseShape != nullptr) Dlg_FeedbackHooks().eraseShape();
    Win_EndDialog(dlg, code);
}

bool IsPlaneFeedbackField(int32_t id)
{
    return (id >= F_PLANE_BASE && id <= F_PLANE_BASE + 2) || (id >= F_PLANE_T1 && id <= F_PLANE_T1 + 2) ||
           (id >= F_PLANE_T2 && id <= F_PLANE_T2 + 2) || (id >= F_PLANE_DELTA && id <= F_PLANE_DELTA + 2) ||
           (id >= F_PLANE_NODE && id <= F_PLANE_NODE + 2) || (id >= F_PLANE_POINT && id <= F_PLANE_POINT + 2);
}

intptr_t Plane_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        Def_SetCaption(dlg, s_plane.current->titleNumber, PlaneMethod() == PLANE_POINTS || PlaneMethod() == PLANE_NODES,
                       nullptr);
        Dlg_FillEntityCombo(dlg, DEF_CSYS, DBT_CSYS);
        Plane_FillFields(dlg);
        Dlg_SetCsysLabels(dlg);
        // The first of these fields that the template has gets the focus. Returning 0 then keeps
        // it there, while 1 leaves the choice to Windows.
        for (int32_t id : {F_PLANE_BASE, F_PLANE_SURF, F_PLANE_CURVE, F_PLANE_POINT, F_PLANE_NODE}) {
            if (!ControlExists(dlg, id)) continue;
            Dlg_FocusControl(dlg, id);
            return 0;
        }
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == IDOK) {
            // If OK also changed the coordinate system, the fields have just been refilled and the
            // user is asked first. Yes computes again from the new values and closes; any other
            // answer leaves the dialog open.
            const int32_t before = Def_ActiveCsys();
            if (!Plane_Update(dlg, true)) return 1;
            DrawPlane();
            if (Def_ActiveCsys() == before) {
                EndPlaneTemplate(dlg, IDOK);
            } else if (Msg_Ask(MB_YESNO, MSG_CSYS_UPDATED) == 1) {
                if (Plane_Compute(dlg, true)) EndPlaneTemplate(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            EndPlaneTemplate(dlg, IDCANCEL);
        } else if (id >= PLANE_FIRST_COMMAND && id <= PLANE_FIRST_COMMAND + PLANE_SURFACE_NORMAL) {
            if (Sel_UiHooks().recordPopupHotKey != nullptr) Sel_UiHooks().recordPopupHotKey();
            if (id - PLANE_FIRST_COMMAND == PlaneMethod()) return 1;
            // Must run before planeMethod changes, because the compute reads the fields of the
            // template still open. Its result is ignored: after a failure the next template simply
            // starts with a default normal.
            Plane_Compute(dlg, false);
            PlaneMethodState().planeMethod = id - PLANE_FIRST_COMMAND;
            EndPlaneTemplate(dlg, DLG_REOPEN);
        } else if (id == DEF_METHODS) {
            Def_ShowMethods(dlg, PLANE_MENU, PlaneMethod());
        } else if (id == DEF_PREVIEW) {
            if (Plane_Update(dlg, true)) DrawPlane();
        } else if (id == B_FIRST_QUADRANT) {
            Dlg_Enable(dlg, B_PLANE_REVERSE, Win_IsDlgButtonChecked(dlg, B_FIRST_QUADRANT) != BST_CHECKED);
        } else if (id == DEF_CSYS && code == CBN_SELCHANGE) {
            // At CBN_SELCHANGE the edit part still holds the former text, so the selection is
            // copied into it before the update reads the field.
            Dlg_ComboSelToText(dlg, DEF_CSYS);
            Plane_Update(dlg, false);
        } else if (IsPlaneFeedbackField(id) && (code == EN_KILLFOCUS || code == EN_SETFOCUS)) {
            if (Dlg_HookState()->boxDepth != 0) return 1;
            if (code == EN_KILLFOCUS) {
                if (Dlg_FeedbackHooks().resetShapes != nullptr) Dlg_FeedbackHooks().resetShapes();
            } else {
                Plane_Update(dlg, false);
            }
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_MENUSELECT:
        if (Sel_UiHooks().popupItemHelp != nullptr) Sel_UiHooks().popupItemHelp(dlg, w, l, 2501, 2512);
        return 1;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Plane_Update(dlg, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

bool Dlg_DefinePlane(HWND owner, int32_t titleNumber, double origin[3], double normal[3], double axis[3])
{
    // The templates write into the caller's arrays while they are open, so Cancel needs these
    // copies to restore them.
    double kept[3][3];
    Vec3_Copy(kept[0], origin);
    Vec3_Copy(kept[1], normal);
    Vec3_Copy(kept[2], axis);
    const int32_t keptCsys = Def_ActiveCsys();
    PlaneContext c{};
    c.origin = origin;
    c.normal = normal;
    c.axis = axis;
    // Saved and put back at the end, so a call made while another plane dialog is open returns the
    // outer one to its own context.
    PlaneContext* const previous = s_plane.current;
    s_plane.current = &c;
    PlaneMethodState().lastPlaneSurface = 0;
    bool ok = false;
    for (;;) {
        c.titleNumber = titleNumber;
        const intptr_t r = Dlg_Modal(owner, PlaneTemplateOf(PlaneMethod()), Plane_DialogProc);
        if (r == IDOK) {
            ok = true;
            break;
        }
        if (r == DLG_REOPEN) continue;
        // Every result other than OK and reopen counts as Cancel and restores the plane and the
        // active system.
        Vec3_Copy(origin, kept[0]);
        Vec3_Copy(normal, kept[1]);
        Vec3_Copy(axis, kept[2]);
        Def_SetActiveCsys(keptCsys);
        break;
    }
    s_plane.current = previous;
    return ok;
}

// Clears only the context pointer; the method choices in InputMethodState stay.
void Plane_Reset() { s_plane = PlaneState{}; }
