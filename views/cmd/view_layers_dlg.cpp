// Layer Management (231) of the front view.
#include "views/cmd/view_layers_dlg.h"
#include "views/view_layers.h"

#include <cstdio>
#include <cstdlib>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/strings_common.h"
#include "core/records/view_record.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_gl_hooks.h"
#include "views/view_caches.h"
#include "views/view_draw_state.h"
#include "views/view_options.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t IDD_LAYERS = 231;
constexpr int32_t IDC_LAYERS_ALL_VIEWS = 13500;
constexpr int32_t IDC_SHOW_ALL = 14001, IDC_SHOW_VISIBLE = 14002, IDC_LAYERS_HIDDEN = 18000, IDC_VISIBLE = 18001;
constexpr int32_t IDC_LAYERS_ACTIVE = 19000, IDC_NOPICK = 19001, IDC_LAYERS_SHOW = 12001, IDC_SHOW_EVERY = 12002;
constexpr int32_t IDC_LAYERS_HIDE = 12003, IDC_HIDE_EVERY = 12004, IDC_NEW_LAYER = 12005;
constexpr int32_t LAYERS_ENTITY_MUST_EXIST = 0;

struct LayersState {
    int32_t viewId;
    int32_t workList;  // set of the working copy of the layer list
    ViewRecord view;
    bool changed;
};
LayersState s_layers = {0, 0, {}, false};

int32_t Count(HWND dlg, int32_t list)
{
    return static_cast<int32_t>(Win_SendDlgItemMessage(dlg, list, LB_GETCOUNT, 0, 0));
}

void EnableButtons(HWND dlg)
{
    const bool hidden = Count(dlg, IDC_LAYERS_HIDDEN) > 0, visible = Count(dlg, IDC_VISIBLE) > 0;
    Dlg_Enable(dlg, IDC_LAYERS_SHOW, hidden);
    Dlg_Enable(dlg, IDC_SHOW_EVERY, hidden);
    Dlg_Enable(dlg, IDC_LAYERS_HIDE, visible);
    Dlg_Enable(dlg, IDC_HIDE_EVERY, visible);
}

void FillLists(HWND dlg)
{
    for (int32_t id : {IDC_LAYERS_HIDDEN, IDC_VISIBLE}) Win_SendDlgItemMessage(dlg, id, LB_RESETCONTENT, 0, 0);
    Dlg_FillEntityCombo(dlg, IDC_LAYERS_ACTIVE, DBT_LAYER);
    // Without an active layer that exists the first layer is offered, so OK always has one.
    const ModelHeader* h = Db_Header();
    int32_t active = h != nullptr ? h->activeId[DBT_LAYER] : 0;
    if (active <= 0 || !Db_RecordExists(DBT_LAYER, SET_MAIN, active))
        active = Db_NextId(0, DBT_LAYER, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (!Id_IsNone(active)) Dlg_SetEntityTitle(dlg, IDC_LAYERS_ACTIVE, DBT_LAYER, SET_MAIN, active);
    Dlg_FillEntityComboNone(dlg, IDC_NOPICK, DBT_LAYER, STR_NONE, View_NoPickLayer());
    char line[DLG_TEXT_SIZE];
    for (int32_t id : Db_Ids(DBT_LAYER)) {
        if (!Dlg_FormatEntityTitle(line, DBT_LAYER, SET_MAIN, id)) continue;
        const int32_t list =
            IdList_Contains(DBT_VIEW_LAYER_LIST, s_layers.workList, id) ? IDC_VISIBLE : IDC_LAYERS_HIDDEN;
        if (Win_SendDlgItemMessage(dlg, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line)) < 0) break;
    }
    for (int32_t list : {IDC_LAYERS_HIDDEN, IDC_VISIBLE}) {
        const int32_t n = Count(dlg, list);
        if (n > 0) Win_SendDlgItemMessage(dlg, list, LB_SETCURSEL, static_cast<WPARAM>(n - 1), 0);
    }
}

// Moves the selected entry of `from` to the other list and updates the working list.
bool MoveSelected(HWND dlg, int32_t from)
{
    const int32_t to = from == IDC_LAYERS_HIDDEN ? IDC_VISIBLE : IDC_LAYERS_HIDDEN;
    int32_t index = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, from, LB_GETCURSEL, 0, 0));
    if (index < 0) index = 0;
    if (Count(dlg, from) <= 0) return false;
    char text[DLG_TEXT_SIZE];
    if (Win_SendDlgItemMessage(dlg, from, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)) < 0)
        return false;
    const int32_t layer = std::atoi(text);
    if (!Dlg_MoveListItem(dlg, from, to, index, true)) return false;
    if (to == IDC_VISIBLE) IdList_Add(DBT_VIEW_LAYER_LIST, s_layers.workList, layer);
    else IdList_Remove(DBT_VIEW_LAYER_LIST, s_layers.workList, layer);
    s_layers.changed = true;
    return true;
}

bool StoreLayers(HWND dlg)
{
    View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_LAYERS_ALL_VIEWS) != 0);
    int32_t active = 0, noPick = 0;
    if (!Dlg_GetEntityId(LAYERS_ENTITY_MUST_EXIST, DBT_LAYER, SET_MAIN, dlg, IDC_LAYERS_ACTIVE, &active)) return false;
    if (!Dlg_GetInt(dlg, IDC_NOPICK, &noPick)) return false;
    if (noPick != 0 && !Dlg_GetEntityId(LAYERS_ENTITY_MUST_EXIST, DBT_LAYER, SET_MAIN, dlg, IDC_NOPICK, &noPick))
        return false;
    ModelHeader* h = Db_Header();
    if (h != nullptr) h->activeId[DBT_LAYER] = active;
    View_SetNoPickLayer(noPick);
    s_layers.view.show_all_layers = Win_IsDlgButtonChecked(dlg, IDC_SHOW_ALL) ? 1 : 0;
    if (s_layers.view.render_mode) View_GlMarkDirty(s_layers.viewId, false, true, GL_DIRTY_ALL);
    return true;
}

void ReplaceLayerList(int32_t viewId, int32_t source)
{
    Db_DeleteSet(DBT_VIEW_LAYER_LIST, viewId);
    Db_CopySet(DBT_VIEW_LAYER_LIST, source, DBT_VIEW_LAYER_LIST, viewId);
}

}  // namespace

intptr_t View_LayersDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        View_ShowDialogHeader(dlg, s_layers.viewId, &s_layers.view);
        Win_CheckRadioButton(dlg, IDC_SHOW_ALL, IDC_SHOW_VISIBLE,
                             s_layers.view.show_all_layers == 1 ? IDC_SHOW_ALL : IDC_SHOW_VISIBLE);
        FillLists(dlg);
        EnableButtons(dlg);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_LAYERS_HIDDEN));
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w), code = HIWORD(w);
        if (id == IDOK) {
            if (StoreLayers(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_LAYERS_SHOW || (id == IDC_LAYERS_HIDDEN && code == LBN_DBLCLK)) {
            MoveSelected(dlg, IDC_LAYERS_HIDDEN);
            EnableButtons(dlg);
        } else if (id == IDC_LAYERS_HIDE || (id == IDC_VISIBLE && code == LBN_DBLCLK)) {
            MoveSelected(dlg, IDC_VISIBLE);
            EnableButtons(dlg);
        } else if (id == IDC_SHOW_EVERY || id == IDC_HIDE_EVERY) {
            const int32_t from = id == IDC_SHOW_EVERY ? IDC_LAYERS_HIDDEN : IDC_VISIBLE;
            while (Count(dlg, from) > 0 && MoveSelected(dlg, from)) {}
            EnableButtons(dlg);
        } else if (id == IDC_NEW_LAYER) {
            Set_CreateActivateDlg(dlg, DBT_LAYER);
            FillLists(dlg);
            EnableButtons(dlg);
            Win_SetFocus(Win_GetDlgItem(dlg, IDC_LAYERS_HIDDEN));
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

bool View_LayersDialog(HWND parent)
{
    if (View_WindowCount() <= 0 || Id_IsNone(Db_NextId(0, DBT_LAYER, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)))
        return false;
    s_layers.viewId = View_IdOfSlot(0);
    if (!View_ReadRecord(s_layers.viewId, &s_layers.view)) return false;
    int32_t work = 1;
    while (work <= ID_MAX && Db_RecordExists(DBT_VIEW, SET_MAIN, work)) work++;
    s_layers.workList = work;
    s_layers.changed = false;
    Db_DeleteSet(DBT_VIEW_LAYER_LIST, work);
    if (!Db_CopySet(DBT_VIEW_LAYER_LIST, s_layers.viewId, DBT_VIEW_LAYER_LIST, work) &&
        IdList_Next(DBT_VIEW_LAYER_LIST, s_layers.viewId, -1) != ID_NONE_UP) {
        Db_DeleteSet(DBT_VIEW_LAYER_LIST, work);
        return false;
    }
    const uint8_t showAll = s_layers.view.show_all_layers;
    if (Dlg_Modal(parent, IDD_LAYERS, View_LayersDialogProc) != IDOK) {
        Db_DeleteSet(DBT_VIEW_LAYER_LIST, work);
        return false;
    }
    if (s_layers.view.show_all_layers != showAll) s_layers.changed = true;
    ReplaceLayerList(s_layers.viewId, work);
    Db_DeleteSet(DBT_VIEW_LAYER_LIST, work);
    View_WriteRecord(s_layers.viewId, &s_layers.view);
    if (s_layers.changed) View_InvalidateCaches(s_layers.viewId, true, true, true, true, true, true);
    if (View_AllViews()) {
        for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
            if (Win_IsIconic(View_WindowOfSlot(slot))) continue;
            const int32_t id = View_IdOfSlot(slot);
            ViewRecord v;
            if (!View_ReadRecord(id, &v)) continue;
            v.show_all_layers = s_layers.view.show_all_layers;
            View_WriteRecord(id, &v);
            ReplaceLayerList(id, s_layers.viewId);
            if (s_layers.changed) View_InvalidateCaches(id, true, true, true, true, true, true);
        }
    }
    View_Redraw(s_layers.viewId, View_AllViews(), false);
    return true;
}
