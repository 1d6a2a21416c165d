// The print setup dialog: template "PrintSetupDialog" of the resources, listing the printers its
// caller knows, with the page orientation.
#include "platform/win/win_dialog.h"
#include "platform/win/win_internal.h"

namespace {

constexpr int32_t ID_PRINTER = 1136, ID_PORTRAIT = 1056, ID_LANDSCAPE = 1057;

WinPrintSetup* s_setup = nullptr;  // the choice of the dialog that is open

intptr_t PrintSetupProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    WinPrintSetup* setup = s_setup;
    if (setup == nullptr) return FALSE;
    switch (msg) {
    case WM_INITDIALOG: {
        for (int32_t i = 0; i < setup->printerCount; i++)
            Win_SendDlgItemMessage(dlg, ID_PRINTER, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(setup->printers[i]));
        const int32_t shown = setup->printer >= 0 && setup->printer < setup->printerCount ? setup->printer : 0;
        Win_SendDlgItemMessage(dlg, ID_PRINTER, CB_SETCURSEL, static_cast<WPARAM>(shown), 0);
        Win_CheckRadioButton(dlg, ID_PORTRAIT, ID_LANDSCAPE, setup->landscape ? ID_LANDSCAPE : ID_PORTRAIT);
        if (setup->hook != nullptr) setup->hook(dlg, msg, w, l);
        return TRUE;
    }
    case WM_COMMAND:
        if (LOWORD(w) == IDOK) {
            const intptr_t chosen = Win_SendDlgItemMessage(dlg, ID_PRINTER, CB_GETCURSEL, 0, 0);
            if (chosen >= 0 && chosen < setup->printerCount) setup->printer = static_cast<int32_t>(chosen);
            setup->landscape = Win_IsDlgButtonChecked(dlg, ID_LANDSCAPE) != 0;
            Win_EndDialog(dlg, IDOK);
            return TRUE;
        }
        if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

}  // namespace

bool Win_PrintSetupDialog(WinPrintSetup* setup)
{
    if (setup == nullptr || setup->printers == nullptr || setup->printerCount <= 0) return false;
    const ResDialog* t = Res_FindDialogNamed("PrintSetupDialog");
    if (t == nullptr) return false;
    WinPrintSetup work = *setup;
    WinPrintSetup* outer = s_setup;
    s_setup = &work;
    const intptr_t r = Win_DialogBox(setup->owner, t, PrintSetupProc, reinterpret_cast<LPARAM>(&work));
    s_setup = outer;
    if (r != IDOK) return false;
    *setup = work;
    return true;
}
