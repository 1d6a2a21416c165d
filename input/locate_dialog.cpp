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
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/msg_ask.h"
#include "input/param_dialogs.h"
#include "input/select_entities.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t STR_ENTER_COORDS = 20029, STR_ENTER_IDS = 20030, MSG_CSYS_UPDATED = 20028;
constexpr int32_t LOCATE_MENU = 3100, NODE_PARAMS = 19, GEOM_PARAMS = 152;
constexpr int32_t F_ID = 11500, L_ID = 21500, F_CSYS = 19501, B_PARAMS = 12500, B_METHODS = 12501, B_PREVIEW = 12521,
                  B_POLAR = 13001, F_BASE = 10011, F_SECOND = 10021, F_DELTA = 10301, F_DISTANCE = 10501,
                  F_PERCENT = 10901, F_WP = 10171, F_POINT = 11151, F_NODE = 11101;

struct LocateContext {
    int32_t idKind;
    double* loc[3];
    int32_t id;
    bool idExists;
    int32_t titleNumber;
    int32_t callerTitle;
    int32_t node, point;
};

struct LocateState {
    InputMethodState method;
    LocateContext* current;
    char customTitle[DLG_TEXT_SIZE];
};
LocateState s_loc = {{LOC_LOCATE, false, 50.0, false}, nullptr, ""};

int32_t ActiveCsys()
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[DBT_CSYS] : 0;
}
void SetActiveCsys(int32_t id)
{
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_CSYS] = id;
}

// Methods whose compute needs curve or surface evaluation open the Locate template here.
bool Offered(int32_t m)
{
    return m == LOC_LOCATE || m == LOC_IN_WORKPLANE || m == LOC_ON_POINT || m == LOC_ON_NODE || m == LOC_OFFSET ||
           m == LOC_AT_DISTANCE || m == LOC_BETWEEN;
}
int32_t Method() { return Offered(s_loc.method.locateMethod) ? s_loc.method.locateMethod : LOC_LOCATE; }

int32_t TemplateOf(int32_t m)
{
    switch (m) {
    case LOC_IN_WORKPLANE: return 325;
    case LOC_ON_POINT: return 16;
    case LOC_ON_NODE: return 15;
    case LOC_OFFSET: return 14;
    case LOC_AT_DISTANCE: return 10;
    case LOC_BETWEEN: return 8;
    default: return 12;
    }
}

bool HasControl(HWND dlg, int32_t id) { return Win_GetDlgItem(dlg, id) != 0; }

void SetTriple(HWND dlg, int32_t first, const double v[3])
{
    for (int32_t i = 0; i < 3; i++) Dlg_SetReal(dlg, first + i, v[i], 10, 7);
}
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
    return id >= ID_MIN && id <= ID_MAX ? id : 0;
}

void Locate_SetLabels(HWND dlg)
{
    int32_t csys = 0;
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, F_CSYS, text, sizeof text) > 0) {
        const int32_t id = atoi(text);
        if ((id >= 0 && id <= 2) || Db_RecordExists(DBT_CSYS, SET_MAIN, id)) csys = id;
    }
    const int32_t kind = std::max<int32_t>(Csys_Type(csys), 0);
    Dlg_SetCoordLabels(dlg, 30000, 30001, 30002, kind, false);
    Dlg_SetCoordLabels(dlg, 30003, 30004, 30005, kind, false);
    Dlg_SetCoordLabels(dlg, 30006, 30007, 30008, kind, false);
    Dlg_SetCoordLabels(dlg, 30010, 30011, 30012, kind, true);
}

void Locate_FillFields(HWND dlg)
{
    LocateContext& c = *s_loc.current;
    if (c.idKind != 1) Dlg_SetInt(dlg, F_ID, c.id);
    const bool idLocked = c.idKind == 1 || c.idExists;
    Dlg_Enable(dlg, L_ID, !idLocked);
    Dlg_Enable(dlg, F_ID, !idLocked);
    Dlg_Enable(dlg, B_PARAMS, c.idKind != 1);
    Dlg_SetEntityTitle(dlg, F_CSYS, DBT_CSYS, SET_MAIN, ActiveCsys());
    const int32_t m = Method();
    if (m == LOC_IN_WORKPLANE) {
        double u = 0, v = 0, w = 0;
        Csys_GlobalToWorkplane(*c.loc[0], *c.loc[1], *c.loc[2], &u, &v, &w);
        if (s_loc.method.polar) Csys_RectToPolar(&u, &v);
        Dlg_SetReal(dlg, F_WP, u, 10, 7);
        Dlg_SetReal(dlg, F_WP + 1, v, 10, 7);
        return;
    }
    double p[3] = {*c.loc[0], *c.loc[1], *c.loc[2]};
    Csys_PointFromGlobal(ActiveCsys(), &p[0], &p[1], &p[2]);
    const double zero[3] = {0, 0, 0};
    if (HasControl(dlg, F_BASE)) SetTriple(dlg, F_BASE, p);
    if (HasControl(dlg, F_SECOND)) SetTriple(dlg, F_SECOND, p);
    if (HasControl(dlg, F_DELTA)) SetTriple(dlg, F_DELTA, zero);
    if (HasControl(dlg, F_PERCENT)) Dlg_SetReal(dlg, F_PERCENT, s_loc.method.percentage, 10, 7);
    if (m == LOC_ON_POINT) {
        if (c.point == 0) c.point = HighestUsed(DBT_POINT);
        if (c.point != 0) Dlg_SetInt(dlg, F_POINT, c.point);
    } else if (m == LOC_ON_NODE) {
        if (c.node == 0) c.node = HighestUsed(DBT_NODE);
        if (c.node != 0) Dlg_SetInt(dlg, F_NODE, c.node);
    }
}

// The location of an existing point or node into the context's location; no change when the
// record cannot be read.
template <typename Rec>
void TakeRecord(int32_t type, int32_t id)
{
    Rec r{};
    int32_t key = id;
    if (!Db_AccessRecord(DB_OP_READ, type, 0, SET_MAIN, &key, &r, sizeof r)) return;
    *s_loc.current->loc[0] = r.x;
    *s_loc.current->loc[1] = r.y;
    *s_loc.current->loc[2] = r.z;
}

bool Locate_Compute(HWND dlg, bool validate)
{
    LocateContext& c = *s_loc.current;
    int32_t csys = 0;
    if (!Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, F_CSYS, &csys)) return false;
    int32_t newId = c.id;
    if ((c.idKind == DBT_POINT || c.idKind == DBT_NODE) && !c.idExists &&
        !Dlg_GetEntityId(1, c.idKind, SET_MAIN, dlg, F_ID, &newId))
        return false;
    const int32_t old = ActiveCsys();
    double* const* loc = c.loc;
    switch (Method()) {
    case LOC_IN_WORKPLANE: {
        double u = 0, v = 0;
        if (!Dlg_GetReal(dlg, F_WP, &u) || !Dlg_GetReal(dlg, F_WP + 1, &v)) return false;
        if (s_loc.method.polar) Csys_PolarToRect(&u, &v);
        Csys_WorkplaneToGlobal(u, v, 0.0, loc[0], loc[1], loc[2]);
        break;
    }
    case LOC_ON_POINT:
    case LOC_ON_NODE: {
        const bool point = Method() == LOC_ON_POINT;
        const int32_t type = point ? DBT_POINT : DBT_NODE;
        const int32_t field = point ? F_POINT : F_NODE;
        int32_t id = 0;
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
        if (!GetTriple(dlg, F_BASE, loc[0], loc[1], loc[2]) || !GetTriple(dlg, F_DELTA, &d[0], &d[1], &d[2]))
            return false;
        for (int32_t i = 0; i < 3; i++) *loc[i] += d[i];
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        break;
    }
    case LOC_AT_DISTANCE: {
        double v[3], distance = 0;
        if (!GetTriple(dlg, F_BASE, loc[0], loc[1], loc[2]) || !GetTriple(dlg, F_DELTA, &v[0], &v[1], &v[2]) ||
            !Dlg_GetReal(dlg, F_DISTANCE, &distance))
            return false;
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        const double base[3] = {*loc[0], *loc[1], *loc[2]};
        Csys_VectorToGlobal(old, base, v);
        Vec_Normalize(&v[0], &v[1], &v[2], true);
        for (int32_t i = 0; i < 3; i++) *loc[i] = base[i] + distance * v[i];
        break;
    }
    case LOC_BETWEEN: {
        double q[3], pct = 0;
        if (!GetTriple(dlg, F_BASE, loc[0], loc[1], loc[2]) || !GetTriple(dlg, F_SECOND, &q[0], &q[1], &q[2]) ||
            !Dlg_GetRealInRange(0.0, 100.0, dlg, F_PERCENT, &pct))
            return false;
        s_loc.method.percentage = pct;
        for (int32_t i = 0; i < 3; i++) *loc[i] += (q[i] - *loc[i]) * pct / 100.0;
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        break;
    }
    default:  // LOC_LOCATE
        if (!GetTriple(dlg, F_BASE, loc[0], loc[1], loc[2])) return false;
        Csys_PointToGlobal(old, loc[0], loc[1], loc[2]);
        break;
    }
    if ((c.idKind == DBT_POINT || c.idKind == DBT_NODE) && !c.idExists) c.id = newId;
    SetActiveCsys(csys);
    return true;
}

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

void SetCaption(HWND dlg)
{
    LocateContext& c = *s_loc.current;
    char caption[DLG_TEXT_SIZE] = "", suffix[DLG_TEXT_SIZE] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    if (c.titleNumber == LOC_CUSTOM_TITLE) {
        std::snprintf(suffix, sizeof suffix, "%s", s_loc.customTitle);
    } else {
        if (c.titleNumber <= 0)
            c.titleNumber = (Method() == LOC_ON_POINT || Method() == LOC_ON_NODE) ? STR_ENTER_IDS : STR_ENTER_COORDS;
        Res_LoadString(c.titleNumber, suffix, sizeof suffix);
    }
    char text[DLG_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%s", caption, suffix);
    Win_SetWindowText(dlg, text);
}

void ShowMethods(HWND dlg)
{
    const SelectUiHooks& hooks = Sel_UiHooks();
    if (hooks.trackMethodPopup == nullptr) return;
    RECT r{};
    Win_GetWindowRect(Win_GetDlgItem(dlg, B_METHODS), &r);
    const int32_t chosen = hooks.trackMethodPopup(dlg, r.left, r.bottom, LOCATE_MENU,
                                                  LOC_FIRST_COMMAND + s_loc.method.locateMethod, 0, 0);
    if (chosen != 0) Win_PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

int32_t FirstField()
{
    switch (Method()) {
    case LOC_IN_WORKPLANE: return F_WP;
    case LOC_ON_POINT: return F_POINT;
    case LOC_ON_NODE: return F_NODE;
    default: return F_BASE;
    }
}

intptr_t Locate_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        SetCaption(dlg);
        Dlg_FillEntityCombo(dlg, F_CSYS, DBT_CSYS);
        if (Method() == LOC_IN_WORKPLANE && s_loc.method.polar) Win_CheckDlgButton(dlg, B_POLAR, BST_CHECKED);
        Locate_FillFields(dlg);
        Locate_SetLabels(dlg);
        Dlg_FocusControl(dlg, FirstField());
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            const int32_t before = ActiveCsys();
            if (!Locate_Update(dlg, false, true)) return 1;
            if (ActiveCsys() == before) {
                Win_EndDialog(dlg, IDOK);
            } else if (Msg_Ask(MB_YESNO, MSG_CSYS_UPDATED) == 1) {
                if (Locate_Compute(dlg, true)) Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id >= LOC_FIRST_COMMAND && id <= LOC_FIRST_COMMAND + LOC_LENGTH_ALONG) {
            if (Sel_UiHooks().recordPopupHotKey != nullptr) Sel_UiHooks().recordPopupHotKey();
            if (id - LOC_FIRST_COMMAND == s_loc.method.locateMethod) return 1;
            Locate_Compute(dlg, false);
            s_loc.method.locateMethod = id - LOC_FIRST_COMMAND;
            Win_EndDialog(dlg, DLG_REOPEN);
        } else if (id == B_PARAMS) {
            if (s_loc.current->idKind == DBT_NODE) Dlg_Modal(dlg, NODE_PARAMS, NodeParams_DialogProc);
            else Dlg_Modal(dlg, GEOM_PARAMS, GeomParams_DialogProc);
        } else if (id == B_METHODS) {
            ShowMethods(dlg);
        } else if (id == B_PREVIEW) {
            Locate_Update(dlg, false, true);
        } else if (id == B_POLAR) {
            Locate_Update(dlg, true, false);
            s_loc.method.polar = Win_IsDlgButtonChecked(dlg, B_POLAR) == BST_CHECKED;
            Locate_FillFields(dlg);
            Locate_SetLabels(dlg);
        } else if (id == F_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            Dlg_ComboSelToText(dlg, F_CSYS);
            Locate_Update(dlg, false, false);
        } else {
            Dlg_DefaultHandler(dlg, w, l);
        }
        return 1;
    }
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) Locate_Update(dlg, false, false);
        return 1;
    default: return 0;
    }
}

}  // namespace

InputMethodState* Dlg_InputMethodState() { return &s_loc.method; }

void Dlg_SetLocateCustomTitle(const char* text)
{
    std::snprintf(s_loc.customTitle, sizeof s_loc.customTitle, "%s", text != nullptr ? text : "");
}

bool Dlg_Locate(HWND owner, int32_t idKind, int32_t titleMessage, double* x, double* y, double* z, int32_t* id)
{
    const double kept[3] = {*x, *y, *z};
    const int32_t keptId = id != nullptr ? *id : 0;
    const int32_t keptCsys = ActiveCsys();
    LocateContext c{};
    c.idKind = (idKind == DBT_POINT || idKind == DBT_NODE) && id != nullptr ? idKind : 1;
    c.loc[0] = x;
    c.loc[1] = y;
    c.loc[2] = z;
    c.id = keptId;
    c.idExists = c.idKind != 1 && Db_RecordExists(c.idKind, SET_MAIN, keptId);
    LocateContext* const previous = s_loc.current;
    s_loc.current = &c;
    bool ok = false;
    for (;;) {
        c.titleNumber = titleMessage;
        s_loc.method.locateOpen = true;
        const intptr_t r = Dlg_Modal(owner, TemplateOf(Method()), Locate_DialogProc);
        s_loc.method.locateOpen = false;
        if (r == IDOK) {
            if (c.idKind != 1) *id = c.id;
            ok = true;
            break;
        }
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

void Locate_Reset()
{
    s_loc.method = {LOC_LOCATE, false, 50.0, false};
    s_loc.current = nullptr;
    s_loc.customTitle[0] = '\0';
}
