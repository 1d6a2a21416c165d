// Dialog 398 "Harnik/G Write Options"; see hrn_options_dialog.h.
#include "interfaces/links/cmd/hrn_options_dialog.h"

#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/links/links.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// The boxes and the bit each one adds to the option byte, in the dialog's order.
struct HrnBox {
    int32_t id;
    // Each box needs a bit of its own, distinct from the 32 that the OK branch sets by itself.
    uint8_t bit;
    bool initial;
};
constexpr HrnBox HRN_BOXES[] = {
    {13004, 1, false},  // "Write Geometry Model"
    {13001, 2, true},   // "Write Analysis Model"
    {13002, 4, false},  // "Write Output"
    {13005, 8, false},  // "Write Additional Info"
    {13006, 16, true},  // "Expand Geometric Loads and Constraints"
};
// The three mode buttons must keep consecutive IDs, since a mode is the offset from the first:
// mode 2 is 14203.
constexpr int32_t HRN_MODE_FIRST = 14201;
constexpr int32_t HRN_MODE_LAST = 14203;

intptr_t HrnOptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    HrnDialogState* o = HrnActiveOptions;
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        for (const HrnBox& b : HRN_BOXES) DlgButton_SetChecked(dlg, b.id, b.initial);
        // Without an active link, or with a stored mode outside 0 to 2, the middle button is
        // checked.
        const int32_t mode = o != nullptr && o->mode >= 0 && o->mode <= 2 ? o->mode : 1;
        Win_CheckRadioButton(dlg, HRN_MODE_FIRST, HRN_MODE_LAST, HRN_MODE_FIRST + mode);
        Dlg_FocusControl(dlg, 13001);
        // Returning 0 from WM_INITDIALOG keeps Windows from moving the focus to its default
        // control, so the choice made above stands.
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (o != nullptr) {
                // The byte is built afresh with 32 always set; the initial boxes add 2 and 16,
                // giving 50.
                o->options = 32;
                for (const HrnBox& b : HRN_BOXES)
                    if (Win_IsChecked(dlg, b.id)) o->options |= b.bit;
                o->mode = Dlg_GetRadio(dlg, HRN_MODE_FIRST, HRN_MODE_LAST, 1);
            }
            Win_EndDialog(dlg, IDOK);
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

// HrnActiveOptions has to be set before this call, or OK closes the dialog without storing
// anything.
intptr_t Hrn_OptionsDialog(HWND owner) { return Dlg_Modal(owner, HRN_IDD_OPTIONS, HrnOptionsProc); }
