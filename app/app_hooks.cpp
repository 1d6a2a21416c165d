// Installation of the shell's hooks into core.
#include "app/app_hooks.h"

#include <cstdio>

#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/commands/cmd_status.h"
#include "app/commands/cmd_dispatch.h"
#include "app/main_window.h"
#include "app/model_notes.h"
#include "app/messages/message_window.h"
#include "app/printing.h"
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
#include "input/engine_picklist_sketch.h"
#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "interfaces/nastran/nastran_writer.h"
#include "loads/loads_hooks.h"
#include "results/post_contour_fill.h"
#include "solids/solid_bodies.h"
#include "views/view_redraw.h"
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

// The method and Pick popups of the selection dialog.
int32_t App_TrackSelectionPopup(HWND dlg, int32_t x, int32_t y, int32_t menuId, int32_t currentMethod,
                                int32_t pickMode, int32_t selectedType)
{
    MethodPopupState state{};
    state.currentMethod = currentMethod;
    state.pickMode = pickMode;
    state.selectedType = selectedType;
    return Cmd_TrackMethodPopup(dlg, x, y, menuId, &state);
}

void App_SelectionPopupHelp(HWND dlg, WPARAM w, LPARAM l, int32_t firstId, int32_t lastId)
{
    Cmd_ShowPopupItemHelp(dlg, Cmd_CurrentPopup(), w, l, firstId, lastId);
}

bool App_PickAllInside() { return Pref_Record().PickAllInside; }

void App_SetPickAllInside(bool on)
{
    Pref_Record().PickAllInside = on;
    Toolbar_UpdatePickInsideButton();
}

bool App_ShowTitleBar() { return Pref_Record().ShowTitleBar; }

void App_RegisterSketch(HWND window) { App_SetModelessWindow(APP_MODELESS_SKETCH, window); }

void App_InstallInputHooks()
{
    SelectUiHooks select{};
    select.trackMethodPopup = App_TrackSelectionPopup;
    select.recordPopupHotKey = Cmd_RecordPopupHotKey;
    select.popupItemHelp = App_SelectionPopupHelp;
    select.repaintViews = []() { View_Redraw(0, Cmd_AllViews(), false); };
    Sel_SetUiHooks(&select);
    PickShellHooks pick{};
    pick.pickAllInside = App_PickAllInside;
    pick.setPickAllInside = App_SetPickAllInside;
    pick.sketchMode = Toolbar_SketchMode;
    pick.showTitleBar = App_ShowTitleBar;
    pick.registerSketch = App_RegisterSketch;
    Pick_SetShellHooks(&pick);
    // The sketch's boundary surface: the geometry subsystem's surface boundary command is
    // connected here (Pick_SetSketchBoundaryCmd) once it is built.
}

bool App_SkipDeckComments()
{
    return Pref_Record().SkipCom;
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
    Msg_InstallWindowSink();
    Msg_SetHeightAsk(Dlg_EnterIntInRange);
    Print_InstallListingHooks();
    Del_InstallStoreHook();

    App_InstallInputHooks();

    LoadsHooks loads{};
    loads.createActivateSet = Set_CreateActivateDlg;
    Loads_SetHooks(&loads);

    NasWriterHooks nas{};
    nas.userString = Pref_GetUserString;
    nas.skipComments = App_SkipDeckComments;
    nas.writeModelNotes = App_WriteModelNotesLines;
    Nas_InstallHooks(nas);
    Elem_InstallMaterialOrientation();
    Post_InstallDrawHooks();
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
