// Installation of the shell's hooks into core.
#include "app/app_hooks.h"

#include <cstdio>

#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/commands/cmd_dispatch.h"
#include "app/main_window.h"
#include "app/preferences.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "core/db/model_hooks.h"
#include "core/shell.h"
#include "editing/delete/del_delete.h"
#include "entities/elements/elem_commands.h"
#include "entities/elements/elem_orientation.h"
#include "entities/sets/set_dialog.h"
#include "loads/loads_hooks.h"
#include "solids/solid_bodies.h"
#include "views/view_settings.h"

namespace {

void App_AddRecentFile(const char* path)
{
    Pref_AddRecentFile(path);
}

void App_ExcludeBars(HWND toolbar, HWND statusBar, RECT* r)
{
    Status_ExcludeFromRect(statusBar, r);
    Toolbar_ExcludeFromRect(toolbar, r);
}

}  // namespace

void App_InstallHooks()
{
    ShellHooks shell{};
    shell.mainWindow = App_MainWindow;
    shell.messagesWindow = App_MessagesWindow;
    shell.mainMenu = App_MainMenu;
    shell.mainAccel = App_MainAccel;
    shell.caption = App_Caption;
    shell.modelessWindow = App_ModelessWindow;
    shell.decimalSeparator = App_DecimalSeparator;
    shell.entityTypeName = App_EntityTypeName;
    shell.endViewRedrawDelay = App_EndViewRedrawDelay;
    shell.commandRunning = Cmd_CommandRunning;
    shell.setCommandRunning = Cmd_SetCommandRunning;
    shell.completedCount = Cmd_CompletedCount;
    shell.clickToolbarButton = Toolbar_ClickButton;
    shell.excludeBars = App_ExcludeBars;
    shell.viewWindowClosing = Status_KeepQuickInfo;
    Shell_InstallHooks(shell);

    ModelHooks model{};
    model.addRecentFile = App_AddRecentFile;
    Model_InstallHooks(model);
    Kernel_InstallModelHooks();
    Status_InstallProgressSink();
    Del_InstallStoreHook();

    LoadsHooks loads{};
    loads.createActivateSet = Set_CreateActivateDlg;
    Loads_SetHooks(&loads);
    Elem_InstallMaterialOrientation();
}

void App_PushViewSettings()
{
    const PreferencesRecord& p = Pref_Record();
    ViewSettings& v = View_Settings();
    std::snprintf(v.ViewLib, sizeof v.ViewLib, "%s", p.ViewLib);
    v.ViewDefault = p.ViewDefault;
    v.AspectRatio = p.AspectRatio;
    v.AltContPal = p.AltContPal;
    v.WPNewView = p.WPNewView;
    v.RenMidside = p.RenMidside;
    Loads_Settings().ThermOnly = p.ThermOnly;   // the offered load kinds follow the same preference read
    Elem_CmdSettings().AutoRepeatCreate = p.AutoRepeatCreate;
}
