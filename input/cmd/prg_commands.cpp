// The program-file command language: #IF/#ENDIF, labels and #GOTO, #OPT answers, #ASK, #DEF,
// messages (#ECHO..., #MSG, #TIME), program starts (#EXEC, #EXECW, #RUN), timing, the silent
// mode and the log file.
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/msg/message_output.h"
#include "core/command_ids.h"
#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "core/records/variable_record.h"
#include "input/dialog_fields.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "input/prg_internal.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t PRG_MENU_LABEL_BASE = 5000;  // the menu path texts: 5000 + the command number

// Installed once by the shell; Prg_Reset keeps it.
int32_t (*s_scriptRunner)(const char* path) = nullptr;

constexpr int32_t ASK_DIALOG = 164, ASK_FIELD = 11001, ASK_LABEL = 17000;

struct AskState {
    const char* prompt;
    VariableRecord* record;
};
AskState s_ask = {nullptr, nullptr};

PlaybackState& S() { return Prg_State(); }

void RemoveBlanks(char* text)
{
    char* o = text;
    for (const char* p = text; *p != '\0'; p++)
        if (*p != ' ' && *p != '\t') *o++ = *p;
    *o = '\0';
}

void VariableError(int32_t offset)
{
    Prg_Fail("Error with program file variable ( Offset=%ld ).", static_cast<long>(offset));
}

// Splits "name,rest" and finds the variable's ID; false after stopping playback.
bool SplitVariable(char* arg, int32_t offset, int32_t* id, char** rest, char name[VARIABLE_NAME_CHARS])
{
    char* comma = std::strchr(arg, ',');
    if (comma == nullptr) {
        VariableError(offset);
        return false;
    }
    *comma = '\0';
    *rest = comma + 1;
    for (char* p = arg; *p != '\0'; p++)
        if (*p == '!') *p = ' ';
    if (!Expr_VariableId(arg, id) || std::strlen(arg) >= VARIABLE_NAME_CHARS) {
        VariableError(offset);
        return false;
    }
    std::snprintf(name, VARIABLE_NAME_CHARS, "%s", arg);
    return true;
}

bool ReadVariable(int32_t id, VariableRecord* rec)
{
    std::memset(rec, 0, sizeof *rec);
    int32_t key = id;
    return Db_Read(key, rec);
}

int32_t ColourOf(const char* name, size_t base)
{
    const char c = name[base];
    return c == 'E' ? MSGF_ERROR : c == 'H' ? MSGF_HILITE : 0;
}

// A printf format that takes exactly one double (and may hold "%%"); anything else could read
// beyond the one value given.
bool OneDoubleFormat(const char* f)
{
    int32_t conversions = 0;
    for (const char* p = f; *p != '\0'; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr) p++;
        while (std::isdigit(static_cast<unsigned char>(*p))) p++;
        if (*p == '.') {
            p++;
            while (std::isdigit(static_cast<unsigned char>(*p))) p++;
        }
        if (*p == 'l') p++;
        if (*p == '\0' || std::strchr("eEfFgGaA", *p) == nullptr) return false;
        conversions++;
    }
    return conversions == 1;
}

// Skips a construct's text while searching (comments, escapes); true when c at p was skipped.
bool SkipPassive(int32_t* p)
{
    const char* t = S().text;
    if (t[*p] == '$') {
        while (t[*p] != '\0' && t[*p] != '\n') (*p)++;
        return true;
    }
    if (t[*p] == '\\') {
        (*p)++;
        if (t[*p] != '\0') (*p)++;
        return true;
    }
    return false;
}

// After "#" at the read offset: reads the name and the argument; false after stopping playback.
bool ReadCommandAt(char* name, char* arg)
{
    S().offset++;
    name[0] = '\0';
    if (S().text[S().offset] == '(') S().offset++;
    else if (!Prg_ReadToken(PRG_TOKEN_NAME, '(', name)) return false;
    return Prg_ReadArgument(arg, S().offset);
}

PrgResult SkipToEndif(int32_t ifOffset)
{
    int32_t depth = 0;
    for (;;) {
        int32_t p = S().offset;
        const char c = S().text[p];
        if (c == '\0') {
            Prg_Fail("ENDIF statement not found ( Offset=%ld ).", static_cast<long>(ifOffset));
            return PRG_END;
        }
        if (SkipPassive(&p)) {
            S().offset = p;
            continue;
        }
        if (c != '#') {
            S().offset++;
            continue;
        }
        char name[PRG_TOKEN_CHARS + 1], arg[PRG_ARGUMENT_CHARS + 1];
        if (!ReadCommandAt(name, arg)) return PRG_END;
        if (std::strcmp(name, "IF") == 0) depth++;
        else if (std::strcmp(name, "ENDIF") == 0 && depth-- == 0) return PRG_GO_ON;
    }
}

PrgResult GotoLabel(const char* arg)
{
    int32_t target = 0;
    if (!Prg_EvalRounded(arg, &target)) return PRG_END;
    const uint32_t generation = S().generation;
    S().offset = 0;
    for (;;) {
        int32_t p = S().offset;
        const char c = S().text[p];
        if (c == '\0') break;
        if (SkipPassive(&p)) {
            S().offset = p;
            continue;
        }
        if (c != '#') {
            S().offset++;
            continue;
        }
        char name[PRG_TOKEN_CHARS + 1], label[PRG_ARGUMENT_CHARS + 1];
        if (!ReadCommandAt(name, label)) return PRG_END;
        if (name[0] != '\0') continue;
        int32_t value = 0;
        if (!Prg_EvalRounded(label, &value) || S().generation != generation) return PRG_END;
        if (value == target) return PRG_GO_ON;
    }
    Prg_Fail("Program File Label %ld not Found.", static_cast<long>(target));
    return PRG_END;
}

PrgResult IfCommand(char* arg, int32_t offset)
{
    char original[PRG_ARGUMENT_CHARS + 1];
    std::snprintf(original, sizeof original, "%s", arg);
    RemoveBlanks(arg);
    static const char* const kOps[] = {"==", "!=", "<=", ">=", "<", ">"};
    int32_t op = -1;
    char* at = nullptr;
    for (int32_t i = 0; i < 6 && at == nullptr; i++) {
        at = std::strstr(arg, kOps[i]);
        if (at != nullptr) op = i;
    }
    if (at == nullptr) {
        Prg_Fail("No operand found in IF statement ( %s, Offset=%ld ).", original, static_cast<long>(offset));
        return PRG_END;
    }
    const char* right = at + std::strlen(kOps[op]);
    *at = '\0';
    double a = 0.0, b = 0.0;
    if (!Expr_Evaluate(arg, &a) || !Expr_Evaluate(right, &b)) {
        Prg_Stop(true);
        return PRG_END;
    }
    bool holds = false;
    switch (op) {
    case 0: holds = a == b; break;
    case 1: holds = a != b; break;
    case 2: holds = a <= b; break;
    case 3: holds = a >= b; break;
    case 4: holds = a < b; break;
    default: holds = a > b; break;
    }
    return holds ? PRG_GO_ON : SkipToEndif(offset);
}

// A command line split at blanks, double quotes grouping; never given to a shell.
std::vector<std::string> SplitCommandLine(const char* line)
{
    std::vector<std::string> words;
    std::string cur;
    bool quoted = false, have = false;
    for (const char* p = line; *p != '\0'; p++) {
        if (*p == '"') {
            quoted = !quoted;
            have = true;
        } else if ((*p == ' ' || *p == '\t') && !quoted) {
            if (have) words.push_back(cur);
            cur.clear();
            have = false;
        } else {
            cur += *p;
            have = true;
        }
    }
    if (have) words.push_back(cur);
    return words;
}

bool StartProgram(const std::vector<std::string>& words, int32_t mode)
{
    if (words.empty()) return false;
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    argv.push_back(nullptr);
    int32_t code = 0;
    const bool started = File_RunProgram(argv.data(), mode, "Program", &code);
    // A program waited for that ends in failure is named as an error (and so in a headless run's
    // exit status): the lines after it would otherwise go on as if it had done its work.
    if (started && mode != FILE_RUN_NOWAIT && code != 0) {
        const std::string line = words[0] + " ended with exit status " + std::to_string(code);
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, line.c_str());
    }
    return started;
}

intptr_t AskDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    switch (msg) {
    case WM_INITDIALOG:
        Dlg_InitPlacement(dlg, 0, 2);
        Win_SetWindowText(dlg, s_ask.prompt != nullptr ? s_ask.prompt : "");
        Win_SetDlgItemText(dlg, ASK_FIELD, s_ask.record != nullptr ? s_ask.record->definition : "");
        Win_ShowWindow(Win_GetDlgItem(dlg, ASK_LABEL), SW_HIDE);
        return 1;
    case WM_COMMAND:
        Dlg_CommandHook(dlg, msg, w, l);
        if (LOWORD(w) == IDOK) {
            double v = 0.0;
            if (!Dlg_GetReal(dlg, ASK_FIELD, &v)) return 1;
            s_ask.record->value = v;
            Win_GetDlgItemText(dlg, ASK_FIELD, s_ask.record->definition, PRG_ARGUMENT_CHARS + 1);
            Win_EndDialog(dlg, IDOK);
        } else if (LOWORD(w) == IDCANCEL) {
            Win_EndDialog(dlg, IDCANCEL);
        }
        return 1;
    case WM_DLG_FOCUS_FIELD: Dlg_FocusField(dlg, static_cast<int32_t>(w), l); return 1;
    case WM_DLG_FIELD_LEFT:
        if (Dlg_CheckArmed() && Dlg_FocusInside(dlg)) {
            double v = 0.0;
            Dlg_GetReal(dlg, ASK_FIELD, &v);
        }
        return 1;
    }
    return 0;
}

PrgResult AskCommand(char* arg, int32_t offset)
{
    int32_t id = 0;
    char* prompt = nullptr;
    char name[VARIABLE_NAME_CHARS];
    if (!SplitVariable(arg, offset, &id, &prompt, name)) return PRG_END;
    Txt_StripQuotes(prompt);
    VariableRecord rec;
    if (!ReadVariable(id, &rec)) std::snprintf(rec.name, sizeof rec.name, "%s", name);
    const uint32_t generation = S().generation;
    Prg_Stop(false);
    s_ask = AskState{prompt, &rec};
    const intptr_t r = Dlg_Modal(0, ASK_DIALOG, AskDialogProc);
    s_ask = AskState{nullptr, nullptr};
    if (S().generation != generation || S().text == nullptr) return PRG_END;
    if (r != IDOK) {
        Prg_Stop(true);
        return PRG_END;
    }
    if (!Db_Write(id, &rec)) {
        VariableError(offset);
        return PRG_END;
    }
    Prg_StartTimer();
    return PRG_END;
}

PrgResult DefCommand(char* arg, int32_t offset)
{
    RemoveBlanks(arg);
    int32_t id = 0;
    char* expr = nullptr;
    char name[VARIABLE_NAME_CHARS];
    if (!SplitVariable(arg, offset, &id, &expr, name)) return PRG_END;
    VariableRecord rec;
    ReadVariable(id, &rec);
    std::snprintf(rec.definition, sizeof rec.definition, "%s", expr);
    double v = 0.0;
    if (!Expr_Evaluate(rec.definition, &v)) {
        Prg_Stop(true);
        return PRG_END;
    }
    rec.value = v;
    std::memset(rec.name, 0, sizeof rec.name);
    std::snprintf(rec.name, sizeof rec.name, "%s", name);
    if (!Db_Write(id, &rec)) {
        VariableError(offset);
        return PRG_END;
    }
    return PRG_GO_ON;
}

PrgResult EchoValue(const char* name, char* arg, int32_t offset)
{
    int32_t id = 0;
    char* format = nullptr;
    char varName[VARIABLE_NAME_CHARS];
    if (!SplitVariable(arg, offset, &id, &format, varName)) return PRG_END;
    Txt_StripQuotes(format);
    if (!OneDoubleFormat(format)) {
        Prg_Fail("The format of #%s must hold exactly one number conversion ( Offset=%ld ).", name,
                 static_cast<long>(offset));
        return PRG_END;
    }
    VariableRecord rec;
    const double value = ReadVariable(id, &rec) ? rec.value : 0.0;
    char text[400];
    std::snprintf(text, sizeof text, format, value);
    Msg_PrintText(MSGF_NEWLINE | ColourOf(name, 5), 0, "%s", text);
    return PRG_GO_ON;
}

HWND WindowOfNumber(int32_t n)
{
    if (n == -2) return Shell_MessagesWindow();
    if (n == -1) return Shell_MainWindow();
    if (n >= 1 && n <= VIEW_WINDOW_SLOTS) return View_WindowOfSlot(n - 1);
    return 0;
}

}  // namespace

PrgResult Prg_RunLanguageCommand(const char* name, int32_t nameOffset, HWND)
{
    char arg[PRG_ARGUMENT_CHARS + 1];
    if (!Prg_ReadArgument(arg, nameOffset)) return PRG_END;
    const uint32_t generation = S().generation;
    if (name[0] == '\0' || std::strcmp(name, "ENDIF") == 0) return PRG_GO_ON;  // labels are skipped in reading
    if (std::strcmp(name, "IF") == 0) return IfCommand(arg, nameOffset);
    if (std::strcmp(name, "GOTO") == 0) return GotoLabel(arg);
    if (std::strcmp(name, "OPT") == 0 || std::strcmp(name, "OPTGO") == 0) {
        if (!Prg_MessageBoxUp()) return PRG_GO_ON;
        if (name[3] == 'G') return GotoLabel(arg);
        char key[15];
        std::strncpy(key, arg, sizeof key - 1);  // cut to 14 characters
        key[sizeof key - 1] = '\0';
        for (char* p = key; *p != '\0'; p++) *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        return Prg_SendKeyToken(key, nameOffset);
    }
    if (std::strcmp(name, "ASK") == 0) return AskCommand(arg, nameOffset);
    if (std::strcmp(name, "ECHO") == 0 || std::strcmp(name, "ECHOE") == 0 || std::strcmp(name, "ECHOH") == 0) {
        Txt_StripQuotes(arg);
        Msg_PrintId(MSGF_NEWLINE | ColourOf(name, 4), 0, MSG_PLAIN_TEXT, arg);
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "ECHOV") == 0 || std::strcmp(name, "ECHOVE") == 0 || std::strcmp(name, "ECHOVH") == 0)
        return EchoValue(name, arg, nameOffset);
    if (std::strcmp(name, "MSG") == 0) {
        Txt_StripQuotes(arg);
        Txt_Unescape(arg);
        Msg_Print(MSGF_BOX, MSG_PLAIN_TEXT, arg);
        return S().generation == generation ? PRG_GO_ON : PRG_END;
    }
    if (std::strcmp(name, "EXEC") == 0) {
        Txt_StripQuotes(arg);
        Txt_Unescape(arg);
        StartProgram(SplitCommandLine(arg), FILE_RUN_NOWAIT);
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "EXECW") == 0) {
        char* comma = std::strchr(arg, ',');
        if (comma == nullptr) return PRG_GO_ON;
        *comma = '\0';
        int32_t n = 0;
        if (!Prg_EvalRounded(arg, &n)) return PRG_END;
        char* line = comma + 1;
        Txt_StripQuotes(line);
        Txt_Unescape(line);
        std::vector<std::string> words = SplitCommandLine(line);
        if (HWND h = WindowOfNumber(n)) words.push_back(std::to_string(static_cast<long>(h)));
        StartProgram(words, FILE_RUN_WAIT);
        return S().generation == generation ? PRG_GO_ON : PRG_END;
    }
    if (std::strcmp(name, "RUN") == 0) {
        Txt_StripQuotes(arg);
        Txt_Unescape(arg);
        const int32_t errorsBefore = Msg_ErrorsPrinted(), summariesBefore = Msg_SummariesPrinted();
        char found[FILE_MAX_PATH];
        if (!File_FindOnPath(arg, found)) {
            // A script that never ran fails the run: said once, and the program file goes on.
            Msg_Print(MSGF_REFUSAL, MSG_CANNOT_OPEN_FILE, arg, "Not Found");
            Msg_CloseRun(errorsBefore, summariesBefore);
            return PRG_GO_ON;
        }
        Prg_Stop(false);
        const bool wasRunning = Shell_CommandRunning();
        // What the script changes is undone as a Run Script from the menu is: as a step of that
        // command, made only when the script changes the model (a script that only saves or
        // prints leaves the step before it to Undo and the undone ones to Redo).
        const bool ownStep = !wasRunning && Model_IsOpen();
        if (ownStep) {
            char title[JOURNAL_TITLE_BYTES] = "";
            Res_LoadString(PRG_MENU_LABEL_BASE + CMD_FILE_PROGRAM_RUN_SCRIPT, title, sizeof title - 1);
            std::strcat(title, " ");  // as the menu path reads: "Undoing File Program Run Script Command."
            Journal_BeginDeferred(CMD_FILE_PROGRAM_RUN_SCRIPT, title);
        }
        Shell_SetCommandRunning(true);
        if (s_scriptRunner) s_scriptRunner(arg);
        Shell_SetCommandRunning(wasRunning);
        if (ownStep && Model_IsOpen()) Journal_EndDeferred();
        // The script's failed writes that it did not name are said now, before the lines after it,
        // and then the closing line it held.
        FileOut_ReportUnsaid();
        Msg_CloseRun(errorsBefore, summariesBefore);
        Msg_ReleaseHeld();
        // The script may have stopped playback or loaded another program file: the old text is gone.
        if (S().generation != generation || S().text == nullptr) return PRG_END;
        Prg_StartTimer();
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "TIME") == 0) {
        Txt_StripQuotes(arg);
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        char date[16], clock[16];
        std::strftime(date, sizeof date, "%m/%d/%y", &tm);
        std::strftime(clock, sizeof clock, "%H:%M:%S", &tm);
        Msg_PrintText(MSGF_NEWLINE | MSGF_HILITE, 0, "%s %s: %s", date, clock, arg);
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "DEF") == 0) return DefCommand(arg, nameOffset);
    if (std::strcmp(name, "DELAY") == 0 || std::strcmp(name, "CMDMODE") == 0 || std::strcmp(name, "WIN") == 0 ||
        std::strcmp(name, "SILENT") == 0) {
        int32_t v = 0;
        if (!Prg_EvalRounded(arg, &v)) return PRG_END;
        if (name[0] == 'D') {
            // A stop: the timer restarts with the new period, and whatever follows waits for it.
            S().period = static_cast<uint16_t>(v < 1 ? PRG_DEFAULT_PERIOD : v > 32767 ? 32767 : v);
            Prg_Stop(false);
            Prg_StartTimer();
            return PRG_END;
        } else if (name[0] == 'C') {
            S().commandMode = static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v);
        } else if (name[0] == 'W') {
            if (v >= 1 && v <= VIEW_WINDOW_SLOTS) {
                HWND view = View_WindowOfSlot(v - 1);
                if (view != 0) Win_SetActiveWindow(view);
            }
        } else {
            S().silent = v != 0;
        }
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "LOG") == 0) {
        Txt_StripQuotes(arg);
        Prg_OpenLog(true, arg);
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "LOGOFF") == 0) {
        Prg_OpenLog(false, nullptr);
        return PRG_GO_ON;
    }
    if (std::strcmp(name, "EXIT") == 0) {
        Prg_Stop(true);
        return PRG_END;
    }
    if (std::strcmp(name, "BEEP") == 0) {
        Win_MessageBeep(0);
        return PRG_GO_ON;
    }
    Prg_Fail("Invalid Program File Command %s. ( Offset=%ld ).", name, static_cast<long>(nameOffset));
    return PRG_END;
}

void Prg_SetScriptRunner(int32_t (*run)(const char* path)) { s_scriptRunner = run; }
