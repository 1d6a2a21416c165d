// Mod_RenumberCmd: the caller's-list form with its fixed options, and the interactive form of the
// Modify/Renumber menu (output question, selection into list 1, dialog 168 "Renumber To").
#include <cstdlib>
#include <initializer_list>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/shell.h"
#include "core/util/csys_transform.h"
#include "core/group_codes.h"
#include "editing/modify/mod_renumber.h"
#include "editing/modify/cmd/mod_renumber_cmd.h"
#include "editing/select_method.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks how to renumber the selected entities and runs the renumbering. RenumberInteractively,
// installed as a hook, selects into list 1, resets s_dialog, sets its entity type and opens the
// dialog. The dialog procedure shapes its controls by that type and, on OK, writes the checked
// choices back to s_dialog, from where they go to Renum_Run. As s_dialog is shared, the type must
// be set before the dialog opens, and only one such dialog can be up at a time.
enum : int32_t {
    IDD_RENUMBER = 168,
    IDC_START = 11001,
    IDC_RENUMBER_INCREMENT = 11002,
    IDC_METHOD_FIRST = 14001,
    IDC_METHOD_COLOR = 14003,
    IDC_METHOD_X = 14005,
    IDC_METHOD_Z = 14007,
    IDC_METHOD_REFERENCED = 14008,
    IDC_METHOD_TYPE = 14009,
    IDC_METHOD_LAST = 14010,
    IDC_CSYS_LABEL = 17002,
    IDC_RENUMBER_CSYS = 19501,
    IDC_RENUMBER_ABSOLUTE = 13002,
    IDC_RENUMBER_ASCENDING = 14101,
    IDC_RENUMBER_DESCENDING = 14102,
    IDC_VERIFY = 13001,
    IDC_RENUMBER_OFFSET = 13003,
};
constexpr int32_t MSG_ASK_RENUMBER_OUTPUT = 15138;
constexpr int32_t PROMPT_SELECT_TO_RENUMBER = 20160;

// The choices of dialog 168 while it is up.
RenumberOptions s_dialog;

// These types offer only the first two methods, 14001 and 14002, and are selected without the
// groups mode.
bool IsSetType(int32_t type)
{
    return type == DBT_LOAD_SET || type == DBT_CONSTRAINT_SET || type == DBT_GROUP || type == DBT_OUTPUT_SET;
}

// Decides whether the X, Y and Z methods, the system combo and the absolute value box are offered.
bool HasCoordinateMethods(int32_t type) { return type == DBT_NODE || type == DBT_ELEMENT || type == DBT_CSYS; }

// The active coordinate system, or 0 without a model header.
int32_t ActiveRenumberCsys()
{
    const ModelHeader* h = Db_Header();
    return h == nullptr ? 0 : h->activeId[DBT_CSYS];
}

// Names the three coordinate methods after the kind of system in the combo. atoi reads the leading
// digits, so text starting with 12 gives system 12; empty text gives 0, and a negative kind falls
// back to the labels of kind 0.
void RenumberLabels(HWND dlg)
{
    char text[DLG_TEXT_SIZE] = "";
    const int32_t csys = Dlg_GetText(dlg, IDC_RENUMBER_CSYS, text, sizeof text) > 0 ? std::atoi(text) : 0;
    const int32_t kind = Csys_Type(csys);
    Dlg_SetCoordLabels(dlg, IDC_METHOD_X, IDC_METHOD_X + 1, IDC_METHOD_Z, kind < 0 ? 0 : kind, false);
}

// The controls the type offers, shown or hidden once at initialisation.
void ShowTypeControls(HWND dlg, int32_t type)
{
    // The same rules by type are repeated in OffsetEnable; a change here must be made there too.
    if (IsSetType(type)) {
        for (int32_t id = IDC_METHOD_COLOR; id <= IDC_METHOD_LAST; ++id) Dlg_ShowEnable(dlg, id, false);
    } else if (!HasCoordinateMethods(type)) {
        for (int32_t id = IDC_METHOD_X; id <= IDC_METHOD_Z; ++id) Dlg_ShowEnable(dlg, id, false);
        Dlg_ShowEnable(dlg, IDC_METHOD_LAST, false);
        if (type == DBT_MATERIAL) Dlg_ShowEnable(dlg, IDC_METHOD_REFERENCED, false);
        // One button serves two types: it reads Material for properties and Property for elements.
        if (type == DBT_PROPERTY) Win_SetDlgItemText(dlg, IDC_METHOD_REFERENCED, "Material");
    } else if (type == DBT_ELEMENT) {
        Win_SetDlgItemText(dlg, IDC_METHOD_REFERENCED, "Property");
    } else {
        // Nodes and coordinate systems are left here; they keep the coordinate methods but not the
        // last two.
        Dlg_ShowEnable(dlg, IDC_METHOD_TYPE, false);
        Dlg_ShowEnable(dlg, IDC_METHOD_LAST, false);
    }
    if (!HasCoordinateMethods(type))
        for (int32_t id : {IDC_CSYS_LABEL, IDC_RENUMBER_CSYS, IDC_RENUMBER_ABSOLUTE}) Dlg_ShowEnable(dlg, id, false);
}

// A constant offset keeps the ID order: increment, order, methods, system and absolute value go grey.
void OffsetEnable(HWND dlg, int32_t type)
{
    // True while the offset box is unticked; the other choices then matter and stay enabled.
    const bool free = Win_IsDlgButtonChecked(dlg, IDC_RENUMBER_OFFSET) == 0;
    Dlg_Enable(dlg, IDC_RENUMBER_INCREMENT, free);
    Dlg_Enable(dlg, IDC_RENUMBER_ASCENDING, free);
    Dlg_Enable(dlg, IDC_RENUMBER_DESCENDING, free);
    for (int32_t id = IDC_METHOD_FIRST; id <= IDC_METHOD_LAST; ++id) {
        // Repeats the choices of ShowTypeControls, so that unticking the offset box does not
        // enable a button that is hidden for this type. For a material, 14008 is skipped, and so
        // are 14005 to 14007 and 14010.
        const bool offered =
            !(IsSetType(type) && id >= IDC_METHOD_COLOR) &&
            !(!HasCoordinateMethods(type) && ((id >= IDC_METHOD_X && id <= IDC_METHOD_Z) || id == IDC_METHOD_LAST)) &&
            !(type == DBT_MATERIAL && id == IDC_METHOD_REFERENCED) &&
            !((type == DBT_NODE || type == DBT_CSYS) && (id == IDC_METHOD_TYPE || id == IDC_METHOD_LAST));
        if (offered) Dlg_Enable(dlg, id, free);
    }
    if (HasCoordinateMethods(type)) {
        Dlg_Enable(dlg, IDC_RENUMBER_CSYS, free);
        Dlg_Enable(dlg, IDC_RENUMBER_ABSOLUTE, free);
    }
}

// Works on a copy and stores it at the end, so a rejected field leaves s_dialog as it was. False
// keeps the dialog open.
bool RenumberRead(HWND dlg)
{
    RenumberOptions o = s_dialog;
    // Coordinate systems start at 3, matching the value the dialog proposes at initialisation.
    const int32_t lowest = o.entityType == DBT_CSYS ? 3 : 1;
    if (!Dlg_GetIntInRange(lowest, ID_MAX, dlg, IDC_START, &o.startId)) return false;
    o.constantOffset = Win_IsDlgButtonChecked(dlg, IDC_RENUMBER_OFFSET) != 0;
    // With a constant offset the increment field is grey, so its text must not be able to block
    // OK.
    if (!o.constantOffset && !Dlg_GetIntInRange(1, ID_MAX, dlg, IDC_RENUMBER_INCREMENT, &o.increment)) return false;
    // The index of the button becomes the sort method itself, so the order of the buttons must
    // match the RENUM_SORT values. Button 14005, for example, has index 4.
    o.sortMethod = Dlg_GetRadio(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, 0);
    o.ascending = Dlg_GetRadio(dlg, IDC_RENUMBER_ASCENDING, IDC_RENUMBER_DESCENDING, 0) == 0;
    o.sortCsys = 0;
    // The system is read only for a coordinate sort; for the others its text does not matter and 0
    // is stored.
    if (o.sortMethod >= RENUM_SORT_X && o.sortMethod <= RENUM_SORT_Z &&
        !Dlg_GetEntityId(0, DBT_CSYS, SET_MAIN, dlg, IDC_RENUMBER_CSYS, &o.sortCsys))
        return false;
    o.verify = Win_IsDlgButtonChecked(dlg, IDC_VERIFY) != 0;
    o.absoluteValue = Win_IsDlgButtonChecked(dlg, IDC_RENUMBER_ABSOLUTE) != 0;
    // Comes last on purpose: greyed buttons still hold their old state, and this overrides what
    // was read from them.
    if (o.constantOffset) {
        o.ascending = 1;
        o.sortMethod = RENUM_SORT_ORIGINAL_ID;
        o.increment = 1;
    }
    s_dialog = o;
    return true;
}

}  // namespace

// Relies on s_dialog.entityType being set before the dialog opens; controls, labels and limits
// follow from it.
intptr_t Renum_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    const int32_t type = s_dialog.entityType;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_SetInt(dlg, IDC_START, type == DBT_CSYS ? 3 : 1);
        Dlg_SetInt(dlg, IDC_RENUMBER_INCREMENT, 1);
        Win_CheckRadioButton(dlg, IDC_METHOD_FIRST, IDC_METHOD_LAST, IDC_METHOD_FIRST);
        Win_CheckRadioButton(dlg, IDC_RENUMBER_ASCENDING, IDC_RENUMBER_DESCENDING, IDC_RENUMBER_ASCENDING);
        Dlg_FillEntityCombo(dlg, IDC_RENUMBER_CSYS, DBT_CSYS);
        // Must precede RenumberLabels, which reads the system from the combo text.
        Dlg_SetEntityTitle(dlg, IDC_RENUMBER_CSYS, DBT_CSYS, SET_MAIN, ActiveRenumberCsys());
        ShowTypeControls(dlg, type);
        RenumberLabels(dlg);
        OffsetEnable(dlg, type);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (RenumberRead(dlg)) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_RENUMBER_OFFSET) {
            OffsetEnable(dlg, type);
        } else if (id == IDC_RENUMBER_CSYS && HIWORD(w) == CBN_SELCHANGE) {
            RenumberLabels(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

namespace {

// The interactive form of Mod_RenumberCmd: the output question, the selection into list 1 and
// dialog 168, then the run.
bool RenumberInteractively(HWND owner, int32_t entityType, RenumberFixup fixup)
{
    const HWND window = owner != 0 ? owner : Shell_MainWindow();
    // The question is put only for nodes and elements, and only if at least one output set exists.
    if ((entityType == DBT_NODE || entityType == DBT_ELEMENT) &&
        !Id_IsNone(Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)) &&
        Msg_Ask(MB_YESNO | MB_ICONQUESTION, MSG_ASK_RENUMBER_OUTPUT) != 1)
        return false;

    constexpr int32_t SELECTION = 1;
    // Called on each way out after the selection, so list 1 does not carry ids into a later
    // command.
    auto endSelection = [] {
        Db_DeleteSet(DBT_ID_BITS, SELECTION);
        Db_DeleteSet(DBT_ID_RANGES, SELECTION);
    };
    const int32_t selected =
        Dlg_SelectEntities(window, IsSetType(entityType) ? SEL_MODE_IDS : SEL_MODE_IDS_GROUPS, SELECT_METHOD_IDS,
                           Grp_TypeToCategory(entityType), entityType, PROMPT_SELECT_TO_RENUMBER, DBT_ID_RANGES,
                           SELECTION, 1, DBT_ID_BITS, SELECTION, 1, 1);
    if (selected < 1) {
        endSelection();
        return true;
    }
    // Starts from defaults each time, so choices from an earlier run are not carried over.
    s_dialog = RenumberOptions{};
    s_dialog.entityType = entityType;
    if (Dlg_Modal(window, IDD_RENUMBER, Renum_OptionsDlgProc) != IDOK) {
        endSelection();
        return true;
    }
    // The run gets its own copy, independent of the dialog's shared state.
    const RenumberOptions chosen = s_dialog;
    const bool ok = Renum_Run(&chosen, fixup, SELECTION);
    endSelection();
    return ok;
}

}  // namespace

// Until this has run, Mod_RenumberCmd has no interactive form from here to call.
void Mod_InstallRenumberHooks() { Mod_SetRenumberDialog(RenumberInteractively); }
