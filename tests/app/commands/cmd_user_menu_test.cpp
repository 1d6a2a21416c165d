// User menus from the command library and from compiled menu files, their entries, and the
// command files cmdN.bas / cmdN.prg.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_user_menu.h"
#include "core/msg/message_output.h"
#include "app/preferences.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "tests/app/commands/cmd_test_helpers.h"

namespace {

// One call of the run file hook: programFile is true for a program file and false for a script.
struct Ran {
    bool programFile;
    std::string path;
};
// The hook has no parameter for a test's own data, so its calls are collected here; SetUp empties
// the list for each test.
std::vector<Ran> g_ran;
void RecordRun(bool programFile, const char* path) { g_ran.push_back({programFile, path}); }

class UserMenu : public ::testing::Test {
protected:
    CmdTestFolder dir;
    HMENU bar = 0;
    void SetUp() override
    {
        Win_Reset();
        Msg_Reset();
        Msg_SetConsoleEcho(false);
        Pref_Reset();
        // The tests expect entry IDs to start at 4000 and a known entry count, so nothing loaded
        // by an earlier test may remain.
        Cmd_DispatchReset();
        // With this hook in place the tests see which file would be run, and of which kind,
        // without needing any real content in it.
        Cmd_SetRunFileHook(RecordRun);
        g_ran.clear();
        bar = Win_CreateMenu();
    }
    void TearDown() override
    {
        Win_DestroyMenu(bar);
        Cmd_DispatchReset();
    }
    std::string Title(int32_t pos)
    {
        char t[64] = "";
        Win_GetMenuString(bar, pos, t, sizeof t, MF_BYPOSITION);
        return t;
    }
    // A compiled menu file: header, then the statements NUL-terminated and scrambled.
    static std::string Compiled(const std::vector<std::string>& statements, uint32_t count, bool swapped = false)
    {
        std::string body;
        for (const std::string& s : statements) body += s + '\0';
        std::vector<uint8_t> b(body.begin(), body.end());
        // Only the statements are scrambled; the 8 header bytes added below stay plain.
        Menu_ObscureBytes(b.data(), b.size());
        uint32_t order = 1;
        if (swapped) {
            // This is the 1 of the normal header with its four bytes reversed. The count is
            // reversed in the same way, so 6 becomes 0x06000000, while the statements are single
            // bytes and have no byte order.
            order = 0x01000000u;
            count = (count >> 24) | ((count >> 8) & 0xFF00u) | ((count << 8) & 0xFF0000u) | (count << 24);
        }
        std::string out(8, '\0');
        std::memcpy(&out[0], &order, 4);
        std::memcpy(&out[4], &count, 4);
        return out + std::string(b.begin(), b.end());
    }
};

// Entries are numbered in the order they are read, whatever their depth, and separators take no
// number: Save it is 4000, Run 4001, Script 4002 and Lost 4003.
TEST_F(UserMenu, CommandLibraryBuildsNestedPopupsAndDropsAnUnclosedOne)
{
    CmdWriteFile(dir.File("menu.zub"),
                 "  POPUP \"&Site\"\r\n BEGIN\n  MENUITEM \"&Save it\", \"!1003\"\n\n  MENUITEM SEPARATOR\n"
                 "  POPUP \"&Tools\"\n  BEGIN\n   MENUITEM \"&Run\", \"go.prg\"\n   POPUP \"&Deep\"\n   BEGIN\n"
                 "    MENUITEM \"&Script\", \"x.bas\"\n   END\n  END\n END\n"
                 "POPUP \"&Broken\"\nBEGIN\n MENUITEM \"&Lost\", \"lost.prg\"\n");
    std::strcpy(Pref_Record().CommandLib, "menu.zub");
    Cmd_ParseUserMenu(bar);
    // Broken has a BEGIN but no END, so it is never attached to the bar and Site stands there
    // alone.
    ASSERT_EQ(Win_GetMenuItemCount(bar), 1);
    EXPECT_EQ(Title(0), "&Site");
    HMENU site = Win_GetSubMenu(bar, 0);
    ASSERT_EQ(Win_GetMenuItemCount(site), 3);
    EXPECT_EQ(Win_GetMenuItemID(site, 0), 4000);
    HMENU tools = Win_GetSubMenu(site, 2);
    ASSERT_NE(tools, 0u);
    EXPECT_EQ(Win_GetMenuItemID(tools, 0), 4001);
    HMENU deep = Win_GetSubMenu(tools, 1);
    ASSERT_NE(deep, 0u);
    EXPECT_EQ(Win_GetMenuItemID(deep, 0), 4002);
    EXPECT_STREQ(Cmd_UserEntryText(4002), "x.bas");
    // The unclosed popup's entry took a slot but no menu shows it.
    EXPECT_EQ(Cmd_UserEntryText(4004), nullptr);
}

// Numbers go on across files: One from the library gets 4000, Two 4001 and Three 4002.
TEST_F(UserMenu, CompiledFilesAddPopupsNumberedOnAndBadFilesAreRefused)
{
    CmdWriteFile(dir.File("menu.zub"), "POPUP \"&Lib\"\nBEGIN\nMENUITEM \"&One\", \"one.prg\"\nEND\n");
    std::strcpy(Pref_Record().CommandLib, "menu.zub");
    Cmd_ParseUserMenu(bar);
    const std::string good = dir.File("good.zub");
    CmdWriteFile(good, Compiled({"POPUP \"&Oem\"", "BEGIN", "MENUITEM \"&Two\", \"two.prg\"", "END"}, 4));
    EXPECT_TRUE(Cmd_LoadUserMenuFile(bar, good.c_str()));
    const std::string swapped = dir.File("swapped.zub");
    // The header says 6 for 4 statements and the file is still accepted, whereas 3 for 4 is
    // refused below: the count is an upper limit, not an exact number.
    CmdWriteFile(swapped, Compiled({"POPUP \"&Big\"", "BEGIN", "MENUITEM \"&Three\", \"!1001\"", "END"}, 6, true));
    EXPECT_TRUE(Cmd_LoadUserMenuFile(bar, swapped.c_str()));
    ASSERT_EQ(Win_GetMenuItemCount(bar), 3);
    EXPECT_EQ(Title(1), "&Oem");
    EXPECT_EQ(Win_GetMenuItemID(Win_GetSubMenu(bar, 1), 0), 4001);
    EXPECT_STREQ(Cmd_UserEntryText(4002), "!1001");

    const std::string fine = Compiled({"POPUP \"&X\"", "BEGIN", "MENUITEM \"&Y\", \"y.prg\"", "END"}, 4);
    struct Bad {
        const char* what;
        std::string bytes;
    };
    // Each case spoils one property of a valid file. Cutting to 6 bytes ends inside the 8-byte
    // header, and a byte order mark of 2 is neither 1 nor 1 reversed.
    std::vector<Bad> bad = {
        {"short header", fine.substr(0, 6)},
        {"byte order", std::string("\x02\x00\x00\x00", 4) + fine.substr(4)},
        {"count below the statements", Compiled({"POPUP \"&X\"", "BEGIN", "MENUITEM \"&Y\", \"y.prg\"", "END"}, 3)},
        {"unterminated statement", fine.substr(0, fine.size() - 1)},
        {"statement too long",
         Compiled({"POPUP \"&X\"", "BEGIN", "MENUITEM \"&Y\", \"" + std::string(400, 'a') + "\"", "END"}, 4)},
    };
    std::vector<std::string> many = {"POPUP \"&Many\"", "BEGIN"};
    // Three entries are already loaded, so 498 more make 501, and the last would need the ID 4500.
    for (int i = 0; i < 498; i++) many.push_back("MENUITEM \"&M\", \"m.prg\"");
    many.push_back("END");
    bad.push_back({"more entries than IDs", Compiled(many, static_cast<uint32_t>(many.size()))});
    for (const Bad& b : bad) {
        // A refused file must print exactly one error and leave both the bar and the entry table
        // as they were, even when the fault lies in a late statement.
        const int32_t errors = Msg_ErrorsPrinted();
        CmdWriteFile(dir.File("bad.zub"), b.bytes);
        EXPECT_FALSE(Cmd_LoadUserMenuFile(bar, dir.File("bad.zub").c_str())) << b.what;
        EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1) << b.what;
        EXPECT_EQ(Win_GetMenuItemCount(bar), 3) << b.what;
        EXPECT_EQ(Cmd_UserEntryCount(), 3) << b.what;
    }
}

// The six entries get the IDs 4000 to 4005 in the order written, and each one tries a different
// kind of entry text.
TEST_F(UserMenu, EntriesPostCommandsPlayProgramFilesOrRunScripts)
{
    CmdWriteFile(dir.File("go.prg"), "");
    CmdWriteFile(dir.File("x.prg.bas"), "");
    CmdWriteFile(dir.File("tool.bas"), "");
    CmdWriteFile(dir.File("menu.zub"),
                 "POPUP \"&U\"\nBEGIN\nMENUITEM \"&a\", \"! 10 03\"\nMENUITEM \"&b\", \"go.prg\"\n"
                 "MENUITEM \"&c\", \"x.prg.bas\"\nMENUITEM \"&d\", \"tool.bas\"\nMENUITEM \"&e\", \"missing.bas\"\n"
                 "MENUITEM \"&f\", \"!abc\"\nEND\n");
    std::strcpy(Pref_Record().CommandLib, "menu.zub");
    Cmd_ParseUserMenu(bar);
    ASSERT_EQ(Cmd_UserEntryCount(), 6);

    Cmd_RunUserMenuEntry(4000);
    MSG m;
    // The command is posted, not called directly, so it has to be fetched from the queue. The
    // blanks in "! 10 03" are dropped, which gives 1003.
    ASSERT_TRUE(Win_PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(m.wParam), 1003u);
    Cmd_RunUserMenuEntry(4005);  // not a number: nothing
    EXPECT_FALSE(Win_PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));

    Cmd_RunUserMenuEntry(4001);
    Cmd_RunUserMenuEntry(4002);
    Cmd_RunUserMenuEntry(4003);
    ASSERT_EQ(g_ran.size(), 3u);
    EXPECT_TRUE(g_ran[0].programFile);
    EXPECT_TRUE(g_ran[1].programFile);  // ".PRG" anywhere in the name
    EXPECT_FALSE(g_ran[2].programFile);

    const int32_t errors = Msg_ErrorsPrinted();
    // missing.bas does not exist: one error is printed and the hook is not called, so g_ran still
    // holds 3 runs at the end.
    Cmd_RunUserMenuEntry(4004);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    // An ID without a loaded entry reads nothing past the table.
    Cmd_RunUserMenuEntry(4499);
    EXPECT_EQ(g_ran.size(), 3u);
}

// For 4501 both files exist and the script is taken; 4502 has only the program file, which is then
// used; 4503 has neither, which prints one error and runs nothing. The files are found because the
// fixture's folder is the current one.
TEST_F(UserMenu, CommandFilesPreferTheScript)
{
    CmdWriteFile(dir.File("cmd4501.bas"), "");
    CmdWriteFile(dir.File("cmd4501.prg"), "");
    CmdWriteFile(dir.File("cmd4502.prg"), "");
    Cmd_RunUserCommandFile(4501);
    Cmd_RunUserCommandFile(4502);
    ASSERT_EQ(g_ran.size(), 2u);
    EXPECT_FALSE(g_ran[0].programFile);
    EXPECT_NE(g_ran[0].path.find("cmd4501.bas"), std::string::npos);
    EXPECT_TRUE(g_ran[1].programFile);
    EXPECT_NE(g_ran[1].path.find("cmd4502.prg"), std::string::npos);
    const int32_t errors = Msg_ErrorsPrinted();
    Cmd_RunUserCommandFile(4503);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    EXPECT_EQ(g_ran.size(), 2u);
}

}  // namespace
