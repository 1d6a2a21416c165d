// Model > Load > Combine...: dialog 298 adds source sets one after another into one target.
#include <cstring>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "loads/loadsets/cmd/load_combine_cmd.h"
#include "loads/loadsets/load_sets.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Adds scaled load sets into one target, one pass per press of More... or OK. Load_CombineSetsCmd
// makes sure a set is active, clears s_combine and runs the dialog, whose procedure calls Combine
// for a pass. The first pass settles the target and makes it the active set; later passes reuse it
// and read just a new source and factor. Passes take effect at once, so Cancel ends the series
// without undoing them.
constexpr int32_t IDD_COMBINE = 298;
constexpr int32_t IDC_FACTOR = 10501, IDC_FROM = 19000, IDC_TO = 19001, IDC_MORE_TEXT = 30000;
constexpr int32_t IDC_MORE = 12505, IDC_TO_GROUP = 16001, IDC_TO_LABEL = 17002;
constexpr double FACTOR_LIMIT = 9.99e30;

// Lives across the passes of one dialog run. The target is chosen while passes is 0 and then kept.
struct CombineState {
    int32_t source;
    int32_t target;
    int32_t passes;  // 0 before the first combination
    double factor;
};
CombineState s_combine;

// An id of 0 or a title that cannot be formatted leaves the combo's selection alone.
void SelectSet(HWND dlg, int32_t control, int32_t id)
{
    char text[DLG_TEXT_SIZE];
    if (id > 0 && Dlg_FormatEntityTitle(text, DBT_LOAD_SET, SET_MAIN, id)) Dlg_SelectComboString(dlg, control, text);
}

void Init(HWND dlg)
{
    Dlg_InitPlacement(dlg, 0, 0);
    Dlg_SetReal(dlg, IDC_FACTOR, 1.0, 0, 0);
    Dlg_FillEntityCombo(dlg, IDC_FROM, DBT_LOAD_SET);
    Dlg_FillEntityCombo(dlg, IDC_TO, DBT_LOAD_SET);
    // Filling the combo may leave a text in it, and Combine takes a blank box as the request to
    // pick the target id itself.
    Win_SetWindowText(Win_GetDlgItem(dlg, IDC_TO), "");
    int32_t active = Db_Header()->activeId[DBT_LOAD_SET];
    if (!Db_RecordExists(DBT_LOAD_SET, SET_MAIN, active)) {
        // If the active id has no record, the first existing set is proposed as source. If there
        // is none, active becomes 0 and SelectSet does nothing.
        active = Db_NextId(0, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        if (Id_IsNone(active)) active = 0;
    }
    SelectSet(dlg, IDC_FROM, active);
}

// One pass of More... or Last One; false leaves the dialog open.
bool Combine(HWND dlg)
{
    if (!Dlg_GetEntityId(0, DBT_LOAD_SET, SET_MAIN, dlg, IDC_FROM, &s_combine.source)) return false;
    if (!Dlg_GetRealInRange(-FACTOR_LIMIT, FACTOR_LIMIT, dlg, IDC_FACTOR, &s_combine.factor)) return false;
    if (s_combine.passes == 0) {
        if (Dlg_IsBlank(dlg, IDC_TO))
            s_combine.target = Db_NextId(1, DBT_LOAD_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
        else if (!Dlg_GetEntityId(1, DBT_LOAD_SET, SET_MAIN, dlg, IDC_TO, &s_combine.target)) return false;
        // The target becomes active before the combination runs, and stays so even if that fails.
        Db_Header()->activeId[DBT_LOAD_SET] = s_combine.target;
    }
    return Load_CombineSets(s_combine.source, s_combine.target, s_combine.factor);
}

intptr_t CombineProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: Init(dlg); return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDOK) {
            if (Combine(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDC_MORE) {
            if (Combine(dlg)) {
                // Counted only after a successful pass, so a failed first pass still lets the user
                // change the target. Once counted, the target controls are hidden because Combine
                // no longer reads them.
                ++s_combine.passes;
                for (int32_t c : {IDC_TO_GROUP, IDC_TO_LABEL, IDC_TO}) Dlg_ShowEnable(dlg, c, false);
                Dlg_ShowEnable(dlg, IDC_MORE_TEXT, true);
                Dlg_FillEntityCombo(dlg, IDC_FROM, DBT_LOAD_SET);  // the target is a set now
                Dlg_FocusControl(dlg, IDC_FROM);
            }
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Load_CombineSetsCmd(HWND parent)
{
    if (!Load_EnsureActiveSet(parent)) return false;
    // Resets passes to 0, without which a second run would silently reuse the previous target.
    s_combine = CombineState{};
    // Cancel after one or more passes by More... still reports true, because those loads have
    // already been combined.
    return Dlg_Modal(parent, IDD_COMBINE, CombineProc) == IDOK || s_combine.passes > 0;
}
