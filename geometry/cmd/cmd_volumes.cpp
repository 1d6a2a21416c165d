// The volume commands by corners, by surfaces (dialog 217), between surfaces, extruded or
// revolved, and as cylinders and spheres; the builder is in geometry/vol_build.cpp.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/merge_curves.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/surf_definition.h"
#include "geometry/surf_store.h"
#include "geometry/topology.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/vol_definition.h"
#include "geometry/volume_commands.h"
#include "geometry/cmd/volume_cmd.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t DLG_BY_SURFACES = 217;
constexpr int32_t B_BRICK = 14001, B_TETRA = 14004, F_BOTTOM = 11251, L_VOLUME_TOP = 17001;
constexpr int32_t P_CORNER_FIRST = 21083;
constexpr int32_t ASK_CREATE_WITH = 15080;

bool ReadSurfaceIfAny(int32_t id, SurfaceRecord* s)
{
    int32_t key = id;
    return id != 0 && Db_Read(key, s);
}

bool Triangular(const SurfaceRecord& s) { return s.curve[3] == 0; }

struct EdgeUse {
    int32_t count = 0, first = 0, other = 0;
};

}  // namespace

bool Vol_ByCornersCmd(HWND owner)
{
    double corners[8][3];
    ModelHeader* h = Db_Header();
    int32_t n = 0;
    double at[3] = {h->lastPosition[0], h->lastPosition[1], h->lastPosition[2]};
    while (n < 8) {
        if (n > 0) std::memcpy(at, corners[n - 1], sizeof at);
        if (Dlg_Locate(owner, 0, P_CORNER_FIRST + n, &at[0], &at[1], &at[2], nullptr)) {
            std::memcpy(corners[n++], at, sizeof at);
            continue;
        }
        if (n == 0) return false;
        if (n >= 4 && n <= 6) {
            static const char* NAMES[] = {"Tetra", "Pyramid", "Wedge"};
            const int32_t a = Msg_Ask(MB_YESNOCANCEL, ASK_CREATE_WITH, NAMES[n - 4], static_cast<int>(n));
            if (a < 0) return false;
            if (a == 1) break;
        } else if (Msg_Ask(MB_YESNO, MSG_ASK_CANCEL) == 1) {
            return false;
        }
        n--;  // back up one corner
    }
    return Vol_ApplyCorners(n, corners);
}

namespace {

VolumeRecord g_bySurfaces;

void EnableBySurfaceFields(HWND dlg, int32_t kind)
{
    const bool top = kind == VOL_BRICK || kind == VOL_WEDGE;
    const bool fourth = kind == VOL_BRICK || kind == VOL_PYRAMID;
    Dlg_Enable(dlg, F_BOTTOM + 1, top);
    Dlg_Enable(dlg, L_VOLUME_TOP, top);
    Dlg_Enable(dlg, F_BOTTOM + 5, fourth);
}

}  // namespace

intptr_t Vol_BySurfacesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    switch (msg) {
    case WM_INITDIALOG:
        Win_CheckDlgButton(dlg, B_BRICK, BST_CHECKED);
        EnableBySurfaceFields(dlg, VOL_BRICK);
        Win_SetFocus(Win_GetDlgItem(dlg, F_BOTTOM));
        return 0;
    case WM_COMMAND: {
        const int32_t id = LOWORD(w);
        if (id >= B_BRICK && id <= B_TETRA) {
            for (int32_t b = B_BRICK; b <= B_TETRA; b++)
                Win_CheckDlgButton(dlg, b, b == id ? BST_CHECKED : BST_UNCHECKED);
            EnableBySurfaceFields(dlg, id - B_BRICK);
            return 1;
        }
        if (id == IDOK) {
            VolumeRecord* v = &g_bySurfaces;
            v->kind = Dlg_GetRadio(dlg, B_BRICK, B_TETRA, 0);
            std::memset(v->surface, 0, sizeof v->surface);
            int32_t slot = 0;
            for (int32_t f = F_BOTTOM; f <= F_BOTTOM + 5; f++) {
                if (!Win_IsWindowEnabled(Win_GetDlgItem(dlg, f))) continue;
                if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, f, &v->surface[slot])) return 1;
                slot++;
            }
            if (Vol_BuildFromSurfaces(v, false)) Win_EndDialog(dlg, IDOK);
            return 1;
        }
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
            return 1;
        }
        return 0;
    }
    default: return 0;
    }
}

bool Vol_BySurfacesCmd(HWND owner)
{
    Vol_NewRecord(&g_bySurfaces, VOL_BRICK);
    if (Dlg_Modal(owner, DLG_BY_SURFACES, Vol_BySurfacesDlgProc) != IDOK) return false;
    return Vol_Store(&g_bySurfaces);
}

bool Vol_CylinderCmd(HWND owner)
{
    VolumeRecord v;
    Vol_NewRecord(&v, VOL_BRICK);
    return Surf_CylinderCmd(owner, &v) && Vol_BuildFromSurfaces(&v, true) && Vol_Store(&v);
}

bool Vol_SphereCmd(HWND owner)
{
    VolumeRecord a, b;
    Vol_NewRecord(&a, VOL_BRICK);
    Vol_NewRecord(&b, VOL_BRICK);
    if (!Surf_SphereCmd(owner, &a, &b)) return false;
    if (!Vol_BuildFromSurfaces(&a, true) || !Vol_Store(&a)) return false;
    if (b.kind != VOL_TETRA) return true;
    return Vol_BuildFromSurfaces(&b, true) && Vol_Store(&b);
}

// ---- volumes between two surfaces or a surface and a point

namespace {

constexpr int32_t DLG_BETWEEN = 220;
constexpr int32_t MSG_SHAPES_DISAGREE = 10466;
constexpr int32_t B_TWO = 14001, B_POINT = 14002, F_FROM = 11251, F_TO = 11252, L_TO = 17001, L_POINT = 17002,
                  F_POINT = 11152;

struct BetweenInput {
    int32_t from = 0, to = 0, point = 0;
};
BetweenInput g_between;

}  // namespace

bool Vol_BetweenRead(HWND dlg)
{
    BetweenInput* in = &g_between;
    const bool point = Win_IsDlgButtonChecked(dlg, B_POINT) == BST_CHECKED;
    SurfaceRecord a, b;
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_FROM, &in->from) || !ReadSurfaceIfAny(in->from, &a) ||
        !Vol_CheckSurfaceKind(in->from, a.kind, true))
        return false;
    in->to = in->point = 0;
    if (point) return Dlg_GetEntityId(0, DBT_POINT, SET_MAIN, dlg, F_POINT, &in->point);
    if (!Dlg_GetEntityId(0, DBT_SURFACE, SET_MAIN, dlg, F_TO, &in->to) || !ReadSurfaceIfAny(in->to, &b)) return false;
    if (in->to == in->from) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SAME_TWICE, "Surface");
        return false;
    }
    if (!Vol_CheckSurfaceKind(in->to, b.kind, true)) return false;
    if (Triangular(a) != Triangular(b)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_SHAPES_DISAGREE);
        return false;
    }
    return true;
}

intptr_t Vol_BetweenDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    (void)l;
    auto show = [dlg](bool point) {
        Dlg_Enable(dlg, F_TO, !point);
        Dlg_Enable(dlg, L_TO, !point);
        Dlg_Enable(dlg, F_POINT, point);
        Dlg_Enable(dlg, L_POINT, point);
    };
    switch (msg) {
    case WM_INITDIALOG:
        Win_CheckDlgButton(dlg, B_TWO, BST_CHECKED);
        show(false);
        Win_SetFocus(Win_GetDlgItem(dlg, F_FROM));
        return 0;
    case WM_COMMAND:
        switch (LOWORD(w)) {
        case B_TWO:
        case B_POINT:
            Win_CheckDlgButton(dlg, B_TWO, LOWORD(w) == B_TWO ? BST_CHECKED : BST_UNCHECKED);
            Win_CheckDlgButton(dlg, B_POINT, LOWORD(w) == B_POINT ? BST_CHECKED : BST_UNCHECKED);
            show(LOWORD(w) == B_POINT);
            return 1;
        case IDOK:
            if (Vol_BetweenRead(dlg)) Win_EndDialog(dlg, IDOK);
            return 1;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); return 1;
        default: return 0;
        }
    default: return 0;
    }
}

bool Vol_BetweenSurfacesCmd(HWND owner)
{
    g_between = BetweenInput{};
    if (Dlg_Modal(owner, DLG_BETWEEN, Vol_BetweenDlgProc) != IDOK) return false;
    return Vol_ApplyBetween(g_between.from, g_between.to, g_between.point);
}

// ---- volumes by extruding or revolving surfaces

namespace {

struct Sweep {
    bool extrude = true, full = false;
    double base[3] = {0, 0, 0}, dir[3] = {1, 0, 0}, value = 1;
    std::map<int32_t, int32_t> point, curve, connect;  // point -> copy, curve -> copy, point -> connecting curve
    std::map<int32_t, int32_t> side;                   // edge curve -> its side face (0: none)
};

}  // namespace

bool Vol_ExtrudeRevolveCmd(HWND owner, bool extrude)
{
    std::vector<int32_t> surfaces;
    if (!Surf_SelectIds(owner, DBT_SURFACE, extrude ? PROMPT_EXTRUDE : PROMPT_REVOLVE, &surfaces)) return false;
    double base[3], dir[3], value = 1.0;
    if (!Surf_AskExtrudeRevolve(owner, extrude, base, dir, &value)) return false;
    return Vol_ApplyExtrudeRevolve(extrude, surfaces, base, dir, value);
}
