// The command frame with the program started in the test process: repetition of creating
// commands, Previous Command, the undo journal of each command, recent files, menu state and
// the popups, the low-disk warning.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/app_entry.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_handlers.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_menu_state.h"
#include "app/commands/cmd_status.h"
#include "app/commands/cmd_table.h"
#include "core/msg/message_output.h"
#include "app/preferences.h"
#include "core/db/db.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "platform/win/win.h"
#include "platform/win/win_menu.h"
#include "core/msg/listing.h"
#include "core/records/view_record.h"
#include "tests/app/commands/cmd_test_helpers.h"
#include "views/anim_store.h"
#include "views/view_draw.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"
#include "views/workplane.h"
#include "input/dialog_runner.h"

namespace {

class Frame : public ::testing::Test {
protected:
    CmdTestFolder dir;
    void SetUp() override { ASSERT_TRUE(CmdStartProgram(dir, "", {"m.mod"})); }
    void TearDown() override { CmdStopProgram(); }
    void Command(int32_t id) { Win_SendMessage(App_MainWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
    // The popup of the menu bar whose first command is first (searched two levels deep).
    static HMENU PopupOf(HMENU bar, int32_t first)
    {
        for (int32_t i = 0; i < Win_GetMenuItemCount(bar); i++) {
            HMENU p = Win_GetSubMenu(bar, i);
            if (p == 0) continue;
            if (Cmd_FirstCommandOf(p) == first) return p;
            HMENU q = PopupOf(p, first);
            if (q != 0) return q;
        }
        return 0;
    }
    static bool Grey(HMENU m, int32_t id) { return (Win_GetMenuState(m, id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
    static bool Checked(HMENU m, int32_t id) { return (Win_GetMenuState(m, id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
};

int32_t g_created;
bool CreateTwice(int32_t, CmdFrame*) { return ++g_created < 3; }

TEST_F(Frame, CreatingCommandsRepeatUnderAutoRepeatCreate)
{
    Cmd_SetHandlerHook(CMD_MODEL_NODE, CreateTwice);  // Model, Node: creates twice, then the user cancels
    Pref_Record().AutoRepeatCreate = true;
    g_created = 0;
    const int32_t before = Cmd_CompletedCount();
    const int32_t available = Journal_Available();
    Command(1220);
    EXPECT_EQ(g_created, 3);
    EXPECT_EQ(Cmd_LastRunCount(), 3);
    EXPECT_EQ(Cmd_CompletedCount(), before + 1);
    // One step at most for the whole run; this handler changes nothing in the model, so it opens
    // none and leaves Undo where it was.
    EXPECT_FALSE(Journal_IsOpen());
    EXPECT_EQ(Journal_Available(), available);
    EXPECT_FALSE(Cmd_CommandRunning());

    Pref_Record().AutoRepeatCreate = false;
    g_created = 0;
    Command(1220);
    EXPECT_EQ(g_created, 1);

    // A command that is not a creating one runs once whatever it returns.
    Pref_Record().AutoRepeatCreate = true;
    Cmd_SetHandlerHook(CMD_FILE_TIMED_SAVE, CreateTwice);
    g_created = 0;
    Command(1005);
    EXPECT_EQ(g_created, 1);
}

TEST_F(Frame, PreviousCommandRunsTheLastMenuCommandAgain)
{
    Cmd_SetHandlerHook(CMD_MODEL_NODE, CreateTwice);
    Pref_Record().AutoRepeatCreate = false;
    g_created = 0;
    Command(1220);
    EXPECT_EQ(Cmd_RememberedKey(0), 'M');
    EXPECT_EQ(Cmd_RememberedKey(1), 'N');
    const int32_t before = Cmd_CompletedCount();
    Command(CMD_PREVIOUS_COMMAND);  // Ctrl+Y
    Win_PumpMessages();
    EXPECT_EQ(g_created, 2);
    EXPECT_EQ(Cmd_CompletedCount(), before + 2);
    EXPECT_EQ(Cmd_CurrentCommand(), CMD_MODEL_NODE);
    // The keys are still those of the command, so it can be repeated again.
    Command(CMD_PREVIOUS_COMMAND);
    Win_PumpMessages();
    EXPECT_EQ(g_created, 3);
}

TEST_F(Frame, UnknownIdsAndPopupIdsAreNotMainCommands)
{
    EXPECT_FALSE(Cmd_Dispatch(2150, App_MainMenu()));
    EXPECT_FALSE(Cmd_Dispatch(5000, App_MainMenu()));
    EXPECT_FALSE(Cmd_CommandRunning());
    EXPECT_FALSE(Cmd_DispatchPopup(2299, 0));
    // A popup command inside a running command leaves that command running.
    Cmd_SetCommandRunning(true);
    EXPECT_TRUE(Cmd_DispatchPopup(CMD_TOOLBAR_ACTIVATE_A_GROUP, 0));  // posts Group, Set
    EXPECT_TRUE(Cmd_CommandRunning());
    Cmd_SetCommandRunning(false);
    MSG m;
    ASSERT_TRUE(Win_PeekMessage(&m, 0, WM_COMMAND, WM_COMMAND, PM_REMOVE));
    EXPECT_EQ(LOWORD(m.wParam), 1851u);
    // A command whose subsystem is not built reports it and completes its frame.
    const int32_t errors = Msg_ErrorsPrinted();
    EXPECT_TRUE(Cmd_Dispatch(CMD_GEOMETRY_BOUNDARY_SURFACE_FROM_SURFACES_ON_SOLID, App_MainMenu()));
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
}

TEST_F(Frame, RecentFilesAreKeptInTheIniFileAndReopen)
{
    Command(CMD_FILE_SAVE);
    ASSERT_TRUE(CmdFileExists(dir.File("m.mod")));
    // Save As names the model and puts it first among the recent files of the ini file.
    Model_SetChooseFileHook([](char* path, int32_t* kind, int32_t, int32_t, int32_t) {
        std::strcpy(path, "m.mod");
        *kind = 0;
        return true;
    });
    Command(CMD_FILE_SAVE_AS);
    Model_SetChooseFileHook(nullptr);
    char first[PREF_VALUE_SIZE];
    ASSERT_TRUE(Pref_GetRecentFile(1, first));
    EXPECT_NE(std::string(first).find("m.mod"), std::string::npos);
    EXPECT_NE(CmdReadFile(dir.File("TARKO.INI")).find("m.mod"), std::string::npos);

    Command(CMD_FILE_NEW);
    EXPECT_STREQ(Model_FileName(), "");
    Command(CMD_RECENT_FIRST);
    EXPECT_NE(std::string(Model_FileName()).find("m.mod"), std::string::npos);

    // The File popup shows the entries before Exit, rebuilt each time it opens.
    HMENU file = Win_GetSubMenu(App_MainMenu(), 0);
    ASSERT_TRUE(Pref_AddRecentFile("/elsewhere/other.mod"));
    Pref_Record().RecentFiles = 4;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, file, 0);
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, file, 0);
    char text[300];
    ASSERT_GT(Win_GetMenuString(file, CMD_RECENT_FIRST, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "&1 /elsewhere/other.mod");
    ASSERT_GT(Win_GetMenuString(file, CMD_RECENT_FIRST + 1, text, sizeof text, MF_BYCOMMAND), 0);
    EXPECT_STREQ(text, "&2 m.mod");  // in the current folder: the name alone
    const int32_t n = Win_GetMenuItemCount(file);
    EXPECT_EQ(Win_GetMenuItemID(file, n - 1), CMD_FILE_EXIT);
    EXPECT_NE(Win_GetMenuState(file, n - 2, MF_BYPOSITION) & MF_SEPARATOR, 0);
    EXPECT_EQ(Win_GetMenuItemID(file, n - 3), CMD_RECENT_FIRST + 1);
    Pref_Record().RecentFiles = 0;
    Cmd_UpdateRecentFiles(file);
    EXPECT_EQ(Win_GetMenuState(file, CMD_RECENT_FIRST, MF_BYCOMMAND), -1);
    EXPECT_EQ(Win_GetMenuItemCount(file), n - 3);

    // A recent file that is gone.
    ASSERT_TRUE(Pref_AddRecentFile(dir.File("gone.mod").c_str()));
    const int32_t errors = Msg_ErrorsPrinted();
    Command(CMD_RECENT_FIRST);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
}

TEST_F(Frame, GreyingFollowsTheModel)
{
    HMENU bar = App_MainMenu();
    ModelHeader* h = Db_Header();
    ASSERT_NE(h, nullptr);
    HMENU modify = PopupOf(bar, 1401);
    HMENU line = PopupOf(bar, 1153);
    HMENU geometry = PopupOf(bar, 1152);
    HMENU load = PopupOf(bar, 1224);
    HMENU check = PopupOf(bar, 1707);
    ASSERT_TRUE(modify && line && geometry && load && check);
    // An empty model: commands on curves are greyed, creating a point is not.
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, modify, 0);
    for (int32_t id = 1401; id <= 1406; id++) EXPECT_TRUE(Grey(modify, id)) << id;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, geometry, 0);
    EXPECT_FALSE(Grey(geometry, 1152));
    // One curve: Perpendicular but not Midline; two curves: both.
    h->recordCount[DBT_CURVE] = 1;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, line, 0);
    EXPECT_FALSE(Grey(line, 1156));
    EXPECT_TRUE(Grey(line, 1159));
    h->recordCount[DBT_CURVE] = 2;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, line, 0);
    EXPECT_FALSE(Grey(line, 1159));
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, modify, 0);
    EXPECT_FALSE(Grey(modify, 1401));
    // Output sets and elements without nodes: From Output is offered.
    h->recordCount[DBT_OUTPUT_SET] = 1;
    h->recordCount[DBT_ELEMENT] = 3;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, load, 0);
    EXPECT_FALSE(Grey(load, 1229));
    EXPECT_TRUE(Grey(load, 1225));  // Nodal: no nodes
    // Context help enables everything but what ThermOnly 2 greys.
    h->recordCount[DBT_CURVE] = 0;
    Cmd_SetHelpMode(true);
    Pref_Record().ThermOnly = 2;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, line, 0);
    EXPECT_FALSE(Grey(line, 1159));
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, check, 0);
    EXPECT_FALSE(Grey(check, 1713));
    EXPECT_TRUE(Grey(check, 1716));
    EXPECT_TRUE(Grey(check, 1717));
    Cmd_SetHelpMode(false);
    Pref_Record().ThermOnly = 0;
    // The Tools popup: undo follows the journal; All Views is marked while on.
    HMENU tools = PopupOf(bar, 1101);
    ASSERT_NE(tools, 0u);
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, tools, 0);
    EXPECT_TRUE(Grey(tools, 1102));
}

namespace {

// The window popup as arranged while the workplane dialog is about to run: whether its Workplane
// item is greyed.
int g_workplaneGreyed = -1;
void ArrangeDuringWorkplane()
{
    HMENU menu = Win_LoadMenuNamed("TarkoPopMenu");
    HMENU popup = Win_GetSubMenu(menu, 0);
    Cmd_ArrangeWindowPopup(popup, false, false);
    g_workplaneGreyed = (Win_GetMenuState(popup, 2201, MF_BYCOMMAND) & MF_GRAYED) != 0 ? 1 : 0;
    Win_DestroyMenu(menu);
}

}  // namespace

TEST_F(Frame, WorkplaneItemIsGreyedWhileTheWorkplaneCommandRuns)
{
    HMENU menu = Win_LoadMenuNamed("TarkoPopMenu");
    HMENU popup = Win_GetSubMenu(menu, 0);
    Cmd_ArrangeWindowPopup(popup, false, false);
    EXPECT_FALSE(Grey(popup, 2201));
    Win_DestroyMenu(menu);
    DlgProgramHooks hooks{};
    hooks.beforeDialog = ArrangeDuringWorkplane;
    Dlg_SetProgramHooks(&hooks);
    g_workplaneGreyed = -1;
    Pick_WorkplaneCmd(App_MainWindow(), 0);  // no input: the dialog is answered Cancel
    Dlg_SetProgramHooks(nullptr);
    EXPECT_EQ(g_workplaneGreyed, 1);
}

TEST_F(Frame, PopupsArrangeForARunningCommand)
{
    HMENU menu = Win_LoadMenuNamed("TarkoPopMenu");
    HMENU popup = Win_GetSubMenu(menu, 0);
    Cmd_ArrangeWindowPopup(popup, false, false);
    EXPECT_EQ(Win_GetMenuState(popup, 2221, MF_BYCOMMAND), -1);
    EXPECT_EQ(Win_GetMenuState(popup, 2216, MF_BYCOMMAND), -1);
    EXPECT_NE(Win_GetMenuState(popup, 2225, MF_BYCOMMAND), -1);
    EXPECT_TRUE(Grey(popup, 2218));  // no output set
    int32_t snapChecks = 0;
    for (int32_t id = 2203; id <= 2206; id++) snapChecks += Checked(popup, id) ? 1 : 0;
    EXPECT_EQ(snapChecks, 1);
    Win_DestroyMenu(menu);

    menu = Win_LoadMenuNamed("TarkoPopMenu");
    popup = Win_GetSubMenu(menu, 0);
    Cmd_SetCommandRunning(true);
    Cmd_ArrangeWindowPopup(popup, false, false);
    Cmd_SetCommandRunning(false);
    EXPECT_NE(Win_GetMenuState(popup, 2221, MF_BYCOMMAND), -1);
    EXPECT_NE(Win_GetMenuState(popup, 2216, MF_BYCOMMAND), -1);
    EXPECT_EQ(Win_GetMenuState(popup, 2225, MF_BYCOMMAND), -1);
    EXPECT_EQ(Win_GetMenuState(popup, 2217, MF_BYCOMMAND), -1);
    Win_DestroyMenu(menu);

    // Two curves and no surfaces: intersecting curves, not a curve with a surface.
    Db_Header()->recordCount[DBT_CURVE] = 2;
    menu = Win_LoadMenuId(3100);
    ASSERT_NE(menu, 0u);
    popup = Win_GetSubMenu(menu, 0);
    MethodPopupState state{};
    state.currentMethod = 2;
    Cmd_ArrangeMethodPopup(popup, 3100, &state);
    EXPECT_FALSE(Grey(popup, 2311));
    EXPECT_TRUE(Grey(popup, 2316));
    EXPECT_TRUE(Checked(popup, 2303));
    EXPECT_FALSE(Checked(popup, 2301));
    Win_DestroyMenu(menu);
}

int32_t g_freeMb;
int32_t FreeSpace(const char*) { return g_freeMb; }

TEST_F(Frame, LowDiskWarningComesOnce)
{
    Cmd_SetFreeSpaceHook(FreeSpace);
    Pref_Record().LowDisk = 10;
    g_freeMb = 10;
    int32_t errors = Msg_ErrorsPrinted();
    Command(CMD_VIEW_REDRAW);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors);
    g_freeMb = 9;
    Command(CMD_VIEW_REDRAW);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    Command(CMD_VIEW_REDRAW);
    EXPECT_EQ(Msg_ErrorsPrinted(), errors + 1);
    Cmd_SetFreeSpaceHook(nullptr);
    EXPECT_GE(Cmd_FreeMegabytes(dir.path.c_str()), 0);
}

}  // namespace

// Animation Control is offered while the active view animates; printing is not.
TEST_F(Frame, AnimationItemsFollowTheActiveView)
{
    HMENU bar = App_MainMenu();
    HMENU post = PopupOf(bar, 2007);
    HMENU file = PopupOf(bar, 1001);
    ASSERT_TRUE(post && file);
    HWND window = View_ActiveWindow();
    ASSERT_NE(window, 0u);
    List_Settings().printerState = 1;
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, post, 0);
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, file, 0);
    EXPECT_TRUE(Grey(post, 2007));
    EXPECT_FALSE(Grey(file, 1007));
    ViewRecord v;
    View_InitDefault(&v, 0);
    v.deform_style = DEFORM_STYLE_ANIMATE;
    v.anim_frames = 3;
    ASSERT_TRUE(Anim_AllocFrames(window, View_WindowDC(window), &v, false));
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, post, 0);
    Cmd_UpdateMenuState(App_MainWindow(), WM_INITMENUPOPUP, file, 0);
    EXPECT_FALSE(Grey(post, 2007));
    EXPECT_TRUE(Grey(file, 1007));
    Anim_FreeFrames(window);
}
