// The program-file recorder: the open file, the writers of tokens, menu paths and dialog commits.
#include "input/prg_recorder.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "core/msg/msg_common.h"
#include "core/shell.h"
#include "core/msg/message_output.h"
#include "core/util/file_util.h"
#include "input/dialog_runner.h"
#include "input/file_dialog.h"
#include "input/input_messages.h"
#include "input/prg_internal.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"

namespace {

// Turns user actions into text that the program-file player can read back. Starting a recording
// opens the file and sets the shared recording state. After that, menu commands, dialog commits
// and direct writer calls all end in Prg_WriteText, which does nothing while recording is off and
// stops the recording when a write fails. Prg_RecordMenuCommand must run before
// Prg_WriteMenuCommand, because it leaves the hot-key path that the latter turns into a token.
constexpr int32_t STR_RECORD_TITLE = 21481;
constexpr int32_t MENU_LEVELS = 3;
// Longest window text read, without its NUL; longer field text or labels are cut here.
constexpr int32_t TEXT_CHARS = 159;

struct RecordingState {
    bool on;
    std::FILE* file;
    // One upper-case letter per level and a NUL; empty when the path was not found or a level has
    // no hot key.
    char keys[MENU_LEVELS + 1];  // hot keys of the menu path of the command being recorded
};
RecordingState s_rec = {false, nullptr, ""};

struct MenuPathLevel {
    char text[81];
    char key;
};

// Finds id under menu; fills the levels from depth on. True when found.
bool FindPath(HMENU menu, int32_t id, int32_t depth, MenuPathLevel* levels, int32_t* count)
{
    if (menu == 0 || depth >= MENU_LEVELS) return false;
    const int32_t n = Win_GetMenuItemCount(menu);
    for (int32_t pos = 0; pos < n; pos++) {
        MenuPathLevel& level = levels[depth];
        level.text[0] = '\0';
        Win_GetMenuString(menu, pos, level.text, sizeof level.text, MF_BYPOSITION);
        const char* amp = std::strchr(level.text, '&');
        level.key = amp != nullptr && amp[1] != '\0'
                        ? static_cast<char>(std::toupper(static_cast<unsigned char>(amp[1])))
                        : '\0';
        HMENU sub = Win_GetSubMenu(menu, pos);
        if (sub != 0) {
            if (FindPath(sub, id, depth + 1, levels, count)) return true;
        } else if (Win_GetMenuItemID(menu, pos) == id) {
            *count = depth + 1;
            return true;
        }
    }
    return false;
}

// Item text without "&", cut at its first "." or tab.
void PlainText(const char* text, char* out, size_t size)
{
    size_t o = 0;
    for (const char* p = text; *p != '\0' && *p != '.' && *p != '\t' && o + 1 < size; p++)
        if (*p != '&') out[o++] = *p;
    out[o] = '\0';
}

// The hot key a label window gives, or 0.
char HotKeyOf(HWND label)
{
    char text[TEXT_CHARS + 1] = "";
    if (label == 0) return 0;
    Win_GetWindowText(label, text, sizeof text);
    const char* amp = std::strchr(text, '&');
    return amp != nullptr && amp[1] != '\0' ? static_cast<char>(std::toupper(static_cast<unsigned char>(amp[1]))) : 0;
}

struct HotKeyCount {
    char key;
    int32_t count;
};

// Returns true even for skipped windows, because false would end the enumeration and leave the
// count too low. Disabled windows do not count.
bool CountHotKey(HWND h, LPARAM param)
{
    HotKeyCount* c = reinterpret_cast<HotKeyCount*>(param);
    char name[32] = "";
    Win_GetClassName(h, name, sizeof name);
    if ((std::strcmp(name, "Static") != 0 && std::strcmp(name, "Button") != 0) || !Win_IsWindowEnabled(h)) return true;
    if (HotKeyOf(h) == c->key) c->count++;
    return true;
}

}  // namespace

bool Prg_Recording() { return s_rec.on; }

bool Prg_RecordToFile(const char* path)
{
    // Gives the dialog runner Prg_RecordCommit and the text writer; without them dialog input
    // would not reach the file.
    Prg_InstallHooks();
    // The new file is opened before the old one is closed, so a failure leaves a running recording
    // as it was. Binary mode keeps the written "\r\n" from being translated.
    std::FILE* f = path != nullptr ? std::fopen(path, "wb+") : nullptr;
    if (f == nullptr) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, path != nullptr ? path : "", Txt_SystemErrorText());
        return false;
    }
    if (s_rec.file != nullptr) std::fclose(s_rec.file);
    s_rec.file = f;
    s_rec.on = true;
    Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, "Recording...");
    return true;
}

bool Prg_RecordCommand(HWND owner)
{
    char path[FILE_MAX_PATH] = "";
    if (!Dlg_ChooseFile(owner, path, "*.PRG", STR_RECORD_TITLE, 0, STR_PRG_FILTER, 2, nullptr, nullptr)) return false;
    return Prg_RecordToFile(path);
}

void Prg_CloseRecording()
{
    if (s_rec.file != nullptr) std::fclose(s_rec.file);
    s_rec.file = nullptr;
    // The state is cleared before the message goes out, and a second call finds the flag off and
    // prints nothing.
    const bool was = s_rec.on;
    s_rec.on = false;
    if (was) Msg_Print(MSGF_HILITE, MSG_PLAIN_TEXT, "Recording Stopped.");
}

void Prg_StopRecording() { Prg_CloseRecording(); }

void Prg_WriteText(const char* text)
{
    if (!s_rec.on || s_rec.file == nullptr || text == nullptr) return;
    const size_t n = std::strlen(text);
    // Flushed at each write, so the file holds everything up to the last action even if the
    // program ends abruptly.
    if (std::fwrite(text, 1, n, s_rec.file) != n || std::fflush(s_rec.file) != 0) Prg_StopRecording();
}

void Prg_WriteNewLine() { Prg_WriteText("\r\n"); }

void Prg_WriteMenuCommand(int32_t id)
{
    // The player skips a "$" comment up to its newline, so the token has to start on a new line.
    Prg_WriteNewLine();
    char token[32];
    // A path with keys F and O gives "{FO}"; without a full key path, id 1234 gives "{~1234}". The
    // id is ignored when keys are present.
    if (s_rec.keys[0] != '\0') std::snprintf(token, sizeof token, "{%s}", s_rec.keys);
    else std::snprintf(token, sizeof token, "{~%i}", static_cast<int>(id));
    Prg_WriteText(token);
}

// The player applies the index to the focused list or combo box, so the token that focuses it must
// come first.
void Prg_WriteListSelection(int32_t index)
{
    char token[24];
    std::snprintf(token, sizeof token, "<~%i>", static_cast<int>(index));
    Prg_WriteText(token);
}

// Toolbar 2, button 5 gives "<B2;5>". The player accepts ";" only as the third character, so
// toolbar must be a single digit.
void Prg_WriteToolbarButton(int32_t toolbar, int32_t button)
{
    char token[32];
    std::snprintf(token, sizeof token, "<B%i;%i>", static_cast<int>(toolbar), static_cast<int>(button));
    Prg_WriteText(token);
}

// Prefers the Alt key of the button itself or of the label just before the control, and falls back
// to the id. False also tells the caller that no "<PUSH>" is needed, since Alt and the key already
// press a button, while "<@id>" only focuses it.
bool Prg_WriteControl(HWND dlg, HWND control, int32_t id, int32_t kind)
{
    HWND label = 0;
    if (kind == CTL_BUTTON) {
        label = control;
    } else {
        HWND before = Win_GetWindow(control, GW_HWNDPREV);
        const int32_t k = Ui_ControlKind(before);
        // A preceding input control is no label; its text would be taken for a caption.
        if (before != 0 && k != CTL_EDIT && k != CTL_BUTTON && k != CTL_LISTBOX && k != CTL_COMBOBOX &&
            k != CTL_SCROLLBAR)
            label = before;
    }
    const char key = HotKeyOf(label);
    if (key != 0) {
        HotKeyCount c{key, 0};
        Win_EnumChildWindows(dlg, CountHotKey, reinterpret_cast<LPARAM>(&c));
        // The key must belong to exactly one enabled label or button, or the replayed Alt key
        // could reach another control.
        if (c.count == 1) {
            char token[8];
            std::snprintf(token, sizeof token, "<A-%c>", key);
            Prg_WriteText(token);
            return false;
        }
    }
    char token[24];
    std::snprintf(token, sizeof token, "<@%i>", static_cast<int>(id == 31901 || id == 31902 ? 31903 : id));
    Prg_WriteText(token);
    return true;
}

void Prg_EscapeFieldText(const char* text, char* out, int32_t size)
{
    int32_t o = 0;
    // Keeps room for a backslash, its character and the NUL, so an escaped pair is never split:
    // with size 6, "ab$d" becomes "ab\$".
    for (const char* p = text; *p != '\0' && o + 2 < size; p++) {
        if (*p == '\\' || *p == '$' || *p == '#' || *p == '<' || *p == '{') out[o++] = '\\';
        out[o++] = *p;
    }
    out[o] = '\0';
}

namespace {

void WriteFieldText(HWND control)
{
    char text[TEXT_CHARS + 1] = "";
    Win_GetWindowText(control, text, sizeof text);
    // Holds 159 characters that all need escaping, and the NUL.
    char escaped[2 * TEXT_CHARS + 2];
    Prg_EscapeFieldText(text, escaped, sizeof escaped);
    Prg_WriteText(escaped);
}

}  // namespace

void Prg_WriteFieldEntry(HWND dlg, int32_t id)
{
    if (!s_rec.on) return;
    HWND control = Win_GetDlgItem(dlg, id);
    if (control == 0) return;
    Prg_WriteControl(dlg, control, id, Ui_ControlKind(control));
    WriteFieldText(control);
}

void Prg_RecordMenuCommand(HMENU menuBar, int32_t id)
{
    if (!s_rec.on) return;
    MenuPathLevel levels[MENU_LEVELS];
    int32_t count = 0;
    s_rec.keys[0] = '\0';
    if (FindPath(menuBar, id, 0, levels, &count)) {
        Prg_WriteNewLine();
        Prg_WriteText("$ ");
        bool keys = true;
        for (int32_t i = 0; i < count; i++) {
            char plain[81];
            PlainText(levels[i].text, plain, sizeof plain);
            Prg_WriteText(plain);
            Prg_WriteText(" ");
            // One level without a key rules out the letter path, because the player looks up one
            // letter per level; the numeric form is used instead.
            if (levels[i].key == '\0') keys = false;
            s_rec.keys[i] = levels[i].key;
        }
        s_rec.keys[keys ? count : 0] = '\0';
    }
    static const struct {
        int32_t id;
        const char* token;
    } kAccel[] = {
        {803, "<C-Q>"},   {804, "<C-F4>"},  {805, "<C-F6>"}, {806, "<S-C-F6>"}, {807, "<S-C-A>"},
        {808, "<S-C-D>"}, {809, "<S-C-G>"}, {811, "<C-U>"},  {812, "<S-C-U>"},  {813, "<S-C-W>"},
    };
    // These ids get no token here, but the key path stays set for a Prg_WriteMenuCommand call that
    // follows.
    if (id == 801 || id == 802 || id == 810 || id == 1020) return;
    for (const auto& a : kAccel) {
        if (a.id == id) {
            Prg_WriteText(a.token);
            return;
        }
    }
    Prg_WriteMenuCommand(id);
}

// Writes the changed active control first and then the button or scroll bar that caused the
// commit, so that on replay the value is in place before the dialog acts on it.
void Prg_RecordCommit(HWND dlg, HWND control, int32_t kind, UINT msg, WPARAM w, LPARAM)
{
    if (!s_rec.on) return;
    const DialogHookState* hook = Dlg_HookState();
    HWND active = hook->activeControl;
    if (hook->changed && active != 0 && Win_IsWindow(active)) {
        const int32_t activeKind = Ui_ControlKind(active);
        Prg_WriteControl(dlg, active, Win_GetDlgCtrlID(active), activeKind);
        if (activeKind == CTL_EDIT) {
            WriteFieldText(active);
        } else if (activeKind == CTL_COMBOBOX) {
            // With a child 1001 the combo box is recorded by its text, otherwise by its selected
            // index, such as "<~2>".
            if (Win_GetDlgItem(active, 1001) != 0) WriteFieldText(active);
            else Prg_WriteListSelection(static_cast<int32_t>(Win_SendMessage(active, CB_GETCURSEL, 0, 0)));
        } else if (activeKind == CTL_LISTBOX) {
            Prg_WriteListSelection(static_cast<int32_t>(Win_SendMessage(active, LB_GETCURSEL, 0, 0)));
        }
    }
    if (kind == CTL_BUTTON && msg == WM_COMMAND) {
        const int32_t id = Win_GetDlgCtrlID(control);
        if (id == IDOK) Prg_WriteText("<OK>");
        else if (id == IDCANCEL) Prg_WriteText("<Esc>");
        else if (Prg_WriteControl(dlg, control, id, kind)) Prg_WriteText("<PUSH>");
    } else if (kind == CTL_SCROLLBAR) {
        Prg_WriteControl(dlg, control, Win_GetDlgCtrlID(control), kind);
        // Indexed by the scroll code; the thumb codes 4 and 5 write nothing, and the check below
        // keeps the end-of-scroll code 8 out of the table.
        static const char* const kScroll[] = {"<Up>", "<Down>", "<PgUp>", "<PgDn>", "", "", "<C-Home>", "<C-End>"};
        const uint32_t code = LOWORD(w);
        if (code < 8) Prg_WriteText(kScroll[code]);
    }
}

// Unlike Prg_CloseRecording, this prints no message and also clears the key path.
void Prg_RecorderReset()
{
    if (s_rec.file != nullptr) std::fclose(s_rec.file);
    s_rec = RecordingState{false, nullptr, ""};
}
