// Vector definition: one procedure serves every vector template. The context's values stay global;
// the fields show converted copies in the active coordinate system.
#include "input/vector_dialog.h"

#include <cmath>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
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

constexpr int32_t VECTOR_MENU = 3101;
// Each F_ number is the first of its group. F_BASE stands for 10011 to 10013, one field per
// coordinate, F_POINT + 1 is the second point of a pair, and R_AXIS covers three buttons.
constexpr int32_t F_BASE = 10011, F_T1 = 10021, F_T2 = 10031, F_NEAR = 10211, F_DELTA = 10301, F_LENGTH = 10501,
                  L_LENGTH = 17015, F_POINT = 11151, F_NODE = 11101, F_CURVE = 11201, F_SURF = 11251, B_REVERSE = 13001,
                  R_POSITIVE = 14001, R_NEGATIVE = 14002, R_AXIS = 14101;
constexpr int32_t VEC_ERR_BOX = MSGF_ERROR | MSGF_BOX;

// One call of Dlg_DefineVector. The three pointers lead to the caller's own variables, which
// change while the dialog is open; Dlg_DefineVector keeps copies for Cancel. The entity numbers
// are remembered from one template to the next, and 0 means none chosen yet.
struct VectorContext {
    double* base;
    double* direction;
    double* length;
    bool directionOnly;
    bool reverse;
    int32_t titleNumber;
    int32_t baseNode, tipNode, basePoint, tipPoint;
    int32_t curve, surface;
};

struct VectorState {
    // Null outside Dlg_DefineVector. The functions here use it untested, so they may run just
    // while such a call is in progress.
    VectorContext* current;
};
VectorState s_vec = {};

InputMethodState& Ims() { return *Dlg_InputMethodState(); }
int32_t Method()
{
    const int32_t m = Ims().vectorMethod;
    // The method number is stored in state shared with other code, so a number out of range falls
    // back to VEC_LOCATE before it can pick a template or a case.
    return m >= VEC_LOCATE && m <= VEC_NORMAL_TO_VIEW ? m : VEC_LOCATE;
}

int32_t TemplateOf(int32_t m)
{
    // Indexed by method number, so the order must match the VEC_ constants, and a new method needs
    // its entry at the same position.
    static const int32_t templates[] = {23, 208, 25, 26, 21, 174, 203, 326, 20, 24, 5, 22, 35};
    return m >= 0 && m <= VEC_NORMAL_TO_VIEW ? templates[m] : 23;
}

bool Has(HWND dlg, int32_t id) { return Win_GetDlgItem(dlg, id) != 0; }
// Compares without a tolerance; a vector of 1e-300 in one component doesn't count as zero.
bool ExactZero(const double v[3]) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }
double Size(const double v[3]) { return Vec_Length(v[0], v[1], v[2]); }

void ShowPoint(HWND dlg, int32_t first, const double global[3])
{
    // The conversion works in place, so it gets a copy and the caller's global values stay global.
    double p[3] = {global[0], global[1], global[2]};
    Csys_PointFromGlobal(Def_ActiveCsys(), &p[0], &p[1], &p[2]);
    Def_SetTriple(dlg, first, p);
}

void DefaultPair(HWND dlg, int32_t type, int32_t* first, int32_t* second, int32_t field)
{
    // An entity remembered from an earlier template wins. Otherwise the highest used number
    // becomes the first and Def_UsedBefore supplies the second. A 0 means there is none, and the
    // field is left alone.
    if (*first == 0) *first = Def_HighestUsed(type);
    if (*second == 0) *second = Def_UsedBefore(type, *first);
    if (*first != 0) Dlg_SetInt(dlg, field, *first);
    if (*second != 0) Dlg_SetInt(dlg, field + 1, *second);
}

void Vector_FillFields(HWND dlg)
{
    VectorContext& c = *s_vec.current;
    double* d = c.direction;
    // Normalizes the caller's direction itself. The tip computed next relies on this: unit
    // direction times length, added to the base.
    Vec_Normalize(&d[0], &d[1], &d[2], true);
    const double tip[3] = {c.base[0] + d[0] * *c.length, c.base[1] + d[1] * *c.length, c.base[2] + d[2] * *c.length};
    Dlg_SetEntityTitle(dlg, DEF_CSYS, DBT_CSYS, SET_MAIN, Def_ActiveCsys());
    // h is a helper that must not be parallel to d, because two methods build their sample tips
    // from it. Global Z serves unless d lies along Z; then the cross product is exactly zero and h
    // becomes (-1, 0, 0).
    double h[3] = {0, 0, 1}, zd[3];
    Vec3_Cross(h, d, zd);
    if (ExactZero(zd)) h[0] = -1, h[2] = 0;
    switch (Method()) {
    case VEC_POINTS: DefaultPair(dlg, DBT_POINT, &c.basePoint, &c.tipPoint, F_POINT); break;
    case VEC_NODES: DefaultPair(dlg, DBT_NODE, &c.baseNode, &c.tipNode, F_NODE); break;
    case VEC_COMPONENTS: {
        double b[3], t[3];
        Vec3_Copy(b, c.base);
        Vec3_Copy(t, tip);
        Csys_PointFromGlobal(Def_ActiveCsys(), &b[0], &b[1], &b[2]);
        Csys_PointFromGlobal(Def_ActiveCsys(), &t[0], &t[1], &t[2]);
        // Both ends are converted first and subtracted afterwards, so the fields show the
        // difference of the two locations in the active system. In a system equal to the global
        // one, base (1, 0, 0) with direction X and length 2 shows (2, 0, 0).
        const double delta[3] = {t[0] - b[0], t[1] - b[1], t[2] - b[2]};
        Def_SetTriple(dlg, F_DELTA, delta);
        break;
    }
    case VEC_DIRECTION: {
        double v[3];
        Vec3_Copy(v, d);
        // Unlike a component pair, this is converted as a vector located at the base, and the
        // length plays no part in it.
        Csys_VectorFromGlobal(Def_ActiveCsys(), c.base, v);
        Def_SetTriple(dlg, F_DELTA, v);
        break;
    }
    case VEC_TANGENT:
        if (c.curve == 0) c.curve = Def_HighestUsed(DBT_CURVE);
        if (c.curve != 0) Dlg_SetInt(dlg, F_CURVE, c.curve);
        ShowPoint(dlg, F_NEAR, c.base);
        break;
    case VEC_NORMAL_TO_SURFACE:
        if (c.surface == 0) c.surface = Def_HighestUsed(DBT_SURFACE);
        if (c.surface != 0) Dlg_SetInt(dlg, F_SURF, c.surface);
        // The point has no default, unlike the surface; the field stays empty until one has been
        // used.
        if (c.basePoint != 0) Dlg_SetInt(dlg, F_POINT, c.basePoint);
        break;
    case VEC_BISECT: {
        // The two tips lie on opposite sides of d, so bisecting them gives d back. With the base
        // at the origin, d = X and h = Z, they are (1, 0, 1) and (1, 0, -1), and the sum of their
        // unit vectors points along X.
        const double t1[3] = {c.base[0] + d[0] + h[0], c.base[1] + d[1] + h[1], c.base[2] + d[2] + h[2]};
        double t2[3];
        Vec_RotateAboutAxis(180.0, c.base, d, t1, &t2[0], &t2[1], &t2[2]);
        ShowPoint(dlg, F_T1, t1);
        ShowPoint(dlg, F_T2, t2);
        break;
    }
    case VEC_NORMAL: {
        double t1[3], t2[3];
        // The tips are chosen so that their cross product gives d back. For d = X and h = Z, t1 is
        // Z x X = Y, t2 is X x Y = Z, and Y x Z is X again.
        Vec3_Cross(h, d, t1);
        Vec3_Cross(d, t1, t2);
        for (int32_t i = 0; i < 3; i++) t1[i] += c.base[i], t2[i] += c.base[i];
        ShowPoint(dlg, F_T1, t1);
        ShowPoint(dlg, F_T2, t2);
        break;
    }
    case VEC_AXIS:
    case VEC_GLOBAL_AXIS: {
        // Picks the axis with the largest component, and on a tie the lower one. A direction of
        // (0.1, -0.9, 0.4) checks the second axis and Negative.
        int32_t k = 0;
        for (int32_t i = 1; i < 3; i++)
            if (std::fabs(d[i]) > std::fabs(d[k])) k = i;
        Win_CheckRadioButton(dlg, R_POSITIVE, R_NEGATIVE, d[k] < 0 ? R_NEGATIVE : R_POSITIVE);
        Win_CheckRadioButton(dlg, R_AXIS, R_AXIS + 2, R_AXIS + k);
        break;
    }
    default: ShowPoint(dlg, F_T1, tip); break;  // VEC_LOCATE, VEC_LOCATE_LENGTH, VEC_NORMAL_TO_VIEW
    }
    // Templates that take the base from an entity or a near location may have no base fields.
    if (Has(dlg, F_BASE)) ShowPoint(dlg, F_BASE, c.base);
    if (!c.directionOnly) Dlg_SetReal(dlg, F_LENGTH, *c.length, 10, 7);
}

void Vector_TrackFeedback(HWND dlg, int32_t method);

bool ReadPoint(HWND dlg, int32_t first, int32_t csys, double out[3])
{
    // On success the values are global, whatever system the fields were typed in; that is what the
    // rest of the calculation expects.
    if (!Def_GetTriple(dlg, first, out)) return false;
    Csys_PointToGlobal(csys, &out[0], &out[1], &out[2]);
    return true;
}

// The length field: any real, exactly 0 refused. Direction only: 1.0 without reading.
bool ReadLength(HWND dlg, bool validate, double* length)
{
    if (s_vec.current->directionOnly) {
        *length = 1.0;
        return true;
    }
    if (!Dlg_GetReal(dlg, F_LENGTH, length)) return false;
    if (*length == 0.0) {
        // Without validate the refusal is silent, because this also runs while the focus moves
        // between fields, when a message would interrupt the typing.
        if (validate) {
            Msg_Print(VEC_ERR_BOX, MSG_DEF_ZERO_LENGTH);
            Dlg_RequestFocus(dlg, F_LENGTH);
        }
        return false;
    }
    return true;
}

// How a method's reading of the fields ended: a failure either shows the feedback so far or not.
enum VectorOutcome { VECTOR_DONE, VECTOR_FAILED, VECTOR_FAILED_TRACKED };

// The vector a method builds: fields are read in the system that was active (csys), base and
// direction are global, length is what the fields ask for.
struct VectorDraft {
    int32_t method;
    int32_t csys;
    bool validate;
    double base[3], dir[3], length;
};

// A length typed beside a direction must not be zero; the field is flagged when validating.
bool Vector_NonZeroWanted(HWND dlg, bool validate, double wanted)
{
    // For the methods that read the length first and judge it last, after the direction has been
    // worked out.
    if (wanted != 0.0) return true;
    if (validate) {
        Msg_Print(VEC_ERR_BOX, MSG_DEF_ZERO_LENGTH);
        Dlg_RequestFocus(dlg, F_LENGTH);
    }
    return false;
}

// From the base to a tip location; the length is their distance or typed.
VectorOutcome Vector_ToLocation(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    double tip[3];
    if (!ReadPoint(dlg, F_T1, v.csys, tip)) return VECTOR_FAILED;
    // Two equal locations would leave a zero direction that can't be normalized.
    if (Dlg_AreCoincident(v.base, tip, v.validate)) return VECTOR_FAILED_TRACKED;
    for (int32_t i = 0; i < 3; i++) v.dir[i] = tip[i] - v.base[i];
    if (!c.directionOnly) {
        // Measured before the direction is made a unit vector. Base (1, 0, 0) and tip (4, 4, 0)
        // differ by (3, 4, 0), so the length is 5 and the direction becomes (0.6, 0.8, 0).
        if (v.method == VEC_LOCATE) v.length = Size(v.dir);
        else if (!ReadLength(dlg, v.validate, &v.length)) return VECTOR_FAILED_TRACKED;
    }
    Vec3_Unit(v.dir);
    return VECTOR_DONE;
}

// From one point or node to another; the length is their distance.
VectorOutcome Vector_BetweenEntities(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    const bool points = v.method == VEC_POINTS;
    const int32_t type = points ? DBT_POINT : DBT_NODE, field = points ? F_POINT : F_NODE;
    int32_t b = 0, t = 0;
    double pb[3], pt[3];
    // Each number goes into the context once it proves usable, so a template opened later can show
    // it even if the rest of this reading fails.
    if (!Dlg_GetEntityId(0, type, SET_MAIN, dlg, field, &b) || !Def_EntityPosition(type, b, pb)) return VECTOR_FAILED;
    (points ? c.basePoint : c.baseNode) = b;
    if (!Dlg_GetEntityId(0, type, SET_MAIN, dlg, field + 1, &t) || !Def_EntityPosition(type, t, pt))
        return VECTOR_FAILED_TRACKED;
    (points ? c.tipPoint : c.tipNode) = t;
    Vec3_Copy(v.base, pb);
    // Stored before the coincidence test, so that the feedback drawn after a failure already
    // starts at the new base.
    Vec3_Copy(c.base, v.base);
    if (Dlg_AreCoincident(pb, pt, v.validate)) return VECTOR_FAILED_TRACKED;
    for (int32_t i = 0; i < 3; i++) v.dir[i] = pt[i] - pb[i];
    if (!c.directionOnly) v.length = Size(v.dir);
    Vec3_Unit(v.dir);
    return VECTOR_DONE;
}

// Typed components; the length is theirs or typed.
VectorOutcome Vector_FromComponents(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    double d[3];
    if (!Def_GetTriple(dlg, F_DELTA, d)) return VECTOR_FAILED;
    if (Dlg_IsZeroVector(d[0], d[1], d[2], v.validate)) return VECTOR_FAILED;
    // Needs the base in global coordinates, which Vector_Compute has read before it calls this.
    Csys_VectorToGlobal(v.csys, v.base, d);
    if (!c.directionOnly) {
        // Taken from the converted vector and before normalizing, since the unit vector no longer
        // carries the length.
        if (v.method == VEC_COMPONENTS) v.length = Size(d);
        else if (!ReadLength(dlg, v.validate, &v.length)) return VECTOR_FAILED_TRACKED;
    }
    Vec3_Copy(v.dir, d);
    Vec3_Unit(v.dir);
    return VECTOR_DONE;
}

// Along a curve's tangent at the point of it nearest a location, reversed on request.
VectorOutcome Vector_AlongTangent(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    if (!c.directionOnly && !ReadLength(dlg, v.validate, &v.length)) return VECTOR_FAILED;
    double nearPoint[3];
    if (!ReadPoint(dlg, F_NEAR, v.csys, nearPoint)) return VECTOR_FAILED;
    // These fields hold a location near the curve, not a base typed directly; it goes to
    // Curve_TangentById together with the curve number.
    Vec3_Copy(v.base, nearPoint);
    int32_t curve = 0;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_CURVE, &curve)) return VECTOR_FAILED;
    c.curve = curve;
    double t[3];
    if (!Curve_TangentById(false, curve, v.base, t)) return VECTOR_FAILED;
    Vec3_Copy(v.dir, t);
    // Kept in the context because the feedback needs it too, to draw the tangent to the other
    // side.
    c.reverse = Win_IsDlgButtonChecked(dlg, B_REVERSE) == BST_CHECKED;
    if (c.reverse) v.dir[0] = -v.dir[0], v.dir[1] = -v.dir[1], v.dir[2] = -v.dir[2];
    return VECTOR_DONE;
}

// Along a surface's normal at the point of it nearest a point, reversed on request.
VectorOutcome Vector_NormalToSurface(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    if (!c.directionOnly && !ReadLength(dlg, v.validate, &v.length)) return VECTOR_FAILED;
    // While fields are just being left or entered, the reading ends after the length. The draft
    // keeps the base and direction it started with, and that counts as success.
    if (!v.validate) return VECTOR_DONE;
    int32_t surface = 0, point = 0;
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_SURF, &surface)) return VECTOR_FAILED;
    c.surface = surface;
    double p[3], n[3];
    if (!Dlg_GetEntityId(0, DBT_POINT, SET_MAIN, dlg, F_POINT, &point) || !Def_EntityPosition(DBT_POINT, point, p))
        return VECTOR_FAILED;
    c.basePoint = point;
    if (!Surf_NormalNearPoint(surface, false, p, n)) return VECTOR_FAILED;
    Vec3_Copy(v.base, p);
    Vec3_Copy(v.dir, n);
    c.reverse = Win_IsDlgButtonChecked(dlg, B_REVERSE) == BST_CHECKED;
    if (c.reverse) v.dir[0] = -v.dir[0], v.dir[1] = -v.dir[1], v.dir[2] = -v.dir[2];
    return VECTOR_DONE;
}

// From the base and two tips: the bisector of the two directions or the normal to their plane.
VectorOutcome Vector_FromTwoTips(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    // Stays at 1.0 for a direction without a length. A typed 0 passes here and is refused after
    // the direction is known.
    double wanted = 1.0;
    if (!c.directionOnly && !Dlg_GetReal(dlg, F_LENGTH, &wanted)) return VECTOR_FAILED;
    double t1[3], t2[3];
    if (!ReadPoint(dlg, F_T1, v.csys, t1)) return VECTOR_FAILED;
    if (Dlg_AreCoincident(v.base, t1, v.validate)) return VECTOR_FAILED_TRACKED;
    if (!ReadPoint(dlg, F_T2, v.csys, t2)) return VECTOR_FAILED;
    if (Dlg_AreCoincident(v.base, t2, v.validate)) return VECTOR_FAILED_TRACKED;
    double d1[3] = {t1[0] - v.base[0], t1[1] - v.base[1], t1[2] - v.base[2]};
    double d2[3] = {t2[0] - v.base[0], t2[1] - v.base[1], t2[2] - v.base[2]};
    if (v.method == VEC_BISECT) {
        // Both must have unit length, or the sum would lean towards the longer one. Tips at (10,
        // 0, 0) and (0, 2, 0) from the base give (1, 1, 0); without this step it would be (10, 2,
        // 0).
        Vec3_Unit(d1);
        Vec3_Unit(d2);
        for (int32_t i = 0; i < 3; i++) v.dir[i] = d1[i] + d2[i];
    } else {
        // The order of the tips decides the side: exchanging them turns the normal round.
        Vec3_Cross(d1, d2, v.dir);
    }
    // For a bisector this means opposite directions, for a normal two directions along one line.
    // Neither case defines a vector.
    if (ExactZero(v.dir)) {
        if (v.validate) Msg_Print(VEC_ERR_BOX, MSG_DEF_COLINEAR);
        return VECTOR_FAILED_TRACKED;
    }
    Vec3_Unit(v.dir);
    if (!c.directionOnly) {
        if (!Vector_NonZeroWanted(dlg, v.validate, wanted)) return VECTOR_FAILED_TRACKED;
        v.length = wanted;
    }
    return VECTOR_DONE;
}

// Along the checked axes of the active or the global system, negative on request.
VectorOutcome Vector_AlongAxis(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    double wanted = 1.0;
    if (!c.directionOnly && !Dlg_GetReal(dlg, F_LENGTH, &wanted)) return VECTOR_FAILED;
    v.dir[0] = v.dir[1] = v.dir[2] = 0;
    // One sign for all checked axes; they can't be given opposite signs here.
    const double s = Win_IsDlgButtonChecked(dlg, R_NEGATIVE) == BST_CHECKED ? -1.0 : 1.0;
    bool any = false;
    for (int32_t i = 0; i < 3; i++)
        if (Win_IsDlgButtonChecked(dlg, R_AXIS + i) == BST_CHECKED) v.dir[i] = s, any = true;
    if (!any) {
        if (v.validate) {
            Msg_Print(VEC_ERR_BOX, MSG_DEF_NO_DIRECTION);
            Dlg_RequestFocus(dlg, R_AXIS);
        }
        return VECTOR_FAILED;
    }
    // Axes of the active system have to be turned into global components at the base. Those of the
    // global system are global already.
    if (v.method == VEC_AXIS) {
        Csys_VectorToGlobal(v.csys, v.base, v.dir);
        Vec3_Unit(v.dir);
    }
    if (!c.directionOnly) {
        if (!Vector_NonZeroWanted(dlg, v.validate, wanted)) return VECTOR_FAILED_TRACKED;
        v.length = wanted;
    }
    return VECTOR_DONE;
}

// Out of the screen of the front view (or along global Z without one), negative on request.
VectorOutcome Vector_NormalToView(HWND dlg, VectorDraft& v)
{
    VectorContext& c = *s_vec.current;
    double wanted = 1.0;
    if (!c.directionOnly && !Dlg_GetReal(dlg, F_LENGTH, &wanted)) return VECTOR_FAILED_TRACKED;
    v.dir[0] = 0, v.dir[1] = 0, v.dir[2] = 1;
    double r[3][3];
    // The direction is the third column of the matrix, r[0][2] to r[2][2]. An identity matrix
    // gives (0, 0, 1), the same as the starting value.
    if (Def_FrontViewMatrix(r))
        for (int32_t i = 0; i < 3; i++) v.dir[i] = r[i][2];
    if (Win_IsDlgButtonChecked(dlg, R_NEGATIVE) == BST_CHECKED)
        v.dir[0] = -v.dir[0], v.dir[1] = -v.dir[1], v.dir[2] = -v.dir[2];
    if (!c.directionOnly) {
        if (!Vector_NonZeroWanted(dlg, v.validate, wanted)) return VECTOR_FAILED;
        v.length = wanted;
    }
    return VECTOR_DONE;
}

// The vector the chosen method builds from the fields.
VectorOutcome Vector_ByMethod(HWND dlg, VectorDraft& v)
{
    switch (v.method) {
    case VEC_LOCATE:
    case VEC_LOCATE_LENGTH: return Vector_ToLocation(dlg, v);
    case VEC_POINTS:
    case VEC_NODES: return Vector_BetweenEntities(dlg, v);
    case VEC_COMPONENTS:
    case VEC_DIRECTION: return Vector_FromComponents(dlg, v);
    case VEC_TANGENT: return Vector_AlongTangent(dlg, v);
    case VEC_NORMAL_TO_SURFACE: return Vector_NormalToSurface(dlg, v);
    case VEC_BISECT:
    case VEC_NORMAL: return Vector_FromTwoTips(dlg, v);
    case VEC_AXIS:
    case VEC_GLOBAL_AXIS: return Vector_AlongAxis(dlg, v);
    case VEC_NORMAL_TO_VIEW: return Vector_NormalToView(dlg, v);
    // Leaves the draft as it was filled from the context.
    default: return VECTOR_DONE;
    }
}

// Turns the fields into global base, direction and length in the caller's variables. The steps
// are: read the chosen system, read the base where the method has base fields, let the method fill
// a draft, then store the draft and switch systems. Length and direction are taken over from the
// draft after a complete success.
bool Vector_Compute(HWND dlg, bool validate)
{
    VectorContext& c = *s_vec.current;
    int32_t csys = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, DEF_CSYS, &csys)) return false;
    // What stands in the fields was typed in the system active until now. They are read with the
    // old one, and the newly chosen system becomes active after they have been converted.
    const int32_t old = Def_ActiveCsys();
    VectorDraft v{Method(), old, validate, {}, {}, *c.length};
    Vec3_Copy(v.base, c.base);
    Vec3_Copy(v.dir, c.direction);
    auto fail = [&](bool track) {
        // Must come before the direction is set to zero below, because the feedback computes its
        // tip from it.
        if (track) Vector_TrackFeedback(dlg, v.method);
        Def_FailCsys(true, csys);
        c.direction[0] = c.direction[1] = c.direction[2] = 0;
        return false;
    };
    const int32_t m = v.method;
    // These four take their base from an entity or from the near location, so the base fields are
    // not read for them.
    if (m != VEC_POINTS && m != VEC_NODES && m != VEC_TANGENT && m != VEC_NORMAL_TO_SURFACE) {
        if (!ReadPoint(dlg, F_BASE, v.csys, v.base)) return fail(false);
        // Kept even if the method fails later, so the feedback can start from the base just typed.
        Vec3_Copy(c.base, v.base);
    }
    if (c.directionOnly) v.length = 1.0;
    const VectorOutcome outcome = Vector_ByMethod(dlg, v);
    if (outcome != VECTOR_DONE) return fail(outcome == VECTOR_FAILED_TRACKED);
    Def_SetActiveCsys(csys);
    Vec3_Copy(c.base, v.base);
    Vec3_Copy(c.direction, v.dir);
    *c.length = c.directionOnly ? 1.0 : v.length;
    // The feedback reads the context and not the draft, so it has to follow the three assignments.
    Vector_TrackFeedback(dlg, m);
    return true;
}

void Vector_TrackFeedback(HWND dlg, int32_t method)
{
    const DefFeedbackHooks& h = Dlg_FeedbackHooks();
    // Old shapes go first, also when the focus or a missing hook ends the function on the next
    // line.
    if (h.resetShapes != nullptr) h.resetShapes();
    if (h.windowHasFocus == nullptr || !h.windowHasFocus() || h.setAnchor == nullptr || h.setShape == nullptr) return;
    const VectorContext& c = *s_vec.current;
    // A length of 1e-15 or less, negative ones included, is shown like a bare direction, with 1.0
    // standing in to place the tip.
    const bool withLength = *c.length > 1e-15 && !c.directionOnly;
    const double len = withLength ? *c.length : 1.0;
    // The field with the focus decides what is drawn: a shape appears just for the location that
    // the user is about to give.
    const int32_t f = Win_GetDlgCtrlID(Win_GetFocus());
    const bool inBase = f >= F_BASE && f <= F_BASE + 2, inT1 = f >= F_T1 && f <= F_T1 + 2,
               inT2 = f >= F_T2 && f <= F_T2 + 2;
    const double tip[3] = {c.base[0] + len * c.direction[0], c.base[1] + len * c.direction[1],
                           c.base[2] + len * c.direction[2]};
    switch (method) {
    case VEC_LOCATE:
    case VEC_LOCATE_LENGTH:
    case VEC_POINTS:
    case VEC_NODES:
        // Applies to the tip fields and to the second entity of a pair; while the first is being
        // entered there is no fixed base to draw from.
        if (inT1 || f == F_NODE + 1 || f == F_POINT + 1) {
            h.setAnchor(0, c.base);
            h.setShape(10, 0);
        }
        break;
    case VEC_COMPONENTS:
    case VEC_DIRECTION:
    case VEC_AXIS:
    case VEC_GLOBAL_AXIS:
        if (inBase) {
            h.setAnchor(0, c.base);
            h.setAnchor(1, tip);
            const int32_t code = method == VEC_GLOBAL_AXIS ? 12 : 11;
            // The sign of the code tells whether the length counts. VEC_AXIS gives 11 with a
            // length and -11 for a direction alone.
            h.setShape(withLength ? code : -code, 0);
        }
        break;
    case VEC_TANGENT:
        if (f >= F_NEAR && f <= F_NEAR + 2) {
            // This anchor isn't a location: its first value carries the length, negative when the
            // tangent is reversed, and the curve number goes along with the shape.
            const double a[3] = {c.reverse ? -*c.length : *c.length, 0, 0};
            h.setAnchor(0, a);
            h.setShape(15, c.curve);
        }
        break;
    case VEC_BISECT:
    case VEC_NORMAL:
        if (inT1) {
            h.setAnchor(0, c.base);
            h.setShape(10, 0);
        } else if (inT2) {
            double t1[3];
            if (!Def_GetTriple(dlg, F_T1, t1)) return;
            Csys_PointToGlobal(Def_ActiveCsys(), &t1[0], &t1[1], &t1[2]);
            // The third anchor carries the length in its first value, next to the two real
            // locations in anchors 0 and 1.
            const double a[3] = {*c.length, 0, 0};
            h.setAnchor(0, c.base);
            h.setAnchor(1, t1);
            h.setAnchor(2, a);
            h.setShape(method == VEC_BISECT ? 13 : 14, 0);
        }
        break;
    default: break;
    }
}

bool Vector_Update(HWND dlg, bool validate)
{
    const int32_t before = Def_ActiveCsys();
    const bool ok = Vector_Compute(dlg, validate);
    // The fields are rewritten just when the active system has changed. Otherwise what the user
    // typed stays as it is.
    if (Def_ActiveCsys() != before) {
        Vector_FillFields(dlg);
        Dlg_SetCsysLabels(dlg);
    }
    return ok;
}

void DrawVector()
{
    const VectorContext& c = *s_vec.current;
    Dlg_TempDrawVector(c.base, c.direction, *c.length, c.directionOnly, false);
}

void EndTemplate(HWND dlg, intptr_t code)
{
    // The shape is erased while the dialog still exists, and this happens for OK, Cancel and a
    // change of template alike.
    if (Dlg_FeedbackHooks().eraseShape != nullptr) Dlg_FeedbackHooks().eraseShape();
    Win_EndDialog(dlg, code);
}

bool FeedbackField(int32_t id)
{
    // The surface and length fields are missing here, so moving into or out of them goes to the
    // default handler.
    return (id >= F_BASE && id <= F_BASE + 2) || (id >= F_T1 && id <= F_T1 + 2) || (id >= F_T2 && id <= F_T2 + 2) ||
           (id >= F_NEAR && id <= F_NEAR + 2) || (id >= F_DELTA && id <= F_DELTA + 2) || id == F_NODE ||
           id == F_NODE + 1 || id == F_POINT || id == F_POINT + 1 || id == F_CURVE;
}

intptr_t Vector_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        Def_SetCaption(dlg, s_vec.current->titleNumber, Method() == VEC_POINTS || Method() == VEC_NODES,
                       Dlg_LocateCustomTitle());
        Dlg_FillEntityCombo(dlg, DEF_CSYS, DBT_CSYS);
        // Without a length to ask for, the label and the field are hidden and disabled; ReadLength
        // then answers 1.0 and doesn't touch the field.
        if (s_vec.current->directionOnly) {
            Dlg_ShowEnable(dlg, L_LENGTH, false);
            Dlg_ShowEnable(dlg, F_LENGTH, false);
        }
        Vector_FillFields(dlg);
        Dlg_SetCsysLabels(dlg);
        // The first of these fields that the template has gets the focus. Returning 0 tells
        // Windows that the focus is already set; the 1 after the loop leaves that to Windows.
        for (int32_t id : {F_BASE, F_SURF, F_CURVE, F_POINT, F_NODE}) {
            if (!Has(dlg, id)) continue;
            Dlg_FocusControl(dlg, id);
            return 0;
        }
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        const int32_t code = HIWORD(w);
        if (id == IDOK) {
            const int32_t before = Def_ActiveCsys();
            if (!Vector_Update(dlg, true)) return 1;
            DrawVector();
            // If OK also switched the system, the fields have just been refilled with converted
            // values. The user is asked first, and answer 1 computes once more from the new
            // fields. With another answer the dialog stays open.
            if (Def_ActiveCsys() == before) {
                EndTemplate(dlg, IDOK);
            } else if (Msg_Ask(MB_YESNO, MSG_CSYS_UPDATED) == 1) {
                if (Vector_Compute(dlg, true)) EndTemplate(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            EndTemplate(dlg, IDCANCEL);
        } else if (id >= VEC_FIRST_COMMAND && id <= VEC_FIRST_COMMAND + VEC_NORMAL_TO_VIEW) {
            if (Sel_UiHooks().recordPopupHotKey != nullptr) Sel_UiHooks().recordPopupHotKey();
            if (id - VEC_FIRST_COMMAND == Method()) return 1;
            // Carries the values typed so far into the next template, without messages. It must
            // run before vectorMethod changes, because the fields have to be read by the method
            // whose template is still open.
            Vector_Compute(dlg, false);
            Ims().vectorMethod = id - VEC_FIRST_COMMAND;
            EndTemplate(dlg, DLG_REOPEN);
        } else if (id == DEF_METHODS) {
            Def_ShowMethods(dlg, VECTOR_MENU, Method());
        } else if (id == DEF_PREVIEW) {
            if (Vector_Update(dlg, true)) DrawVector();
        } else if (id == DEF_CSYS && code == CBN_SELCHANGE) {
            // Windows sends this notification before the combo's edit text changes, so the
            // selection is copied into the text first; Vector_Compute then reads the new system
            // from it.
            Dlg_ComboSelToText(dlg, DEF_CSYS);
            Vector_Update(dlg, false);
        } else if (FeedbackField(id) && (code == EN_KILLFOCUS || code == EN_SETFOCUS)) {
            // Focus changes caused by a message box are not moves by the user, and acting on them
            // could bring up further work while the box is open.
            if (Dlg_HookState()->boxDepth != 0) return 1;
            if (code == EN_KILLFOCUS) {
                if (Dlg_FeedbackHooks().resetShapes != nullptr) Dlg_FeedbackHooks().resetShapes();
            } else {
                Vector_Update(dlg, false);
            }
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_MENUSELECT:
        if (Sel_UiHooks().popupItemHelp != nullptr) Sel_UiHooks().popupItemHelp(dlg, w, l, 2401, 2414);
        return 1;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        // Recomputes when a field is left, provided that the check is armed and the focus is still
        // inside this dialog.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Vector_Update(dlg, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

bool Dlg_DefineVector(HWND owner, int32_t titleNumber, bool directionOnly, double* length, double base[3],
                      double direction[3])
{
    // Copies are taken before anything else, because the length may be replaced below and the
    // dialog normalizes the direction in place.
    double keptBase[3], keptDir[3];
    Vec3_Copy(keptBase, base);
    Vec3_Copy(keptDir, direction);
    const double keptLength = *length;
    const int32_t keptCsys = Def_ActiveCsys();
    VectorContext c{};
    c.base = base;
    c.direction = direction;
    c.length = length;
    c.directionOnly = directionOnly;
    // An unusable length is replaced by the size of the incoming direction: length 0 with
    // direction (0, 3, 4) gives 5. The negated test also catches a NaN. It has to happen before
    // the dialog opens, since the direction becomes a unit vector there.
    if (!(*length > 1e-15 && *length <= 9.99e30)) *length = Size(direction);
    // Lets a call made while another is in progress work on its own context; the outer one is put
    // back at the end.
    VectorContext* const previous = s_vec.current;
    // The context lives on this function's stack, so the pointer must be reset before returning.
    s_vec.current = &c;
    bool ok = false;
    for (;;) {
        const ModelHeader* h = Db_Header();
        // Checked on every pass, because the method may have been changed in the dialog just
        // closed. With no points or nodes in the model, their templates would have nothing to
        // offer.
        if (h != nullptr && ((Ims().vectorMethod == VEC_POINTS && h->recordCount[DBT_POINT] == 0) ||
                             (Ims().vectorMethod == VEC_NODES && h->recordCount[DBT_NODE] == 0)))
            Ims().vectorMethod = VEC_LOCATE;
        c.titleNumber = titleNumber;
        const intptr_t r = Dlg_Modal(owner, TemplateOf(Method()), Vector_DialogProc);
        if (r == IDOK) {
            if (directionOnly) *length = 1.0;
            ok = true;
            break;
        }
        // The user chose another method: the loop opens its template with the values and entity
        // numbers collected so far.
        if (r == DLG_REOPEN) continue;
        Vec3_Copy(base, keptBase);
        Vec3_Copy(direction, keptDir);
        *length = keptLength;
        // The active system may have been switched in the dialog as well, so Cancel puts it back
        // together with the vector.
        Def_SetActiveCsys(keptCsys);
        break;
    }
    s_vec.current = previous;
    return ok;
}

void Vector_Reset() { s_vec = VectorState{}; }
