// Shared pieces of the plane and vector definition dialogs.
#include "input/definition_common.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "input/dialog_fields.h"
#include "input/input_messages.h"
#include "input/select_entities.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "input/dialog_view_hooks.h"

namespace {

// Gives the definition dialogs their common steps: reading and writing coordinate triples,
// labelling them, finding default IDs and reporting unusable input. Model data comes from the
// header and the records; the only state held here is the set of feedback hooks, which starts out
// empty. The lookup functions turn a missing header or record into 0 or false, so callers test the
// result.
constexpr int32_t MSG_COINCIDENT = 27102, MSG_CSYS_CHANGED = 27105;
constexpr int32_t ERR_BOX = MSGF_ERROR | MSGF_BOX;

struct DefCommonState {
    DefFeedbackHooks hooks;
};
DefCommonState s_def = {};

}  // namespace

void Dlg_SetFeedbackHooks(const DefFeedbackHooks* hooks)
{
    // The hooks are copied, so the caller's structure need not outlive the call.
    s_def.hooks = hooks != nullptr ? *hooks : DefFeedbackHooks{};
}
const DefFeedbackHooks& Dlg_FeedbackHooks() { return s_def.hooks; }

bool Dlg_IsZeroVector(double x, double y, double z, bool report)
{
    // An exact comparison: 1e-300 still counts as a direction, and negative zero counts as zero.
    const bool zero = x == 0.0 && y == 0.0 && z == 0.0;
    if (zero && report) Msg_Print(ERR_BOX, MSG_DEF_ZERO_LENGTH);
    return zero;
}

bool Dlg_AreCoincident(const double a[3], const double b[3], bool report)
{
    // The tolerance is absolute. Neighbouring doubles from 8 upward lie more than 1e-15 apart, so
    // at that size only equal coordinates count as coincident.
    const bool same =
        std::fabs(a[0] - b[0]) < 1e-15 && std::fabs(a[1] - b[1]) < 1e-15 && std::fabs(a[2] - b[2]) < 1e-15;
    if (same && report) Msg_Print(ERR_BOX, MSG_COINCIDENT);
    return same;
}

void Dlg_SetCsysLabels(HWND dlg)
{
    // An empty field or an ID without a record falls back to system 0. IDs 0 to 2 are accepted
    // without a record.
    int32_t csys = 0;
    char text[DLG_TEXT_SIZE] = "";
    if (Dlg_GetText(dlg, DEF_CSYS, text, sizeof text) > 0) {
        const int32_t id = std::atoi(text);
        if ((id >= 0 && id <= 2) || Db_RecordExists(DBT_CSYS, SET_MAIN, id)) csys = id;
    }
    // A negative type is treated as kind 0, so the labels always get a usable kind.
    const int32_t kind = Csys_Type(csys) > 0 ? Csys_Type(csys) : 0;
    Dlg_SetCoordLabels(dlg, 30000, 30001, 30002, kind, false);
    Dlg_SetCoordLabels(dlg, 30003, 30004, 30005, kind, false);
    Dlg_SetCoordLabels(dlg, 30006, 30007, 30008, kind, false);
    Dlg_SetCoordLabels(dlg, 30010, 30011, 30012, kind, true);
}

int32_t Def_ActiveCsys()
{
    const ModelHeader* h = Db_Header();
    return h != nullptr ? h->activeId[DBT_CSYS] : 0;
}

void Def_SetActiveCsys(int32_t id)
{
    if (ModelHeader* h = Db_Header()) h->activeId[DBT_CSYS] = id;
}

// Appends to the caption the window has now, so it belongs once in the setup of a dialog; a second
// call would add the suffix again.
void Def_SetCaption(HWND dlg, int32_t titleNumber, bool idMethod, const char* customText)
{
    char caption[DLG_TEXT_SIZE] = "", suffix[DLG_TEXT_SIZE] = "";
    Win_GetWindowText(dlg, caption, sizeof caption);
    if (titleNumber == -999999 && customText != nullptr) {
        std::snprintf(suffix, sizeof suffix, "%s", customText);
    } else {
        // Also reached with -999999 when no custom text was given, which then gets the default
        // title.
        if (titleNumber <= 0) titleNumber = idMethod ? STR_ENTER_IDS : STR_ENTER_COORDS;
        Res_LoadString(titleNumber, suffix, sizeof suffix);
    }
    char text[DLG_TEXT_SIZE];
    std::snprintf(text, sizeof text, "%s%s", caption, suffix);
    Win_SetWindowText(dlg, text);
}

void Def_ShowMethods(HWND dlg, int32_t menuId, int32_t currentMethod)
{
    const SelectUiHooks& hooks = Sel_UiHooks();
    if (hooks.trackMethodPopup == nullptr) return;
    RECT r{};
    Win_GetWindowRect(Win_GetDlgItem(dlg, DEF_METHODS), &r);
    POINT below{r.left, r.bottom};  // the popup takes the dialog's client coordinates
    Win_ScreenToClient(dlg, &below);
    const int32_t chosen = hooks.trackMethodPopup(dlg, below.x, below.y, menuId, currentMethod, 0, 0);
    // Posted, not sent, so the button's own handler finishes before the dialog processes the
    // chosen method. 0 means nothing was chosen.
    if (chosen != 0) Win_PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(chosen), 0);
}

// The three controls must have consecutive numbers: first, first + 1 and first + 2.
void Def_SetTriple(HWND dlg, int32_t first, const double v[3])
{
    for (int32_t i = 0; i < 3; i++) Dlg_SetReal(dlg, first + i, v[i], 10, 7);
}

bool Def_GetTriple(HWND dlg, int32_t first, double v[3])
{
    // Reading stops at the first field that fails, so v may be only partly filled when the result
    // is false.
    return Dlg_GetReal(dlg, first, &v[0]) && Dlg_GetReal(dlg, first + 1, &v[1]) && Dlg_GetReal(dlg, first + 2, &v[2]);
}

int32_t Def_HighestUsed(int32_t type)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr) return 0;
    // The header's number is only the starting point. If it says 120 but the highest record is
    // 118, the result is 118.
    const int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, SET_MAIN, h->highestId[type], 1);
    return id >= ID_MIN && id <= ID_MAX ? id : 0;
}

int32_t Def_UsedBefore(int32_t type, int32_t id)
{
    if (id <= ID_MIN) return 0;
    const int32_t before = Db_NextId(0, type, DB_SEEK_PREV, SET_MAIN, id, 1);
    // With IDs 3, 7 and 9, the ID before 9 is 7 and the one before 3 is 0. A search result that is
    // not lower than id also gives 0.
    return before >= ID_MIN && before <= ID_MAX && before < id ? before : 0;
}

bool Def_EntityPosition(int32_t type, int32_t id, double out[3])
{
    int32_t key = id;
    if (type == DBT_POINT) {
        PointRecord r{};
        if (!Db_ReadAs(type, key, &r)) return false;
        out[0] = r.x, out[1] = r.y, out[2] = r.z;
        return true;
    }
    // Every type other than a point is read as a node, so callers may pass only these two. On
    // failure out is left unchanged.
    NodeRecord r{};
    if (!Db_ReadAs(type, key, &r)) return false;
    out[0] = r.x, out[1] = r.y, out[2] = r.z;
    return true;
}

bool Def_FrontViewMatrix(double m[3][3])
{
    const int32_t viewId = Dlg_ViewIdOfSlot(0);
    // Without a view in the slot m is not written, so it may be used only after true.
    if (viewId <= 0) return false;
    ViewRecord v{};
    int32_t key = viewId;
    if (!Db_Read(key, &v)) return false;
    Vec_RotationFromAngles(v.rotation[0], v.rotation[1], v.rotation[2], m);
    return true;
}

void Def_FailCsys(bool csysRead, int32_t csys)
{
    // csys counts only if the field was read, so that is tested first. If the system is already
    // active, nothing changes and no message appears.
    if (!csysRead || csys == Def_ActiveCsys()) return;
    Def_SetActiveCsys(csys);
    Msg_Print(ERR_BOX, MSG_CSYS_CHANGED, Shell_EntityTypeName(DBT_CSYS), static_cast<long>(csys));
}
