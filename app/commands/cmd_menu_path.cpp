// Menu path echo, Previous Command and Previous Menu, WM_MENUSELECT, recent files.
#include "app/commands/cmd_menu_path.h"

#include <cstdio>
#include <cstring>

#include "app/commands/cmd_table.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "app/preferences.h"
#include "core/util/file_util.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "views/view_windows.h"

namespace {

// Finds a command's place in the menu bar, prints that path to the message list and remembers the
// hot key of each level so that the path can be replayed as keystrokes. Cmd_MenuPath fills the
// remembered keys and Cmd_ReplayMenuKeys posts them back to a window, so a replay works only after
// a path has been echoed without quiet. The keys are the one piece of state kept here. Apart from
// that, it decodes WM_MENUSELECT, rebuilds the recent files in the File popup and raises minimized
// views.
constexpr int32_t MAX_MENU_ITEMS = 255;
constexpr int32_t ITEM_TEXT_SIZE = 128;
constexpr int32_t NAME_RES_SIZE = 40;  // 39 characters
// One digit is enough for each entry, so the digit after the "&" in its label can serve as its hot
// key.
constexpr int32_t RECENT_MAX = 9;
constexpr int32_t RECENT_SHOWN = 30;

// One hot key per menu level from the bar downwards. A 0 ends the path, and a 0 in the first place
// means there is nothing to replay.
struct MenuPathState {
    char keys[CMD_PATH_LEVELS];
};
MenuPathState s_path;

// Commands named from a string resource; Cmd_MenuPath looks here before it searches the menu.
struct FixedName {
    int32_t id;
    int32_t stringId;
};
const FixedName kFixedNames[] = {
    {CMD_PREVIOUS_MENU, 20880},         {CMD_PREVIOUS_COMMAND, 20879},
    {CMD_VIEW_QUICK_OPTIONS, 21072},    {CMD_CLOSE_VIEW, 21145},
    {CMD_TOP_TO_BOTTOM, 21146},         {CMD_BOTTOM_TO_TOP, 21147},
    {CMD_VIEW_AUTOSCALE_FULL, 21148},   {CMD_VIEW_REDRAW_ALL, 21149},
    {CMD_VIEW_REGENERATE_ALL, 21150},   {CMD_WORKPLANE_ON_FACE, 22132},
    {CMD_SKETCH_BOUNDARY, 22133},       {CMD_CONSTRAIN_NO_TRANSLATION, 22134},
    {CMD_CONSTRAIN_NO_ROTATION, 22135}, {CMD_CONSTRAIN_FIXED, 22136},
    {CMD_POST_NO_DEFORMATION, 22137},   {CMD_POST_DEFORMED, 22138},
    {CMD_POST_ANIMATE, 22139},          {CMD_POST_NO_CONTOUR, 22140},
    {CMD_POST_CONTOUR, 22141},          {CMD_POST_CRITERIA, 22142},
    {CMD_POST_NEXT_SET, 22143},         {CMD_POST_PREV_SET, 22144},
    {CMD_POST_NEXT_VECTOR, 22145},      {CMD_POST_PREV_VECTOR, 22146},
};

struct PathSearch {
    char texts[CMD_PATH_LEVELS][ITEM_TEXT_SIZE];
    int32_t depth;  // levels filled when found
};

// SEARCH_STOP gives up the whole search, whereas SEARCH_NOT_FOUND lets the caller go on with the
// next item.
enum { SEARCH_NOT_FOUND, SEARCH_FOUND, SEARCH_STOP };

// Depth first through at most three levels; fills the item texts of the path to id.
int32_t FindPath(HMENU menu, int32_t id, int32_t level, PathSearch* search)
{
    const int32_t n = Win_GetMenuItemCount(menu);
    if (n < 0 || n > MAX_MENU_ITEMS) return SEARCH_STOP;
    for (int32_t pos = 0; pos < n; pos++) {
        // A popup's state holds its item count in the high byte: test for a popup first.
        HMENU sub = Win_GetSubMenu(menu, pos);
        const int32_t state = Win_GetMenuState(menu, pos, MF_BYPOSITION);
        // For a popup the high byte is the item count, so one with 8 items gives 0x0800, the value
        // of MF_SEPARATOR. Without the sub == 0 test it would be skipped as a separator.
        if (sub == 0 && (state < 0 || (state & MF_SEPARATOR))) continue;
        if (sub != 0) {
            if (level + 1 >= CMD_PATH_LEVELS) return SEARCH_STOP;
            // Stored before going down. A popup that does not hold the command has its text
            // overwritten by the next one on the same level, so on success the texts up to depth
            // are exactly the path.
            Win_GetMenuString(menu, pos, search->texts[level], ITEM_TEXT_SIZE, MF_BYPOSITION);
            const int32_t r = FindPath(sub, id, level + 1, search);
            if (r != SEARCH_NOT_FOUND) return r;
            continue;
        }
        if (Win_GetMenuItemID(menu, pos) == id) {
            Win_GetMenuString(menu, pos, search->texts[level], ITEM_TEXT_SIZE, MF_BYPOSITION);
            search->depth = level + 1;
            return SEARCH_FOUND;
        }
    }
    return SEARCH_NOT_FOUND;
}

// The hot key of an item text: the character after its first single "&".
char HotKey(const char* text)
{
    for (const char* p = text; *p != '\0'; p++) {
        if (*p != '&') continue;
        // A doubled "&" is a literal ampersand, so both characters are skipped: "Cut && &Paste"
        // gives P. A text without a hot key gives 0, as does one that ends in a single "&".
        if (p[1] == '&') {
            p++;
            continue;
        }
        return p[1];
    }
    return 0;
}

// out must be a terminated buffer of CMD_PATH_SIZE bytes. Text that does not fit is cut, and a
// full buffer is left unchanged.
void AppendToPath(char* out, const char* text)
{
    const size_t used = std::strlen(out);
    if (used + 1 >= CMD_PATH_SIZE) return;
    std::snprintf(out + used, CMD_PATH_SIZE - used, "%s", text);
}

}  // namespace

void Cmd_PrintNameRes(int32_t stringId)
{
    char name[NAME_RES_SIZE];
    Msg_LoadString(stringId, name, sizeof name);
    Msg_PrintText(MSGF_NEWLINE, 0, "%s", name);
}

void Cmd_MenuPath(HMENU menuBar, int32_t id, char* out, bool quiet)
{
    char local[CMD_PATH_SIZE];
    char* text = out != nullptr ? out : local;
    text[0] = '\0';
    // The two replay commands need the keys of the command before them, so they must not clear
    // them. A quiet call leaves the keys alone too.
    if (id != CMD_PREVIOUS_MENU && id != CMD_PREVIOUS_COMMAND && !quiet) Cmd_ClearRememberedKeys();
    // For these commands the name is printed at once, out stays empty and no keys are stored.
    for (const FixedName& f : kFixedNames) {
        if (f.id == id) {
            Cmd_PrintNameRes(f.stringId);
            return;
        }
    }
    if (menuBar == 0) return;
    PathSearch search{};
    if (FindPath(menuBar, id, 0, &search) != SEARCH_FOUND) return;
    const bool rememberKeys = !quiet && !(id >= CMD_PREVIOUS_MENU && id <= CMD_VIEW_QUICK_OPTIONS);
    for (int32_t level = 0; level < search.depth; level++) {
        char plain[ITEM_TEXT_SIZE];
        Cmd_PlainText(search.texts[level], plain, sizeof plain);
        // The keys were cleared above, so levels below this path stay 0 and end the replay. An
        // item without a hot key stores 0 as well, and a replay stops before it.
        if (rememberKeys) s_path.keys[level] = HotKey(search.texts[level]);
        // For the texts File and Save a quiet call builds "File -> Save ", a printed one "File
        // Save ".
        if (quiet && level > 0) AppendToPath(text, "-> ");
        AppendToPath(text, plain);
        AppendToPath(text, " ");
    }
    if (!quiet && text[0] != '\0') Msg_PrintText(MSGF_NEWLINE, 0, "%s", text);
}

void Cmd_ReplayMenuKeys(HWND window, bool full)
{
    if (s_path.keys[0] == 0) {
        Win_MessageBeep(0);
        return;
    }
    int32_t count = 0;
    while (count < CMD_PATH_LEVELS && s_path.keys[count] != 0) count++;
    // With the keys F and S a full replay posts both; otherwise only F goes out and the File popup
    // stays open. A path of one key posts nothing then.
    if (!full) count--;  // down to the popup that held the command
    for (int32_t i = 0; i < count; i++) {
        // Bit 29 of a WM_SYSCHAR lParam says that Alt is down. 0xE0000001 has it set, so the first
        // key opens the menu from the bar; 0xC0000001 has it clear for the keys inside the popup.
        const LPARAM l = static_cast<LPARAM>(i == 0 ? 0xE0000001u : 0xC0000001u);
        // The cast through unsigned char keeps a key above 127 from being sign-extended into a
        // huge WPARAM.
        Win_PostMessage(window, WM_SYSCHAR, static_cast<WPARAM>(static_cast<unsigned char>(s_path.keys[i])), l);
    }
}

char Cmd_RememberedKey(int32_t level) { return level >= 0 && level < CMD_PATH_LEVELS ? s_path.keys[level] : 0; }

void Cmd_ClearRememberedKeys() { std::memset(s_path.keys, 0, sizeof s_path.keys); }

// Gives the command ID under the cursor, 0 when the menu has closed or a popup is selected, and -1
// when there is no command to describe.
int32_t Cmd_MenuSelectId(HMENU menu, HWND window, WPARAM w, LPARAM l)
{
    (void)window;
    const uint32_t flags = HIWORD(w);
    // Windows reports a closed menu as flags 0xFFFF with a null handle. This comes first because
    // 0xFFFF also contains the popup, system menu and separator bits tested below.
    if (flags == 0xFFFF && l == 0) return 0;
    if (menu == 0) return -1;
    // For a popup the low word is the item's position, not a command ID, so it must not be
    // returned as one.
    if (flags & MF_POPUP) return 0;
    if (flags & (MF_SYSMENU | MF_SEPARATOR)) return -1;
    return LOWORD(w);
}

// Chooses the shortest form that still identifies the file: the bare name in the current folder,
// the whole path up to 30 characters, the bare name when that alone is longer than 30, else a path
// with its middle left out.
void Cmd_RecentFileLabel(const char* path, char* out, int32_t size)
{
    if (size <= 0) return;
    const char* name = std::strrchr(path, '/');
    const char* cut = std::strrchr(path, '\\');
    // Either separator may occur, so the later of the two marks where the file name begins.
    if (cut != nullptr && (name == nullptr || cut > name)) name = cut;
    const char* fileName = name != nullptr ? name + 1 : path;
    // The folder part made absolute, against the current folder made absolute.
    char folder[FILE_MAX_PATH], current[FILE_MAX_PATH] = ".";
    std::snprintf(folder, sizeof folder, "%.*s", name != nullptr ? static_cast<int>(name - path) : 1,
                  name != nullptr ? path : ".");
    // A file directly under the root has nothing before its separator; the root itself is then the
    // folder to compare.
    if (folder[0] == '\0') std::snprintf(folder, sizeof folder, "/");
    const bool inCurrent = File_FullPath(folder) && File_FullPath(current) && std::strcmp(folder, current) == 0;
    const int32_t length = static_cast<int32_t>(std::strlen(path));
    if (inCurrent) {
        std::snprintf(out, static_cast<size_t>(size), "%s", fileName);
    } else if (length <= RECENT_SHOWN || name == nullptr) {
        std::snprintf(out, static_cast<size_t>(size), "%s", path);
    } else if (static_cast<int32_t>(std::strlen(fileName)) > RECENT_SHOWN) {
        std::snprintf(out, static_cast<size_t>(size), "%s", fileName);
    } else {
        // The first component up to its separator, then "..." and the separator and the name.
        const char* first = path + std::strcspn(path, "/\\");
        const char separator = *name;
        // For C:\Projects\Bridge\Loads\model.mod, 34 characters, the first part is "C:\" and the
        // label becomes "C:\...\model.mod".
        std::snprintf(out, static_cast<size_t>(size), "%.*s...%c%s", static_cast<int>(first - path + 1), path,
                      separator, fileName);
    }
}

void Cmd_UpdateRecentFiles(HMENU filePopup)
{
    if (filePopup == 0) return;
    bool removed = false;
    for (int32_t id = CMD_RECENT_FIRST; id <= CMD_RECENT_LAST; id++)
        if (Win_DeleteMenu(filePopup, id, MF_BYCOMMAND)) removed = true;
    // The separator before Exit is taken out only when recent items were removed, since otherwise
    // the one at that place belongs to the menu itself. With the items gone Exit is last, at n -
    // 1, and the separator stands at n - 2.
    if (removed) {
        const int32_t n = Win_GetMenuItemCount(filePopup);
        if (n >= 2 && Win_GetSubMenu(filePopup, n - 2) == 0 &&
            (Win_GetMenuState(filePopup, n - 2, MF_BYPOSITION) & MF_SEPARATOR))
            Win_DeleteMenu(filePopup, n - 2, MF_BYPOSITION);
    }
    int32_t shown = Pref_Record().RecentFiles;
    if (shown > RECENT_MAX) shown = RECENT_MAX;
    bool inserted = false;
    // Each item goes in directly before Exit, so they end up in ascending order. A skipped entry
    // keeps its number: with the second one empty the menu shows 1 and 3, and the IDs still match
    // the preference entries.
    for (int32_t i = 1; i <= shown; i++) {
        char path[PREF_VALUE_SIZE];
        if (!Pref_GetRecentFile(i, path) || path[0] == '\0') continue;
        char label[FILE_MAX_PATH];
        Cmd_RecentFileLabel(path, label, sizeof label);
        char item[FILE_MAX_PATH + 16];
        std::snprintf(item, sizeof item, "&%i %s", static_cast<int>(i), label);
        if (Win_InsertMenu(filePopup, CMD_FILE_EXIT, MF_BYCOMMAND | MF_STRING,
                           static_cast<uintptr_t>(CMD_RECENT_FIRST - 1 + i), item))
            inserted = true;
    }
    // Inserted last, so it lands between the final recent file and Exit, where the next update
    // looks for it.
    if (inserted) Win_InsertMenu(filePopup, CMD_FILE_EXIT, MF_BYCOMMAND | MF_SEPARATOR, 0, nullptr);
}

// Brings minimized views to the top of the window order; the flags keep their position and size
// and leave the active window as it is.
void App_ShowIconWindows(HWND window)
{
    (void)window;
    const int32_t n = View_WindowCount();
    for (int32_t slot = 0; slot < n; slot++) {
        HWND view = View_WindowOfSlot(slot);
        if (view != 0 && Win_IsIconic(view))
            Win_SetWindowPos(view, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
}

void Cmd_MenuInitHook() {}
bool Cmd_InitMenuHook() { return true; }
void App_AfterRedrawHook() {}

// Until another path is echoed, a replay after this just beeps.
void Cmd_MenuPathReset() { s_path = MenuPathState{}; }
