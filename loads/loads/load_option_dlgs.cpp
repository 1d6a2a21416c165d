// Option dialogs of the load command.
#include "loads/loads/load_option_dlgs.h"

#include <cmath>
#include <cstdlib>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "input/vector_dialog.h"
#include "loads/loads/load_entry_state.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs the dialog that gives a directional flux either a constant vector or up to three functions
// of time. The block's address arrives with WM_INITDIALOG, is kept in the window's user data and
// is fetched again on OK. The two radio buttons decide which fields are enabled and which are
// read, and the block changes only when all of those pass.
constexpr int32_t DLG_DIRECTIONAL = 260, IDC_CONSTANT = 14001, IDC_TIME = 14002, IDC_X = 10501, IDC_FX = 19528;
constexpr int32_t IDC_VECTOR = 12001, STR_NONE = 20409, STR_VECTOR_PROMPT = 21925, MSG_ZERO_VECTOR = 10032;
constexpr double VECTOR_LIMIT = 1e-8;

// Valid only after WM_INITDIALOG has stored the pointer; the block must outlive the dialog.
LoadEntryState* Block(HWND dlg) { return reinterpret_cast<LoadEntryState*>(Win_GetWindowLong(dlg, GWL_USERDATA)); }

void EnableDirectional(HWND dlg) {
    const bool time = Win_IsDlgButtonChecked(dlg, IDC_TIME) != 0;
    for (int32_t i = 0; i < 3; ++i) {
        Dlg_Enable(dlg, IDC_X + i, !time);
        Dlg_Enable(dlg, IDC_FX + i, time);
    }
    Dlg_Enable(dlg, IDC_VECTOR, !time);
}

// Edits a copy of the load, so a rejected field leaves the block as it was and the dialog open.
bool ReadDirectional(HWND dlg, LoadEntryState* b) {
    LoadRecord r = b->rec.load;
    if (Win_IsDlgButtonChecked(dlg, IDC_TIME) == 0) {
        for (int32_t i = 0; i < 3; ++i)
            if (!Dlg_GetReal(dlg, IDC_X + i, &r.value2[i])) return false;
        // The length serves only to reject a zero vector; the components are stored as typed. 3,
        // 0, 4 has length 5 and stays 3, 0, 4.
        const double len = std::sqrt(r.value2[0] * r.value2[0] + r.value2[1] * r.value2[1] + r.value2[2] * r.value2[2]);
        if (len < VECTOR_LIMIT) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_ZERO_VECTOR);
            Dlg_RequestFocus(dlg, IDC_X);
            return false;
        }
        // Any function left set would make the dialog open in the time mode next time.
        for (int32_t& f : r.function2) f = 0;
    } else {
        for (int32_t i = 0; i < 3; ++i) {
            char text[DLG_TEXT_SIZE] = "";
            Dlg_GetText(dlg, IDC_FX + i, text, sizeof text);
            r.function2[i] = std::atoi(text);
            // 0 means no function for that component and is not looked up.
            if (r.function2[i] != 0 && !Dlg_GetEntityId(0, DBT_FUNCTION, SET_MAIN, dlg, IDC_FX + i, &r.function2[i]))
                return false;
        }
    }
    b->rec.load = r;
    return true;
}

}  // namespace

intptr_t Load_DirectionalFluxDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l) {
    switch (msg) {
    case WM_INITDIALOG: {
        Win_SetWindowLong(dlg, GWL_USERDATA, static_cast<intptr_t>(l));
        const LoadRecord& r = Block(dlg)->rec.load;
        Dlg_InitPlacement(dlg, 0, 0);
        bool anyFunction = false;
        for (int32_t i = 0; i < 3; ++i) {
            Dlg_FillEntityComboNone(dlg, IDC_FX + i, DBT_FUNCTION, STR_NONE, r.function2[i]);
            Dlg_SetReal(dlg, IDC_X + i, r.value2[i], 0, 0);
            anyFunction = anyFunction || r.function2[i] != 0;
        }
        // The button must be checked before EnableDirectional, which reads it to choose the
        // fields.
        Win_CheckRadioButton(dlg, IDC_CONSTANT, IDC_TIME, anyFunction ? IDC_TIME : IDC_CONSTANT);
        // Time dependence can be chosen only if the model has at least one function.
        Dlg_Enable(dlg, IDC_TIME, !Id_IsNone(Db_NextId(0, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1)));
        EnableDirectional(dlg);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            if (ReadDirectional(dlg, Block(dlg))) Win_EndDialog(dlg, IDOK);
        } else if (id == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        } else if (id == IDC_CONSTANT || id == IDC_TIME) {
            EnableDirectional(dlg);
        } else if (id == IDC_VECTOR) {
            // The vector starts as a unit Z direction. Direction times length goes to the fields:
            // 0, 0, 1 with length 2.5 gives 0, 0, 2.5.
            double base[3] = {0, 0, 0}, dir[3] = {0, 0, 1}, length = 1.0;
            if (Dlg_DefineVector(dlg, STR_VECTOR_PROMPT, false, &length, base, dir))
                for (int32_t i = 0; i < 3; ++i) Dlg_SetReal(dlg, IDC_X + i, dir[i] * length, 0, 0);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

intptr_t Load_RunDirectionalFluxDlg(HWND parent, LoadEntryState* block) {
    return Dlg_ModalParam(parent, DLG_DIRECTIONAL, Load_DirectionalFluxDlgProc, reinterpret_cast<LPARAM>(block));
}
