// Solver messages of a results read: message records of type 93 and the two review dialogs.
#include "results/solver_messages.h"
#include "results/cmd/solver_messages_cmd.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/output_record.h"
#include "core/util/line_reader.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

// Shows the solver messages of a results read in two steps: a summary with a count per severity,
// then, if the user confirms it, a list of the messages with the lines around the selected one.
// Out_ReviewMessagesCmd drives both dialogs and clears the messages on every way out. The dialogs
// share s_review, which holds the help hook and whether the help button is hidden. List positions
// double as message indices, so the details dialog keeps no table of its own.
enum : int32_t {
    IDD_REVIEW = 277,
    IDD_DETAILS = 272,
    IDC_FATAL_LABEL = 17000,
    IDC_WARNING_LABEL = 17001,
    IDC_INFO_LABEL = 17002,
    IDC_FATAL_COUNT = 17003,
    IDC_WARNING_COUNT = 17004,
    IDC_INFO_COUNT = 17005,
    IDC_MESSAGES = 18000,
    IDC_SOLVER_DETAILS = 18001,
    IDC_LINES = 11401,
    IDC_HELP = 12001,
};
constexpr int32_t MSG_NO_MESSAGES = 10716;  // "No Errors or Messages Found in File."
// The Win32 message LB_SETHORIZONTALEXTENT. A list box does not work out the width of its strings
// itself, so long lines can be scrolled sideways only after this is set.
constexpr UINT LB_SET_HORIZONTAL_EXTENT = 0x0194;
constexpr int32_t DEFAULT_DETAIL_LINES = 10;

// The two fields live differently: hideHelp is set anew by each review command, while help stays
// installed until Out_SolverMessagesReset.
struct ReviewState {
    bool hideHelp;
    int32_t (*help)(int32_t context);
};
ReviewState s_review{};

// A count of 0 is still written, but it and its label are greyed.
void ShowCount(HWND dlg, int32_t countId, int32_t labelId, int32_t count)
{
    Dlg_SetInt(dlg, countId, count);
    Dlg_Enable(dlg, countId, count != 0);
    Dlg_Enable(dlg, labelId, count != 0);
}

intptr_t ReviewDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        ShowCount(dlg, IDC_FATAL_COUNT, IDC_FATAL_LABEL, Out_MessageCount(OUT_SOLVER_FATAL));
        ShowCount(dlg, IDC_WARNING_COUNT, IDC_WARNING_LABEL, Out_MessageCount(OUT_SOLVER_WARNING));
        ShowCount(dlg, IDC_INFO_COUNT, IDC_INFO_LABEL, Out_MessageCount(OUT_SOLVER_INFORMATION));
        return 1;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        // The closing ID becomes the dialog's result, and IDOK is what makes the command go on to
        // the details dialog.
        if (id == IDOK || id == IDCANCEL) Win_EndDialog(dlg, id);
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    default: return 0;
    }
}

// The old lines are removed before the line count is checked, so a count outside 2 to 99999999
// leaves the list empty instead of showing lines that no longer match the field.
void ShowDetails(HWND dlg)
{
    Win_SendDlgItemMessage(dlg, IDC_SOLVER_DETAILS, LB_RESETCONTENT, 0, 0);
    int32_t lines = 0;
    if (!Dlg_GetIntInRange(2, 99999999, dlg, IDC_LINES, &lines)) return;
    const auto selected = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_MESSAGES, LB_GETCURSEL, 0, 0));
    std::vector<std::string> text;
    Out_MessageDetails(selected, lines, &text);
    for (const std::string& t : text)
        Win_SendDlgItemMessage(dlg, IDC_SOLVER_DETAILS, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t.c_str()));
}

void ShowHelp(HWND dlg)
{
    const auto selected = static_cast<int32_t>(Win_SendDlgItemMessage(dlg, IDC_MESSAGES, LB_GETCURSEL, 0, 0));
    char text[SOLVER_MESSAGE_CHARS];
    if (!Out_GetMessage(selected, nullptr, nullptr, text)) return;
    const int32_t context = Out_MessageHelpContext(text);
    // Does nothing when the message text has no positive help context or when no hook is
    // installed.
    if (context > 0 && s_review.help != nullptr) s_review.help(context);
}

intptr_t DetailsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // The indices run through the messages of all three severities together, so the loop needs
        // the sum of the counts.
        const int32_t total = Out_MessageCount(OUT_SOLVER_WARNING) + Out_MessageCount(OUT_SOLVER_INFORMATION) +
                              Out_MessageCount(OUT_SOLVER_FATAL);
        for (int32_t i = 0; i < total; i++) {
            char text[SOLVER_MESSAGE_CHARS];
            // A message that cannot be read still gets an empty row. Skipping it would shift the
            // later rows, and a selected row would then stand for the wrong message. For the same
            // reason the list must keep the order of insertion.
            if (!Out_GetMessage(i, nullptr, nullptr, text)) text[0] = '\0';
            Win_SendDlgItemMessage(dlg, IDC_MESSAGES, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        }
        RECT rc{};
        Win_GetWindowRect(dlg, &rc);
        // Twice the window's width: a dialog 600 pixels wide lets both lists scroll over 1200.
        const WPARAM extent = static_cast<WPARAM>(2 * (rc.right - rc.left));
        Win_SendDlgItemMessage(dlg, IDC_MESSAGES, LB_SET_HORIZONTAL_EXTENT, extent, 0);
        Win_SendDlgItemMessage(dlg, IDC_SOLVER_DETAILS, LB_SET_HORIZONTAL_EXTENT, extent, 0);
        Dlg_SetInt(dlg, IDC_LINES, DEFAULT_DETAIL_LINES);
        // Help needs a selected message, so the button stays disabled until the first selection
        // change.
        Dlg_Enable(dlg, IDC_HELP, false);
        if (s_review.hideHelp) Win_ShowWindow(Win_GetDlgItem(dlg, IDC_HELP), SW_HIDE);
        Dlg_RequestFocus(dlg, IDC_MESSAGES);
        return 1;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == IDCANCEL) {
            Win_EndDialog(dlg, id);
        } else if (id == IDC_MESSAGES && HIWORD(w) == LBN_SELCHANGE) {
            ShowDetails(dlg);
            Dlg_Enable(dlg, IDC_HELP, true);
        } else if (id == IDC_HELP) {
            ShowHelp(dlg);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case WM_DLG_FIELD_LEFT: {
        // A changed line count takes effect when a field is left inside the dialog.
        const HWND focus = Win_GetFocus();
        // The ID stays 0 when the focus has gone to no window or to one outside this dialog, and
        // the details are then left as they are. Moving to OK or Cancel does not rebuild them
        // either, nor does any move while no message is selected.
        const int32_t id = focus != 0 && Win_IsChild(dlg, focus) ? Win_GetDlgCtrlID(focus) : 0;
        if (id != 0 && id != IDOK && id != IDCANCEL &&
            Win_SendDlgItemMessage(dlg, IDC_MESSAGES, LB_GETCURSEL, 0, 0) >= 0)
            ShowDetails(dlg);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

}  // namespace

void Out_ReviewMessagesCmd(HWND parent, int32_t hideHelp)
{
    s_review.hideHelp = hideHelp != 0;
    if (Out_MessageCount(OUT_SOLVER_WARNING) + Out_MessageCount(OUT_SOLVER_INFORMATION) +
            Out_MessageCount(OUT_SOLVER_FATAL) ==
        0) {
        Msg_Print(MSGF_HILITE, MSG_NO_MESSAGES);
        Out_ClearMessages();
        return;
    }
    // The messages may be cleared only after both dialogs have closed, since the details dialog
    // reads them again by index at each selection.
    if (Dlg_ModalReport(parent, IDD_REVIEW, ReviewDlgProc) == IDOK) Dlg_Modal(parent, IDD_DETAILS, DetailsDlgProc);
    Out_ClearMessages();
}

void Out_SetHelpHook(int32_t (*showAnalysisHelp)(int32_t context)) { s_review.help = showAnalysisHelp; }

// This drops the help hook too, so Out_SetHelpHook has to be called again before the help button
// can open anything.
void Out_SolverMessagesReset() { s_review = ReviewState{}; }
