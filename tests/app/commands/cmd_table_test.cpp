// The command table against the compiled menus, accelerators and help strings; every menu item
// reached by its hot keys through the window layer's keyboard; the menu path echo.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_status.h"
#include "app/commands/cmd_table.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "app/preferences.h"
#include "input/prg_recorder.h"
#include "tests/app/commands/cmd_test_helpers.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"

namespace {

// The loaded menu and the table's rows are both flattened into this form, so that
// MenusAreBuiltFromTheTable can compare them index by index.
struct MenuItemSeen {
    int32_t level;
    bool popup;
    int32_t id;
    std::string text;
};

// Appends a popup before its own items and gives those items level + 1, so File at level 0 is
// followed by its entries at level 1. The comparison with the table depends on this order, because
// the rows are taken as they stand.
void Walk(HMENU m, int32_t level, std::vector<MenuItemSeen>* out)
{
    const int32_t n = Win_GetMenuItemCount(m);
    for (int32_t pos = 0; pos < n; pos++) {
        HMENU sub = Win_GetSubMenu(m, pos);
        // A separator is left out of the list, as one extra entry would shift all the later ones.
        // The test for a submenu comes first: by Win32 convention the state of a popup carries its
        // item count in the high byte, so a popup of 8 items would show the 0x800 bit of
        // MF_SEPARATOR.
        if (sub == 0 && (Win_GetMenuState(m, pos, MF_BYPOSITION) & MF_SEPARATOR)) continue;
        char text[256] = "";
        Win_GetMenuString(m, pos, text, sizeof text, MF_BYPOSITION);
        // By Win32 convention a popup has no command ID and asking for one gives -1, so 0 is
        // stored instead, which is what the popup rows of the table have to hold.
        out->push_back({level, sub != 0, sub != 0 ? 0 : Win_GetMenuItemID(m, pos), text});
        if (sub != 0) Walk(sub, level + 1, out);
    }
}

// The row's text as the menu holds it: the table writes "\t" as the two characters of C text.
TEST(CommandTable, MenusAreBuiltFromTheTable)
{
    Win_Reset();
    int32_t mainItems = 0;
    // Relies on the menu numbers being consecutive, with CMD_MENU_NONE following the last real
    // menu.
    for (uint8_t menu = CMD_MENU_MAIN; menu < CMD_MENU_NONE; menu++) {
        HMENU m = Win_LoadMenuNamed(Cmd_MenuResourceName(menu));
        ASSERT_NE(m, 0u) << Cmd_MenuResourceName(menu);
        std::vector<MenuItemSeen> seen;
        Walk(m, 0, &seen);
        std::vector<MenuItemSeen> want;
        for (int32_t i = 0; i < Cmd_TableRowCount(); i++) {
            const CmdRow& r = Cmd_TableRows()[i];
            if (r.menu != menu) continue;
            want.push_back({r.level, (r.flags & CMDF_POPUP) != 0, r.id, r.text});
            if (menu == CMD_MENU_MAIN && r.id != 0) mainItems++;
        }
        // Stops the test on a difference in size, since the loop below uses the index of want for
        // seen as well.
        ASSERT_EQ(seen.size(), want.size()) << Cmd_MenuResourceName(menu);
        for (size_t i = 0; i < want.size(); i++) {
            EXPECT_EQ(seen[i].level, want[i].level) << want[i].text;
            EXPECT_EQ(seen[i].popup, want[i].popup) << want[i].text;
            EXPECT_EQ(seen[i].id, want[i].id) << want[i].text;
            EXPECT_EQ(seen[i].text, want[i].text);
        }
        Win_DestroyMenu(m);
    }
    // Pins how many main menu rows carry a command ID; adding or removing such a row means
    // changing this number too.
    EXPECT_EQ(mainItems, 647);
}

// Rebuilds each menu path from the rows alone. A popup row overwrites the name at its level, and
// an item joins the names of the levels above it: File at level 0, Import at level 1 and the item
// Geometry at level 2 give "File Import Geometry". This works only while a popup's row stands
// before those of its items.
TEST(CommandTable, HelpStringsAndNamesComeFromTheTable)
{
    // Every command has its one-line help: the item's menu path, or the name of a command
    // without a menu item.
    std::map<int32_t, std::string> expected;
    // Has room for popups at levels 0 to 3; a deeper popup in the table needs a larger array.
    std::string levels[4];
    for (int32_t i = 0; i < Cmd_TableRowCount(); i++) {
        const CmdRow& r = Cmd_TableRows()[i];
        char plain[128];
        Cmd_PlainText(r.text, plain, sizeof plain);
        if (r.flags & CMDF_POPUP) {
            levels[r.level] = plain;
            continue;
        }
        // A command on several menus is expected to have the path of its first row, so later rows
        // with the same ID are passed over.
        if (r.menu == CMD_MENU_NONE || expected.count(r.id)) continue;
        std::string path;
        for (int32_t l = 0; l < r.level; l++) {
            // The top level title "Popup" is not part of the help text, so an item directly below
            // it is expected to show its own text alone.
            if (l == 0 && levels[0] == "Popup") continue;
            path += levels[l] + " ";
        }
        expected[r.id] = path + plain;
    }
    for (const auto& [id, text] : expected) {
        char got[200];
        ASSERT_GT(Msg_LoadString(CMD_HELP_STRING_BASE + id, got, sizeof got), 0) << id;
        EXPECT_EQ(text, got) << id;
    }
    // This pass includes the commands without a menu item, which expected leaves out; for them
    // only the presence of a text is checked.
    for (int32_t i = 0; i < Cmd_TableRowCount(); i++) {
        const CmdRow& r = Cmd_TableRows()[i];
        char got[200];
        if (r.id != 0) {
            EXPECT_GT(Msg_LoadString(CMD_HELP_STRING_BASE + r.id, got, sizeof got), 0) << r.id;
        }
    }
    char text[200];
    // Literal texts do not depend on the path building above, so an error shared by the table and
    // this test would still show here.
    Msg_LoadString(6032, text, sizeof text);
    EXPECT_STREQ(text, "File Import Geometry");
    Msg_LoadString(7207, text, sizeof text);
    EXPECT_STREQ(text, "Select All");
}

TEST(CommandTable, AcceleratorsNameTableCommands)
{
    Win_Reset();
    HACCEL a = Win_LoadAcceleratorsNamed("TARKO_MainAccel");
    ASSERT_NE(a, 0u);
    ResAccel entries[128];
    const int32_t n = Win_CopyAcceleratorTable(a, entries, 128);
    EXPECT_EQ(n, 82);
    for (int32_t i = 0; i < n && i < 128; i++) {
        EXPECT_NE(Cmd_FindCommand(entries[i].cmd), nullptr) << entries[i].cmd;
    }
    struct Key {
        uint16_t key;
        uint8_t mods;
        uint16_t cmd;
    };
    // The modifiers have to match exactly, which is how Ctrl+Z (1101) is kept apart from
    // Ctrl+Shift+Z (1102). Other flag bits of the entry are masked off before the comparison.
    const Key keys[] = {
        {VK_F4, 0, 1003},
        {'Z', FCONTROL, 1101},
        {'Z', FCONTROL | FSHIFT, 1102},
        {VK_BACK, FALT, 1101},
        {VK_F6, FCONTROL | FSHIFT, 806},
        {'1', FCONTROL, 2004},
        {VK_INSERT, FCONTROL | FALT, 1013},
        {'Y', FCONTROL, 802},
    };
    for (const Key& k : keys) {
        // The search does not stop at the first match: a second entry with the same key and
        // another command fails as well.
        bool found = false;
        for (int32_t i = 0; i < n; i++)
            if (entries[i].key == k.key && (entries[i].flags & (FCONTROL | FSHIFT | FALT)) == k.mods) {
                EXPECT_EQ(entries[i].cmd, k.cmd);
                found = true;
            }
        EXPECT_TRUE(found) << k.cmd;
    }
    Win_DestroyAcceleratorTable(a);
}

// Carries the chosen command from the window procedure to the test. It is set to 0 before each
// replay, so that the previous item's ID cannot pass for the current one.
int32_t g_lastCommand;
// Swallows WM_COMMAND after noting its ID. The rest must reach the default procedure, which by
// Win32 convention is what turns menu keys into an open menu.
LRESULT RecordingProc(HWND h, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_COMMAND) {
        g_lastCommand = LOWORD(w);
        return 0;
    }
    return Win_DefWindowProc(h, msg, w, l);
}

// The registration result is not looked at, and one test calls this twice under the same class
// name; a caller has to judge success by the window handle.
HWND MakeFrame(HMENU bar)
{
    WinClassInfo cls{};
    cls.proc = RecordingProc;
    cls.name = "CmdTestFrame";
    Win_RegisterClass(&cls);
    return Win_CreateWindow(0, "CmdTestFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400, 300, 0,
                            static_cast<uintptr_t>(bar), nullptr);
}

// Each item's path keys, remembered by the echo and posted again by Previous Command, open the
// menus through the window layer's keyboard and choose that item.
TEST(CommandTable, EveryMenuItemIsReachedByItsHotKeys)
{
    Win_Reset();
    Msg_Reset();
    Msg_SetConsoleEcho(false);
    Cmd_DispatchReset();
    for (uint8_t menu : {CMD_MENU_MAIN, CMD_MENU_TRANS}) {
        HMENU bar = Win_LoadMenuNamed(Cmd_MenuResourceName(menu));
        HWND frame = MakeFrame(bar);
        ASSERT_NE(frame, 0u);
        Win_SetActiveWindow(frame);
        std::vector<int32_t> unreachable;
        for (int32_t i = 0; i < Cmd_TableRowCount(); i++) {
            const CmdRow& r = Cmd_TableRows()[i];
            if (r.menu != menu || r.id == 0) continue;
            // The path itself is not wanted here, hence the null buffer; the call is made for the
            // keys it remembers. Replaying posts them, and pumping delivers them to the frame, so
            // g_lastCommand is final before it is compared.
            Cmd_MenuPath(bar, r.id, nullptr, false);
            g_lastCommand = 0;
            Cmd_ReplayMenuKeys(frame, true);
            Win_PumpMessages();
            if (g_lastCommand != r.id) unreachable.push_back(r.id);
        }
        // "Force Balance..." has no hot key and "Cont&act Se&gment/Surface..." of Delete, Model
        // shares its first hot key with "&All...": their texts leave them to the mouse.
        if (menu == CMD_MENU_MAIN) EXPECT_EQ(unreachable, (std::vector<int32_t>{1578, 1639}));
        else EXPECT_TRUE(unreachable.empty());
        // By Win32 convention a window takes its menu with it when destroyed, so bar is not
        // destroyed separately.
        Win_DestroyWindow(frame);
    }
}

// The order of the calls matters, because each check of a remembered key depends on which earlier
// calls stored, kept or cleared the keys.
TEST(MenuPath, EchoRemembersKeysAndQuietFormJoinsLevels)
{
    Win_Reset();
    Msg_Reset();
    Msg_SetConsoleEcho(false);
    Cmd_DispatchReset();
    HMENU bar = Win_LoadMenuNamed("TarkoMenu");
    char out[CMD_PATH_SIZE];
    Cmd_MenuPath(bar, CMD_FILE_IMPORT_GEOMETRY, out, false);
    EXPECT_STREQ(out, "File Import Geometry ");
    EXPECT_EQ(Cmd_RememberedKey(0), 'F');
    EXPECT_EQ(Cmd_RememberedKey(1), 'I');
    EXPECT_EQ(Cmd_RememberedKey(2), 'G');
    char line[MSG_HISTORY_RECORD_SIZE];
    ASSERT_TRUE(Msg_ReadHistoryLine(Msg_LineCount() - 1, line) || Msg_LineCount() == 0);
    // Quiet: for the shortcut list; the remembered keys stay.
    Cmd_MenuPath(bar, CMD_FILE_SAVE_AS, out, true);
    // Save As lies only two levels deep, so a third key that is still 'G' shows that the quiet
    // call stored nothing.
    EXPECT_STREQ(out, "File -> Save As ");
    EXPECT_EQ(Cmd_RememberedKey(2), 'G');
    Cmd_MenuPath(bar, CMD_FILE_SAVE, out, true);
    EXPECT_STREQ(out, "File -> Save ");
    // Previous Command itself keeps the keys; a command without a menu item prints its name.
    Cmd_MenuPath(bar, CMD_PREVIOUS_COMMAND, out, false);
    // If Previous Command stored its own keys, replaying would choose Previous Command again
    // instead of the command before it.
    EXPECT_STREQ(out, "");
    EXPECT_EQ(Cmd_RememberedKey(0), 'F');
    Cmd_MenuPath(bar, CMD_VIEW_REDRAW_ALL, out, false);
    EXPECT_STREQ(out, "");
    EXPECT_EQ(Cmd_RememberedKey(0), 0);
    // Unknown command: no path.
    Cmd_MenuPath(bar, 2150, out, false);
    EXPECT_STREQ(out, "");
    Win_DestroyMenu(bar);
}

TEST(MenuPath, PreviousMenuStopsAtThePopupThatHeldTheCommand)
{
    Win_Reset();
    Msg_Reset();
    Msg_SetConsoleEcho(false);
    Cmd_DispatchReset();
    HMENU bar = Win_LoadMenuNamed("TarkoMenu");
    HWND frame = MakeFrame(bar);
    Cmd_MenuPath(bar, CMD_FILE_IMPORT_GEOMETRY, nullptr, false);
    Cmd_ReplayMenuKeys(frame, false);
    MSG m;
    std::string keys;
    // By Win32 convention WM_QUIT passes any message filter, so the loop checks the message number
    // again.
    while (Win_PeekMessage(&m, 0, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE)) {
        if (m.message == WM_SYSCHAR) keys += static_cast<char>(m.wParam);
        if (m.message != WM_SYSCHAR) continue;
        // The character has already been appended, so size 1 means the first key. The two values
        // differ in bit 29, which marks Alt as held: the first key is sent with Alt to enter the
        // menu bar, the later ones without it.
        const uint32_t want = keys.size() == 1 ? 0xE0000001u : 0xC0000001u;
        EXPECT_EQ(static_cast<uint32_t>(m.lParam), want);
    }
    // With false the last key, 'G', is held back, which leaves the Import popup open and chooses
    // nothing.
    EXPECT_EQ(keys, "FI");
    Cmd_ClearRememberedKeys();
    Cmd_ReplayMenuKeys(frame, true);  // nothing remembered: a beep, nothing posted
    EXPECT_FALSE(Win_PeekMessage(&m, 0, WM_SYSCHAR, WM_SYSCHAR, PM_REMOVE));
    Win_DestroyWindow(frame);
}

// The arguments follow WM_MENUSELECT, where flags of 0xFFFF with a zero last argument mean that
// the menu was closed. Closing and popups give 0; a null menu, a separator and a system menu item
// give -1.
TEST(MenuPath, MenuSelectIdAndRecentFileLabels)
{
    HMENU any = Win_CreatePopupMenu();
    EXPECT_EQ(Cmd_MenuSelectId(any, 0, MAKEWPARAM(0, 0xFFFF), 0), 0);
    EXPECT_EQ(Cmd_MenuSelectId(0, 0, MAKEWPARAM(CMD_FILE_SAVE, 0), 1), -1);
    EXPECT_EQ(Cmd_MenuSelectId(any, 0, MAKEWPARAM(2, MF_POPUP), 1), 0);
    EXPECT_EQ(Cmd_MenuSelectId(any, 0, MAKEWPARAM(0, MF_SEPARATOR), 1), -1);
    EXPECT_EQ(Cmd_MenuSelectId(any, 0, MAKEWPARAM(0xF060, MF_SYSMENU), 1), -1);
    EXPECT_EQ(Cmd_MenuSelectId(any, 0, MAKEWPARAM(CMD_FILE_SAVE, 0), 1), CMD_FILE_SAVE);
    Win_DestroyMenu(any);

    struct Case {
        const char* path;
        const char* shown;
    };
    // The 12-character path stays whole, the 43-character one keeps its root and file name around
    // the dots, and a file name of 45 characters is shown alone, uncut.
    const Case cases[] = {
        {"C:\\projects\\very long folder name\\model.mod", "C:\\...\\model.mod"},
        {"/srv/projects/a rather long folder name/m.mod", "/.../m.mod"},
        {"/short/m.mod", "/short/m.mod"},
        {"/srv/x/a_file_name_longer_than_thirty_characters.mod", "a_file_name_longer_than_thirty_characters.mod"},
    };
    for (const Case& c : cases) {
        char out[300];
        Cmd_RecentFileLabel(c.path, out, sizeof out);
        EXPECT_STREQ(out, c.shown) << c.path;
    }
}

TEST(StatusLine, MenuHelpAndReady)
{
    Cmd_DispatchReset();
    // The sixth argument is the command whose help is shown; -1 stands for none and gives "Ready".
    Status_Update(0, false, false, false, false, CMD_VIEW_REDRAW, -1, 0, 0);
    EXPECT_STREQ(Status_Text(), "View Redraw");
    Status_Update(0, false, false, false, false, -1, -1, 0, 0);
    EXPECT_STREQ(Status_Text(), "Ready");
    // A string that does not exist counts as "Ready".
    Status_Update(0, false, false, false, false, 2150, -1, 0, 0);
    EXPECT_STREQ(Status_Text(), "Ready");
    Status_Update(0, false, true, false, false, CMD_LOCATE_ON_POINT, -1, 0, 0);
    EXPECT_STREQ(Status_Text(), "Select a Point...");
}

TEST(StatusLine, MethodItemHelpAndItsHotKeyRecorded)
{
    CmdTestFolder dir;
    Win_Reset();
    Pref_Reset();
    Cmd_DispatchReset();
    Prg_RecorderReset();
    HMENU menu = Win_LoadMenuId(3100);
    ASSERT_NE(menu, 0u);
    HMENU popup = Win_GetSubMenu(menu, 0);
    // With the MenuHelp preference off, highlighting an item must not store its hot key either, so
    // the key is still 0.
    Pref_Record().MenuHelp = false;
    Cmd_ShowPopupItemHelp(0, popup, MAKEWPARAM(CMD_LOCATE_ON_POINT, MF_HILITE), static_cast<LPARAM>(popup),
                          CMD_LOCATE_LOCATE, 2319);
    EXPECT_EQ(Cmd_PopupHotKey(), 0);
    Pref_Record().MenuHelp = true;
    Cmd_ShowPopupItemHelp(0, popup, MAKEWPARAM(CMD_LOCATE_ON_POINT, MF_HILITE), static_cast<LPARAM>(popup),
                          CMD_LOCATE_LOCATE, 2319);
    EXPECT_STREQ(Status_Text(), "Select a Point...");
    EXPECT_EQ(Cmd_PopupHotKey(), 'P');
    // Outside the dialog's range nothing changes.
    Cmd_ShowPopupItemHelp(0, popup, MAKEWPARAM(CMD_VECTOR_LOCATE, MF_HILITE), static_cast<LPARAM>(popup),
                          CMD_LOCATE_LOCATE, 2319);
    // CMD_VECTOR_LOCATE lies outside the range given by the last two arguments, so the 'P' of the
    // earlier item stays.
    EXPECT_EQ(Cmd_PopupHotKey(), 'P');
    ASSERT_TRUE(Prg_RecordToFile(dir.File("rec.prg").c_str()));
    Cmd_RecordPopupHotKey();
    // Recording is stopped before the file is read back, so that the key is looked for in a
    // finished file.
    Prg_StopRecording();
    EXPECT_NE(CmdReadFile(dir.File("rec.prg")).find('P'), std::string::npos);
    Win_DestroyMenu(menu);
}

}  // namespace
