// The single-spline commands of the Geometry menu: from end tangents, from equation coefficients
// (dialog 210), a blend between two curve ends (dialog 209), an offset spline, and the ellipse,
// parabola and hyperbola; the constructions are in geometry/curve_conics.cpp.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_offset.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "input/definition_common.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/param_dialogs.h"
#include "input/vector_dialog.h"
#include "views/workplane.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for the input of the single-spline constructions and passes it on to the functions that
// compute and store the curves. The blend and equation dialogs leave their values in the shared
// s_con, which their commands read after OK; the other commands collect points, directions and
// numbers in locals through common dialogs. LocateShared feeds the conics and keeps the header's
// last position up to date, so each location dialog opens where the previous one ended.
constexpr double LOW = 1e-15, HIGH = 9.99e30;
constexpr int32_t DLG_BLEND = 209, DLG_EQUATION = 210, DLG_GEOM_PARAMS = 152;
// F_FACTOR and F_COEF share a number because they belong to different dialogs: the blend factor in
// 209, the first coefficient in 210.
constexpr int32_t F_CURVE1 = 11201, F_CURVE2 = 11202, F_NEAR1 = 10201, F_NEAR2 = 10204, F_FACTOR = 10501,
                  F_COEF = 10501, F_CSYS = 19501, B_PARAMS = 12500;
constexpr int32_t P_TANGENT_START = 22470, P_TANGENT_END = 22471, T_OFFSET = 22472, P_OFFSET_SIDE = 22473,
                  P_ELLIPSE_CENTRE = 22474, P_ELLIPSE_AXIS = 22475, T_ELLIPSE = 22476, L_VECTOR_RADIUS = 22477,
                  L_OTHER_RADIUS = 22478, P_PARABOLA_VERTEX = 22479, P_PARABOLA_FOCUS = 22480, P_PARABOLA_END = 22481,
                  P_HYPERBOLA_VERTEX = 22482, P_HYPERBOLA_FOCUS = 22483, T_HYPERBOLA = 22484, L_ASYMPTOTE = 22485,
                  L_VERTEX_HEIGHT = 22486, P_HYPERBOLA_END = 22487;

// Carries values from a dialog procedure to the command that opened it. It is static, so values
// outlive the dialog.
struct ConicState {
    // blend input block
    int32_t curve[2] = {0, 0};
    // Kept in global coordinates, whatever coordinate system they were entered in.
    double near[2][3] = {{0, 0, 0}, {0, 0, 0}};
    double factor = 1.0;
    double coef[12] = {0};  // equation input block
};
ConicState s_con;

// The end of a curve nearer (by parameter) the location: t = 1 from 0.5 on.
double NearEnd(const CurveRecord* c, const BsplineRecord* b, const double near[3])
{
    return Curve_NearestParam(c, b, near) >= 0.5 ? 1.0 : 0.0;
}

}  // namespace

// ---- apply functions

// ---- dialogs

namespace {

// Besides returning the number, this makes the coordinate system the active one, so a successful
// read has an effect beyond the dialog.
bool ReadCsys(HWND dlg, int32_t* csys)
{
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, F_CSYS, csys)) return false;
    Def_SetActiveCsys(*csys);
    return true;
}

}  // namespace

void Curve_SplineBlendDlgLabels(HWND dlg) { Dlg_SetCsysLabels(dlg); }

// With `all` false only the coordinate system and the two locations are read, which is enough when
// a field is left. With `all` true the curves and the factor are read too, and the blend is
// checked for zero length.
bool Curve_SplineBlendDlgRead(HWND dlg, bool all)
{
    int32_t csys = 0;
    if (!ReadCsys(dlg, &csys)) return false;
    double near[2][3];
    for (int k = 0; k < 2; k++) {
        // Each location takes three consecutive fields: 10201 to 10203 for the first, 10204 to
        // 10206 for the second.
        const int32_t first = k == 0 ? F_NEAR1 : F_NEAR2;
        for (int i = 0; i < 3; i++)
            if (!Dlg_GetReal(dlg, first + i, &near[k][i])) return false;
        Csys_PointToGlobal(csys, &near[k][0], &near[k][1], &near[k][2]);
    }
    // Copied only after all six numbers were read, so one bad field leaves both earlier locations
    // as they were.
    std::memcpy(s_con.near, near, sizeof near);
    if (!all) return true;
    if (!Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_CURVE1, &s_con.curve[0]) ||
        !Dlg_GetEntityId(0, DBT_CURVE, SET_MAIN, dlg, F_CURVE2, &s_con.curve[1]) ||
        !Dlg_GetRealInRange(1e-8, HIGH, dlg, F_FACTOR, &s_con.factor))
        return false;
    double e[2][3];
    for (int k = 0; k < 2; k++) {
        // The same end rule that picks a parameter of 0 or 1 is applied to both curves here, to
        // find the two points the blend has to join.
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(s_con.curve[k], &c, &b) || !Curve_EvalPoint(&c, &b, NearEnd(&c, &b, near[k]), e[k]))
            return false;
    }
    // Ends closer than 1e-8 leave no room for a blend: a gap of 5e-9 is refused. Naming one curve
    // twice is possible if the locations pick opposite ends that lie apart.
    if (Vec_Length(e[1][0] - e[0][0], e[1][1] - e[0][1], e[1][2] - e[0][2]) < 1e-8) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BLEND_ZERO);
        return false;
    }
    return true;
}

intptr_t Curve_SplineBlendDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FillEntityCombo(dlg, F_CSYS, DBT_CSYS);
        Dlg_SetEntityTitle(dlg, F_CSYS, DBT_CSYS, SET_MAIN, Def_ActiveCsys());
        // The factor field starts at 1.0 each time, not at the value kept in s_con.
        Dlg_SetReal(dlg, F_FACTOR, 1.0, 10, 7);
        Curve_SplineBlendDlgLabels(dlg);
        Dlg_FocusControl(dlg, F_CURVE1);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_FocusInside(dlg) && Curve_SplineBlendDlgRead(dlg, false)) Curve_SplineBlendDlgLabels(dlg);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // On a refused field the dialog stays open.
            if (Curve_SplineBlendDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == F_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            Dlg_ComboSelToText(dlg, F_CSYS);
            Curve_SplineBlendDlgLabels(dlg);
        } else if (id == B_PARAMS) {
            Dlg_Modal(dlg, DLG_GEOM_PARAMS, GeomParams_DialogProc);
        }
        // Reached after OK and Cancel as well; ending a modal dialog only marks it for closing, so
        // the window still exists here.
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

intptr_t Curve_SplineEquationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_FocusControl(dlg, F_COEF);
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            bool ok = true;
            // Twelve consecutive fields, 10501 to 10512. Reading stops at the first bad one; the
            // coefficients before it have already been replaced, but the command does not use them
            // until OK succeeds.
            for (int i = 0; i < 12 && ok; i++) ok = Dlg_GetReal(dlg, F_COEF + i, &s_con.coef[i]);
            if (ok) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == B_PARAMS) {
            Dlg_Modal(dlg, DLG_GEOM_PARAMS, GeomParams_DialogProc);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

// ---- commands

bool Curve_SplineTangentsCmd(HWND owner)
{
    double base[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, length = 1.0;
    if (!Dlg_DefineVector(owner, P_TANGENT_START, false, &length, base, dir)) return false;
    double p0[3], p1[3], p2[3], p3[3];
    for (int i = 0; i < 3; i++) {
        p0[i] = base[i];
        // The second point lies at the vector's tip: base (0,0,0), direction (1,0,0) and length 2
        // give (2,0,0).
        p1[i] = base[i] + length * dir[i];
    }
    // The same variables are passed again, so the end vector starts from the values of the start
    // vector. p0 and p1 must therefore be saved before this call.
    if (!Dlg_DefineVector(owner, P_TANGENT_END, false, &length, base, dir)) return false;
    for (int i = 0; i < 3; i++) {
        p3[i] = base[i];
        // This vector is measured from the end point, so it points back towards the inner point:
        // end (10,0,0), direction (-1,0,0) and length 2 give p2 = (8,0,0).
        p2[i] = base[i] + length * dir[i];
    }
    return Ent_CreateSpline(p0, p1, p2, p3, true);
}

bool Curve_SplineEquationCmd(HWND owner)
{
    if (Dlg_Modal(owner, DLG_EQUATION, Curve_SplineEquationDlgProc) != IDOK) return false;
    return Curve_ApplySplineEquation(s_con.coef);
}

bool Curve_SplineBlendCmd(HWND owner)
{
    if (Dlg_Modal(owner, DLG_BLEND, Curve_SplineBlendDlgProc) != IDOK) return false;
    return Curve_ApplySplineBlend(s_con.curve[0], s_con.curve[1], s_con.near[0], s_con.near[1], s_con.factor);
}

bool Curve_SplineOffsetCmd(HWND owner)
{
    int32_t curve = 0;
    double distance = 0;
    if (!Curve_LineParamsDialog(owner, T_OFFSET, false, true, false, &curve, nullptr, &distance)) return false;
    double side[3];
    // A copy is handed to the dialog, so choosing the offset side does not move the header's last
    // position, unlike LocateShared.
    std::memcpy(side, Db_Header()->lastPosition, sizeof side);
    if (!Dlg_Locate(owner, 0, P_OFFSET_SIDE, &side[0], &side[1], &side[2], nullptr)) return false;
    return Curve_ApplySplineOffset(curve, side, distance);
}

namespace {

// Returns a location in `out` and leaves it in the header as the start of the next location
// dialog. On Cancel it returns false and `out` is not written.
bool LocateShared(HWND owner, int32_t prompt, double out[3])
{
    ModelHeader* h = Db_Header();
    int32_t id = h->nextFreeId[DBT_POINT];
    if (!Dlg_Locate(owner, DBT_POINT, prompt, &h->lastPosition[0], &h->lastPosition[1], &h->lastPosition[2], &id))
        return false;
    // A point number entered by the user becomes the next free one only if no point has it;
    // otherwise the next new point would be given an occupied number.
    if (Id_IsValid(id) && !Db_RecordExists(DBT_POINT, SET_MAIN, id)) h->nextFreeId[DBT_POINT] = id;
    std::memcpy(out, h->lastPosition, sizeof h->lastPosition);
    return true;
}

}  // namespace

bool Curve_EllipseCmd(HWND owner)
{
    double o[3];
    if (!LocateShared(owner, P_ELLIPSE_CENTRE, o)) return false;
    double base[3] = {o[0], o[1], o[2]}, dir[3] = {1, 0, 0}, length = 1.0;
    if (!Dlg_DefineVector(owner, P_ELLIPSE_AXIS, true, &length, base, dir)) return false;
    // Both radii start from the radius kept by the fillet dialog. They are copies, so what is
    // entered here does not change the fillet's value.
    double r1 = *Curve_FilletRadius(), r2 = r1;
    for (;;) {
        if (!Dlg_EnterTwoReals(owner, T_ELLIPSE, L_VECTOR_RADIUS, &r1, L_OTHER_RADIUS, &r2)) return false;
        const double bad = !(r1 > LOW && r1 < HIGH) ? r1 : !(r2 > LOW && r2 < HIGH) ? r2 : 0.0;
        if (bad == 0.0) break;
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_REAL_RANGE, bad, LOW, HIGH);
    }
    return Curve_ApplyEllipse(o, dir, r1, r2);
}

bool Curve_ParabolaCmd(HWND owner)
{
    double v[3], f[3], e[3];
    // The three locations are asked in turn, and Cancel at any of them stops the rest and builds
    // nothing.
    if (!LocateShared(owner, P_PARABOLA_VERTEX, v) || !LocateShared(owner, P_PARABOLA_FOCUS, f) ||
        !LocateShared(owner, P_PARABOLA_END, e))
        return false;
    return Curve_ApplyParabola(v, f, e);
}

bool Curve_HyperbolaCmd(HWND owner)
{
    double v[3];
    if (!LocateShared(owner, P_HYPERBOLA_VERTEX, v)) return false;
    // The axis starts at the vertex. Of the vector only the direction is used further on; its
    // length is not passed to the construction.
    double base[3] = {v[0], v[1], v[2]}, dir[3] = {1, 0, 0}, length = 1.0;
    if (!Dlg_DefineVector(owner, P_HYPERBOLA_FOCUS, true, &length, base, dir)) return false;
    double angle = 45.0, h = 1.0, e[3];
    if (!Dlg_EnterTwoReals(owner, T_HYPERBOLA, L_ASYMPTOTE, &angle, L_VERTEX_HEIGHT, &h)) return false;
    if (!LocateShared(owner, P_HYPERBOLA_END, e)) return false;
    return Curve_ApplyHyperbola(v, dir, angle, h, e);
}
