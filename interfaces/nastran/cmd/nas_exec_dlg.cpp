// Dialog 101 "NASTRAN Executive and Solution Control" (problem ID, solution, time, diagnostics,
// output folder, solver options; writes the executive control and CEND), dialog 104 "NASTRAN Type
// Input" (free lines into the deck), dialog 359 "NASTRAN Restart Control" and the included file.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "core/analysis_codes.h"
#include "core/db/model_file.h"
#include "core/msg/message_output.h"
#include "core/shell.h"
#include "core/util/deck_output.h"
#include "core/util/file_util.h"
#include "core/util/txt_format.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "interfaces/cmd/dialog_buttons.h"
#include "interfaces/nastran/nas_internal.h"
#include "interfaces/nastran/cmd/nas_step_dlg.h"
#include "interfaces/nastran/nastran_writer.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

namespace {

constexpr int32_t IDC_ID = 11401;
constexpr int32_t IDC_SOLUTION = 11402;
constexpr int32_t IDC_TIME = 11403;
constexpr int32_t IDC_OUTPUT_TO = 11404;
constexpr int32_t IDC_DIAG = 11405;
constexpr int32_t IDC_PROCS = 11406;
constexpr int32_t IDC_OUTPUT_LABEL = 17003;
constexpr int32_t IDC_EXEC_ITERATIVE = 13001;
constexpr int32_t IDC_PROCS_BOX = 13002;
constexpr int32_t IDC_EXEC_RESTARTS = 12002;
constexpr int32_t IDC_SOLUTION_LABEL = 17001;
constexpr int32_t IDC_TIME_LABEL = 17002;
constexpr int32_t IDC_DIAG_LABEL = 17004;
// Shares its number with IDC_ID. The two never meet, because one is looked up in the executive
// dialog and the other in the type input dialog.
constexpr int32_t IDC_LINE = 11401;
constexpr int32_t IDC_PREVIOUS_LABEL = 17000;
constexpr int32_t IDC_PREVIOUS = 30000;
constexpr int32_t IDC_MORE = 12505;
// The three radio buttons must keep consecutive numbers in this order. The restart dialog passes
// the first and last as a range and treats the result as a position: 0 normal, 1 save, 2 restart.
constexpr int32_t IDC_NORMAL = 14001;
constexpr int32_t IDC_SAVE = 14002;
constexpr int32_t IDC_RESTART = 14003;
constexpr int32_t STR_RESTART_TITLE = 28177;
constexpr int32_t STR_RESTART_FILTER = 28178;
constexpr int32_t MSG_NO_DATABASE = 28179;
constexpr int32_t STR_EXEC_INCLUDE_TITLE = 28180;
constexpr int32_t MSG_INCLUDE_FAILED = 28181;
constexpr int32_t STR_NASTRAN_FILTER = 28121;
constexpr int32_t STR_GENESIS_FILTER = 28124;

// The solution text offered when the user key of the analysis type is blank.
const char* DefaultSolution(int32_t code, int32_t at, bool direct)
{
    // Two programs have their own names for a solution; every other program code gets the last
    // alternative in each case.
    const bool kzw = code == PROG_KZW_NASTRAN, jel = code == PROG_JEL_NASTRAN;
    switch (at) {
    case ATYPE_STATIC: return kzw ? "SESTATICS" : jel ? "SUPERELEMENT STATICS" : "STATICS";
    case ATYPE_MODES: return kzw ? "SEMODES" : jel ? "SUPERELEMENT NORMAL MODES" : "MODES";
    case ATYPE_TRANSIENT:
    // Response spectrum shares the transient names, just as random shares the frequency names
    // below. For example, a random analysis with the direct method gives "SEDFREQ" for
    // PROG_KZW_NASTRAN and "DIRECT FREQUENCY RESPONSE" for a program with neither flag set.
    case ATYPE_RESPONSE_SPECTRUM:
        if (kzw) return direct ? "SEDTRAN" : "SEMTRAN";
        if (jel) return direct ? "SUPERELEMENT DIRECT TRANSIENT" : "SUPERELEMENT MODAL TRANSIENT";
        return direct ? "DIRECT TRANSIENT RESPONSE" : "MODAL TRANSIENT RESPONSE";
    case ATYPE_FREQUENCY:
    case ATYPE_RANDOM:
        if (kzw) return direct ? "SEDFREQ" : "SEMFREQ";
        if (jel) return direct ? "SUPERELEMENT DIRECT FREQUENCY" : "SUPERELEMENT MODAL FREQUENCY";
        return direct ? "DIRECT FREQUENCY RESPONSE" : "MODAL FREQUENCY RESPONSE";
    case ATYPE_BUCKLING: return kzw ? "SEBUCKL" : jel ? "SUPERELEMENT BUCKLING" : "5";
    // An empty result leaves the solution field blank in the dialog.
    case ATYPE_DESIGN_OPT: return kzw ? "DESOPT" : jel ? "SUPERELEMENT STATICS" : "";
    case ATYPE_NL_STATIC: return kzw || jel ? "NLSTATIC" : "STATICS";
    case ATYPE_NL_TRANSIENT: return kzw || jel ? "NLTRAN" : "";
    case ATYPE_SS_HEAT: return kzw ? "NLSCSH" : jel ? "STEADY STATE" : "153";
    case ATYPE_TRANSIENT_HEAT: return kzw ? "NLTCSH" : jel ? "TRANSIENT" : "159";
    default: return "";
    }
}

// Writes the executive lines of the dialog (not CEND); false on a field error.
bool WriteExec(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    // Stays 0 when the box is unchecked, which also clears a count stored by an earlier run and
    // keeps PARALLEL out of the deck.
    int32_t processors = 0;
    if (Win_IsChecked(dlg, IDC_PROCS_BOX) && !Dlg_GetInt(dlg, IDC_PROCS, &processors)) return false;
    double maxTime = 0.0;
    char solution[160] = "";
    if (code != PROG_GENESIS) {
        Dlg_GetText(dlg, IDC_SOLUTION, solution, sizeof solution);
        if (!Dlg_IsBlank(dlg, IDC_TIME) && !Dlg_GetReal(dlg, IDC_TIME, &maxTime)) return false;
    }
    // The first output comes only after both numeric fields have been accepted, so a false return
    // leaves the deck and the writer state untouched and the user can correct the field and try
    // again.
    Nas_WriteRestart();
    Dlg_GetText(dlg, IDC_OUTPUT_TO, s->outputPath, sizeof s->outputPath);
    Dlg_GetText(dlg, IDC_DIAG, s->diagText, sizeof s->diagText);
    // A disabled box says nothing about the user's choice, so the stored value is kept in that
    // case.
    if (DlgButton_IsEnabled(dlg, IDC_EXEC_ITERATIVE))
        s->iterativeSolver = Win_IsChecked(dlg, IDC_EXEC_ITERATIVE) ? 1 : 0;
    s->processors = processors;
    const bool cosmic = code == PROG_COSMIC_NASTRAN && s->noResequence;
    // The NASTRAN line is written only if at least one option follows it. The separator starts as
    // a blank and becomes a comma after the first option: the iterative solver with 4 processors
    // gives "NASTRAN ITER=YES, PARALLEL=4".
    if (s->iterativeSolver || s->processors || cosmic) {
        Nas_Printf("NASTRAN");
        const char* sep = " ";
        if (s->iterativeSolver) Nas_Printf("%sITER=YES", sep), sep = ", ";
        if (s->processors) Nas_Printf("%sPARALLEL=%ld", sep, static_cast<long>(s->processors)), sep = ", ";
        if (cosmic) Nas_Printf("%sBANDIT=-1", sep);
        Nas_Printf("\n");
    }
    char id[160] = "";
    Dlg_GetText(dlg, IDC_ID, id, sizeof id);
    char clean[160];
    // GENESIS gets just these two lines. Its ID is not cut to eight characters and needs no
    // leading letter, and the SOL, TIME and DIAG lines below are skipped.
    if (code == PROG_GENESIS) {
        Nas_CleanText(id, clean, sizeof clean);
        Nas_Printf("ID %s\nPOST=FORMAT\n", clean);
        return true;
    }
    Nas_CleanText(solution, solution, sizeof solution);
    // An exact match on the cleaned text, so "SESTATICS" does not set the flag. The flag is only
    // ever set here, not cleared.
    if (Nas_KzwEdition() && std::strcmp(solution, "STATICS") == 0) s->kzwStatics = 1;
    char caption[8] = "";
    Txt_CopyBounded(caption, Shell_Caption() ? Shell_Caption() : "", 6);
    Nas_CleanText(caption, caption, sizeof caption);
    // The caption must not be empty from here on: it is the second part of the ID line, stands in
    // for a blank problem ID and supplies a replacement first letter.
    if (!caption[0]) std::strcpy(caption, "TARKO");
    Nas_CleanText(id, clean, sizeof clean);
    if (Txt_IsEmpty(clean)) Txt_CopyBounded(clean, caption, sizeof clean);
    // Limits the ID to eight characters, the same length Nas_DefaultProblemId produces. The buffer
    // is longer than that, so the index is valid for a short ID too.
    clean[8] = '\0';
    // Replaces the first character instead of adding one, which keeps the length within eight.
    // With the caption "TARKO", the ID "2024" becomes "T024".
    if (!std::isalpha(static_cast<unsigned char>(clean[0]))) clean[0] = caption[0];
    if (code == PROG_JEL_NASTRAN && (s->analysisType == ATYPE_SS_HEAT || s->analysisType == ATYPE_TRANSIENT_HEAT))
        Nas_Printf("APP HEAT\n");
    char timeText[24] = "";
    const double rounded = std::round(maxTime);
    // A time that rounds to zero, such as a blank field or 0.4, leaves the TIME value empty. The
    // upper limit keeps the text to 15 digits and a sign, which fits the buffer; larger values are
    // left empty as well.
    if (rounded != 0.0 && std::fabs(rounded) < 1e15) std::snprintf(timeText, sizeof timeText, "%.0f", rounded);
    Nas_Printf("ID %s,%s\nSOL %s\nTIME %s\n", clean, caption, solution, timeText);
    if (code == PROG_VYR_NASTRAN && s->analysisType == ATYPE_NL_STATIC) Nas_Printf("APP NONLINEAR\n");
    // "NONE" in upper or lower case counts as no diagnostics. The ID has already been printed, so
    // its buffer can be reused for the cleaned text.
    if (!Txt_IsEmpty(s->diagText) && strcasecmp(s->diagText, "NONE") != 0) {
        Nas_CleanText(s->diagText, clean, sizeof clean);
        Nas_Printf("DIAG %s\n", clean);
    }
    return true;
}

// Fills the fields from the writer state and then shows or enables only what the current program
// supports. WriteExec later relies on that enabling to decide whether the iterative box counts.
void InitExec(HWND dlg)
{
    NastranWriterState* s = Nas_State();
    const int32_t code = s->programCode;
    if (Nas_KzwEdition()) Win_SetWindowText(Win_GetDlgItem(dlg, NAS_BTN_END), "Do&ne");
    // Eight characters and the terminator, the most Nas_DefaultProblemId writes.
    char id[9];
    Nas_DefaultProblemId(s->deckPath, id);
    Win_SetDlgItemText(dlg, IDC_ID, id);
    if (code == PROG_GENESIS) {
        // GENESIS names the job after the model file, whole.
        const char* model = Model_FileName() ? Model_FileName() : "";
        const char* base = std::strrchr(model, '/');
        char name[NAS_PATH_SIZE];
        Txt_CopyBounded(name, base ? base + 1 : model, sizeof name);
        // Cuts at the first dot, not the last: "/models/wing.v2.mod" gives "wing".
        char* dot = std::strchr(name, '.');
        if (dot) *dot = '\0';
        Win_SetDlgItemText(dlg, IDC_ID, name[0] ? name : "Untitled");
        Win_SetWindowText(dlg, "GENESIS Executive Control");
        for (int32_t c : {IDC_SOLUTION, IDC_TIME, IDC_DIAG, IDC_SOLUTION_LABEL, IDC_TIME_LABEL, IDC_DIAG_LABEL})
            Dlg_ShowEnable(dlg, c, false);
    } else {
        char sol[NAS_PATH_SIZE];
        // A solution text set by the user wins; the built-in name is only the fallback.
        if (!Nas_GetUserSolution(sol))
            Txt_CopyBounded(sol, DefaultSolution(code, s->analysisType, s->dynMethod == 1), sizeof sol);
        Win_SetDlgItemText(dlg, IDC_SOLUTION, sol);
        Dlg_SetReal(dlg, IDC_TIME, 10000.0, s->fieldWidth, s->fieldPrecision);
    }
    // Everything optional starts disabled, and the program test below turns on what applies. The
    // processor count stays disabled until its box is clicked.
    Dlg_Enable(dlg, IDC_EXEC_ITERATIVE, false);
    Dlg_Enable(dlg, IDC_PROCS_BOX, false);
    Dlg_Enable(dlg, IDC_PROCS, false);
    if (code == PROG_KZW_NASTRAN) {
        const int32_t at = s->analysisType;
        Dlg_Enable(dlg, IDC_EXEC_ITERATIVE,
                   at == ATYPE_STATIC || at == ATYPE_FREQUENCY || at == ATYPE_NL_STATIC || at == ATYPE_SS_HEAT);
        Dlg_Enable(dlg, IDC_PROCS_BOX, !Nas_KzwEdition());
        Win_SetDlgItemText(dlg, IDC_OUTPUT_TO, s->outputPath);
    } else {
        Dlg_Enable(dlg, IDC_OUTPUT_TO, false);
        Dlg_Enable(dlg, IDC_OUTPUT_LABEL, false);
        Dlg_Enable(dlg, IDC_EXEC_RESTARTS, false);
    }
    Win_SetDlgItemText(dlg, IDC_DIAG, s->diagText);
    Dlg_FocusControl(dlg, IDC_ID);
}

}  // namespace

// Takes the file name up to its first dot, at most eight characters: "/jobs/bracket_rev2.nas"
// gives "bracket_". The caller must provide at least nine bytes. A null path gives an empty
// string.
void Nas_DefaultProblemId(const char* deckPath, char* out)
{
    const char* base = deckPath ? std::strrchr(deckPath, '/') : nullptr;
    base = base ? base + 1 : (deckPath ? deckPath : "");
    int32_t n = 0;
    for (const char* p = base; *p && *p != '.' && n < 8; ++p) out[n++] = *p;
    out[n] = '\0';
}

// Copies the lines of a chosen file into the deck at the current position, cleaning each one.
// Cancelling the file dialog writes nothing and shows no message.
void Nas_IncludeFile(HWND owner)
{
    const bool genesis = Nas_State() && Nas_State()->programCode == PROG_GENESIS;
    char path[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(owner, path, genesis ? "*.dat" : "*.nas", STR_EXEC_INCLUDE_TITLE, 0,
                        genesis ? STR_GENESIS_FILTER : STR_NASTRAN_FILTER, DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr,
                        nullptr))
        return;
    FILE* f = std::fopen(path, "r");
    if (!f) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_INCLUDE_FAILED, path);
        return;
    }
    const bool kzw = Nas_KzwEdition();
    // Lines of at most 160 characters; the rest of a longer line is dropped.
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        const size_t end = std::strcspn(line, "\r\n");
        // No line end was found although the file goes on, so the buffer was filled by a longer
        // line. A last line without a newline has reached the end of the file and is not mistaken
        // for this.
        if (line[end] == '\0' && !std::feof(f)) {
            // The rest of an over-long line is not a line of its own.
            int c;
            while ((c = std::fgetc(f)) != EOF && c != '\n') {}
        }
        line[end] = '\0';
        // Has no effect on shorter lines, which already end before this position.
        line[NAS_PLAIN_TEXT_MAX] = '\0';
        char clean[NAS_PLAIN_TEXT_MAX + 2];
        Nas_CleanText(line, clean, sizeof clean);
        if (kzw) {
            // For this edition trailing blanks are removed and lines left empty are skipped;
            // otherwise an empty line is copied as an empty line.
            size_t n = std::strlen(clean);
            while (n > 0 && clean[n - 1] == ' ') clean[--n] = '\0';
            if (n == 0) continue;
        }
        Nas_Printf("%s\n", clean);
    }
    std::fclose(f);
}

// OK writes the executive lines and CEND and closes. The write button writes the same lines but
// keeps the dialog open, so that typed or included lines can follow them before the end button
// adds CEND.
intptr_t Nas_ExecDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        InitExec(dlg);
        // Returning 0 tells Windows not to set the focus itself, which preserves the focus set in
        // InitExec.
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == NAS_BTN_WRITE) {
            // After a field error nothing is written and the dialog stays open.
            if (WriteExec(dlg)) {
                if (id == IDOK) {
                    Nas_Printf("CEND\n");
                    Win_EndDialog(dlg, IDOK);
                } else {
                    // Both buttons that call WriteExec are disabled, so the executive lines cannot
                    // go into the deck twice.
                    Dlg_Enable(dlg, IDOK, false);
                    Dlg_Enable(dlg, NAS_BTN_WRITE, false);
                }
            }
        } else if (id == NAS_BTN_END) {
            // Writes CEND without reading the fields. The caller gets IDOK, the same result as
            // from the OK button.
            Nas_Printf("CEND\n");
            Win_EndDialog(dlg, IDOK);
        } else if (id == NAS_BTN_SKIP || id == IDCANCEL) {
            // Adds nothing to the deck, not even CEND, and hands the button's own id back to the
            // caller.
            Win_EndDialog(dlg, id);
        } else if (id == IDC_PROCS_BOX) {
            Dlg_Enable(dlg, IDC_PROCS, Win_IsChecked(dlg, IDC_PROCS_BOX));
        } else if (id == IDC_EXEC_RESTARTS) {
            // The restart dialog only records choices in the writer state and writes no deck lines
            // itself, so it has to be used before the executive lines are written.
            Dlg_Modal(dlg, NAS_IDD_RESTART, Nas_RestartDlgProc);
        } else if (id == NAS_BTN_INCLUDE) {
            Nas_IncludeFile(dlg);
        } else if (id == NAS_BTN_TYPE_INPUT) {
            Dlg_Modal(dlg, NAS_IDD_TYPE_INPUT, Nas_TypeInputDlgProc);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}

// Each line goes into the deck as soon as OK or the more button is pressed. Cancel therefore
// closes the dialog but does not take back lines entered earlier.
intptr_t Nas_TypeInputDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 0);
        Dlg_ShowEnable(dlg, IDC_PREVIOUS_LABEL, false);
        if (Nas_State() && Nas_State()->programCode == PROG_GENESIS) Win_SetWindowText(dlg, "GENESIS Type Input");
        Dlg_LimitText(dlg, IDC_LINE, NAS_PLAIN_TEXT_MAX);
        Dlg_FocusControl(dlg, IDC_LINE);
        return 0;
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK || id == IDC_MORE) {
            char line[NAS_PLAIN_TEXT_MAX], clean[NAS_PLAIN_TEXT_MAX];
            Dlg_GetText(dlg, IDC_LINE, line, sizeof line);
            Nas_CleanText(line, clean, sizeof clean);
            // A blank line is not written, so OK on an empty field simply closes the dialog.
            if (!Txt_IsEmpty(clean)) Nas_Printf("%s\n", clean);
            if (id == IDOK) {
                Win_EndDialog(dlg, IDOK);
            } else {
                Dlg_ShowEnable(dlg, IDC_PREVIOUS_LABEL, true);
                // Shows the cleaned text, as it went into the deck, not the text as typed.
                Win_SetDlgItemText(dlg, IDC_PREVIOUS, clean);
                Win_SetDlgItemText(dlg, IDC_LINE, "");
                Dlg_FocusControl(dlg, IDC_LINE);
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

namespace {

// The DBALL file beside a MASTER file: ".DBALL", else ".dball"; false when neither exists.
bool FindDball(const char* master, char* out)
{
    char base[NAS_PATH_SIZE];
    Txt_CopyBounded(base, master, sizeof base);
    char* dot = std::strrchr(base, '.');
    char* slash = std::strrchr(base, '/');
    // Removes the extension only if the dot belongs to the file name. "/runs.v2/job.master"
    // becomes "/runs.v2/job", while "/runs.v2/job" keeps the dot in its folder name.
    if (dot && (!slash || dot > slash)) *dot = '\0';
    for (const char* ext : {".DBALL", ".dball"}) {
        // A name that does not fit counts as not found, so a truncated path is never tested. The
        // output may hold text even when the result is false.
        if (std::snprintf(out, NAS_PATH_SIZE, "%s%s", base, ext) >= NAS_PATH_SIZE) return false;
        if (File_Exists(out, nullptr, nullptr)) return true;
    }
    return false;
}

}  // namespace

// Stores the database choice in the writer state. For a restart it closes with OK only once a
// master file and its DBALL file have been found.
intptr_t Nas_RestartDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    NastranWriterState* s = Nas_State();
    switch (msg) {
    case WM_INITDIALOG: {
        Dlg_InitPlacement(dlg, 0, 0);
        // Saving takes precedence if both flags are set; without a writer state the normal choice
        // is shown.
        const int32_t radio = s && s->saveDatabases ? IDC_SAVE : s && s->restartPrevious ? IDC_RESTART : IDC_NORMAL;
        Win_CheckRadioButton(dlg, IDC_NORMAL, IDC_RESTART, radio);
        if (!Nas_KzwEdition()) Dlg_Enable(dlg, IDC_SAVE, false);
        return 0;
    }
    case WM_COMMAND: {
        Dlg_CommandHook(dlg, msg, w, l);
        const int32_t id = LOWORD(w);
        if (id == IDOK && s) {
            const int32_t radio = Dlg_GetRadio(dlg, IDC_NORMAL, IDC_RESTART, 0);
            bool done = true;
            if (radio == 2) {
                char path[FILE_MAX_PATH] = "";
                char dball[NAS_PATH_SIZE];
                // Cancelling the file dialog or failing the database check leaves this false, so
                // the restart dialog stays open with the stored state unchanged.
                done = false;
                if (Dlg_ChooseFile(dlg, path, "*.master", STR_RESTART_TITLE, 0, STR_RESTART_FILTER,
                                   DLG_FILE_OPEN | DLG_FILE_MUST_EXIST, nullptr, nullptr)) {
                    File_FullPath(path);
                    // The length is tested first, so FindDball works on the whole path and not on
                    // a shortened copy.
                    if (std::strlen(path) >= NAS_PATH_SIZE || !FindDball(path, dball)) {
                        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_NO_DATABASE, path);
                    } else {
                        // Both names are stored together, after both checks, so they always belong
                        // to the same database.
                        Txt_CopyBounded(s->masterDbName, path, sizeof s->masterDbName);
                        Txt_CopyBounded(s->dballName, dball, sizeof s->dballName);
                        done = true;
                    }
                }
            }
            if (done) {
                // Derived from one radio position, so at most one flag is set: position 1 gives
                // save only, 2 restart only, 0 neither.
                s->saveDatabases = radio == 1 ? 1 : 0;
                s->restartPrevious = radio == 2 ? 1 : 0;
                Win_EndDialog(dlg, IDOK);
            }
        } else if (id == IDCANCEL) {
            // Cancel falls back to the normal run by clearing both flags, rather than keeping an
            // earlier choice. The stored database names are left as they are.
            if (s) s->saveDatabases = s->restartPrevious = 0;
            Win_EndDialog(dlg, IDCANCEL);
        }
        Dlg_DefaultHandler(dlg, w, l);
        return 1;
    }
    case DLG_FOCUS_REQUEST: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    default: return 0;
    }
}
