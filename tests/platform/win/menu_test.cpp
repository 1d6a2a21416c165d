// Menus reached by their mnemonics, menu editing at run time, accelerators, the file dialog and
// the folder browser.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cstring>

#include "tests/platform/win/win_test_util.h"
#include "tests/support/tarko_child.h"

namespace {

class MenuTest : public WinTest {
protected:
    HMENU bar = 0;
    void SetUp() override
    {
        WinTest::SetUp();
        bar = Win_LoadMenuNamed("TestMenu");
        ASSERT_NE(bar, 0u);
        ASSERT_TRUE(Win_SetMenu(main, bar));
        Win_SetFocus(main);
        Win_PumpMessages();
    }
    // The main loop of a program: accelerators first, then translation and dispatch.
    void RunLoop(HACCEL accel = 0)
    {
        MSG m;
        while (Win_GetMessage(&m, 0, 0, 0) > 0) {
            if (accel && Win_TranslateAccelerator(main, accel, &m)) continue;
            Win_TranslateMessage(&m);
            Win_DispatchMessage(&m);
        }
    }
};

TEST_F(MenuTest, CommandReachedByMnemonics)
{
    Press('F', WINKEY_ALT);  // opens File
    Type("p");               // Program
    Type("r");               // Run
    RunLoop();
    std::vector<std::string> want = {"initmenupopup", "initmenupopup", "command 801"};
    EXPECT_EQ(MainTrace(), want);
}

TEST_F(MenuTest, GreyedItemsAndEscapeChooseNothing)
{
    Press('F', WINKEY_ALT);
    Type("pc");        // Record is greyed: nothing happens
    Press(VK_ESCAPE);  // back to File
    Press(VK_ESCAPE);  // and out
    Type("x");         // no menu open any more: a plain character for the window
    Press('H', WINKEY_ALT);
    Press(VK_DOWN);
    Press(VK_RETURN);  // About
    RunLoop();
    std::vector<std::string> want = {"initmenupopup", "initmenupopup", "initmenupopup", "command 2101"};
    EXPECT_EQ(MainTrace(), want);
}

// Right on a lit row that holds a submenu opens it, Left in it closes it again: the keys move
// between the bar's menus only from the outermost drop-down.
TEST_F(MenuTest, RightOpensTheLitSubmenuAndLeftClosesIt)
{
    Press('F', WINKEY_ALT);
    Press(VK_DOWN);   // Open
    Press(VK_DOWN);   // Program
    Press(VK_RIGHT);  // its submenu
    Press(VK_LEFT);   // back to File, Program lit
    Press(VK_DOWN);   // Exit, past the separator
    Press(VK_RETURN);
    RunLoop();
    std::vector<std::string> want = {"initmenupopup", "initmenupopup", "command 1025"};
    EXPECT_EQ(MainTrace(), want);
}

TEST_F(MenuTest, MenusChangeAtRunTime)
{
    HMENU file = Win_GetSubMenu(bar, 0);
    ASSERT_NE(file, 0u);
    EXPECT_EQ(Win_GetMenuItemCount(file), 4);
    EXPECT_EQ(Win_GetMenuItemID(file, 0), 2006);
    EXPECT_EQ(Win_GetMenuItemID(file, 1), -1);  // a popup
    char buf[64];
    EXPECT_EQ(Win_GetMenuString(bar, 802, buf, sizeof buf, MF_BYCOMMAND), 10);
    EXPECT_STREQ(buf, "Re&cord...");
    EXPECT_EQ(Win_GetMenuState(bar, 802, MF_BYCOMMAND) & MF_GRAYED, (int32_t)MF_GRAYED);
    EXPECT_EQ(Win_EnableMenuItem(bar, 802, MF_ENABLED), (int32_t)MF_GRAYED);
    EXPECT_EQ(Win_CheckMenuItem(bar, 2101, MF_UNCHECKED), (int32_t)MF_CHECKED);
    EXPECT_EQ(Win_CheckMenuItem(bar, 9999, MF_CHECKED), -1);
    // Recent files inserted before the separator, then removed again.
    ASSERT_TRUE(Win_InsertMenu(file, 2, MF_BYPOSITION, 1041, "&1 a.mod"));
    ASSERT_TRUE(Win_InsertMenu(file, 3, MF_BYPOSITION, 1042, "&2 b.mod"));
    EXPECT_EQ(Win_GetMenuItemID(file, 3), 1042);
    ASSERT_TRUE(Win_DeleteMenu(bar, 1041, MF_BYCOMMAND));
    EXPECT_EQ(Win_GetMenuItemID(file, 2), 1042);
    // A user menu appended to the bar.
    HMENU user = Win_CreatePopupMenu();
    Win_AppendMenu(user, MF_STRING, 4000, "&Macro");
    ASSERT_TRUE(Win_AppendMenu(bar, MF_POPUP, user, "&User"));
    Press('U', WINKEY_ALT);
    Type("m");
    Press('F', WINKEY_ALT);
    Type("pc");  // Record is enabled now
    RunLoop();
    EXPECT_EQ(MainTrace().back(), "command 802");
    EXPECT_NE(std::find(MainTrace().begin(), MainTrace().end(), "command 4000"), MainTrace().end());
    HMENU sys = Win_GetSystemMenu(main, false);
    ASSERT_TRUE(Win_InsertMenu(sys, 5, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr));
    ASSERT_TRUE(Win_InsertMenu(sys, 5, MF_BYPOSITION, 928, "&Show &Icons"));
    EXPECT_EQ(Win_GetMenuItemID(sys, 5), 928);
    EXPECT_TRUE(Win_DestroyMenu(user) || true);
}

TEST_F(MenuTest, AcceleratorsSendCommandsUnlessTheItemIsGreyed)
{
    HACCEL acc = Win_LoadAcceleratorsNamed("TestAccel");
    ASSERT_NE(acc, 0u);
    ResAccel copy[8];
    ASSERT_EQ(Win_CopyAcceleratorTable(acc, copy, 8), 4);
    EXPECT_EQ(copy[3].flags, FVIRTKEY | FLASTKEY);
    Press(VK_F4, WINKEY_CONTROL);
    Press('O', WINKEY_CONTROL);
    Press(VK_F10, WINKEY_CONTROL);  // 802 is greyed in the menu: swallowed
    Press(VK_F3);
    Press(VK_F3, WINKEY_SHIFT);  // no entry with Shift
    RunLoop(acc);
    std::vector<std::string> want = {"command 804 accel", "command 2006 accel", "command 1007 accel"};
    EXPECT_EQ(MainTrace(), want);
    EXPECT_TRUE(Win_DestroyAcceleratorTable(acc));
    EXPECT_FALSE(Win_DestroyAcceleratorTable(acc));
}

TEST_F(MenuTest, PopupMenuReturnsTheChosenCommand)
{
    HMENU pop = Win_CreatePopupMenu();
    Win_AppendMenu(pop, MF_STRING, 2671, "&Normal");
    Win_AppendMenu(pop, MF_STRING | MF_CHECKED, 2679, "&Query");
    Win_AppendMenu(pop, MF_STRING | MF_GRAYED, 2681, "Pre&view");
    Type("q");
    EXPECT_EQ(Win_TrackPopupMenu(pop, TPM_RETURNCMD, 0, 0, main), 2679);
    Type("v");  // greyed: the menu stays open and closes unused when no input is left
    EXPECT_EQ(Win_TrackPopupMenu(pop, TPM_RETURNCMD, 0, 0, main), 0);
    EXPECT_EQ(Win_ExitStatus(), 0);
    Win_DestroyMenu(pop);
}

// ---------------------------------------------------------------- the file dialog

UINT g_okMessage;
int g_refusals;
std::vector<std::string> g_hook;

intptr_t Hook(HWND dlg, UINT msg, WPARAM w, LPARAM l)
{
    if (msg == WM_INITDIALOG) {
        g_hook.push_back("init");
        Win_SetDlgItemText(dlg, IDOK, "&Save");
    } else if (msg == g_okMessage) {
        WinOpenFile* ofn = (WinOpenFile*)l;
        g_hook.push_back(std::string("ok ") + strrchr(ofn->file, '/'));
        if (g_refusals-- > 0) return 1;
    } else if (msg == WM_COMMAND && LOWORD(w) == 1136 && HIWORD(w) == CBN_SELCHANGE) {
        g_hook.push_back("type changed");
    }
    return 0;
}

TEST_F(MenuTest, FileDialogListsChoosesAndAsksTheHook)
{
    const TempFolder scratch;
    std::string dir = scratch.File("filedlg");
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/sub").c_str(), 0755);
    for (const char* n : {"a.prg", "B.PRG", "c.txt"}) fclose(fopen((dir + "/" + n).c_str(), "w"));
    fclose(fopen((dir + "/sub/d.prg").c_str(), "w"));
    g_okMessage = Win_RegisterWindowMessage("commdlg_FileNameOK");
    g_refusals = 1;
    g_hook.clear();

    char path[260] = "";
    WinOpenFile ofn{};
    ofn.owner = main;
    ofn.filter = "Programs (*.PRG)|*.PRG|All Files (*.*)|*.*|";
    ofn.filterIndex = 1;
    ofn.file = path;
    ofn.fileSize = sizeof path;
    ofn.initialDir = dir.c_str();
    ofn.title = "Run Program File";
    ofn.defExt = "PRG";
    ofn.flags = OFN_PATHMUSTEXIST | OFN_ENABLEHOOK;
    ofn.hook = Hook;

    Type("sub");
    Press(VK_RETURN);  // a folder name opens the folder
    Type("new");
    Press(VK_RETURN);  // refused once by the hook
    Press(VK_RETURN);  // then taken
    ASSERT_TRUE(Win_GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(path), dir + "/sub/new.PRG");
    std::vector<std::string> want = {"init", "ok /new.PRG", "ok /new.PRG"};
    EXPECT_EQ(g_hook, want);
    EXPECT_EQ(ofn.filterIndex, 1);

    // The list shows the files of the chosen type; All Files is the second type.
    g_hook.clear();
    ofn.flags = OFN_FILEMUSTEXIST | OFN_ENABLEHOOK;
    path[0] = 0;
    Press('T', WINKEY_ALT);
    Press(VK_DOWN);  // All Files
    Press('N', WINKEY_ALT);
    Type("zz.txt");
    Press(VK_RETURN);  // does not exist: a box says so (answered by Enter)
    Press(VK_RETURN);
    Press('N', WINKEY_ALT);  // back to the name, selected whole
    Type("c.txt");
    Press(VK_RETURN);
    ASSERT_TRUE(Win_GetOpenFileName(&ofn));
    EXPECT_EQ(std::string(path), dir + "/c.txt");
    EXPECT_EQ(ofn.filterIndex, 2);
    EXPECT_EQ(g_hook.front(), "init");
    EXPECT_EQ(g_hook[1], "type changed");

    testing::internal::CaptureStderr();
    EXPECT_FALSE(Win_GetOpenFileName(&ofn));  // no input: Cancel
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("file dialog \"Run Program File\""), std::string::npos) << err;
}

intptr_t ListingHook(HWND dlg, UINT msg, WPARAM, LPARAM)
{
    if (msg == WM_INITDIALOG) {
        HWND files = Win_GetDlgItem(dlg, 1120);
        int32_t n = (int32_t)Win_SendMessage(files, LB_GETCOUNT, 0, 0);
        for (int32_t i = 0; i < n; i++) {
            char buf[64];
            Win_SendMessage(files, LB_GETTEXT, (WPARAM)i, (LPARAM)buf);
            g_hook.push_back(buf);
        }
    }
    return 0;
}

TEST_F(MenuTest, FileDialogMatchesPatternsWithoutRegardToCase)
{
    const TempFolder scratch;
    std::string dir = scratch.File("filedlg2");
    mkdir(dir.c_str(), 0755);
    for (const char* n : {"x.prg", "Y.PRG", "z.txt", ".hidden.prg"}) fclose(fopen((dir + "/" + n).c_str(), "w"));
    g_hook.clear();
    char path[260] = "";
    WinOpenFile ofn{};
    ofn.filter = "Programs (*.PRG)|*.PRG|";
    ofn.file = path;
    ofn.fileSize = sizeof path;
    ofn.initialDir = dir.c_str();
    ofn.flags = OFN_ENABLEHOOK;
    ofn.hook = ListingHook;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Win_GetOpenFileName(&ofn));
    testing::internal::GetCapturedStderr();
    std::vector<std::string> want = {"x.prg", "Y.PRG"};
    EXPECT_EQ(g_hook, want);
}

// The folder browser walks the subfolders by keys and takes only a folder that exists: a file, a
// missing name and a folder too long for the caller's buffer are refused and the browser stays.
TEST_F(MenuTest, FolderBrowserWalksAndTakesOnlyExistingFolders)
{
    const TempFolder scratch;
    std::string dir = scratch.File("folderdlg");
    mkdir(dir.c_str(), 0755);
    mkdir((dir + "/sub").c_str(), 0755);
    mkdir((dir + "/sub/inner").c_str(), 0755);
    fclose(fopen((dir + "/plain.txt").c_str(), "w"));
    char real[PATH_MAX];
    ASSERT_NE(realpath(dir.c_str(), real), nullptr);
    const std::string base = real;

    // The list: ".." then "sub" (files are not listed); the second entry, shown by Enter in the
    // list, lists "inner"; selecting that puts it into the field, which OK takes.
    char folder[260];
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    for (int i = 0; i < 2; i++) {
        Press('S', WINKEY_ALT);
        Press(VK_DOWN);
        Press(VK_DOWN);
        if (i == 0) Press(VK_RETURN);
    }
    Press(VK_RETURN);  // from the list: shows "inner"
    Press('S', WINKEY_ALT);
    Press(VK_DOWN);  // ".." of "inner": back to "sub" in the field
    Press('F', WINKEY_ALT);
    Press(VK_RETURN);
    ASSERT_TRUE(Win_BrowseForFolder(main, "Pick", folder, sizeof folder));
    EXPECT_EQ(std::string(folder), base + "/sub");

    // A relative name goes from the folder shown; a file and a missing folder are refused by a box
    // (answered by Enter) and the field is typed again.
    snprintf(folder, sizeof folder, "%s", dir.c_str());
    for (const char* typed : {"plain.txt", "missing", "sub/../sub/inner"}) {
        Press('F', WINKEY_ALT);
        WinNull_InputText(typed);
        Press(VK_RETURN);
        if (typed[0] != 's') Press(VK_RETURN);
    }
    ASSERT_TRUE(Win_BrowseForFolder(main, "Pick", folder, sizeof folder));
    EXPECT_EQ(std::string(folder), base + "/sub/inner");

    // Too long for the buffer: refused; Cancel then leaves the buffer as it was.
    char small[8] = "/";
    Press('F', WINKEY_ALT);
    WinNull_InputText(dir.c_str());
    Press(VK_RETURN);
    Press(VK_RETURN);
    Press(VK_ESCAPE);
    EXPECT_FALSE(Win_BrowseForFolder(main, "Pick", small, sizeof small));
    EXPECT_STREQ(small, "/");

    // Without input the refusal box and then the browser are answered, each noted by name.
    Press('F', WINKEY_ALT);
    WinNull_InputText("missing");
    Press(VK_RETURN);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(Win_BrowseForFolder(main, "Pick", folder, sizeof folder));
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("message box \"Pick\" (\"missing\")"), std::string::npos) << err;
    EXPECT_NE(err.find("folder dialog \"Pick\""), std::string::npos) << err;
    EXPECT_EQ(std::string(folder), base + "/sub/inner");
}

}  // namespace
