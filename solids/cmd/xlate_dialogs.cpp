// The option dialogs of the translator launchers: VDA-FS and Unigraphics read options, and the
// alternate IGES read options; each edits the front end's parameter record in place.
#include <cstddef>
#include <cstring>

#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/records/translator_params_record.h"
#include "core/shell.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "input/pick_solid_filter.h"
#include "input/select_entities.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "solids/xlate_launch.h"
#include "solids/cmd/xlate_dialogs.h"
#include "solids/xlate_dialog_hooks.h"

namespace {
// Lets the user edit translator options and connects these dialogs to the code that needs them
// through a table of function pointers. EditOptions picks the procedure for a dialog number and
// runs it modally on the caller's record. Three of those procedures are thin wrappers over
// FlagsDialog, which ties a row of check boxes to bytes of the record, and IgesExtra adds the IGES
// choices that aren't plain flags. The record pointer stays in a static between WM_INITDIALOG and
// the later commands.
enum : int32_t {
    IDC_XLATE_FIRST = 13001,  // the check boxes 13001 on, in record order
    IDC_IGES_NONE = 13006,
    IDC_IGES_AUTOCAD = 13007,
    IDC_IGES_TRIM_FIRST = 13008,  // default, two-dimensional, three-dimensional
    IGES_TRIM_CHOICES = 3,
    VDA_FLAGS = 5,
    IGES_FLAGS = 4,
};

struct XlateDialogState {
    // Not owned, and untyped because the wrappers work on different records; the offset they pass
    // tells FlagsDialog where the flags begin.
    void* record = nullptr;
};
XlateDialogState s_xdlg;

// Runs a dialog over a row of check boxes bound to consecutive record bytes; extra, when given,
// loads (load true) or stores the rest.
intptr_t FlagsDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l, int32_t offset, int32_t count,
                     void (*extra)(HWND, void*, bool))
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        s_xdlg.record = reinterpret_cast<void*>(l);
        if (s_xdlg.record == nullptr) return 1;
        // Box k stands for the byte at offset + k, so the flags must lie side by side in the order
        // of the boxes: 13003 is the third byte.
        const uint8_t* bytes = static_cast<const uint8_t*>(s_xdlg.record) + offset;
        for (int32_t k = 0; k < count; ++k) Win_CheckDlgButton(dlg, IDC_XLATE_FIRST + k, bytes[k] != 0);
        if (extra != nullptr) extra(dlg, s_xdlg.record, true);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK && s_xdlg.record != nullptr) {
            uint8_t* bytes = static_cast<uint8_t*>(s_xdlg.record) + offset;
            // Stores exactly 1 or 0, so a flag loaded with another nonzero value comes back as 1.
            for (int32_t k = 0; k < count; ++k) bytes[k] = Win_IsChecked(dlg, IDC_XLATE_FIRST + k) ? 1 : 0;
            if (extra != nullptr) extra(dlg, s_xdlg.record, false);
            Win_EndDialog(dlg, IDOK);
        } else if (id == IDOK || id == IDCANCEL) {
            // Cancel stores nothing, and OK still closes the dialog when there is no record to
            // store into.
            Win_EndDialog(dlg, id);
        }
        return 1;
    }
    default: return 0;
    }
}

// Loading and storing sit together so that the two mappings between buttons and values stay in
// step.
void IgesExtra(HWND dlg, void* record, bool load)
{
    auto* p = static_cast<IgesParams*>(record);
    if (load) {
        Win_CheckDlgButton(dlg, p->customization == 1 ? IDC_IGES_AUTOCAD : IDC_IGES_NONE, 1);
        // The value becomes an offset to a button ID, so one out of range is shown as the default:
        // 2 checks 13010, while 5 checks 13008.
        const int32_t trim = p->trimCurves >= 0 && p->trimCurves < IGES_TRIM_CHOICES ? p->trimCurves : 0;
        Win_CheckDlgButton(dlg, IDC_IGES_TRIM_FIRST + trim, 1);
        return;
    }
    p->customization = Win_IsChecked(dlg, IDC_IGES_AUTOCAD) ? 1 : 0;
    p->trimCurves = 0;
    for (int32_t k = 0; k < IGES_TRIM_CHOICES; ++k)
        if (Win_IsChecked(dlg, IDC_IGES_TRIM_FIRST + k)) p->trimCurves = k;
}
}  // namespace

intptr_t Xlate_VdaOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // Five bytes from readFreeCurves on belong to boxes 13001 to 13005; a member placed among them
    // would shift the rest.
    return FlagsDialog(dlg, msg, w, l, offsetof(VdaParams, readFreeCurves), VDA_FLAGS, nullptr);
}
intptr_t Xlate_UgOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    return FlagsDialog(dlg, msg, w, l, offsetof(UgParams, readBlanked), 2, nullptr);
}
intptr_t Xlate_AltIgesOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    // The four flags end at 13004, and the choices from 13006 on are left to IgesExtra.
    return FlagsDialog(dlg, msg, w, l, offsetof(IgesParams, readFreeCurves), IGES_FLAGS, IgesExtra);
}

namespace {

bool ChooseFile(HWND owner, char* path, const char* pattern, int32_t titleId, int32_t suffixId, int32_t filterId,
                bool save)
{
    // Opening asks for an existing file, while saving may name a new one.
    return Dlg_ChooseFile(owner, path, pattern, titleId, suffixId, filterId,
                          save ? DLG_FILE_SAVE : DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr);
}

bool EditOptions(int32_t dialog, void* record)
{
    DLGPROC proc = nullptr;
    switch (dialog) {
    case XLATE_DLG_READ_OPTIONS:
    case XLATE_DLG_STEP_READ_OPTIONS: proc = Xlate_ReadOptionsDlgProc; break;
    case XLATE_DLG_ALT_IGES_OPTIONS: proc = Xlate_AltIgesOptionsDlgProc; break;
    case XLATE_DLG_VDA_OPTIONS: proc = Xlate_VdaOptionsDlgProc; break;
    case XLATE_DLG_UG_OPTIONS: proc = Xlate_UgOptionsDlgProc; break;
    // A number without a procedure is refused before Dlg_ModalParam could be given a null one.
    // Callers get the same false as for Cancel.
    default: return false;
    }
    return Dlg_ModalParam(Shell_MainWindow(), dialog, proc, reinterpret_cast<LPARAM>(record)) == IDOK;
}

int32_t SelectSolids(HWND owner, int32_t titleId, int32_t listSet, bool solidFilter)
{
    // The filter is a setting that outlasts the call, so it is turned off again after the
    // selection, whatever that returned.
    if (solidFilter) Pick_SetSolidFilter(true);
    const int32_t selected =
        Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, GRULE_NONE, Grp_TypeToCategory(DBT_SOLID), DBT_SOLID, titleId,
                           DBT_ID_RANGES, listSet, 1, DBT_ID_BITS, listSet, 1, 1);
    if (solidFilter) Pick_SetSolidFilter(false);
    return selected;
}

}  // namespace

void Xlate_InstallDialogs()
{
    // The braces clear the table, so a hook that isn't set below holds no stray value.
    XlateDialogHooks hooks{};
    hooks.chooseFile = ChooseFile;
    hooks.editOptions = EditOptions;
    hooks.selectSolids = SelectSolids;
    Xlate_InstallDialogHooks(hooks);
}
