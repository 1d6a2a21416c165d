// The group operation commands (copy, not, condense, and, or, exclusive or): dialog 113 with the
// new group's ID and title, the other group and the evaluation choices, then the operation.
#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"
#include "input/dialog_fields.h"
#include "input/dialog_lists.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Runs one shared dialog for all the group operations and stores the outcome under the group ID
// entered there. Each command hands its operation code to RunOperation, which puts it in the
// settings behind Op(); the dialog procedure picks caption and fields from that code, and on OK
// leaves the entries in the same settings. RunOperation then evaluates the source groups, reads
// them back, combines them and writes the result. Codes from OP_AND upwards are treated as
// two-group operations throughout, so the numbering of the codes matters.
enum : int32_t {
    IDD_OPERATION = 113,
    IDC_OP_ACTIVE = 30000,
    IDC_OP_NEW_ID = 11001,
    IDC_OP_TITLE = 11401,
    IDC_OP_OTHER_LABEL = 17001,
    IDC_OP_OTHER = 19000,
    IDC_OP_EVAL_ACTIVE = 13001,
    IDC_OP_EVAL_OTHER = 13002,
    STR_CAPTION_COPY = 11963,
    // The captions count on from the copy one: 11964 for not, 11965 condense, 11966 and, 11967 or,
    // 11968 exclusive or. Inserting a name in between shifts all that follow.
    STR_CAPTION_NOT,
    STR_CAPTION_CONDENSE,
    STR_CAPTION_AND,
    STR_CAPTION_OR,
    STR_CAPTION_XOR,
};

GroupOperationSettings& Op() { return *Grp_OperationSettings(); }

int32_t CaptionId(int32_t state)
{
    switch (state) {
    case OP_COPY: return STR_CAPTION_COPY;
    case OP_NOT: return STR_CAPTION_NOT;
    case OP_CONDENSE: return STR_CAPTION_CONDENSE;
    case OP_AND: return STR_CAPTION_AND;
    case OP_OR: return STR_CAPTION_OR;
    default: return STR_CAPTION_XOR;
    }
}

bool OperationRead(HWND dlg, bool apply)
{
    const bool evalActive = Win_IsDlgButtonChecked(dlg, IDC_OP_EVAL_ACTIVE) != 0;
    // One-group operations hide this box, so for them it counts as off whatever its state.
    const bool evalOther = Op().state >= OP_AND && Win_IsDlgButtonChecked(dlg, IDC_OP_EVAL_OTHER) != 0;
    int32_t newId = 0;
    if (!Dlg_GetEntityId(1, DBT_GROUP, 1, dlg, IDC_OP_NEW_ID, &newId)) return false;
    char title[DLG_TEXT_SIZE] = "";
    Dlg_GetText(dlg, IDC_OP_TITLE, title, sizeof title);
    int32_t other = 0;
    if (Op().state >= OP_AND) {
        if (!Dlg_GetEntityId(0, DBT_GROUP, 1, dlg, IDC_OP_OTHER, &other)) return false;
        // A group cannot be combined with itself: the entry is refused and the focus is asked back
        // to the other group's field.
        if (other == Grp_ActiveGroup()) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_GRP_SAME_GROUP);
            Dlg_RequestFocus(dlg, IDC_OP_OTHER);
            return false;
        }
    }
    // The settings change only after every check has passed, so a refused entry leaves the earlier
    // ones whole.
    if (apply) {
        Op().evalActive = evalActive;
        Op().evalOther = evalOther;
        Op().newId = newId;
        std::memset(Op().title, 0, sizeof Op().title);
        // Copying at most the field size less one into the zeroed field cuts a longer title and
        // keeps the terminating zero.
        std::memcpy(Op().title, title, std::min(std::strlen(title), sizeof Op().title - 1));
        Op().otherId = other;
    }
    return true;
}

intptr_t OperationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        char caption[DLG_TEXT_SIZE];
        Msg_LoadString(CaptionId(Op().state), caption, sizeof caption);
        Win_SetWindowText(dlg, caption);
        Dlg_SetEntityTitle(dlg, IDC_OP_ACTIVE, DBT_GROUP, 1, Grp_ActiveGroup());
        Dlg_SetInt(dlg, IDC_OP_NEW_ID, Grp_NextFreeGroupId(1));
        const bool two = Op().state >= OP_AND;
        for (int32_t id : {IDC_OP_OTHER_LABEL, IDC_OP_OTHER, IDC_OP_EVAL_OTHER}) Dlg_ShowEnable(dlg, id, two);
        if (two) Dlg_FillEntityCombo(dlg, IDC_OP_OTHER, DBT_GROUP);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK) {
            // A refused entry leaves the dialog open for correction.
            if (OperationRead(dlg, true)) Win_EndDialog(dlg, IDOK);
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

bool RunOperation(int32_t state)
{
    const int32_t activeId = Grp_ActiveGroup();
    GroupRecord active;
    // This read only proves that the active group exists before the dialog opens; the record is
    // read again after evaluation.
    if (!Grp_Read(activeId, &active)) return false;
    Op().state = state;
    // Leaving the dialog without OK counts as success, and no group is evaluated or written.
    if (Dlg_Modal(Shell_MainWindow(), IDD_OPERATION, OperationDlgProc) != IDOK) return true;
    uint8_t evaluated = 0;
    if (!Grp_Evaluate(activeId, Op().evalActive ? 1 : 0, &evaluated)) return false;
    GroupRecord other{};
    if (state >= OP_AND && !Grp_Evaluate(Op().otherId, Op().evalOther ? 1 : 0, &evaluated)) return false;
    // The records are read only now because evaluation works on the stored groups by ID, and the
    // copy read earlier predates it.
    if (!Grp_Read(activeId, &active)) return false;
    if (state >= OP_AND && !Grp_Read(Op().otherId, &other)) return false;
    GroupRecord result;
    if (!Grp_BuildOperationResult(state, active, other, &result)) return false;
    // The new group still has to be evaluated, except a copy, which keeps the flags it was built
    // with.
    if (state != OP_COPY) Grp_SetPending(&result);
    std::memset(result.title, 0, sizeof result.title);
    std::memcpy(result.title, Op().title, std::min(std::strlen(Op().title), sizeof result.title - 1));
    return Grp_Write(Op().newId, &result);
}

}  // namespace

bool Grp_CopyCmd() { return RunOperation(OP_COPY); }
bool Grp_NotCmd() { return RunOperation(OP_NOT); }
bool Grp_CondenseCmd() { return RunOperation(OP_CONDENSE); }
bool Grp_AndCmd() { return RunOperation(OP_AND); }
bool Grp_OrCmd(bool unionFlag) { return RunOperation(unionFlag ? OP_OR : OP_XOR); }
