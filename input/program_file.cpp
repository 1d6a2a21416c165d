// The program-file player: loading, the timer, one step per tick, the readers of tokens and
// arguments, typed characters, menu commands and key tokens.
#include "input/program_file.h"

#include <strings.h>

#include <cctype>
#include <chrono>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "core/util/line_reader.h"
#include "core/util/txt_format.h"
#include "input/dialog_runner.h"
#include "core/util/expr_eval.h"
#include "input/file_dialog.h"
#include "input/input_messages.h"
#include "input/prg_internal.h"
#include "input/prg_recorder.h"
#include "platform/win/win.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_poll.h"

constexpr int32_t PRG_MAX_CONSTRUCTS_PER_STEP = 1000;
static int32_t s_stepSlice = PRG_MAX_CONSTRUCTS_PER_STEP;

void Prg_SetStepSlice(int32_t constructs) { s_stepSlice = constructs > 0 ? constructs : PRG_MAX_CONSTRUCTS_PER_STEP; }

namespace {

constexpr int32_t STR_RUN_TITLE = 21480;
constexpr LPARAM CHAR_PARAM = static_cast<LPARAM>(0xC0000001u);

PlaybackState s_prg = {nullptr, 0, 0, false, 0,     false, PRG_DEFAULT_PERIOD, 0, false, 0, false, 0, {},
                       nullptr, 0, 0, false, false, false, ""};

void FreeText()
{
    std::free(s_prg.text);
    s_prg.text = nullptr;
    s_prg.size = 0;
}

// Where a key goes: the focused window; with none (a dialog disabled the button that had the
// focus, "More" once it has added its points), the active window, as the keyboard's keys go, so
// that the dialog still takes its Esc and Enter; else the main window.
HWND FocusOrMain()
{
    HWND f = Win_GetFocus();
    if (f != 0) return f;
    HWND active = Win_GetActiveWindow();
    return active != 0 ? active : Shell_MainWindow();
}

void TypeChar(unsigned char c) { Win_PostMessage(FocusOrMain(), WM_CHAR, c, CHAR_PARAM); }

bool IsKeyTokenChar(const char* start, int32_t len, char c)
{
    if (std::isalnum(static_cast<unsigned char>(c)) || c == '-') return true;
    if (len == 0 && (c == '@' || c == '~')) return true;
    if (len == 2 && c == ';' && (start[0] == 'B' || start[0] == 'b')) return true;
    return false;
}

// Parameters of one posted key message.
LPARAM KeyParam(uint32_t vk, uint32_t flags)
{
    return static_cast<LPARAM>(1u | ((Win_MapVirtualKey(vk) | flags) << 16));
}

void PostKeys(uint32_t vk, bool alt, bool ctrl, bool shift)
{
    HWND to = FocusOrMain();
    if (ctrl) Win_PostMessage(to, WM_KEYDOWN, VK_CONTROL, KeyParam(VK_CONTROL, 0));
    if (shift) Win_PostMessage(to, WM_KEYDOWN, VK_SHIFT, KeyParam(VK_SHIFT, 0));
    if (alt) {
        Win_PostMessage(to, WM_SYSKEYDOWN, vk, KeyParam(vk, 0x2000));
        Win_PostMessage(to, WM_SYSKEYUP, vk, KeyParam(vk, 0xE000));
    } else if (vk == VK_F10) {
        // F10 is a system key, as the keyboard sends it: without Alt it opens the menu bar.
        Win_PostMessage(to, WM_SYSKEYDOWN, vk, KeyParam(vk, 0));
        Win_PostMessage(to, WM_SYSKEYUP, vk, KeyParam(vk, 0xC000));
    } else {
        Win_PostMessage(to, WM_KEYDOWN, vk, KeyParam(vk, 0x0100));
        Win_PostMessage(to, WM_KEYUP, vk, KeyParam(vk, 0xC100));
    }
    if (shift) Win_PostMessage(to, WM_KEYUP, VK_SHIFT, KeyParam(VK_SHIFT, 0xC000));
    if (ctrl) Win_PostMessage(to, WM_KEYUP, VK_CONTROL, KeyParam(VK_CONTROL, 0xC000));
}

// The virtual key of a key name, 0 when the name is a control token.
uint32_t KeyOfName(const char* name)
{
    const size_t n = std::strlen(name);
    if (n == 1 && std::isalnum(static_cast<unsigned char>(name[0])))
        return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(name[0])));
    if ((n == 2 || n == 3) && name[0] == 'F' && std::isdigit(static_cast<unsigned char>(name[1])) &&
        (n == 2 || std::isdigit(static_cast<unsigned char>(name[2])))) {
        const int32_t f = std::atoi(name + 1);
        if (f >= 1 && f <= 19) return VK_F1 + static_cast<uint32_t>(f - 1);
        return 0;
    }
    static const struct {
        const char* name;
        uint32_t vk;
    } kNames[] = {
        {"LEFT", VK_LEFT},    {"UP", VK_UP},         {"RIGHT", VK_RIGHT}, {"DOWN", VK_DOWN},   {"TAB", VK_TAB},
        {"BKSP", VK_BACK},    {"PRT", VK_PRINT},     {"PGUP", VK_PRIOR},  {"PGDN", VK_NEXT},   {"INS", VK_INSERT},
        {"DEL", VK_DELETE},   {"HOME", VK_HOME},     {"END", VK_END},     {"ESC", VK_CANCEL},  {"CR", VK_RETURN},
        {"ENTER", VK_RETURN}, {"RETURN", VK_RETURN}, {"SP", VK_SPACE},    {"SPACE", VK_SPACE},
    };
    for (const auto& k : kNames)
        if (std::strcmp(name, k.name) == 0) return k.vk;
    return 0;
}

bool CommandRunning() { return Shell_CommandRunning(); }

// Step 1 and 2 of sending a key: an accelerator, or Alt and a menu path; true when handled.
bool KeyAsCommand(uint32_t vk, bool alt, bool ctrl, bool shift)
{
    if (CommandRunning()) return false;
    const uint8_t want = static_cast<uint8_t>((shift ? FSHIFT : 0) | (ctrl ? FCONTROL : 0) | (alt ? FALT : 0));
    for (const ResAccel& a : s_prg.accel) {
        if ((a.flags & (FSHIFT | FCONTROL | FALT)) == want && a.key == vk) {
            Win_PostMessage(Shell_MainWindow(), WM_COMMAND, a.cmd, 0);
            return true;
        }
    }
    if (s_prg.commandMode != 0 || !alt || vk > 0xFF || !std::isalnum(static_cast<int>(vk))) return false;
    const char* rest = s_prg.text + s_prg.offset;
    for (int32_t extra = 1; extra <= 2; extra++) {
        char letters[4] = {static_cast<char>(vk), 0, 0, 0};
        bool ok = true;
        for (int32_t i = 0; i < extra; i++) {
            if (rest[i] == '\0' || (i > 0 && rest[i - 1] == '\0')) ok = false;
            if (!ok) break;
            letters[1 + i] = rest[i];
        }
        if (!ok) break;
        const int32_t id = Prg_FindMenuItem(0, letters);
        if (id != 0) {
            s_prg.offset += extra;
            Win_PostMessage(Shell_MainWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0);
            return true;
        }
    }
    return false;
}

// A control token that needs a focused button; nullptr after stopping playback.
HWND FocusedButton(const char* token, int32_t tokenOffset)
{
    HWND f = Win_GetFocus();
    if (f != 0 && Ui_ControlKind(f) == CTL_BUTTON) return f;
    Prg_Fail("Program File Command %s Invalid. \n\r\nA button must be active to use this command ( Offset=%ld ).",
             token, static_cast<long>(tokenOffset));
    return 0;
}

// A report of the running command that the text left unanswered (the solver messages after a
// read) is closed with its Continue, which loses nothing; true when one was.
bool CloseLeftReport()
{
    const HWND report = Dlg_HookState()->reportDialog;
    if (report == 0 || !Win_IsWindow(report) || Win_GetActiveWindow() != report) return false;
    Win_PostMessage(report, WM_COMMAND, IDCANCEL, 0);
    return true;
}

// Menu command {...}: the "{" is at offset.
PrgResult MenuCommand()
{
    const int32_t start = s_prg.offset;
    if (CommandRunning() && Prg_MessageBoxUp()) {
        // The running command asks a question or reports an error the program file left
        // unanswered: the box takes its default answer, and this menu command waits at its
        // offset until that command has ended.
        PostKeys(VK_RETURN, false, false, false);
        return PRG_ACTION;
    }
    if (CommandRunning() && CloseLeftReport()) return PRG_ACTION;  // this command waits for the end
    if (CommandRunning()) {
        Prg_Fail("A menu command can not be executed while you are in another command. (Offset=%ld).",
                 static_cast<long>(start));
        return PRG_END;
    }
    s_prg.offset++;
    char token[PRG_TOKEN_CHARS + 1];
    if (!Prg_ReadToken(PRG_TOKEN_MENU, '}', token)) return PRG_END;
    int32_t id = 0;
    if (token[0] == '~') {
        id = std::atoi(token + 1);
    } else if (s_prg.commandMode != 0) {
        HWND main = Shell_MainWindow();
        if (Win_GetActiveWindow() != main) Win_SetActiveWindow(main);
        for (int32_t i = 0; token[i] != '\0'; i++)
            Win_PostMessage(main, WM_SYSCHAR, static_cast<WPARAM>(std::tolower(static_cast<unsigned char>(token[i]))),
                            static_cast<LPARAM>(i == 0 ? 0xE0000001u : 0xC0000001u));
        return PRG_ACTION;
    } else {
        id = Prg_FindMenuItem(0, token);
    }
    if (id == 0) {
        char text[200];
        std::snprintf(text, sizeof text, "Command %s is not valid or is not currently available (Offset=%ld).", token,
                      static_cast<long>(start));
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
        return PRG_ACTION;
    }
    // The whole number goes: a command may take an argument in its high word (810 its entity type).
    Win_PostMessage(Shell_MainWindow(), WM_COMMAND, static_cast<WPARAM>(static_cast<uint32_t>(id)), 0);
    return PRG_ACTION;
}

// A failed <@id>: the step is tried again on the next tick.
constexpr PrgResult PRG_RETRY = static_cast<PrgResult>(3);

// A box of the running command (a question, an error) is up while the text types a word or
// focuses a control: those are meant for the dialogs after it, never for the box, which the text
// answers with #OPT or a lone hot key (a word's letters typed into it would press the button of
// the first hot key among them). The box takes its default answer, as before a menu command, and
// the input waits at offset for the dialog that follows. False when no such box is up.
bool BoxTakesItsDefault(int32_t offset)
{
    if (!CommandRunning() || !Prg_MessageBoxUp()) return false;
    s_prg.offset = offset;
    PostKeys(VK_RETURN, false, false, false);
    return true;
}

// Without a display a notice of the running command (a box of one OK button that reports a line
// the command printed) has nothing to decide and nobody to read it. An <OK> that meets it is the
// OK of the dialog the command works in (the text answers a notice with #OPT(PUSH), a key token or
// a lone hot key, never with <OK>): the notice answers itself OK, said on standard error, and the
// <OK> at offset waits for that dialog, so that a notice shown while a file is read never takes
// the answer of the dialog after it. The notice is not input that ran out: the line it shows
// decides the status. A question, a notice over a dialog and a box with a display are left to
// the text. False when no such notice is up.
bool NoticeAnswersItself(int32_t offset)
{
    if (!Prg_Headless() || !CommandRunning() || !Msg_BoxOpen()) return false;
    const HWND box = Win_GetOpenMessageBox();
    if (box == 0) return false;
    // Over a dialog (a field's range error) the <OK> is the box's: the dialog it would be meant
    // for is the one under it, which the text goes on answering after it.
    const HWND owner = Win_GetParent(box);
    if (owner != 0 && owner != Shell_MainWindow()) return false;
    char text[80] = "";
    const HWND body = Win_GetDlgItem(box, 0xFFFF);
    if (body != 0) Win_GetWindowText(body, text, sizeof text);
    for (char* p = text; *p != '\0'; p++)
        if (*p == '\r' || *p == '\n') *p = ' ';
    std::fprintf(stderr, "headless: message box (\"%s\") is a notice: answered OK, input at offset %ld kept for the dialog after it\n",
                 text, static_cast<long>(offset));
    std::fflush(stderr);
    s_prg.offset = offset;
    PostKeys(VK_RETURN, false, false, false);
    return true;
}

PrgResult ControlToken(const char* token, int32_t tokenOffset)
{
    if (token[0] == '~') {
        int32_t n = 0;
        if (!Prg_EvalRounded(token + 1, &n)) return PRG_END;
        HWND f = Win_GetFocus();
        const int32_t kind = Ui_ControlKind(f);
        if (kind == CTL_LISTBOX) {
            Win_SendMessage(f, LB_SETCURSEL, static_cast<WPARAM>(n), 0);
            Win_PostMessage(Win_GetParent(f), WM_COMMAND,
                            MAKELPARAM(static_cast<uint32_t>(Win_GetDlgCtrlID(f)), LBN_SELCHANGE), f);
        } else {
            HWND entry = Dlg_FindEntryControl(f);
            if (entry == 0 && f != 0) entry = Win_GetParent(f);
            if (entry != 0 && Ui_ControlKind(entry) == CTL_COMBOBOX) {
                Win_SendMessage(entry, CB_SETCURSEL, static_cast<WPARAM>(n), 0);
                Win_PostMessage(Win_GetParent(entry), WM_COMMAND,
                                MAKELPARAM(static_cast<uint32_t>(Win_GetDlgCtrlID(entry)), CBN_SELCHANGE), entry);
            }
        }
        return PRG_ACTION;
    }
    if (token[0] == '@') {
        int32_t id = 0;
        if (!Prg_EvalRounded(token + 1, &id)) return PRG_END;
        if (id >= 31901 && id <= 31904) {
            if (CommandRunning()) {
                if (std::strncmp(s_prg.text + s_prg.offset, "<PUSH>", 6) == 0) s_prg.offset += 6;
                return PRG_ACTION;
            }
            HWND sketch = Shell_ModelessWindow(APP_MODELESS_SKETCH);
            if (sketch != 0) Dlg_FocusControl(sketch, id);
            return PRG_ACTION;
        }
        HWND active = Win_GetActiveWindow();
        if (active != 0 && Win_GetDlgItem(active, id) != 0) {
            Dlg_FocusControl(active, id);
            return PRG_ACTION;
        }
        if (BoxTakesItsDefault(tokenOffset)) return PRG_ACTION;
        // The toolbox stays open beside the dialogs and the main window, never active for long:
        // its entries are reached where they are, as a click reaches them.
        HWND toolbox = Shell_ModelessWindow(APP_MODELESS_TOOLBOX);
        if (toolbox != 0 && Win_IsWindowVisible(toolbox) && Win_GetDlgItem(toolbox, id) != 0) {
            Dlg_FocusControl(toolbox, id);
            return PRG_ACTION;
        }
        if (++s_prg.focusRetries > PRG_FOCUS_RETRIES) {
            Prg_Fail("Unable to set focus to control %ld. Try slowing down the program file.", static_cast<long>(id));
            return PRG_END;
        }
        return PRG_RETRY;
    }
    if (std::strcmp(token, "USER") == 0 || std::strcmp(token, "PAUSE") == 0) {
        if (Prg_Headless()) {
            char text[200];
            std::snprintf(text, sizeof text,
                          "Program file stopped at <%s> ( Offset=%ld ): nobody can answer without a display.", token,
                          static_cast<long>(tokenOffset));
            Prg_Stop(true);
            Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, text);
            Win_NoteHeadlessAnswer(token[0] == 'U' ? "program file <USER>" : "program file <PAUSE>", "stop");
            return PRG_END;
        }
        Prg_Stop(false);
        s_prg.waitLevel = token[0] == 'U' ? 1 : PRG_PAUSE_LEVEL;
        s_prg.pauseCommands = Shell_CompletedCount();
        return PRG_END;
    }
    if (std::strcmp(token, "OK") == 0) {
        if (!CommandRunning()) return PRG_GO_ON;
        HWND f = Win_GetFocus();
        HWND dlg = f != 0 ? Win_GetTopLevel(f) : Win_GetActiveWindow();
        char caption[16] = "";
        HWND ok = dlg != 0 ? Win_GetDlgItem(dlg, IDOK) : 0;
        bool byTab = false;
        if (ok == 0 && dlg != 0) {
            // A dialog without an OK button (a management dialog closed by its "Done") is
            // answered by its default button, the one Enter presses.
            const uintptr_t def = static_cast<uintptr_t>(Win_SendMessage(dlg, DM_GETDEFID, 0, 0));
            if (HIWORD(def) == DC_HASDEFID) ok = Win_GetDlgItem(dlg, static_cast<int32_t>(LOWORD(def)));
            if (ok != 0 && !Win_IsWindowEnabled(ok)) ok = 0;
            byTab = ok != 0;
        }
        if (ok != 0) Win_GetWindowText(ok, caption, 15);
        const char* amp = std::strchr(caption, '&');
        // A hidden OK answers no hot key: it too is pressed from the keyboard (the dynamic cut
        // controls hide it while their value is edited and show it when the value loses the focus).
        byTab = byTab || (ok != 0 && !Win_IsWindowVisible(ok) && Win_IsWindowEnabled(ok));
        if (ok != 0 && (byTab || amp == nullptr || amp[1] == '\0' ||
                        Win_CountDlgMnemonic(dlg, static_cast<unsigned char>(amp[1])) > 1)) {
            // A plain "OK" has no hot key: Alt+O would reach another control of the dialog (an
            // "&Output" label) or nothing at all, and the dialog would wait for input that never
            // comes; so would an "&OK" whose key another control also answers to (the element
            // dialogs' "Pr&operty"). The button is pressed from the keyboard instead, as a user
            // tabbing to it would.
            Dlg_FocusControl(dlg, Win_GetDlgCtrlID(ok));
            PostKeys(VK_SPACE, false, false, false);
            return PRG_ACTION;
        }
        const char key = amp != nullptr ? static_cast<char>(std::toupper(static_cast<unsigned char>(amp[1]))) : 'O';
        PostKeys(static_cast<uint8_t>(key), true, false, false);
        return PRG_ACTION;
    }
    if (std::strcmp(token, "PUSH") == 0 || std::strcmp(token, "ON") == 0 || std::strcmp(token, "OFF") == 0) {
        HWND b = FocusedButton(token, tokenOffset);
        if (b == 0) return PRG_END;
        const bool checked = Win_SendMessage(b, BM_GETCHECK, 0, 0) != 0;
        if ((token[1] == 'N' && checked) || (token[1] == 'F' && !checked)) return PRG_ACTION;
        PostKeys(VK_SPACE, false, false, false);
        return PRG_ACTION;
    }
    if (token[0] == 'B' && std::isdigit(static_cast<unsigned char>(token[1])) && token[2] == ';' && token[3] != '\0') {
        // A press of a toolbar button; a bar or button that is not there is reported like a
        // command that is not available.
        char* end = nullptr;
        const long button = std::strtol(token + 3, &end, 10);
        if (end != nullptr && *end == '\0' && button >= 0 && button < 1000 &&
            Shell_ClickToolbarButton(token[1] - '0', static_cast<int32_t>(button)))
            return PRG_ACTION;
        char text[200];
        std::snprintf(text, sizeof text, "Command %s is not valid or is not currently available (Offset=%ld).", token,
                      static_cast<long>(tokenOffset));
        Msg_Print(MSGF_ERROR, MSG_PLAIN_TEXT, text);
        return PRG_ACTION;
    }
    Prg_Fail("Invalid Program File Command. ( Offset=%ld ).", static_cast<long>(tokenOffset));
    return PRG_END;
}

// Language commands that steer the reading or answer a box of the running command: they belong to
// the answers that the text gives that command's dialogs, and run while it is open.
bool AnswersRunningCommand(const char* name)
{
    static const char* const kNames[] = {"",      "IF",  "ENDIF", "GOTO",    "OPT",
                                         "OPTGO", "DEF", "DELAY", "CMDMODE", "SILENT"};
    for (const char* n : kNames)
        if (std::strcmp(name, n) == 0) return true;
    return false;
}

// The # command at offset met the command before it still open (a modal loop of that command is
// taking this tick): it waits there until the command has ended, so that it never acts on a model
// the command is still making. A message box the text left unanswered takes its default answer,
// as before a menu command, and a report is closed; a dialog waits for its answer. Without a
// display nobody answers it: the timer stops, the dialog is answered as every dialog the text
// leaves open, and the end of the command starts the timer again.
PrgResult WaitForCommand(int32_t offset)
{
    s_prg.offset = offset;
    if (Prg_MessageBoxUp()) {
        PostKeys(VK_RETURN, false, false, false);
        return PRG_ACTION;
    }
    if (CloseLeftReport()) return PRG_ACTION;
    if (Prg_Headless()) {
        Prg_Stop(false);
        s_prg.commandWait = true;
    }
    return PRG_END;
}

// Whether language command `name` only prints or steers the file (nothing it does reads a view).
bool OnlySteers(const char* name)
{
    for (const char* n : {"ECHO", "IF", "ENDIF", "GOTO", "TIME", "DELAY"})
        if (strncasecmp(name, n, std::strlen(n)) == 0) return true;
    return false;
}

// One construct at the read offset. Without a display the views are painted on demand: before
// input that may read them (a key, a menu command, typed text, an answer) they are brought up to
// date, as the idle queue does on a display; after the file's last input nobody sees them.
PrgResult ReadConstruct(HWND owner)
{
    const unsigned char c = static_cast<unsigned char>(s_prg.text[s_prg.offset]);
    if (c != '\0' && c != '\r' && c != '\n' && c != '$' && c != ' ' && c != '\t' && c != '#') Win_PaintOnDemandWindows();
    switch (c) {
    case '\0': Prg_Stop(true); return PRG_END;
    case '\r':
    case '\n': s_prg.offset++; return PRG_GO_ON;
    case '$':
        while (s_prg.text[s_prg.offset] != '\0' && s_prg.text[s_prg.offset] != '\n') s_prg.offset++;
        return PRG_GO_ON;
    case '\\': {
        const unsigned char next = static_cast<unsigned char>(s_prg.text[s_prg.offset + 1]);
        if (next == '\0') {
            Prg_Stop(true);
            return PRG_END;
        }
        if (BoxTakesItsDefault(s_prg.offset)) return PRG_ACTION;
        s_prg.offset += 2;
        TypeChar(next);
        return PRG_ACTION;
    }
    case '{': return MenuCommand();
    case '<': {
        const int32_t tokenOffset = s_prg.offset;
        s_prg.offset++;
        char token[PRG_TOKEN_CHARS + 1];
        if (!Prg_ReadToken(PRG_TOKEN_KEY, '>', token)) return PRG_END;
        if (std::strcmp(token, "OK") == 0 && NoticeAnswersItself(tokenOffset)) return PRG_ACTION;
        return Prg_SendKeyToken(token, tokenOffset);
    }
    case '#': {
        const int32_t nameOffset = s_prg.offset;
        s_prg.offset++;
        char name[PRG_TOKEN_CHARS + 1] = "";
        if (s_prg.text[s_prg.offset] == '(') s_prg.offset++;
        else if (!Prg_ReadToken(PRG_TOKEN_NAME, '(', name)) return PRG_END;
        if (CommandRunning() && !s_prg.loadedInCommand && !AnswersRunningCommand(name))
            return WaitForCommand(nameOffset);
        if (!OnlySteers(name)) Win_PaintOnDemandWindows();
        return Prg_RunLanguageCommand(name, nameOffset, owner);
    }
    case ' ':
    case '\t': {
        s_prg.offset++;
        const int32_t kind = Ui_ControlKind(Win_GetFocus());
        if (kind == CTL_EDIT || kind == CTL_LISTBOX || kind == CTL_COMBOBOX) {
            TypeChar(c);
            return PRG_ACTION;
        }
        return PRG_GO_ON;
    }
    default: {
        // A character alone (before the line's end or the next command, key or token) is a box's
        // hot key, pressed as a user presses it (Y, N); the first character of anything longer (a
        // file name, whatever it holds) is meant for the dialog after the box.
        const unsigned char after = static_cast<unsigned char>(s_prg.text[s_prg.offset + 1]);
        const bool alone = after == '\0' || after == '\r' || after == '\n' || after == '#' || after == '{' ||
                           after == '<' || after == '$';
        if (!alone && BoxTakesItsDefault(s_prg.offset)) return PRG_ACTION;
        s_prg.offset++;
        TypeChar(c);
        return PRG_ACTION;
    }
    }
}

bool Pending(UINT first, UINT last) { return Win_PeekMessage(nullptr, 0, first, last, PM_NOREMOVE); }

void InstallHooks();

}  // namespace

PlaybackState& Prg_State() { return s_prg; }

void Prg_Fail(const char* format, ...)
{
    char text[400];
    va_list ap;
    va_start(ap, format);
    std::vsnprintf(text, sizeof text, format, ap);
    va_end(ap);
    Prg_Stop(true);
    Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
}

bool Prg_Headless() { return std::strcmp(Win_GetBackend()->name, "null") == 0; }

bool Prg_MessageBoxUp() { return Dlg_HookState()->boxUp || Msg_BoxOpen() || Win_GetOpenMessageBox() != 0; }

bool Prg_EvalRounded(const char* text, int32_t* out)
{
    double v = 0.0;
    if (!Expr_Evaluate(text, &v)) {
        Prg_Stop(true);
        return false;
    }
    if (v > 2147483647.0) v = 2147483647.0;
    if (v < -2147483648.0) v = -2147483648.0;
    *out = static_cast<int32_t>(v < 0 ? v - 0.5 : v + 0.5);
    return true;
}

bool Prg_ReadToken(int32_t kind, char close, char* out)
{
    const int32_t start = s_prg.offset;
    int32_t len = 0;
    for (;;) {
        const char c = s_prg.text[s_prg.offset];
        bool allowed;
        if (kind == PRG_TOKEN_KEY) allowed = c != '\0' && IsKeyTokenChar(out, len, c);
        else if (kind == PRG_TOKEN_NAME) allowed = std::isalpha(static_cast<unsigned char>(c)) != 0;
        else
            allowed =
                (len == 0 && c == '~') || (len > 0 && out[0] == '~' ? std::isdigit(static_cast<unsigned char>(c)) != 0
                                                                    : std::isalnum(static_cast<unsigned char>(c)) != 0);
        if (!allowed) {
            if (c == close) {
                out[len] = '\0';
                s_prg.offset++;
                return true;
            }
            Prg_Fail("Invalid Program File Character. ( Offset=%ld, Expecting \'%c\', Found \'%c\' ).",
                     static_cast<long>(s_prg.offset), close, c == '\0' ? ' ' : c);
            return false;
        }
        if (len >= PRG_TOKEN_CHARS) {
            Prg_Fail("Invalid Program File Command. ( Offset=%ld ).", static_cast<long>(start));
            return false;
        }
        out[len++] = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        out[len] = '\0';
        s_prg.offset++;
    }
}

bool Prg_ReadArgument(char* out, int32_t)
{
    const int32_t start = s_prg.offset;
    int32_t depth = 0, len = 0;
    for (;;) {
        const char c = s_prg.text[s_prg.offset];
        if (c == '\0') {
            Prg_Fail("Closing Parenthesis not found ( Offset=%ld ).", static_cast<long>(start));
            return false;
        }
        if (c == '\n') {
            Prg_Fail("Program file command arguments must be on one line ( Offset=%ld ).", static_cast<long>(start));
            return false;
        }
        if (c == ')' && depth == 0) {
            out[len] = '\0';
            s_prg.offset++;
            return true;
        }
        if (c == '(') depth++;
        else if (c == ')') depth--;
        if (len >= PRG_ARGUMENT_CHARS) {
            Prg_Fail("Invalid Program File Command. ( Offset=%ld ).", static_cast<long>(start));
            return false;
        }
        out[len++] = c;
        s_prg.offset++;
    }
}

PrgResult Prg_SendKeyToken(const char* token, int32_t tokenOffset)
{
    if (token[0] == '~' || token[0] == '@') return ControlToken(token, tokenOffset);
    const char* dash = std::strrchr(token, '-');
    const char* name = dash != nullptr ? dash + 1 : token;
    const bool alt = dash != nullptr && std::strstr(token, "A-") != nullptr;
    const bool ctrl = dash != nullptr && std::strstr(token, "C-") != nullptr;
    const bool shift = dash != nullptr && std::strstr(token, "S-") != nullptr;
    const uint32_t vk = KeyOfName(name);
    if (vk == 0) return ControlToken(token, tokenOffset);
    if (!KeyAsCommand(vk, alt, ctrl, shift)) PostKeys(vk, alt, ctrl, shift);
    return PRG_ACTION;
}

int32_t Prg_FindMenuItem(HMENU menu, const char* letters)
{
    HMENU current = menu != 0 ? menu : Shell_MainMenu();
    for (const char* p = letters; *p != '\0'; p++) {
        if (current == 0) return 0;
        const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
        const int32_t count = Win_GetMenuItemCount(current);
        int32_t found = -1;
        for (int32_t pos = 0; pos < count && found < 0; pos++) {
            char text[81] = "";
            Win_GetMenuString(current, pos, text, sizeof text, MF_BYPOSITION);
            for (char* t = text; *t != '\0'; t++) *t = static_cast<char>(std::toupper(static_cast<unsigned char>(*t)));
            for (const char* a = std::strchr(text, '&'); a != nullptr; a = std::strchr(a + 1, '&')) {
                if (a[1] == want) {
                    found = pos;
                    break;
                }
            }
        }
        if (found < 0) return 0;
        const int32_t id = Win_GetMenuItemID(current, found);
        if (id > 0) {
            // The items get their current check and enable states first, as before a menu opens.
            Win_SendMessage(Shell_MainWindow(), WM_INITMENUPOPUP, static_cast<WPARAM>(current), 0);
            const int32_t state = Win_GetMenuState(current, found, MF_BYPOSITION);
            return (state >= 0 && (state & (MF_GRAYED | MF_DISABLED)) != 0) ? 0 : id;
        }
        current = Win_GetSubMenu(current, found);
    }
    return 0;
}

bool Prg_Load(int32_t kind, const char* source)
{
    s_prg.period = PRG_DEFAULT_PERIOD;
    s_prg.commandMode = 0;
    if (source == nullptr) return false;
    long length = 0;
    std::FILE* f = nullptr;
    if (kind == 0) {
        // A file of bytes that are no text (a binary file, random bytes) is no program: refused at
        // its first block, in one message, whatever its size.
        if (!Txt_FileIsText(source)) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, source, "Not a text file");
            return false;
        }
        f = std::fopen(source, "rb");
        if (f == nullptr) return false;
        if (std::fseek(f, 0, SEEK_END) == 0) length = std::ftell(f);
        std::fseek(f, 0, SEEK_SET);
    } else {
        length = static_cast<long>(std::strlen(source));
    }
    if (length <= 0) {
        if (f != nullptr) std::fclose(f);
        return false;
    }
    Prg_Stop(true);
    if (length + 1 < PRG_MAX_TEXT) {
        s_prg.text = static_cast<char*>(std::calloc(static_cast<size_t>(length) + 1, 1));
        s_prg.size = static_cast<int32_t>(length + 1);
    } else {
        char text[200];
        // The file's own size, and the limit it must stay below (its text and an end byte below
        // PRG_MAX_TEXT).
        std::snprintf(text, sizeof text,
                      "Program File too large.\n\r\nProgram files must be less than %ld bytes. This one is %ld bytes.",
                      static_cast<long>(PRG_MAX_TEXT - 1), length);
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_PLAIN_TEXT, text);
    }
    s_prg.accel.clear();
    if (HACCEL a = Shell_MainAccel()) {
        const int32_t n = Win_CopyAcceleratorTable(a, nullptr, 0);
        if (n > 0) {
            s_prg.accel.resize(static_cast<size_t>(n));
            Win_CopyAcceleratorTable(a, s_prg.accel.data(), n);
        }
    }
    if (s_prg.text == nullptr) {
        if (f != nullptr) std::fclose(f);
        return false;
    }
    if (kind == 0) {
        const size_t got = std::fread(s_prg.text, 1, static_cast<size_t>(length), f);
        std::fclose(f);
        if (got != static_cast<size_t>(length)) {
            // A short read leaves nothing half-loaded to be played or kept.
            FreeText();
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_READ_ERROR, source, Txt_SystemErrorText());
            return false;
        }
    } else {
        std::memcpy(s_prg.text, source, static_cast<size_t>(length));
    }
    s_prg.text[length] = '\0';
    s_prg.offset = 0;
    s_prg.waitLevel = 0;
    s_prg.reopen = false;
    s_prg.silent = false;
    s_prg.focusRetries = 0;
    s_prg.loadedInCommand = Shell_CommandRunning();
    s_prg.commandWait = false;
    s_prg.generation++;
    InstallHooks();
    Prg_StartTimer();
    return true;
}

bool Prg_RunCommand(HWND owner, const char* file)
{
    char path[FILE_MAX_PATH] = "";
    if (file != nullptr && file[0] != '\0') {
        if (!File_FindOnPath(file, path)) {
            std::FILE* f = std::fopen(file, "rb");  // sets the system's reason
            if (f != nullptr) std::fclose(f);
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, file, Txt_SystemErrorText());
            return false;
        }
    } else {
        if (!Dlg_ChooseFile(owner, path, "*.PRG", STR_RUN_TITLE, 0, STR_PRG_FILTER, 17, nullptr, nullptr)) return false;
    }
    Prg_Stop(true);
    Shell_SetCommandRunning(false);
    std::snprintf(s_prg.lastFile, sizeof s_prg.lastFile, "%s", path);
    if (!Prg_Load(0, path)) {
        FileHandle h = File_Open(path, false, false);
        if (h == FILE_INVALID_HANDLE) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path, Txt_SystemErrorText());
            return false;
        }
        File_Close(h);
        return false;
    }
    return true;
}

void Prg_Stop(bool full)
{
    if (s_prg.timer != 0) Win_KillTimer(0, s_prg.timer);
    s_prg.timer = 0;
    s_prg.running = false;
    if (!full) return;
    if (s_prg.log != nullptr) std::fclose(s_prg.log);
    s_prg.log = nullptr;
    s_prg.accel.clear();
    FreeText();
    s_prg.waitLevel = 0;
    s_prg.reopen = false;
    s_prg.commandWait = false;
    s_prg.generation++;
}

namespace {

bool s_realTimeDelays = true;
std::chrono::steady_clock::time_point s_lastTick;  // the timer's start or its last tick, in real time

// Without a display the clock jumps to the next tick at once. A longer period than the default
// (one that #DELAY set) is waited here in real time, as on a display, the run's connections
// served meanwhile; false when playback stopped or changed during the wait.
bool WaitRealPeriod()
{
    const uint32_t generation = s_prg.generation;
    const auto due = s_lastTick + std::chrono::milliseconds(s_prg.period);
    s_prg.inStep = true;  // no tick of a nested loop plays a step meanwhile
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(due - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        Win_ServicePollSources(left.count() < 50 ? static_cast<int32_t>(left.count()) : 50);
        if (s_prg.text == nullptr || s_prg.generation != generation) break;
    }
    s_prg.inStep = false;
    return s_prg.text != nullptr && s_prg.generation == generation;
}

}  // namespace

void Prg_SetRealTimeDelays(bool on) { s_realTimeDelays = on; }

void Prg_StartTimer()
{
    if (s_prg.running || s_prg.text == nullptr) return;
    s_prg.timer = Win_SetTimer(0, 0, s_prg.period, Prg_TimerProc);
    s_prg.running = s_prg.timer != 0;
    s_prg.escapeHeld = (Win_GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    s_lastTick = std::chrono::steady_clock::now();
}

void Prg_TimerProc(HWND, UINT, uintptr_t, uint32_t)
{
    if (s_prg.inStep || s_prg.text == nullptr) return;
    if (s_prg.period > PRG_DEFAULT_PERIOD && s_realTimeDelays && Prg_Headless()) {
        if (!WaitRealPeriod()) return;
        s_lastTick = std::chrono::steady_clock::now();
    }
    // Only an Escape pressed while the file plays stops it.
    const bool escape = (Win_GetAsyncKeyState(VK_ESCAPE) & 0x8000) != 0;
    if (!escape) s_prg.escapeHeld = false;
    if (escape && !s_prg.escapeHeld) {
        Prg_Fail("Program File Aborted.");
        return;
    }
    if (Pending(WM_KEYDOWN, WM_SYSCHAR) || Pending(WM_ACTIVATE, WM_KILLFOCUS) || Pending(WM_CREATE, WM_CREATE) ||
        Pending(WM_SHOWWINDOW, WM_SHOWWINDOW))
        return;
    Prg_Step(0);
}

void Prg_Step(HWND owner)
{
    if (s_prg.text == nullptr || s_prg.inStep) return;
    const int32_t stepStart = s_prg.offset;
    const uint32_t generation = s_prg.generation;
    s_prg.inStep = true;
    bool retry = false;
    // A stretch of language commands that types nothing (a #GOTO loop, say) is taken in slices, so
    // the program stays responsive and the user can stop playback between ticks.
    for (int32_t constructs = 0; constructs < s_stepSlice; constructs++) {
        const PrgResult r = ReadConstruct(owner);
        // A command inside the step may have stopped playback or loaded another text.
        if (s_prg.text == nullptr || s_prg.generation != generation) break;
        if (r == PRG_RETRY) {
            s_prg.offset = stepStart;
            retry = true;
            break;
        }
        if (r != PRG_GO_ON) break;
    }
    if (!retry && s_prg.generation == generation) s_prg.focusRetries = 0;
    s_prg.inStep = false;
}

void Prg_AfterCommand()
{
    if (s_prg.waitLevel > 10000) {
        s_prg.waitLevel = 0;
        Prg_StartTimer();
    }
    Prg_CommandEnded();
}

void Prg_CommandEnded()
{
    // The command the text was loaded in has ended: the commands it starts from now on are its own.
    s_prg.loadedInCommand = false;
    if (!s_prg.commandWait) return;
    s_prg.commandWait = false;
    Prg_StartTimer();
}

void Prg_LogLine(const char* tag, const char* text)
{
    if (s_prg.log == nullptr || text == nullptr) return;
    if (tag != nullptr) std::fprintf(s_prg.log, "%s: %s", tag, text);
    else std::fputs(text, s_prg.log);
    std::fflush(s_prg.log);
}

bool Prg_OpenLog(bool open, const char* file)
{
    if (s_prg.log != nullptr) std::fclose(s_prg.log);
    s_prg.log = nullptr;
    if (!open || file == nullptr) return true;
    s_prg.log = std::fopen(file, "w");
    // Every stored message line goes to the log from now on.
    if (s_prg.log != nullptr) Msg_SetLogSink(Prg_LogLine);
    return s_prg.log != nullptr;
}

bool Prg_Playing() { return s_prg.text != nullptr; }
bool Prg_TimerRunning() { return s_prg.running; }
uint16_t Prg_Period() { return s_prg.period; }
int16_t Prg_CommandMode() { return s_prg.commandMode; }
bool Prg_Silent() { return s_prg.silent; }
int32_t Prg_WaitLevel() { return s_prg.waitLevel; }
int32_t Prg_ReadOffset() { return s_prg.offset; }
const char* Prg_LastFile() { return s_prg.lastFile; }
bool Prg_LogOpen() { return s_prg.log != nullptr; }

void Prg_Reset()
{
    Prg_Stop(true);
    Prg_RecorderReset();
    const uint32_t generation = s_prg.generation;
    s_prg.text = nullptr;
    s_prg.size = 0;
    s_prg.offset = 0;
    s_prg.inStep = false;
    s_prg.period = PRG_DEFAULT_PERIOD;
    s_prg.commandMode = 0;
    s_prg.silent = false;
    s_prg.focusRetries = 0;
    s_prg.pauseCommands = 0;
    s_prg.loadedInCommand = false;
    s_prg.commandWait = false;
    s_prg.lastFile[0] = '\0';
    s_prg.generation = generation + 1;
}

void Txt_StripQuotes(char* text)
{
    Txt_Trim(text);
    size_t n = std::strlen(text);
    if (n > 0 && text[0] == '"') {
        std::memmove(text, text + 1, n);
        n--;
    }
    if (n > 0 && text[n - 1] == '"') text[n - 1] = '\0';
}

void Txt_Unescape(char* text)
{
    char out[1024];
    size_t o = 0;
    for (const char* p = text; *p != '\0' && o + 1 < sizeof out; p++) {
        if (*p != '\\') {
            out[o++] = *p;
            continue;
        }
        const char* kEsc = "\"'\\abfnrtv";
        const char* kVal = "\"'\\\a\b\f\n\r\t\v";
        const char* hit = p[1] != '\0' ? std::strchr(kEsc, p[1]) : nullptr;
        if (hit == nullptr) return;  // an unknown escape leaves the text as written
        out[o++] = kVal[hit - kEsc];
        p++;
    }
    out[o] = '\0';
    std::memcpy(text, out, o + 1);
}

namespace {

void BeforeDialog()
{
    if (s_prg.text != nullptr && s_prg.waitLevel > 0 && !s_prg.reopen) s_prg.waitLevel++;
}

void AfterDialog(intptr_t result)
{
    if (s_prg.text == nullptr || s_prg.waitLevel <= 0) return;
    if (result == DLG_REOPEN) {
        s_prg.reopen = true;
        return;
    }
    s_prg.reopen = false;
    if (--s_prg.waitLevel > 0) return;
    if (result == IDCANCEL) Prg_Stop(true);
    else Prg_StartTimer();
}

bool Silent() { return s_prg.text != nullptr && s_prg.silent; }

void InstallHooks()
{
    static const DlgProgramHooks kHooks = {BeforeDialog,  AfterDialog,      Silent,
                                           Prg_Recording, Prg_RecordCommit, Prg_WriteText};
    Dlg_SetProgramHooks(&kHooks);
}

}  // namespace

void Prg_InstallHooks() { InstallHooks(); }
