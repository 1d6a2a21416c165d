// Coordinate entry: one procedure serves every Locate template. Fields show the location in the
// active coordinate system; a compute reads them back with the checking readers, converts to
// global, and only then takes a newly chosen system, so positions survive a change of system.
#include "input/locate_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/curve_offset.h"
#include "geometry/surf_definition.h"
#include "input/definition_common.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/input_messages.h"
#include "input/param_dialogs.h"
#include "input/select_entities.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "input/dialog_view_hooks.h"

namespace {

constexpr int32_t MSG_NOT_ARC = 27130, MSG_SAME_TWICE = 27131, MSG_NO_INTERSECTION = 27132,
                  MSG_NO_SURFACE_INTERSECTION = 27133, MSG_NO_CG = 11231;
constexpr int32_t LOC_ERR_BOX = MSGF_ERROR | MSGF_BOX;
constexpr int32_t LOCATE_MENU = 3100, NODE_PARAMS = 19, GEOM_PARAMS = 152;
// Triples occupy three consecutive control numbers, so F_LOC_BASE stands for 10011 to 10013 and
// F_LOC_DELTA for 10301 to 10303. F_WP covers two, 10171 and 10172.
constexpr int32_t F_ID = 11500, L_ID = 21500, F_CSYS = 19501, B_PARAMS = 12500, B_METHODS = 12501, B_PREVIEW = 12521,
                  B_POLAR = 13001, F_LOC_BASE = 10011, F_SECOND = 10021, F_LOC_DELTA = 10301, F_DISTANCE = 10501,
                  F_PERCENT = 10901, F_WP = 10171, F_LOC_POINT = 11151, F_LOC_NODE = 11101, F_LOC_CURVE = 11201,
                  F_CURVE2 = 11202, F_LOC_NEAR = 10201, F_NEAREST = 10204, F_SURF_ONTO = 11241, F_LOC_SURF = 11251,
                  F_U = 11401, F_V = 11402, F_LOC_LENGTH = 10502;

// The data of one Dlg_Locate call, living on its stack. It outlasts the dialog window, so what was
// entered carries over when another method closes one template and opens the next.
struct LocateContext {
    // DBT_POINT or DBT_NODE when the caller wants an ID for a new entity, 1 when only a location
    // is asked for.
    int32_t idKind;
    // Pointers to the caller's own x, y and z. They hold global coordinates between computes, but
    // some methods of Locate_Compute read field values in the active system into them first and
    // convert in place.
    double* loc[3];
    int32_t id;
    // True when the ID already has a record; the ID field is then shown but locked, and
    // Locate_Compute leaves the ID alone.
    bool idExists;
    // SetCaption may replace this with a default, so Dlg_Locate sets it again before each opening.
    int32_t titleNumber;
    int32_t callerTitle;
    // The last IDs used by each method, 0 while none is known. Locate_FillFields replaces a 0 with
    // a suggestion from the database.
    int32_t node, point;
    double u, v;
    int32_t curve, secondCurve, surface;
};

// The method settings stay from one dialog to the next, while current is valid only during
// Dlg_Locate. The helpers below dereference current without a check, so they may run only while a
// dialog is open.
struct LocateState {
    InputMethodState method;
    LocateContext* current;
    char customTitle[DLG_TEXT_SIZE];
};
// Locate_Reset repeats these starting values, so a change here belongs there too.
LocateState s_loc = {{LOC_LOCATE, false, 50.0, false, 0, false, 0, 0}, nullptr, ""};

// Without a model header the answer is 0, and SetActiveCsys then does nothing.
int32_t ActiveCsys()
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[DBT_CSYS] : 0;
}
void SetActiveCsys(int32_t id)
{
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_CSYS] = id;
}

// A stored method outside the known range is treated as LOC_LOCATE for this call; the stored value
// itself is not corrected.
int32_t LocateMethod()
{
    const int32_t m = s_loc.method.locateMethod;
    return m >= LOC_LOCATE && m <= LOC_LENGTH_ALONG ? m : LOC_LOCATE;
}

// Every method has a template of its own, which is why choosing another method has to close the
// dialog and open it again. Anything unlisted gets the LOC_LOCATE template, 12.
int32_t LocateTemplateOf(int32_t m)
{
    switch (m) {
    case LOC_IN_WORKPLANE: return 325;
    case LOC_ON_POINT: return 16;
    case LOC_ON_NODE: return 15;
    case LOC_OFFSET: return 14;
    case LOC_AT_DISTANCE: return 10;
    case LOC_BETWEEN: return 8;
    case LOC_CENTER: return 9;
    case LOC_ALONG_CURVE: return 7;
    case LOC_MESH_LOCATION: return 205;
    case LOC_INTERSECT_CURVES: return 11;
    case LOC_MIDPOINT: return 13;
    case LOC_ONTO_CURVE: return 17;
    case LOC_ONTO_SURFACE: return 18;
    case LOC_IN_SURFACE: return 341;
    case LOC_INTERSECT_CURVE_SURFACE: return 362;
    case LOC_CG_OF_SURFACE: return 413;
    case LOC_LENGTH_ALONG: return 420;
    default: return 12;
    }
}

// The templates carry different sets of fields, so shared code asks for a control before it fills
// it.
bool HasControl(HWND dlg, int32_t id) { return Win_GetDlgItem(dlg, id) != 0; }

void SetTriple(HWND dlg, int32_t first, const double v[3])
{
    for (int32_t i = 0; i < 3; i++) Dlg_SetReal(dlg, first + i, v[i], 10, 7);
}
// Reading stops at the first field that is refused. The earlier outputs may already hold new
// values by then, so a false result does not mean that nothing changed.
bool GetTriple(HWND dlg, int32_t first, double* a, double* b, double* c)
{
    return Dlg_GetReal(dlg, first, a) && Dlg_GetReal(dlg, first + 1, b) && Dlg_GetReal(dlg, first + 2, c);
}

// The highest used ID of a type at or below its header's highest, 0 for none.
int32_t HighestUsed(int32_t type)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return 0;
    const int32_t id = Db_NextId(0, type, 4, SET_MAIN, h->highestId[type], 1);
    // A result outside the valid ID range becomes 0, which the callers take as having no
    // suggestion and leave the field unfilled.
    return id >= ID_MIN && id <= ID_MAX ? id : 0;
}

// The labels follow the system typed in the dialog, not the active one, which may still differ
// until a compute succeeds.
void Locate_SetLabels(HWND dlg)
{
    int32_t csys = 0;
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, F_CSYS, text, sizeof text) > 0) {
        // atoi stops at the first character that is not a digit, so text following the number does
        // no harm.
        const int32_t id = atoi(text);
        // Systems 0 to 2 are accepted without a database lookup. Any other number needs a record,
        // otherwise the labels are those of system 0.
        if ((id >= 0 && id <= 2) || Db_RecordExists(DBT_CSYS, SET_MAIN, id)) csys = id;
    }
    // On the workplane the polar setting alone picks the labels: 1 for polar, 0 for rectangular.
    // Elsewhere a negative type is raised to 0.
    const int32_t kind =
        LocateMethod() == LOC_IN_WORKPLANE ? (s_loc.method.polar ? 1 : 0) : std::max<int32_t>(Csys_Type(csys), 0);
    Dlg_SetCoordLabels(dlg, 30000, 30001, 30002, kind, false);
    Dlg_SetCoordLabels(dlg, 30003, 30004, 30005, kind, false);
    Dlg_SetCoordLabels(dlg, 30006, 30007, 30008, kind, false);
    Dlg_SetCoordLabels(dlg, 30010, 30011, 30012, kind, true);
}

// The counterpart of Locate_Compute: it writes the global location of the context into the fields,
// expressed in the active system. It works on copies, so filling never alters the location itself.
void Locate_FillFields(HWND dlg)
{
    LocateContext& c = *s_loc.current;
    if (c.idKind != 1) Dlg_SetInt(dlg, F_ID, c.id);
    // The ID can be edited only when one was asked for and it does not exist yet.
    const bool idLocked = c.idKind == 1 || c.idExists;
    Dlg_Enable(dlg, L_ID, !idLocked);
    Dlg_Enable(dlg, F_ID, !idLocked);
    Dlg_Enable(dlg, B_PARAMS, c.idKind != 1);
    Dlg_SetEntityTitle(dlg, F_CSYS, DBT_CSYS, SET_MAIN, ActiveCsys());
    const int32_t m = LocateMethod();
    if (m == LOC_IN_WORKPLANE) {
        double u = 0, v = 0, w = 0;
        // Only the two in-plane values are shown. The height w is dropped here, and Locate_Compute
        // goes back to global with a height of 0.
        Csys_GlobalToWorkplane(*c.loc[0], *c.loc[1], *c.loc[2], &u, &v, &w);
        if (s_loc.method.polar) Csys_RectToPolar(&u, &v);
        Dlg_SetReal(dlg, F_WP, u, 10, 7);
        Dlg_SetReal(dlg, F_WP + 1, v, 10, 7);
        return;
    }
    double p[3] = {*c.loc[0], *c.loc[1], *c.loc[2]};
    Csys_PointFromGlobal(ActiveCsys(), &p[0], &p[1], &p[2]);
    // The location already contains the last offset, so the delta restarts at zero. Base 1 with
    // delta 2 gives 3; refilled as 3 and 0 it still means 3, whereas 3 and 2 would move the point
    // again.
    const double zero[3] = {0, 0, 0};
    if (HasControl(dlg, F_LOC_BASE)) SetTriple(dlg, F_LOC_BASE, p);
    if (HasControl(dlg, F_SECOND)) SetTriple(dlg, F_SECOND, p);
    if (HasControl(dlg, F_LOC_DELTA)) SetTriple(dlg, F_LOC_DELTA, zero);
    if (HasControl(dlg, F_PERCENT)) Dlg_SetReal(dlg, F_PERCENT, s_loc.method.percentage, 10, 7);
    if (m == LOC_ON_POINT) {
        // An ID from an earlier pass wins; the highest used one is only the first suggestion.
        if (c.point == 0) c.point = HighestUsed(DBT_POINT);
        if (c.point != 0) Dlg_SetInt(dlg, F_LOC_POINT, c.point);
    } else if (m == LOC_ON_NODE) {
        if (c.node == 0) c.node = HighestUsed(DBT_NODE);
        if (c.node != 0) Dlg_SetInt(dlg, F_LOC_NODE, c.node);
    }
    // This template takes its curve from F_CURVE2, so the suggestion has to go into secondCurve
    // instead of curve.
    if (m == LOC_INTERSECT_CURVE_SURFACE) {
        if (c.secondCurve == 0) c.secondCurve = HighestUsed(DBT_CURVE);
    } else if (HasControl(dlg, F_LOC_CURVE)) {
        if (c.curve == 0) c.curve = HighestUsed(DBT_CURVE);
        // The second curve is suggested in relation to the first, because
        // Locate_CurvesIntersection refuses the same curve twice.
        if (c.secondCurve == 0 && c.curve != 0) c.secondCurve = Def_UsedBefore(DBT_CURVE, c.curve);
    }
    if (c.curve != 0 && HasControl(dlg, F_LOC_CURVE)) Dlg_SetInt(dlg, F_LOC_CURVE, c.curve);
    if (c.secondCurve != 0 && HasControl(dlg, F_CURVE2)) Dlg_SetInt(dlg, F_CURVE2, c.secondCurve);
    if (HasControl(dlg, F_LOC_SURF) || HasControl(dlg, F_SURF_ONTO)) {
        if (c.surface == 0) c.surface = HighestUsed(DBT_SURFACE);
        // The surface field has one of two control numbers, depending on the template.
        if (c.surface != 0) Dlg_SetInt(dlg, HasControl(dlg, F_LOC_SURF) ? F_LOC_SURF : F_SURF_ONTO, c.surface);
    }
    if (m == LOC_IN_SURFACE) {
        Dlg_SetReal(dlg, F_U, c.u, 10, 7);
        Dlg_SetReal(dlg, F_V, c.v, 10, 7);
    }
}

// The location of an existing point or node into the context's location; no change when the
// record cannot be read.
template <typename Rec> void TakeRecord(int32_t type, int32_t id)
{
    // The record's coordinates are copied without conversion, since the context's location is
    // global as well.
    Rec r{};
    int32_t key = id;
    if (!Db_ReadAs(type, key, &r)) return;
    *s_loc.current->loc[0] = r.x;
    *s_loc.current->loc[1] = r.y;
    *s_loc.current->loc[2] = r.z;
}

// ---- locations on curves and surfaces

bool ReadCurve(int32_t id, CurveRecord* c, BsplineRecord* b)
{
    int32_t key = id;
    if (!Db_Read(key, c)) return false;
    // The key is set afresh, so the second read does not depend on what the first left in it.
    key = id;
    // Having no B-spline record is not an error: the evaluators then get an empty one, and the
    // curve record alone decides success.
    if (!Db_Read(key, b)) *b = BsplineRecord{};
    return true;
}

// Expects global coordinates and writes straight into the caller's variables, so call it only once
// the whole point is known.
void SetLocation(const double p[3])
{
    for (int32_t i = 0; i < 3; i++) *s_loc.current->loc[i] = p[i];
}

// Returns false in every case, so that a caller can report, move the focus and fail in one return
// statement.
bool NotArc(HWND dlg, int32_t curve)
{
    Msg_Print(LOC_ERR_BOX, MSG_NOT_ARC, Shell_EntityTypeName(DBT_CURVE), static_cast<long>(curve));
    Dlg_RequestFocus(dlg, F_LOC_CURVE);
    return false;
}

// The centre of a solid edge that is an arc: the circles through consecutive samples must agree.
bool SolidEdgeCentre(HWND dlg, int32_t curve, const CurveRecord* c, double out[3])
{
    const BsplineRecord none{};
    double p[10][3];
    // Ten samples at parameters 0, 1/9, 2/9 and so on up to 1.
    for (int32_t i = 0; i < 10; i++)
        if (!Curve_EvalPoint(c, &none, i / 9.0, p[i])) return NotArc(dlg, curve);
    double centre[7][3];
    if (!Vec_Circumcenter(p[0], p[1], p[2], centre[0])) return NotArc(dlg, curve);
    // The centres may differ by one percent of the edge's length: 0.5 for an edge 50 long. The
    // floor of 1e-8 keeps very short edges from demanding exact equality.
    const double tolerance = std::max(0.01 * Curve_Length(c, &none, false), 1e-8);
    // Circles run through samples 1-2-3 up to 6-7-8, each compared with the one through 0-1-2.
    // Three samples in line have no circle, so a straight stretch is refused as well.
    for (int32_t i = 1; i <= 6; i++) {
        if (!Vec_Circumcenter(p[i], p[i + 1], p[i + 2], centre[i])) return NotArc(dlg, curve);
        const double d =
            Vec_Length(centre[i][0] - centre[0][0], centre[i][1] - centre[0][1], centre[i][2] - centre[0][2]);
        if (d > tolerance) return NotArc(dlg, curve);
    }
    // The seven centres are averaged, which evens out the small differences the tolerance let
    // through.
    for (int32_t k = 0; k < 3; k++) {
        out[k] = 0;
        for (int32_t i = 0; i < 7; i++) out[k] += centre[i][k] / 7.0;
    }
    return true;
}

double Distance(const double a[3], const double b[3]) { return Vec_Length(a[0] - b[0], a[1] - b[1], a[2] - b[2]); }

// A point of an arc or circle: its start (or end, going back) turned by a share of the sweep.
bool ArcPoint(const CurveRecord* c, bool fromEnd, double fraction, double out[3])
{
    double n[3], pc[3], st[3], en[3], angle = 0;
    if (!Curve_ArcGeometry(c, n, pc, st, en, &angle, nullptr)) return false;
    const double* from = fromEnd ? en : st;
    // From the end the sweep is negated, so a fraction of 0.25 lands at 0.75 of the sweep counted
    // from the start.
    Vec_RotateAboutAxis((fromEnd ? -angle : angle) * fraction, pc, n, from, &out[0], &out[1], &out[2]);
    return true;
}

// The centre of an arc, a circle or a solid's circular edge.
bool Locate_ArcCentre(HWND dlg, bool validate)
{
    LocateContext& c = *s_loc.current;
    int32_t curve = 0;
    CurveRecord cr{};
    BsplineRecord br{};
    // Without validation no field is read and the location stays as it was, which is enough when
    // the user is only switching methods.
    if (!validate) return true;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_LOC_CURVE, &curve)) return false;
    c.curve = curve;
    if (!ReadCurve(curve, &cr, &br)) return true;
    double p[3];
    if (cr.kind == CURVE_ARC || cr.kind == CURVE_CIRCLE) {
        // The first point of an arc or circle record is its centre, so no evaluation is needed.
        if (!Curve_ReadPoint(cr.point[0], p)) return false;
    } else if (cr.kind == CURVE_SOLID_EDGE) {
        if (!SolidEdgeCentre(dlg, curve, &cr, p)) return false;
    } else {
        return NotArc(dlg, curve);
    }
    SetLocation(p);
    return true;
}

// The mesh division point of a curve nearest a point; false when the curve has none.
bool Locate_NearestMeshDivision(int32_t curve, const CurveRecord* cr, const BsplineRecord* br,
                                const double nearPoint[3], double p[3])
{
    int32_t n = 0, centre = 0, kind = 0;
    double bias = 1.0, best = 9.99e30;
    double* params = nullptr;
    if (!Curve_MeshDivisions(curve, cr, br, false, &n, &bias, &centre, &kind, &params)) return false;
    bool found = false;
    for (int32_t i = 0; i < n; i++) {
        double q[3];
        // A division that cannot be evaluated ends the search, but the best point found before it
        // still counts.
        if (!Curve_DivisionPoint(cr, br, i, n, bias, centre, kind, params, q)) break;
        const double d = Distance(q, nearPoint);
        // The comparison is strict, so the first of two equally near divisions wins.
        if (d < best) best = d, p[0] = q[0], p[1] = q[1], p[2] = q[2], found = true;
    }
    // Reached after a break as well, so the parameter list is released on each path out of the
    // loop.
    Curve_FreeDivisions(&params);
    return found;
}

// A share of a curve's length, measured from the end nearer a point.
bool Locate_PercentAlong(const CurveRecord* cr, const BsplineRecord* br, const double nearPoint[3], double pct,
                         double p[3])
{
    if (cr->kind == CURVE_LINE) {
        double a[3], b[3];
        if (!Curve_ReadPoint(cr->point[0], a) || !Curve_ReadPoint(cr->point[1], b)) return false;
        // The nearer end becomes the start, and a tie goes to the first point. With ends at x = 0
        // and 10, a near point at x = 9 and 25 percent, st is 10 and the result is 10 + (0 - 10) *
        // 25 / 100 = 7.5.
        const bool fromSecond = Distance(b, nearPoint) < Distance(a, nearPoint);
        const double* st = fromSecond ? b : a;
        const double* en = fromSecond ? a : b;
        for (int32_t i = 0; i < 3; i++) p[i] = st[i] + (en[i] - st[i]) * pct / 100.0;
    } else if (cr->kind == CURVE_ARC || cr->kind == CURVE_CIRCLE) {
        double n[3], pc[3], st[3], en[3], angle = 0;
        if (!Curve_ArcGeometry(cr, n, pc, st, en, &angle, nullptr)) return false;
        // Only an arc can be measured from its end. A circle closes on itself, so the near point
        // has no end to choose and the sweep always begins at the start.
        const bool fromEnd = cr->kind == CURVE_ARC && Distance(st, nearPoint) > Distance(en, nearPoint);
        if (!ArcPoint(cr, fromEnd, pct / 100.0, p)) return false;
    } else if (cr->kind == CURVE_SPLINE || cr->kind == CURVE_BSPLINE || cr->kind == CURVE_SOLID_EDGE) {
        double p0[3], p1[3];
        if (!Curve_EvalPoint(cr, br, 0.0, p0) || !Curve_EvalPoint(cr, br, 1.0, p1)) return false;
        // The fraction always counts from parameter 0, so measuring from the far end takes the
        // complement: 25 percent becomes 0.75.
        const double f = Distance(p1, nearPoint) < Distance(p0, nearPoint) ? 1.0 - pct / 100.0 : pct / 100.0;
        if (!Curve_PointAtFraction(cr, br, f, p)) return false;
    } else {
        return false;
    }
    return true;
}

// A point along a curve: a percentage of it, a length along it, or its mesh location nearest a point.
bool Locate_AlongCurve(HWND dlg, bool validate, int32_t csys, int32_t m)
{
    LocateContext& c = *s_loc.current;
    double nearPoint[3] = {0, 0, 0};
    int32_t curve = 0;
    CurveRecord cr{};
    BsplineRecord br{};
    double pct = s_loc.method.percentage, length = 0;
    if (!Def_GetTriple(dlg, F_LOC_NEAR, nearPoint)) return false;
    if (m == LOC_ALONG_CURVE && !Dlg_GetRealInRange(0.0, 100.0, dlg, F_PERCENT, &pct)) return false;
    if (m == LOC_LENGTH_ALONG && !Dlg_GetReal(dlg, F_LOC_LENGTH, &length)) return false;
    // The numbers have been checked by now, but neither the stored percentage nor the location has
    // changed.
    if (!validate) return true;
    if (m == LOC_ALONG_CURVE) s_loc.method.percentage = pct;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_LOC_CURVE, &curve)) return false;
    c.curve = curve;
    // The near point was typed in the system still active, while the curve functions compare it
    // with global points.
    Csys_PointToGlobal(csys, &nearPoint[0], &nearPoint[1], &nearPoint[2]);
    if (!ReadCurve(curve, &cr, &br)) return true;
    double p[3];
    if (m == LOC_MESH_LOCATION) {
        if (!Locate_NearestMeshDivision(curve, &cr, &br, nearPoint, p)) return false;
    } else if (m == LOC_LENGTH_ALONG) {
        // The half of the parameter range holding the nearest point decides the end to measure
        // from: 0.3 measures from the start, 0.7 from the end. This goes by parameter, not by
        // distance to the ends as in Locate_PercentAlong.
        const bool fromStart = Curve_NearestParam(&cr, &br, nearPoint) <= 0.5;
        if (!Curve_EvalPoint(&cr, &br, Curve_ParamAtDistance(&cr, &br, fromStart, length), p)) return false;
    } else if (!Locate_PercentAlong(&cr, &br, nearPoint, pct, p)) {
        return false;
    }
    SetLocation(p);
    return true;
}

// Where two curves cross, the crossing nearest a point.
bool Locate_CurvesIntersection(HWND dlg, bool validate, int32_t csys)
{
    LocateContext& c = *s_loc.current;
    double nearPoint[3] = {0, 0, 0};
    int32_t curve = 0;
    if (!validate) return true;
    int32_t second = 0;
    if (!Def_GetTriple(dlg, F_NEAREST, nearPoint)) return false;
    Csys_PointToGlobal(csys, &nearPoint[0], &nearPoint[1], &nearPoint[2]);
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_LOC_CURVE, &curve) ||
        !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_CURVE2, &second))
        return false;
    // Both IDs are stored before the checks that may still fail, so a later refill shows what the
    // user entered.
    c.curve = curve;
    c.secondCurve = second;
    const char* name = Shell_EntityTypeName(DBT_CURVE);
    if (curve == second) {
        Msg_Print(LOC_ERR_BOX, MSG_SAME_TWICE, name);
        return false;
    }
    double r1[3], r2[3];
    // Two points come back, and only the first becomes the location.
    if (!Curve_IntersectCurves(curve, second, nearPoint, r1, r2)) {
        Msg_Print(LOC_ERR_BOX, MSG_NO_INTERSECTION, name, static_cast<long>(curve), static_cast<long>(second));
        return false;
    }
    SetLocation(r1);
    return true;
}

// The middle of a curve.
bool Locate_Midpoint(HWND dlg, bool validate)
{
    LocateContext& c = *s_loc.current;
    int32_t curve = 0;
    CurveRecord cr{};
    BsplineRecord br{};
    if (!validate) return true;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_LOC_CURVE, &curve)) return false;
    c.curve = curve;
    if (!ReadCurve(curve, &cr, &br)) return true;
    double p[3];
    // The same three groups of curves as in Locate_PercentAlong, but the middle is the same from
    // either end, so no near point is needed.
    if (cr.kind == CURVE_LINE) {
        double a[3], b[3];
        if (!Curve_ReadPoint(cr.point[0], a) || !Curve_ReadPoint(cr.point[1], b)) return false;
        for (int32_t i = 0; i < 3; i++) p[i] = (a[i] + b[i]) / 2.0;
    } else if (cr.kind == CURVE_ARC || cr.kind == CURVE_CIRCLE) {
        if (!ArcPoint(&cr, false, 0.5, p)) return false;
    } else if (cr.kind == CURVE_SPLINE || cr.kind == CURVE_BSPLINE || cr.kind == CURVE_SOLID_EDGE) {
        if (!Curve_PointAtFraction(&cr, &br, 0.5, p)) return false;
    } else {
        return false;
    }
    SetLocation(p);
    return true;
}

// A base point projected onto a curve or a surface.
bool Locate_Projected(HWND dlg, bool validate, int32_t csys, int32_t m)
{
    LocateContext& c = *s_loc.current;
    int32_t curve = 0, surface = 0;
    CurveRecord cr{};
    BsplineRecord br{};
    double base[3];
    if (!Def_GetTriple(dlg, F_LOC_BASE, base)) return false;
    // The unprojected base is stored here, so a point already typed carries over to the template
    // of the next method.
    if (!validate) {
        Csys_PointToGlobal(csys, &base[0], &base[1], &base[2]);
        SetLocation(base);
        return true;
    }
    // One template holds a curve field and the other a surface field, so only the matching one may
    // be read.
    const bool onCurve = m == LOC_ONTO_CURVE;
    if (onCurve ? !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_LOC_CURVE, &curve)
                : !Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_SURF_ONTO, &surface))
        return false;
    Csys_PointToGlobal(csys, &base[0], &base[1], &base[2]);
    double p[3];
    if (onCurve) {
        c.curve = curve;
        if (!ReadCurve(curve, &cr, &br) || !Curve_NearestPoint(base, &cr, &br, p)) return false;
    } else {
        c.surface = surface;
        SurfaceRecord sr{};
        int32_t key = surface;
        if (!Db_Read(key, &sr) || !Surf_ProjectPoint(base, 1e-8, surface, &sr, p)) return false;
    }
    SetLocation(p);
    return true;
}

// The point of a surface at parametric u and v.
bool Locate_InSurface(HWND dlg, bool validate)
{
    LocateContext& c = *s_loc.current;
    int32_t surface = 0;
    double u = 0, v = 0;
    if (!Dlg_GetRealInRange(0.0, 1.0, dlg, F_U, &u) || !Dlg_GetRealInRange(0.0, 1.0, dlg, F_V, &v)) return false;
    // Stored even without validation, so u and v survive a change of method although the location
    // itself is not computed.
    c.u = u;
    c.v = v;
    if (!validate) return true;
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_LOC_SURF, &surface)) return false;
    c.surface = surface;
    double p[3];
    if (!Surf_EvalPoint(surface, true, u, v, p)) return false;
    SetLocation(p);
    return true;
}

// Where a curve pierces a surface, nearest a point.
bool Locate_CurveSurfaceIntersection(HWND dlg, bool validate, int32_t csys)
{
    LocateContext& c = *s_loc.current;
    double nearPoint[3] = {0, 0, 0};
    int32_t curve = 0, surface = 0;
    if (!validate) return true;
    if (!Def_GetTriple(dlg, F_NEAREST, nearPoint)) return false;
    Csys_PointToGlobal(csys, &nearPoint[0], &nearPoint[1], &nearPoint[2]);
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_LOC_SURF, &surface) ||
        !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_CURVE2, &curve))
        return false;
    // The curve goes into secondCurve to match F_CURVE2, the field that Locate_FillFields fills
    // from it.
    c.surface = surface;
    c.secondCurve = curve;
    double p[3];
    if (!Surf_IntersectCurve(surface, curve, nearPoint, p)) {
        Msg_Print(LOC_ERR_BOX, MSG_NO_SURFACE_INTERSECTION, Shell_EntityTypeName(DBT_SURFACE),
                  static_cast<long>(surface), Shell_EntityTypeName(DBT_CURVE), static_cast<long>(curve));
        return false;
    }
    SetLocation(p);
    return true;
}

// The centre of gravity of a surface.
bool Locate_SurfaceCentroid(HWND dlg, bool validate)
{
    LocateContext& c = *s_loc.current;
    int32_t surface = 0;
    if (!validate) return true;
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_LOC_SURF, &surface)) return false;
    c.surface = surface;
    double p[3];
    if (!Surf_FaceCentroid(surface, p)) {
        Msg_Print(LOC_ERR_BOX, MSG_NO_CG, Shell_EntityTypeName(DBT_SURFACE), static_cast<long>(surface));
        return false;
    }
    SetLocation(p);
    return true;
}

// A location found from geometry by the chosen method.
bool GeometryMethod(HWND dlg, bool validate, int32_t csys)
{
    const int32_t m = LocateMethod();
    switch (m) {
    case LOC_CENTER: return Locate_ArcCentre(dlg, validate);
    case LOC_ALONG_CURVE:
    case LOC_MESH_LOCATION:
    case LOC_LENGTH_ALONG: return Locate_AlongCurve(dlg, validate, csys, m);
    case LOC_INTERSECT_CURVES: return Locate_CurvesIntersection(dlg, validate, csys);
    case LOC_MIDPOINT: return Locate_Midpoint(dlg, validate);
    case LOC_ONTO_CURVE:
    case LOC_ONTO_SURFACE: return Locate_Projected(dlg, validate, csys, m);
    case LOC_IN_SURFACE: return Locate_InSurface(dlg, validate);
    case LOC_INTERSECT_CURVE_SURFACE: return Locate_CurveSurfaceIntersection(dlg, validate, csys);
    case LOC_CG_OF_SURFACE: return Locate_SurfaceCentroid(dlg, validate);
    default: return false;
    }
}

// Turns the fields into a global location, then commits the ID and the active system. On failure
// those two keep their values, but the location may be partly overwritten; Dlg_Locate restores it
// if the user cancels. Without validate the entity IDs of the geometry methods are not checked,
// which suits leaving a field or a method.
bool Locate_Compute(HWND dlg, bool validate)
{
    LocateContext& c = *s_loc.current;
    int32_t csys = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, F_CSYS, &csys)) return false;
    // Held back until the location is known, so a refused field does not change the ID in the
    // context.
    int32_t newId = c.id;
    if ((c.idKind == DBT_POINT || c.idKind == DBT_NODE) && !c.idExists &&
        !Dlg_GetEntityId(1, c.idKind, SET_MAIN, dlg, F_ID, &newId))
        return false;
    // The fields were typed in this system. All conversions below use it, even when the user has
    // just chosen another one.
    const int32_t old = ActiveCsys();
    double* const* loc = c.loc;
    switch (LocateMethod()) {
    case LOC_IN_WORKPLANE: {
        double u = 0, v = 0;
        if (!Dlg_GetReal(dlg, F_WP, &u) || !Dlg_GetReal(dlg, F_WP + 1, &v)) return false;
        if (s_loc.method.polar) Csys_PolarToRect(&u, &v);
        Csys_WorkplaneToGlobal(u, v, 0.0, loc[0], loc[1], loc[2]);
        break;
    }
    case LOC_ON_POINT:
    case LOC_ON_NODE: {
        const bool point = LocateMethod() == LOC_ON_POINT;
        const int32_t type = point ? DBT_POINT : DBT_NODE;
        const int32_t field = point ? F_LOC_POINT : F_LOC_NODE;
        int32_t id = 0;
        // Validation insists on a proper entity ID. Otherwise a plain number will do, and
        // TakeRecord leaves the location unchanged if it has no readable record.
        if (validate) {
            if (!Dlg_GetEntityId(0, type, SET_MAIN, dlg, field, &id)) return false;
        } else if (!Dlg_GetInt(dlg, field, &id)) {
            return false;
        }
        (point ? c.point : c.node) = id;
        if (point) TakeRecord<PointRecord>(type, id);
        else TakeRecord<NodeRecord>(type, id);
        break;
    }
    case LOC_OFFSET: {
        double d[3];
        if (!GetTriple(dlg, F_LOC_BASE, loc[0], loc[1], loc[2]) || !GetTriple(dlg, F_LOC_DELTA, &d[0], &d[1], &d[2]))
            return false;
        // The delta is added before the conversion, so it acts on the coordinates of the system.
        // Where the second coordinate is an angle, base 5, 30, 0 and delta 0, 15, 0 give 5, 45, 0:
        // a turn about the axis, not a straight shift.
        for (int32_t i = 0; i < 3; i++) *loc[i] += d[i];
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        break;
    }
    case LOC_AT_DISTANCE: {
        double v[3], distance = 0;
        if (!GetTriple(dlg, F_LOC_BASE, loc[0], loc[1], loc[2]) || !GetTriple(dlg, F_LOC_DELTA, &v[0], &v[1], &v[2]) ||
            !Dlg_GetReal(dlg, F_DISTANCE, &distance))
            return false;
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        // The base must be global first, because the direction of a vector in a curved system
        // depends on the point it is applied to.
        const double base[3] = {*loc[0], *loc[1], *loc[2]};
        Csys_VectorToGlobal(old, base, v);
        // Normalizing leaves only the direction, so the distance field alone sets the length: from
        // 1, 0, 0 along 0, 2, 0 a distance of 3 gives 1, 3, 0.
        Vec_Normalize(&v[0], &v[1], &v[2], true);
        for (int32_t i = 0; i < 3; i++) *loc[i] = base[i] + distance * v[i];
        break;
    }
    case LOC_BETWEEN: {
        double q[3], pct = 0;
        if (!GetTriple(dlg, F_LOC_BASE, loc[0], loc[1], loc[2]) || !GetTriple(dlg, F_SECOND, &q[0], &q[1], &q[2]) ||
            !Dlg_GetRealInRange(0.0, 100.0, dlg, F_PERCENT, &pct))
            return false;
        s_loc.method.percentage = pct;
        // Interpolates the system's own coordinates: 2 and 10 at 25 percent give 4. In a system
        // with an angle the point therefore moves along the angle and not along the straight
        // chord.
        for (int32_t i = 0; i < 3; i++) *loc[i] += (q[i] - *loc[i]) * pct / 100.0;
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        break;
    }
    case LOC_CENTER:
    case LOC_ALONG_CURVE:
    case LOC_MESH_LOCATION:
    case LOC_INTERSECT_CURVES:
    case LOC_MIDPOINT:
    case LOC_ONTO_CURVE:
    case LOC_ONTO_SURFACE:
    case LOC_IN_SURFACE:
    case LOC_INTERSECT_CURVE_SURFACE:
    case LOC_CG_OF_SURFACE:
    case LOC_LENGTH_ALONG:
        if (!GeometryMethod(dlg, validate, old)) return false;
        break;
    default:  // LOC_LOCATE
        if (!GetTriple(dlg, F_LOC_BASE, loc[0], loc[1], loc[2])) return false;
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        break;
    }
    if ((c.idKind == DBT_POINT || c.idKind == DBT_NODE) && !c.idExists) c.id = newId;
    // Must come last. An earlier switch would let a later failure leave the new system active with
    // the fields still in the old one.
    SetActiveCsys(csys);
    return true;
}

// Computes, then rewrites the fields if the compute switched systems or the caller asks for it. A
// failed compute never switches, so without refill the user's refused input stays on screen for
// correction.
bool Locate_Update(HWND dlg, bool refill, bool validate)
{
    const int32_t before = ActiveCsys();
    const bool ok = Locate_Compute(dlg, validate);
    if (ActiveCsys() != before || refill) {
        Locate_FillFields(dlg);
        Locate_SetLabels(dlg);
    }
    return ok;
}

// Appends the prompt to the caption that the template brought along, so it may run only once per
// opened window; a second call would append it twice.
void SetCaption(HWND dlg)
{
    LocateContext& c = *s_loc.current;
    char caption[DLG_TEXT_SIZE] = "", suffix[DLG_TEXT_SIZE] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    if (c.titleNumber == LOC_CUSTOM_TITLE) {
        std::snprintf(suffix, sizeof suffix, "%s", s_loc.customTitle);
    } else {
        // With no title from the caller the prompt follows the method: IDs for a point or node,
        // coordinates otherwise.
        if (c.titleNumber <= 0)
            c.titleNumber =
                (LocateMethod() == LOC_ON_POINT || LocateMethod() == LOC_ON_NODE) ? STR_ENTER_IDS : STR_ENTER_COORDS;
        Res_LoadString(c.titleNumber, suffix, sizeof suffix);
    }
    char text[DLG_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%s", caption, suffix);
    Win_SetWindowText(dlg, text);
}

void ShowMethods(HWND dlg)
{
    const SelectUiHooks& hooks = Sel_UiHooks();
    // Without a popup hook the button does nothing.
    if (hooks.trackMethodPopup == nullptr) return;
    RECT r{};
    Win_GetWindowRect(Win_GetDlgItem(dlg, B_METHODS), &r);
    POINT below{r.left, r.bottom};  // the popup takes the dialog's client coordinates
    Win_ScreenToClient(dlg, &below);
    const int32_t chosen = hooks.trackMethodPopup(dlg, below.x, below.y, LOCATE_MENU, s_loc.method.locateMethod, 0, 0);
    // The choice is posted, not handled here, so it reaches Locate_DialogProc as an ordinary
    // command after this click is finished. 0 means nothing was chosen.
    if (chosen != 0) Win_PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

int32_t FirstLocateField()
{
    switch (LocateMethod()) {
    case LOC_IN_WORKPLANE: return F_WP;
    case LOC_ON_POINT: return F_LOC_POINT;
    case LOC_ON_NODE: return F_LOC_NODE;
    case LOC_ONTO_CURVE:
    case LOC_ONTO_SURFACE:
    case LOC_LOCATE:
    case LOC_OFFSET:
    case LOC_AT_DISTANCE:
    case LOC_BETWEEN: return F_LOC_BASE;
    case LOC_IN_SURFACE:
    case LOC_INTERSECT_CURVE_SURFACE:
    case LOC_CG_OF_SURFACE: return F_LOC_SURF;
    // The remaining methods all begin with a curve: centre, along, mesh location, length, midpoint
    // and the crossing of two curves.
    default: return F_LOC_CURVE;
    }
}

// Call it after a successful compute, when the location is global again.
void DrawMarker()
{
    const LocateContext& c = *s_loc.current;
    const double p[3] = {*c.loc[0], *c.loc[1], *c.loc[2]};
    Dlg_TempDrawPoint(p);
}

// Drives the dialog through Locate_Compute and Locate_FillFields. It ends with IDOK, IDCANCEL or
// DLG_REOPEN, and the loop in Dlg_Locate acts on that result.
intptr_t Locate_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        SetCaption(dlg);
        Dlg_FillEntityCombo(dlg, F_CSYS, DBT_CSYS);
        if (LocateMethod() == LOC_IN_WORKPLANE && s_loc.method.polar) Win_CheckDlgButton(dlg, B_POLAR, BST_CHECKED);
        Locate_FillFields(dlg);
        Locate_SetLabels(dlg);
        Dlg_FocusControl(dlg, FirstLocateField());
        // For WM_INITDIALOG a 0 tells Windows to keep the focus set above instead of moving it to
        // the first control.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            const int32_t before = ActiveCsys();
            if (!Locate_Update(dlg, false, true)) return 1;
            DrawMarker();
            // When the system changed, Locate_Update has just rewritten the fields, so the user is
            // asked before the dialog closes. On an answer of 1 the new fields are computed once
            // more; any other answer leaves the dialog open on them.
            if (ActiveCsys() == before) {
                Win_EndDialog(dlg, IDOK);
            } else if (Msg_Ask(MB_YESNO, MSG_CSYS_UPDATED) == 1) {
                if (Locate_Compute(dlg, true)) Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= LOC_FIRST_COMMAND && id <= LOC_FIRST_COMMAND + LOC_LENGTH_ALONG) {
            if (Sel_UiHooks().recordPopupHotKey != nullptr) Sel_UiHooks().recordPopupHotKey();
            // Choosing the current method again keeps the dialog and its input.
            if (id - LOC_FIRST_COMMAND == s_loc.method.locateMethod) return 1;
            // Has to run before the method changes, because the fields on screen belong to the old
            // one. The result is ignored: whatever could be read carries over, and incomplete
            // input must not block the switch.
            Locate_Compute(dlg, false);
            s_loc.method.locateMethod = id - LOC_FIRST_COMMAND;
            Win_EndDialog(dlg, DLG_REOPEN);
        } else if (id == B_PARAMS) {
            if (s_loc.current->idKind == DBT_NODE) Dlg_Modal(dlg, NODE_PARAMS, NodeParams_DialogProc);
            else Dlg_Modal(dlg, GEOM_PARAMS, GeomParams_DialogProc);
        } else if (id == B_METHODS) {
            ShowMethods(dlg);
        } else if (id == B_PREVIEW) {
            if (Locate_Update(dlg, false, true)) DrawMarker();
        } else if (id == B_POLAR) {
            // The order matters: the fields are read under the old polar setting, then the flag
            // follows the check box, then they are rewritten. Rectangular 3 and 4 thus become
            // radius 5 with its angle, where flipping the flag first would read 3 as a radius.
            Locate_Update(dlg, true, false);
            s_loc.method.polar = Win_IsDlgButtonChecked(dlg, B_POLAR) == BST_CHECKED;
            Locate_FillFields(dlg);
            Locate_SetLabels(dlg);
        } else if (id == F_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            // Windows sends this notification before the edit text of the combo box changes, so
            // the selection is copied into the text that the compute reads.
            Dlg_ComboSelToText(dlg, F_CSYS);
            Locate_Update(dlg, false, false);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_MENUSELECT:
        if (Sel_UiHooks().popupItemHelp != nullptr) Sel_UiHooks().popupItemHelp(dlg, w, l, 2301, 2319);
        return 1;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Leaving a field computes without validation, so a newly typed system takes effect at
        // once and the other fields are converted to it.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Locate_Update(dlg, false, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

// Hands out the live settings, not a copy: a change made through the pointer applies the next time
// a method is looked up.
InputMethodState* Dlg_InputMethodState() { return &s_loc.method; }

// Used only when Dlg_Locate gets LOC_CUSTOM_TITLE, and read while the dialog opens, so set it
// beforehand. Null clears it, and longer text is cut to the buffer.
void Dlg_SetLocateCustomTitle(const char* text)
{
    std::snprintf(s_loc.customTitle, sizeof s_loc.customTitle, "%s", text != nullptr ? text : "");
}

// Points into the static buffer, so the text changes with the next set or reset.
const char* Dlg_LocateCustomTitle() { return s_loc.customTitle; }

// x, y and z must not be null; they go in as the starting location in global coordinates and come
// back as the result. id may be null. After a cancel they and the active system are as before, but
// the chosen method and its settings remain.
bool Dlg_Locate(HWND owner, int32_t idKind, int32_t titleMessage, double* x, double* y, double* z, int32_t* id)
{
    const double kept[3] = {*x, *y, *z};
    const int32_t keptId = id != nullptr ? *id : 0;
    const int32_t keptCsys = ActiveCsys();
    LocateContext c{};
    // An ID can only be asked for when there is somewhere to return it; otherwise the call is for
    // a location alone.
    c.idKind = (idKind == DBT_POINT || idKind == DBT_NODE) && id != nullptr ? idKind : 1;
    c.loc[0] = x;
    c.loc[1] = y;
    c.loc[2] = z;
    c.id = keptId;
    c.idExists = c.idKind != 1 && Db_RecordExists(c.idKind, SET_MAIN, keptId);
    // The parametric fields start in the middle of the surface.
    c.u = c.v = 0.5;
    // Kept so that a call made while another location dialog is open hands the outer one its own
    // context back.
    LocateContext* const previous = s_loc.current;
    s_loc.current = &c;
    bool ok = false;
    for (;;) {
        c.titleNumber = titleMessage;
        s_loc.method.locateOpen = true;
        // The template is looked up on every pass, since the method may have changed just before a
        // DLG_REOPEN.
        const intptr_t r = Dlg_Modal(owner, LocateTemplateOf(LocateMethod()), Locate_DialogProc);
        s_loc.method.locateOpen = false;
        if (r == IDOK) {
            if (c.idKind != 1) *id = c.id;
            ok = true;
            break;
        }
        // Reopening keeps the location, IDs and u and v in the context. Every other result,
        // whatever its value, counts as a cancel and restores the values kept at entry.
        if (r == DLG_REOPEN) continue;
        *x = kept[0];
        *y = kept[1];
        *z = kept[2];
        if (id != nullptr) *id = keptId;
        SetActiveCsys(keptCsys);
        break;
    }
    s_loc.current = previous;
    return ok;
}

// Clears current too, so it must not run while a location dialog is open: the dialog procedure
// would then follow a null pointer.
void Locate_Reset()
{
    s_loc.method = {LOC_LOCATE, false, 50.0, false, 0, false, 0, 0};
    s_loc.current = nullptr;
    s_loc.customTitle[0] = '\0';
}
