// The update frame shared by the Modify > Update commands.
#include "editing/modify/mod_update_frame.h"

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
        if (h && h->init) h->init(dlg);   // may ask for another focus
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
    const ModDialogHandlers* outer = s_updateFrame.dialog;
    s_updateFrame.dialog = &handlers;
    const bool ok = Dlg_Modal(window, dialogId, UpdateDlgProc) == IDOK;
    s_updateFrame.dialog = outer;
    return ok;
}

bool Mod_NodePosition(int32_t node, double p[3])
{
    NodeRecord n;
    if (!Mod_ReadRecord(DBT_NODE, node, &n, sizeof n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

std::vector<int32_t> Mod_SelectForUpdate(HWND window, int32_t entityType, int32_t title)
{
    const int32_t n = Dlg_SelectEntities(window, SEL_MODE_IDS_GROUPS, SELECT_BY_IDS, Grp_TypeToCategory(entityType),
                                         entityType, title, DBT_ID_RANGES, MOD_SELECTION, 1, DBT_ID_BITS,
                                         MOD_SELECTION, 1, 1);
    if (n <= 0) return {};
    return Mod_ListMembers(MOD_SELECTION);
}

std::vector<int32_t> Mod_ListMembers(int32_t list)
{
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}

void Mod_EndUpdate()
{
    Db_DeleteSet(DBT_ID_BITS, MOD_SELECTION);
    Db_DeleteSet(DBT_ID_RANGES, MOD_SELECTION);
}

void Mod_MoveReference(int32_t type, int32_t oldId, int32_t newId, int32_t referringKind)
{
    if (oldId == newId) return;
    const int32_t first = type == DBT_CSYS ? CSYS_FIRST_USER : ID_MIN;
    if (oldId >= first) Db_AdjustRefCounts(type, SET_MAIN, oldId, oldId, 1, referringKind, -1);
    if (newId >= first) Db_AdjustRefCounts(type, SET_MAIN, newId, newId, 1, referringKind, 1);
}

bool Mod_ReadRecord(int32_t type, int32_t id, void* record, int32_t size)
{
    return Id_IsValid(id) && Db_AccessRecord(DB_OP_READ, type, DB_SEEK_NONE, SET_MAIN, &id, record, size);
}

bool Mod_WriteRecord(int32_t type, int32_t id, void* record, int32_t size)
{
    return Db_AccessRecord(DB_OP_WRITE, type, DB_SEEK_NONE, SET_MAIN, &id, record, size);
}
