// Select View Position (95).
#include "views/view_position.h"

#include <cstdio>

#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Asks for an X and a Y percentage in a modal dialog and hands them back only on OK. The entry
// function copies the caller's values into the static s_pos, the dialog procedure fills its fields
// from there and writes accepted values back, and the entry function copies them out. With a
// single s_pos, two such dialogs must not be open at once.
constexpr int32_t IDD_POSITION = 95, IDC_POSITION_X = 11601, IDC_Y = 11602;

struct PositionState {
    double x, y;
    int32_t suffix;
};
PositionState s_pos;

intptr_t PositionProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        char caption[160], suffix[80] = "";
        Win_GetWindowText(dlg, caption, sizeof caption);
        if (s_pos.suffix > 0) Msg_LoadString(s_pos.suffix, suffix, sizeof suffix);
        char full[256];
        std::snprintf(full, sizeof full, "%s%s", caption, suffix);
        Win_SetWindowText(dlg, full);
        Dlg_SetReal(dlg, IDC_POSITION_X, s_pos.x, 10, 7);
        Dlg_SetReal(dlg, IDC_Y, s_pos.y, 10, 7);
        Win_SetFocus(Win_GetDlgItem(dlg, IDC_POSITION_X));
        // 0 tells the dialog manager to keep the focus set just above; 1 would let it choose the
        // control itself.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            double x = 0, y = 0;
            // Both values go to locals first, so a bad Y leaves s_pos untouched and the dialog
            // open.
            if (Dlg_GetRealInRange(0, 100, dlg, IDC_POSITION_X, &x) && Dlg_GetRealInRange(0, 100, dlg, IDC_Y, &y)) {
                s_pos.x = x;
                s_pos.y = y;
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

bool View_SelectPositionDialog(HWND parent, double* x, double* y, int32_t suffixId)
{
    s_pos = PositionState{*x, *y, suffixId};
    if (Dlg_Modal(parent, IDD_POSITION, PositionProc) != IDOK) return false;
    *x = s_pos.x;
    *y = s_pos.y;
    return true;
}
