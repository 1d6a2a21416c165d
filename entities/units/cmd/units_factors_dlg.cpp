// Dialog 83 on a table of unit conversion factors: base and derived factors shown and read,
// Calculate, Reset, Invert, and Load and Save of the conversion factor file.
#include "entities/units/cmd/units_factors_dlg.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Shows and edits a unit factor table in a modal dialog. Units_FactorsDialog parks the caller's
// table in s_units, and the dialog procedure resets it, fills the fields from it and handles the
// buttons. Text goes back into the table only through Units_ReadDlg, which must succeed before OK,
// Calculate or Save proceeds. Calculate, Reset, Invert and Load change the caller's table at once,
// so after Cancel the table may differ from its reset state and the caller has to go by the return
// value.
constexpr int32_t MSG_RECALCULATE = 15034;
// Both IDs start a run of consecutive fields: base factors first, derived ones after UNITS_BASE.
// Derived row 2, for instance, has its multiplier at 10501 + UNITS_BASE + 2, so the dialog's
// control numbers must stay contiguous.
constexpr int32_t DLG_UNITS = 83, IDC_MULTIPLY = 10501, IDC_UNITS_ADD = 11401;
constexpr int32_t IDC_CALCULATE = 12503, IDC_UNITS_RESET = 12504, IDC_INVERT = 12001, IDC_UNITS_LOAD = 12507,
                  IDC_UNITS_SAVE = 12509;
constexpr int32_t STR_LOAD_TITLE = 20140, STR_SAVE_TITLE = 20141, STR_FILTER = 21311;

struct UnitsDlgState {
    UnitFactorTable* table;
};
// Dlg_Modal is given no table argument, so the procedure finds its table here; one dialog at a
// time can use it.
UnitsDlgState s_units;

void ShowFactor(HWND dlg, int32_t id, double v) { Dlg_SetReal(dlg, id, v, 15, 10); }

}  // namespace

void Units_FillDlg(HWND dlg, bool base, bool derived, UnitFactorTable* t)
{
    if (base)
        for (int32_t k = 0; k < UNITS_BASE; ++k) {
            ShowFactor(dlg, IDC_MULTIPLY + k, t->BaseFactor(k));
            ShowFactor(dlg, IDC_UNITS_ADD + k, t->BaseOffset(k));
        }
    if (derived)
        for (int32_t k = 0; k < UNITS_DERIVED; ++k) {
            ShowFactor(dlg, IDC_MULTIPLY + UNITS_BASE + k, t->Factor(k));
            ShowFactor(dlg, IDC_UNITS_ADD + UNITS_BASE + k, t->Offset(k));
        }
}

bool Units_ReadDlg(HWND dlg, bool base, bool derived, UnitFactorTable* t)
{
    // Fields are read into a copy, so a rejected field leaves the table untouched, even when
    // earlier fields were good. Multipliers must be nonzero; offsets may be zero.
    UnitFactorTable r = *t;
    if (base)
        for (int32_t k = 0; k < UNITS_BASE; ++k)
            if (!Dlg_GetRealNonZero(dlg, IDC_MULTIPLY + k, &r.BaseFactor(k)) ||
                !Dlg_GetReal(dlg, IDC_UNITS_ADD + k, &r.BaseOffset(k)))
                return false;
    if (derived)
        for (int32_t k = 0; k < UNITS_DERIVED; ++k)
            if (!Dlg_GetRealNonZero(dlg, IDC_MULTIPLY + UNITS_BASE + k, &r.Factor(k)) ||
                !Dlg_GetReal(dlg, IDC_UNITS_ADD + UNITS_BASE + k, &r.Offset(k)))
                return false;
    *t = r;
    return true;
}

intptr_t Units_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    UnitFactorTable* t = s_units.table;
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Units_Reset(t);
        Units_FillDlg(dlg, true, true, t);
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        switch (LOWORD(w)) {
        case IDOK:
            if (!Units_ReadDlg(dlg, true, true, t)) break;
            // Answering 1 recomputes the derived factors from the base ones, replacing derived
            // values typed by hand. The second button is the default, so a plain Enter does not
            // pick the first.
            if (Msg_Ask(MB_YESNO | MB_DEFBUTTON2, MSG_RECALCULATE) == 1) Units_Derive(t);
            Win_EndDialog(dlg, IDOK);
            break;
        case IDCANCEL: Win_EndDialog(dlg, IDCANCEL); break;
        case IDC_CALCULATE:
            // Only base fields are read, since the derived ones are about to be overwritten and
            // need not be valid.
            if (Units_ReadDlg(dlg, true, false, t)) {
                Units_Derive(t);
                Units_FillDlg(dlg, false, true, t);
            }
            break;
        case IDC_UNITS_RESET:
            Units_Reset(t);
            Units_FillDlg(dlg, true, true, t);
            break;
        case IDC_INVERT:
            Units_Invert(t);
            Units_FillDlg(dlg, true, true, t);
            break;
        case IDC_UNITS_LOAD: {
            char path[FILE_MAX_PATH] = "*.CF";
            if (Dlg_ChooseFile(dlg, path, "*.CF", STR_LOAD_TITLE, 0, STR_FILTER, 17, nullptr, nullptr)) {
                Units_LoadFactors(path, t);
                Units_FillDlg(dlg, true, true, t);
            }
            break;
        }
        case IDC_UNITS_SAVE: {
            if (!Units_ReadDlg(dlg, true, true, t)) break;
            char path[FILE_MAX_PATH] = "*.CF";
            if (Dlg_ChooseFile(dlg, path, "*.CF", STR_SAVE_TITLE, 0, STR_FILTER, 2, nullptr, nullptr))
                Units_SaveFactors(path, t);
            break;
        }
        default: break;
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case DLG_CHECK_REQUEST:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) {
            // The scratch copy lets the fields be checked without storing anything.
            UnitFactorTable scratch = *t;
            Units_ReadDlg(dlg, true, true, &scratch);
        }
        return 1;
    default: return 0;
    }
}

bool Units_FactorsDialog(HWND window, UnitFactorTable* t)
{
    // Must be set before the dialog opens, because WM_INITDIALOG already resets and shows this
    // table.
    s_units.table = t;
    return Dlg_Modal(window, DLG_UNITS, Units_DlgProc) == IDOK;
}
