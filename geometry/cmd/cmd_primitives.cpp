// The plane, arc-bounded surface, cylinder and sphere commands with the cylinder (214) and sphere
// (215) dialogs; the surfaces are in geometry/surf_primitives.cpp.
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
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "geometry/surf_store.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/plane_dialog.h"
#include "input/vector_dialog.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t P_PLANE = 21055, T_PLANE_SIZE = 21056, L_WIDTH = 21057, L_HEIGHT = 21058, T_FROM_ARC = 21059;
constexpr int32_t P_CYLINDER = 21060, P_START_SURFACE = 21061, P_START_VOLUME = 21092, P_SPHERE = 21062;
constexpr int32_t DLG_CYLINDER = 214, DLG_SPHERE = 215;
constexpr int32_t B_CYLINDER = 14001, B_CONE = 14002, B_TUBE = 14003, B_CAPS = 13001;
constexpr int32_t F_1 = 10501, F_2 = 10502, F_3 = 10503, F_4 = 10504, F_5 = 10505;
constexpr int32_t L_TOP = 17001, L_BOTTOM_INNER = 17002, L_TOP_INNER = 17003;
constexpr double SMALL = 1e-8;
constexpr double HUGE_VALUE = 9.99e30;

SurfPrimitiveParams* g_params = nullptr;

// The start direction, asked again while it is parallel to the axis: X = (A x d) x A, unit.
bool StartDirection(HWND owner, bool volume, const double base[3], const double axis[3], double x[3], double n[3])
{
    for (;;) {
        double b[3] = {base[0], base[1], base[2]}, d[3] = {1, 0, 0}, length = 1.0;
        if (!Dlg_DefineVector(owner, volume ? P_START_VOLUME : P_START_SURFACE, true, &length, b, d)) return false;
        double ad[3];
        Pt_Cross(axis, d, ad);
        if (Vec_Length(ad[0], ad[1], ad[2]) < SMALL) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_VECTORS_COLINEAR);
            continue;
        }
        Pt_Cross(ad, axis, x);
        Pt_MakeUnit(x);
        if (n != nullptr) {
            std::memcpy(n, ad, sizeof ad);
            Pt_MakeUnit(n);
        }
        return true;
    }
}

}  // namespace

// ---- dialogs

bool Surf_CylinderDlgRead(HWND dlg, bool check)
{
    SurfPrimitiveParams* p = g_params;
    p->caps = Win_IsDlgButtonChecked(dlg, B_CAPS) == BST_CHECKED ? 1 : 0;
    const int32_t shape = Dlg_GetRadio(dlg, B_CYLINDER, B_TUBE, 0);
    p->tube = 0;
    if (!check) {
        return Dlg_GetReal(dlg, F_1, &p->radius) && (shape == 0 || Dlg_GetReal(dlg, F_2, &p->topOuter)) &&
               Dlg_GetReal(dlg, F_5, &p->angle);
    }
    if (!Dlg_GetRealInRange(SMALL, 360, dlg, F_5, &p->angle)) return false;
    if (shape == 0) {
        if (!Dlg_GetRealInRange(SMALL, HUGE_VALUE, dlg, F_1, &p->radius)) return false;
        p->topOuter = p->radius;
        return true;
    }
    if (shape == 1) {
        return Dlg_GetRealInRange(0, HUGE_VALUE, dlg, F_1, &p->radius) &&
               Dlg_GetRealInRange(p->radius <= 0 ? SMALL : 0, HUGE_VALUE, dlg, F_2, &p->topOuter);
    }
    p->tube = 1;
    return Dlg_GetRealInRange(SMALL, HUGE_VALUE, dlg, F_1, &p->radius) &&
           Dlg_GetRealInRange(SMALL, HUGE_VALUE, dlg, F_2, &p->topOuter) &&
           Dlg_GetRealInRange(SMALL, p->radius - SMALL, dlg, F_3, &p->bottomInner) &&
           Dlg_GetRealInRange(SMALL, p->topOuter - SMALL, dlg, F_4, &p->topInner);
}

namespace {

void ShowShape(HWND dlg, int32_t shape)
{
    Dlg_Enable(dlg, F_2, shape != 0);
    Dlg_Enable(dlg, L_TOP, shape != 0);
    for (int32_t id : {F_3, F_4, L_BOTTOM_INNER, L_TOP_INNER}) Dlg_Enable(dlg, id, shape == 2);
}

}  // namespace

intptr_t Surf_CylinderDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Win_CheckDlgButton(dlg, B_CYLINDER, BST_CHECKED);
        Dlg_SetReal(dlg, F_1, g_params->radius, 10, 7);
        Dlg_SetReal(dlg, F_2, g_params->topOuter, 10, 7);
        Dlg_SetReal(dlg, F_5, g_params->angle, 10, 7);
        ShowShape(dlg, 0);
        if (g_params->volume) {
            Win_CheckDlgButton(dlg, B_CAPS, BST_CHECKED);
            Dlg_Enable(dlg, B_CAPS, false);
        }
        Win_SetFocus(Win_GetDlgItem(dlg, F_1));
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Surf_CylinderDlgRead(dlg, false);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case B_CYLINDER:
        case B_CONE:
        case B_TUBE:
            for (int32_t id : {B_CYLINDER, B_CONE, B_TUBE})
                Win_CheckDlgButton(dlg, id, id == LOWORD(w) ? BST_CHECKED : BST_UNCHECKED);
            ShowShape(dlg, LOWORD(w) - B_CYLINDER);
            return 1;
        case IDOK:
            if (Surf_CylinderDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

bool Surf_SphereDlgRead(HWND dlg, bool check)
{
    SurfPrimitiveParams* p = g_params;
    p->caps = Win_IsDlgButtonChecked(dlg, B_CAPS) == BST_CHECKED ? 1 : 0;
    if (!check) {
        return Dlg_GetReal(dlg, F_1, &p->angle) && Dlg_GetReal(dlg, F_2, &p->longitudeTo) &&
               Dlg_GetReal(dlg, F_3, &p->latitudeFrom) && Dlg_GetReal(dlg, F_4, &p->latitudeTo) &&
               Dlg_GetReal(dlg, F_5, &p->radius);
    }
    return Dlg_GetRealInRange(-90, 90, dlg, F_1, &p->angle) &&
           Dlg_GetRealInRange(p->angle + SMALL, 90, dlg, F_2, &p->longitudeTo) &&
           Dlg_GetRealInRange(0, 360, dlg, F_3, &p->latitudeFrom) &&
           Dlg_GetRealInRange(p->latitudeFrom + SMALL, 360, dlg, F_4, &p->latitudeTo) &&
           Dlg_GetRealInRange(SMALL, HUGE_VALUE, dlg, F_5, &p->radius);
}

intptr_t Surf_SphereDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_SetReal(dlg, F_1, g_params->angle, 10, 7);
        Dlg_SetReal(dlg, F_2, g_params->longitudeTo, 10, 7);
        Dlg_SetReal(dlg, F_3, g_params->latitudeFrom, 10, 7);
        Dlg_SetReal(dlg, F_4, g_params->latitudeTo, 10, 7);
        Dlg_SetReal(dlg, F_5, g_params->radius, 10, 7);
        if (g_params->volume) {
            Win_CheckDlgButton(dlg, B_CAPS, BST_CHECKED);
            Dlg_Enable(dlg, B_CAPS, false);
        }
        Win_SetFocus(Win_GetDlgItem(dlg, F_1));
        return 0;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Surf_SphereDlgRead(dlg, false);
        return 1;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case IDOK:
            if (Surf_SphereDlgRead(dlg, true)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

// ---- commands

bool Surf_PlaneCmd(HWND owner)
{
    ModelHeader* h = Db_Header();
    double origin[3] = {h->lastPosition[0], h->lastPosition[1], h->lastPosition[2]};
    double normal[3] = {0, 0, 1}, axis[3] = {1, 0, 0};
    if (!Dlg_DefinePlane(owner, P_PLANE, origin, normal, axis)) return false;
    std::memcpy(h->lastPosition, origin, sizeof origin);
    double width = 1.0, height = 1.0;
    if (!Dlg_EnterTwoReals(owner, T_PLANE_SIZE, L_WIDTH, &width, L_HEIGHT, &height)) return false;
    return Surf_ApplyPlane(origin, normal, axis, width, height);
}

bool Surf_FromArcCmd(HWND owner, int32_t curveId)
{
    if (curveId == 0 && !Curve_LineParamsDialog(owner, T_FROM_ARC, false, false, true, &curveId, nullptr, nullptr))
        return false;
    return Surf_ApplyFromArc(curveId, nullptr);
}

bool Surf_CylinderCmd(HWND owner, VolumeRecord* volume)
{
    SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(false, volume != nullptr);
    ModelHeader* h = Db_Header();
    double base[3] = {h->lastPosition[0], h->lastPosition[1], h->lastPosition[2]}, axis[3] = {0, 0, 1}, height = 1.0;
    if (!Dlg_DefineVector(owner, P_CYLINDER, false, &height, base, axis)) return false;
    std::memcpy(h->lastPosition, base, sizeof base);
    double x[3];
    if (!StartDirection(owner, volume != nullptr, base, axis, x, nullptr)) return false;
    g_params = &p;
    const intptr_t r = Dlg_Modal(owner, DLG_CYLINDER, Surf_CylinderDlgProc);
    g_params = nullptr;
    if (r != IDOK) return false;
    return Surf_ApplyCylinder(base, axis, height, x, &p, volume);
}

bool Surf_SphereCmd(HWND owner, VolumeRecord* first, VolumeRecord* second)
{
    SurfPrimitiveParams p = Surf_DefaultPrimitiveParams(true, first != nullptr);
    ModelHeader* h = Db_Header();
    double centre[3] = {h->lastPosition[0], h->lastPosition[1], h->lastPosition[2]}, polar[3] = {0, 0, 1};
    double length = 1.0;
    if (!Dlg_DefineVector(owner, P_SPHERE, false, &length, centre, polar)) return false;
    std::memcpy(h->lastPosition, centre, sizeof centre);
    p.radius = length;
    double x[3];
    if (!StartDirection(owner, first != nullptr, centre, polar, x, nullptr)) return false;
    g_params = &p;
    const intptr_t r = Dlg_Modal(owner, DLG_SPHERE, Surf_SphereDlgProc);
    g_params = nullptr;
    if (r != IDOK) return false;
    return Surf_ApplySphere(centre, polar, x, &p, first, second);
}
