// The selection and the dialog frame shared by the Modify > Update commands.
#include "editing/modify/cmd/mod_update_dialogs.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/group_codes.h"
#include "core/records/node_record.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Collects the entities an update command works on and runs that command's modal dialog through
// one shared dialog procedure. Mod_RunDialog publishes the caller's handler table in
// s_updateFrame, and UpdateDlgProc reads it from there while the modal call lasts.
// Mod_SelectForUpdate leaves its result in the bit list MOD_SELECTION as well as returning it, and
// Mod_InstallUpdateHooks registers the same function as the select hook.
constexpr int32_t SELECT_BY_IDS = 90;

// The handlers of the dialog that is up (one update dialog is open at a time).
struct UpdateFrameState {
    const ModDialogHandlers* dialog = nullptr;
};
UpdateFrameState s_updateFrame;

intptr_t UpdateDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    const ModDialogHandlers* h = s_updateFrame.dialog;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 2, 2);
        if (h && h->focus) Dlg_RequestFocus(dlg, h->focus);
        if (h && h->init) h->init(dlg);  // may ask for another focus
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (!h || !h->ok || h->ok(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (h && h->changed) {
            h->changed(dlg, id);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool Mod_RunDialog(HWND window, int32_t dialogId, const ModDialogHandlers& handlers)
{
    // The outer table is kept and put back, so a dialog opened from inside a handler returns to
    // the right handlers. Only the address of handlers is stored: callers pass a temporary, which
    // lives just long enough because Dlg_Modal blocks until the dialog ends.
    const ModDialogHandlers* outer = s_updateFrame.dialog;
    s_updateFrame.dialog = &handlers;
    const bool ok = Dlg_Modal(window, dialogId, UpdateDlgProc) == IDOK;
    s_updateFrame.dialog = outer;
    return ok;
}

std::vector<int32_t> Mod_SelectForUpdate(HWND window, int32_t entityType, int32_t title)
{
    const int32_t n =
        Dlg_SelectEntities(window, SEL_MODE_IDS_GROUPS, SELECT_BY_IDS, Grp_TypeToCategory(entityType), entityType,
                           title, DBT_ID_RANGES, MOD_SELECTION, 1, DBT_ID_BITS, MOD_SELECTION, 1, 1);
    // Zero and negative counts both end here, before the list is read.
    if (n <= 0) return {};
    return Mod_ListMembers(MOD_SELECTION);
}

void Mod_InstallUpdateHooks() { Mod_SetSelectHook(Mod_SelectForUpdate); }
