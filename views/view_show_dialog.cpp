// The View Show dialog, the selection of what to show and its paint through the change log.
#include "views/view_show_dialog.h"
#include "views/pick_nearest.h"

#include "core/db/db.h"
#include "core/db/db_format.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/color_palette.h"
#include "views/view_options.h"
#include "views/view_passes.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_window_dialog.h"
#include "views/view_windows.h"

namespace {

// The radio buttons for the kinds have consecutive IDs from IDC_KIND_FIRST, so a button's ID is
// that base plus the kind: 14004 stands for kind 3.
constexpr int32_t IDD_SHOW = 219, IDC_KIND_FIRST = 14001, IDC_ENTITY_COLOR = 14101, IDC_SHOW_COLOR = 14102;
constexpr int32_t IDC_SHOWDLG_COLOR = 11501, IDC_SHOWDLG_PALETTE = 12502, IDC_ERASE = 13001, IDC_LABEL = 13002,
                  IDC_SHOWDLG_ALL_VIEWS = 13500;
constexpr int32_t STR_SELECT_TO_SHOW = 25800;  // " - Select %s(s) to Show"

// The position in this table is the kind number. It is also the radio button's offset, the value
// of the settings' kind and the position in kKindItems, so both tables must keep the same order.
constexpr int32_t kTypes[VIEW_SHOW_KINDS] = {DBT_CSYS,         DBT_POINT, DBT_CURVE,  DBT_SURFACE,
                                             DBT_SOLID_VOLUME, DBT_NODE,  DBT_ELEMENT};
constexpr int32_t kKindItems[VIEW_SHOW_KINDS] = {VIEW_ITEM_CSYS,   VIEW_ITEM_POINT, VIEW_ITEM_CURVE,  VIEW_ITEM_SURFACE,
                                                 VIEW_ITEM_VOLUME, VIEW_ITEM_NODE,  VIEW_ITEM_ELEMENT};

ViewShowSettings s_show;
// False until the defaults are in place, so the first caller of View_ShowSettings gets them and
// not a zeroed struct.
bool s_showSet = false;

// kind indexes kTypes without a check and must be 0 to 6.
bool Available(int32_t kind) { return Db_Header()->recordCount[kTypes[kind]] > 0; }

// Reads the dialog into the settings as it goes; false on a bad colour (the dialog stays open).
bool ReadShowDialog(HWND dlg)
{
    // This is the shared settings object, not a copy: when the colour is refused, the fields read
    // before it are already stored.
    ViewShowSettings& s = *View_ShowSettings();
    View_SetAllViews(Win_IsDlgButtonChecked(dlg, IDC_SHOWDLG_ALL_VIEWS) != 0);
    s.kind = static_cast<int16_t>(Dlg_GetRadio(dlg, IDC_KIND_FIRST, IDC_KIND_FIRST + VIEW_SHOW_KINDS - 1, 0));
    s.eraseFirst = Win_IsDlgButtonChecked(dlg, IDC_ERASE) != 0;
    s.labelWithId = Win_IsDlgButtonChecked(dlg, IDC_LABEL) != 0;
    int32_t color = 0;
    if (!Dlg_GetIntInRange(0, VIEW_COLOR_WORD_MAX, dlg, IDC_SHOWDLG_COLOR, &color)) return false;
    // A colour word goes up to 30588, which fits 16 bits; the range check above must stay ahead of
    // this cast.
    s.color = static_cast<int16_t>(color);
    s.colorMode = Win_IsDlgButtonChecked(dlg, IDC_SHOW_COLOR) != 0 ? 1 : 0;
    return true;
}

intptr_t ShowProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    ViewShowSettings& s = *View_ShowSettings();
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 2);
        ViewRecord v;
        // Slot 0 is the active view. With no window, or a record that can't be read, only the
        // all-views box is set, by the window count.
        const int32_t viewId = View_IdOfSlot(0);
        if (View_WindowCount() > 0 && View_ReadRecord(viewId, &v)) View_ShowDialogHeader(dlg, viewId, &v);
        else Dlg_Enable(dlg, IDC_SHOWDLG_ALL_VIEWS, View_WindowCount() > 1);
        for (int32_t k = 0; k < VIEW_SHOW_KINDS; k++) {
            Dlg_Enable(dlg, IDC_KIND_FIRST + k, Available(k));
            // A remembered kind whose entities are all gone from the model is not checked.
            Win_CheckDlgButton(dlg, IDC_KIND_FIRST + k, k == s.kind && Available(k));
        }
        Win_CheckRadioButton(dlg, IDC_ENTITY_COLOR, IDC_SHOW_COLOR,
                             s.colorMode == 1 ? IDC_SHOW_COLOR : IDC_ENTITY_COLOR);
        Dlg_SetInt(dlg, IDC_SHOWDLG_COLOR, s.color);
        Win_CheckDlgButton(dlg, IDC_ERASE, s.eraseFirst != 0);
        Win_CheckDlgButton(dlg, IDC_LABEL, s.labelWithId != 0);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        switch (LOWORD(w)) {
        case IDC_SHOWDLG_PALETTE:
            // The picked colour goes into the settings and the edit field, because OK reads the
            // field again.
            s.color = static_cast<int16_t>(Color_Pick(dlg, static_cast<uint16_t>(s.color)));
            Dlg_SetInt(dlg, IDC_SHOWDLG_COLOR, s.color);
            break;
        case IDOK:
            if (ReadShowDialog(dlg)) Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        // The read runs here for its colour check while the dialog is in use; the dialog stays
        // open whatever the result.
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) ReadShowDialog(dlg);
        return 1;
    default: return 0;
    }
}

// One change-log entry per member of the list, ascending, numbered from 1; then the show paint.
void Paint(int32_t entityType, int32_t list)
{
    int32_t record = 0;
    // The walk starts below the first ID and stops at the first value outside 1 to ID_MAX. A list
    // of 4 and 9 gives record 1 for ID 4 and record 2 for ID 9.
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); id > 0 && id <= ID_MAX;
         id = IdList_Next(DBT_ID_BITS, list, id)) {
        DbChangeEntry e{entityType, SET_MAIN, id, 0, {0, 0, 0}};
        ++record;
        Db_Write(record, &e);
    }
    // The change entries are written even when no view is open; only the paint needs a window.
    if (record == 0 || View_WindowCount() <= 0) return;
    const ViewShowSettings& s = *View_ShowSettings();
    ViewShowOptions& o = View_ShowOptions();
    // The item comes from the stored kind, not from entityType, so the caller has to store the
    // matching kind before it calls Paint.
    o.item = kKindItems[s.kind];
    o.showColor = s.colorMode == 1 ? 1 : 0;
    o.labelWithId = s.labelWithId;
    o.eraseBackground = s.eraseFirst != 0 ? 1 : 0;
    o.color = s.color;
    View_PaintNow(View_IdOfSlot(0), View_AllViews(), 1);
    Pick_ForgetMarkers(0);  // the show is the picture the command leaves
}

}  // namespace

ViewShowSettings* View_ShowSettings()
{
    if (!s_showSet) View_ShowSettingsReset();
    return &s_show;
}

void View_ShowSettingsReset()
{
    // The values are positional: kind 0, the show colour switched on, its colour word, no erasing,
    // labels on. A change to the field order in the struct must be repeated here.
    s_show = ViewShowSettings{0, 1, 24600, 0, 1};
    s_showSet = true;
}

int32_t View_ShowKindOfType(int32_t entityType)
{
    for (int32_t k = 0; k < VIEW_SHOW_KINDS; k++)
        if (kTypes[k] == entityType) return k;
    return -1;
}

bool View_ShowDialog(HWND parent, int32_t entityType, int32_t list)
{
    // Both arguments must be non-zero for the direct path; otherwise the dialog opens. The direct
    // path also changes the remembered kind, so the next dialog starts with it, and it paints with
    // the colour, erase and label settings last used.
    if (entityType != 0 && list != 0) {
        const int32_t kind = View_ShowKindOfType(entityType);
        if (kind < 0) return false;
        View_ShowSettings()->kind = static_cast<int16_t>(kind);
        Paint(entityType, list);
        return true;
    }
    // One set number serves both the ID bits and the ID ranges of the selection.
    const int32_t selection = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    // Cancel still returns true, since false is kept for an entity type outside the seven kinds.
    if (Dlg_Modal(parent, IDD_SHOW, ShowProc) != IDOK) return true;
    const int32_t type = kTypes[View_ShowSettings()->kind];
    const HWND owner = Shell_MainWindow() != 0 ? Shell_MainWindow() : parent;
    const int32_t n = Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(type), type,
                                         STR_SELECT_TO_SHOW, DBT_ID_RANGES, selection, 1, DBT_ID_BITS, selection, 1, 1);
    if (n >= 1) Paint(type, selection);
    // Both sets are deleted whether or not something was painted, so no selection stays behind in
    // the database.
    Db_DeleteSet(DBT_ID_BITS, selection);
    Db_DeleteSet(DBT_ID_RANGES, selection);
    return true;
}
