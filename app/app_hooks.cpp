// Installation of the shell's hooks into core.
#include "app/app_hooks.h"

#include <cmath>
#include <cstring>

#include "app/commands/cmd_dispatch.h"
#include "app/import_dispatch.h"
#include "platform/win/win_backend.h"
#include "views/anim_store.h"

#include <cstdio>

#include "app/app_entry.h"
#include "app/help.h"
#include "app/iges_hooks.h"
#include "views/view_output_info.h"
#include "app/translate.h"
#include "platform/win/win_help.h"
#include "results/output_listings.h"
#include "results/output_report.h"
#include "results/cmd/output_report_cmd.h"
#include "app/library.h"
#include "core/util/file_util.h"
#include <fstream>
#include <string>
#include <vector>
#include "core/msg/msg_common.h"
#include "results/solver_messages.h"
#include "results/cmd/solver_messages_cmd.h"
#include "app/app_init.h"
#include "app/commands/cmd_status.h"
#include "app/crash_save.h"
#include "app/main_window.h"
#include "app/model_notes.h"
#include "app/messages/message_window.h"
#include "app/printing.h"
#include "app/preferences.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "automation/basic_script.h"
#include "automation/zub_file_cmds.h"
#include "automation/zub_view_windows.h"
#include "app/preferences_keys.h"
#include "app/shutdown.h"
#include "core/db/model_hooks.h"
#include "core/db/db.h"
#include "core/db/journal.h"
#include "app/commands/cmd_handlers.h"
#include "core/shell.h"
#include "platform/win/win.h"
#include "editing/delete/del_delete.h"
#include "entities/elements/cmd/elem_commands.h"
#include "editing/delete/cmd/del_hooks_cmd.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "editing/modify/cmd/mod_renumber_cmd.h"
#include "results/cmd/output_transform_cmd.h"
#include "entities/entity_hooks.h"
#include "input/dialog_fields.h"
#include "input/entity_edit.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "geometry/text_variable_commands.h"
#include "geometry/cmd/text_variable_cmd.h"
#include "entities/sections/sect_outline.h"
#include "entities/sets/cmd/set_dialog.h"
#include "entities/units/units_convert.h"
#include "input/engine_picklist_sketch.h"
#include "input/locate_dialog.h"
#include "input/plane_dialog.h"
#include "input/program_file.h"
#include "views/workplane.h"
#include "core/util/csys_transform.h"
#include "editing/groups/group_commands.h"
#include "views/view_projection.h"
#include "input/entity_dialogs.h"
#include "app/abaqus_hooks.h"
#include "app/ansys_hooks.h"
#include "app/links_hooks.h"
#include "app/lsdyna_hooks.h"
#include "app/marc_hooks.h"
#include "app/vandor_hooks.h"
#include "app/tovel_hooks.h"
#include "app/pondrel_hooks.h"
#include "core/msg/message_ask.h"
#include "input/select_entities.h"
#include "views/pick_feedback.h"
#include "views/pick_nearest.h"
#include "views/pick_region.h"
#include "views/pick_highlight.h"
#include "views/pick_field.h"
#include "views/view_pick.h"
#include "views/view_dynamic.h"
#include "views/view_rotate.h"
#include "views/view_show_dialog.h"
#include "views/view_window_dialog.h"
#include "input/dialog_runner.h"
#include "app/commands/cmd_menu_state.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_table.h"
#include "core/msg/message_strings.h"
#include "interfaces/nastran/nastran_writer.h"
#include "interfaces/olmid/olmid_solver.h"
#include "interfaces/olmid/olmid_writer.h"
#include "interfaces/cmd/iface_ui_services.h"
#include "loads/loads_hooks.h"
#include "render_gdi/post_contour_fill.h"
#include "solids/cmd/cmd_surface_curves.h"
#include "solids/engine_group_topology.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/solid_rescale.h"
#include "solids/cmd/xlate_dialogs.h"
#include "views/view_redraw.h"
#include "views/view_options.h"
#include "views/view_settings.h"
#include "views/view_windows.h"
#include "core/util/vec_math.h"
#include "app/view_library_hooks.h"
#include "app/fonts.h"
#include "app/library_blocks.h"
#include "app/material_library_hooks.h"
#include "editing/lists/lst_texts.h"
#include "interfaces/nastran/xdb_handoff.h"
#include "mesh/mesh_hard_points.h"
#include "automation/dde_server.h"
#include "mesh/cmd/mesh_ui_install.h"

namespace {

void App_AddRecentFile(const char* path) { Pref_AddRecentFile(path); }

void App_ExcludeBars(HWND toolbar, HWND statusBar, RECT* r)
{
    Status_ExcludeFromRect(statusBar, r);
    Toolbar_ExcludeFromRect(toolbar, r);
}

// The method and Pick popups of the selection dialog.
int32_t App_TrackSelectionPopup(HWND dlg, int32_t x, int32_t y, int32_t menuId, int32_t currentMethod, int32_t pickMode,
                                int32_t selectedType)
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

// The screen directions of the active view: the columns of the rotation its three angles give
// (horizontal, vertical, viewing). False when no view window is open or its view cannot be read.
bool App_ActiveViewAxes(double h[3], double v[3], double d[3])
{
    if (View_WindowCount() <= 0) return false;
    ViewRecord view{};
    const int32_t viewId = View_IdOfSlot(0);
    if (viewId <= 0 || !View_ReadRecord(viewId, &view)) return false;
    double m[3][3];
    Vec_RotationFromAngles(view.rotation[0], view.rotation[1], view.rotation[2], m);
    for (int32_t k = 0; k < 3; k++) h[k] = m[k][0], v[k] = m[k][1], d[k] = m[k][2];
    return true;
}

void App_RegisterSketch(HWND window) { App_SetModelessWindow(APP_MODELESS_SKETCH, window); }

// The workplane: its readers in the coordinate transforms and the views, its shell services, and
// the plane and locate dialogs that the group commands ask for.
void App_InstallWorkplaneHooks()
{
    Csys_SetWorkplaneReader(Pick_ReadWorkplane);
    ViewProjectionHooks projection{};
    projection.workplane = Pick_ReadViewWorkplane;
    projection.findNearest = Pick_SnapNearest;
    View_SetProjectionHooks(projection);
    WorkplaneShellHooks shell{};
    // The class cursor of the graphics windows: every view window shows the snap mode's cursor.
    shell.setViewCursor = [](int32_t cursor) {
        const HWND view = View_WindowOfSlot(0);
        if (view != 0) Win_SetClassLong(view, GCL_HCURSOR, cursor);
    };
    shell.updateSnapButtons = Toolbar_UpdateSnapButtons;
    shell.redrawViews = []() { View_Redraw(0, Cmd_AllViews(), false); };
    shell.allViews = Cmd_AllViews;
    shell.showTitleBar = App_ShowTitleBar;
    shell.registerCursorDialog = [](HWND dlg) { App_SetModelessWindow(APP_MODELESS_CURSOR, dlg); };
    Pick_SetWorkplaneHooks(&shell);
    Prg_SetScriptRunner(Basic_RunScript);  // #RUN of program files
    GroupUiHooks groups{};
    groups.definePlane = [](int32_t prompt, double point[3], double normal[3]) {
        double axis[3] = {0, 0, 0};
        return Dlg_DefinePlane(App_MainWindow(), prompt, point, normal, axis);
    };
    groups.locate = [](int32_t prompt, double xyz[3]) {
        return Dlg_Locate(App_MainWindow(), 1, prompt, &xyz[0], &xyz[1], &xyz[2], nullptr);
    };
    groups.selectEntities = [](const GroupSelectRequest* r) {
        return Dlg_SelectEntities(App_MainWindow(), r->mode, r->method, r->category, r->entityType, r->prompt,
                                  r->rangeType, r->rangeSet, r->clearRanges, r->bitsType, r->bitsSet, r->clearBits,
                                  r->finalFlag);
    };
    groups.viewAxes = App_ActiveViewAxes;
    groups.freeFaceOwners = Grp_FreeFaceOwners;
    groups.elementTypeName = [](int32_t code) -> const char* {
        static char name[64];
        Msg_LoadString(Dlg_ElementTypeNameId(code), name, sizeof name);
        return name;
    };
    Grp_SetUiHooks(&groups);
}

// The view windows' commands, menus, help, popup, tooltip and delayed redraw.
void App_InstallViewWindowHooks()
{
    ViewShellHooks v{};
    v.command = [](HWND, WPARAM w, LPARAM) {
        const int32_t id = static_cast<int32_t>(LOWORD(w));
        if (Cmd_HelpMode()) {
            Cmd_SetHelpMode(false);
            Help_Show(false, HELP_CONTEXT, static_cast<uintptr_t>(id), true);
            return true;
        }
        return id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST ? Cmd_DispatchPopup(id, Cmd_CurrentPopup())
                                                             : Cmd_Dispatch(id, App_MainMenu());
    };
    v.initMenuPopup = [](HWND h, WPARAM w, LPARAM l) { Cmd_UpdateMenuState(h, WM_INITMENUPOPUP, (HMENU)w, l); };
    v.menuSelect = [](HWND h, WPARAM w, LPARAM l) {
        if (!Pref_Record().MenuHelp) return;
        const bool popupItem = LOWORD(w) > 2200 && Cmd_PopupShowing();
        const int32_t id = Cmd_MenuSelectId(popupItem ? Cmd_CurrentPopup() : App_MainMenu(), h, w, l);
        if (id > 0) Status_Update(h, false, popupItem, false, false, id, 0, 0, 0);
        else if (id == 0) Status_Update(h, false, false, false, false, -1, 0, 0, 0);
    };
    v.helpContents = []() { Help_Show(false, HELP_FINDER, 0, true); };
    v.helpMode = Cmd_HelpMode;
    v.setHelpMode = Cmd_SetHelpMode;
    v.armMenuHelp = []() { Help_SetOnMenuArmed(true); };
    v.showPopup = [](HWND h, int32_t x, int32_t y) { Cmd_ShowWindowPopup(h, x, y, false); };
    v.popupShowing = Cmd_PopupShowing;
    v.hideQuickInfo = [](HWND h, UINT msg, WPARAM w, LPARAM l) { Status_HideQuickInfo(h, msg, w, l, false); };
    v.startRedrawDelay = App_StartViewRedrawDelay;
    v.toggleTitleBar = View_ToggleTitleBar;  // the view keeps the flag and its window is re-created
    View_SetShellHooks(&v);
}

void App_InstallInputHooks()
{
    SelectUiHooks select{};
    select.trackMethodPopup = App_TrackSelectionPopup;
    select.recordPopupHotKey = Cmd_RecordPopupHotKey;
    select.popupItemHelp = App_SelectionPopupHelp;
    select.repaintViews = []() { View_Redraw(0, Cmd_AllViews(), false); };
    select.showSelection = [](HWND owner, int32_t type, int32_t, int32_t set) { View_ShowDialog(owner, type, set); };
    // graphic picking: region outlines, the feedback of the definition dialogs, PickAllInside
    select.finishRegion = [](HWND dlg, int32_t) {
        // the pick serves the field the dialog focused, not a control that had the focus when
        // the pointer last crossed a view (the Pick button, the picking dialog's Cancel)
        HWND focus = Win_GetFocus();
        for (HWND h = focus; h != 0; h = Win_GetParent(h))
            if (Win_GetParent(h) == dlg) {
                Pick_RememberFocus(focus);
                break;
            }
        Pick_FinishRegion();
    };
    Pick_InstallFeedbackHooks();
    Pick_SetAllInsideReader(App_PickAllInside);
    Pick_SetTrackPickReader([]() { return Pref_Record().TrackPick; });
    Pick_SetQuickInfoTimer(Status_StartQuickInfoTimer);
    Pick_SetQuickInfoTypeReader(Status_QuickInfoType);
    App_InstallViewWindowHooks();
    Sel_SetUiHooks(&select);
    PickShellHooks pick{};
    pick.pickAllInside = App_PickAllInside;
    pick.setPickAllInside = App_SetPickAllInside;
    pick.sketchMode = Toolbar_SketchMode;
    pick.showTitleBar = App_ShowTitleBar;
    pick.registerSketch = App_RegisterSketch;
    Pick_SetShellHooks(&pick);
    App_InstallWorkplaneHooks();
    // The sketch: curves stored meanwhile go into its scratch boundary, built by the boundary command.
    Surf_InstallSketchHooks();
    // The text dialog's font list names each entry by the face and size the font table finds.
    Geom_SetFontNamer([](int32_t font, char* out, size_t size) {
        char face[FONT_FACE_SIZE] = "";
        uint8_t pitchFamily = 0;
        int32_t points = 0;
        App_FindFontFace(nullptr, font, face, &pitchFamily, &points);
        std::snprintf(out, size, "%ipt %s", static_cast<int>(points), face);
    });
}

// A termination request during a script run stops the script first, then ends the program.
namespace {

// The database's removal count when the outermost script run began.
struct ScriptRunState {
    uint32_t removalsAtStart;
};
ScriptRunState s_scriptRun{};

}  // namespace

void App_ScriptRunState(bool running)
{
    // A script that removed what the views draw (deleted, merged or renumbered entities) has them
    // rebuilt when it ends, as a command that did so has: a program file's #RUN ends in no
    // command's end.
    if (running) {
        s_scriptRun.removalsAtStart = Db_RemovalCount();
    } else if (Db_Header() != nullptr && Db_RemovalCount() != s_scriptRun.removalsAtStart) {
        Cmd_RebuildAllViews();
    }
    App_SetTerminationDeferred(running);
    if (!running) App_EndIfTerminationRequested();
}

// The ID box of the load and constraint set copies: -1 (Cancel) becomes false.
bool App_EnterSetId(uint32_t parent, int32_t type, int32_t promptMsg, int32_t* id)
{
    const int32_t entered = Dlg_EnterId(parent, type, promptMsg, *id);
    if (entered < 0) return false;
    *id = entered;
    return true;
}

// The questions of the entity, load and constraint logic, asked in a message box (a program
// file answers them like any box). The text comes formatted: it is shown through "%s".
int32_t App_EntityAsk(int32_t style, int32_t, const char* text)
{
    return Msg_Ask(static_cast<uint32_t>(style), MSG_PLAIN_TEXT, text);
}

// The node a dialog names but the model lacks, created through the node editor (Model > Node's
// Locate dialog) at the ID the question offered; the ID stored comes back.
bool App_EntityEditNode(uint32_t parent, int32_t* nodeId) { return Ent_EditNode(parent, -1, nodeId); }

void App_EntitySetDialogInt(uint32_t window, int32_t control, int32_t value) { Dlg_SetInt(window, control, value); }

bool App_SkipDeckComments() { return Pref_Record().SkipCom; }

// The text listing names a text's font by the face and size the font table gives its number.
bool App_ListFontFace(int32_t font, char* face, int32_t faceSize, int32_t* points)
{
    char found[FONT_FACE_SIZE] = "";
    uint8_t pitchFamily = 0;
    App_FindFontFace(nullptr, font, found, &pitchFamily, points);
    std::snprintf(face, static_cast<size_t>(faceSize), "%s", found);
    return true;
}

}  // namespace

// The animation timer waits while a solver run is awaited and in runs without a display.
static bool App_HoldAnimationTimer()
{
    return App_AnalysisJobPending() || std::strcmp(Win_GetBackend()->name, "null") == 0;
}

namespace {

// The report-format library as the report dialog lists and reads it.
std::vector<std::string> ReportLibraryTitles()
{
    std::vector<std::string> out;
    const char* name = Lib_PreferenceName(LIB_KIND_OUTPUT_FORMAT);
    char path[FILE_MAX_PATH] = "";
    if (name == nullptr || !File_FindOnPath(name, path)) return out;
    std::ifstream in(path, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("$COM", 0) != 0) continue;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        out.push_back(line.size() > 20 ? line.substr(20, 25) : std::string());
    }
    return out;
}

bool ReadReportLibraryEntry(int32_t number, OutputFormatRecord* format)
{
    return Lib_ReadEntry(App_MainWindow(), LIB_KIND_OUTPUT_FORMAT, format, nullptr, nullptr, number);
}

bool WriteReportLibraryEntry(const OutputFormatRecord* format)
{
    return Lib_WriteEntry(LIB_KIND_OUTPUT_FORMAT, format, nullptr, 0);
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
    shell.syncOutputSet = Status_SyncOutputSet;
    Shell_InstallHooks(shell);

    ModelHooks model{};
    model.addRecentFile = App_AddRecentFile;
    Model_InstallHooks(model);
    Kernel_InstallModelHooks();
    // After an undo or redo the first view window is painted inside the journal's sandbox.
    Journal_SetPaintHook([] {
        const HWND first = View_WindowOfSlot(0);
        if (first != 0) View_OnPaint(first);
    });
    Kernel_SetSelectHook(Toolbar_RefreshSurfacePage);          // the second engine changes the surface page
    Kernel_SetUpdateSurfacesHook(Toolbar_RefreshSurfacePage);  // so does the Update Surfaces switch
    Kernel_InstallGroupTopology();                             // group rules over solid faces and edges
    Status_InstallProgressSink();
    Msg_InstallWindowSink();
    Msg_SetHeightAsk(Dlg_EnterIntInRange);
    Print_InstallListingHooks();
    Print_InstallPictureHooks();
    Del_InstallStoreHook();
    Del_InstallCommandHooks();
    Mod_InstallUpdateHooks();
    Mod_InstallRenumberHooks();
    Out_InstallTransformHooks();
    Mesh_InstallHardPoints();
    Mesh_InstallCommandHooks();  // the dialogs the meshers ask for

    App_InstallInputHooks();

    LoadsHooks loads{};
    loads.createActivateSet = Set_CreateActivateDlg;
    loads.enterId = App_EnterSetId;
    Loads_SetHooks(&loads);
    Set_SetAllViewsHook(Cmd_AllViews);
    EntityHooks entities = *Entities_Hooks();
    entities.ask = App_EntityAsk;
    entities.editNode = App_EntityEditNode;
    entities.setDialogInt = App_EntitySetDialogInt;
    Entities_SetHooks(&entities);
    UnitsHooks units{};
    units.scaleSectionOutline = Sect_ScaleOutline;
    units.scaleSolids = Kernel_ScaleAllBodies;
    units.refacetSolidFaces = Kernel_RefacetAllFaces;
    Units_SetHooks(&units);

    NasWriterHooks nas{};
    nas.userString = Pref_GetUserString;
    nas.skipComments = App_SkipDeckComments;
    nas.writeModelNotes = App_WriteModelNotesLines;
    nas.postAnalysisExit = App_PostOwnAnalysisExit;
    nas.noteHandOver = Dde_NoteHandOver;
    nas.kzwEdition = App_KzwEdition;
    Nas_InstallHooks(nas);
    Iface_InstallUiServices();
    XdbHooks xdb{};
    xdb.userString = Pref_GetUserString;
    xdb.takeDeckText = App_TakeDeckText;
    Xdb_InstallHooks(xdb);
    App_InstallAbaqusHooks();
    App_InstallAnsysHooks();
    App_InstallDynaHooks();
    App_InstallLinkHooks();
    App_InstallMarcHooks();
    Olm_InstallHooks(OlmidHooks{App_PostOwnAnalysisExit});
    Olm_InstallWriterHooks(OlmidWriterHooks{[] { return Pref_Record().SkipCom != 0; }, App_WriteModelNotesLines});
    App_InstallVandorHooks();
    App_InstallTovelHooks();
    App_InstallPondrelHooks();
    App_InstallIgesHooks();
    Xlate_InstallDialogs();  // file, options and solid questions of the part and translator imports
    View_SetAnalysisNameHook([](int32_t t) { return App_AnalysisTypeNameId(t, true); });
    Basic_SetStopHook(App_TerminationRequested, App_ScriptRunState);
    // Script file functions: model restart and the two library settings.
    ZubFileHooks zubFile{};
    zubFile.closeModel = App_CloseModel;
    zubFile.initNewModel = [] { return App_Init(false, nullptr); };
    zubFile.writeLibrarySetting = [](int32_t which, const char* path) {
        PreferencesRecord& p = Pref_Record();
        char* field = which == 0 ? p.CommandLib : p.MatlDefLib;
        std::snprintf(field, sizeof p.CommandLib, "%s", path);
        return Pref_WriteString(which == 0 ? IDS_KEY_CommandLib : IDS_KEY_MatlDefLib, path);
    };
    Zub_SetFileHooks(zubFile);
    ZubViewLibraryHooks zubViews{};
    zubViews.read = [](int32_t index, ViewRecord* out) {
        int32_t value = 0;
        return Lib_ReadEntry(0, LIB_KIND_VIEW, out, nullptr, &value, index);
    };
    zubViews.write = [](const ViewRecord* view) { return Lib_WriteEntry(LIB_KIND_VIEW, view, nullptr, 0); };
    Zub_SetViewLibraryHooks(zubViews);
    Post_InstallDrawHooks();
    Lst_SetFontFaceHook(App_ListFontFace);
    View_SetFontFaceHook(App_ListFontFace);
    App_InstallViewLibraryHooks();
    Anim_SetShellQueries(Cmd_AllViews, App_HoldAnimationTimer, Cmd_ToggleAllViews);
    App_InstallMaterialLibraryHooks();
    App_InstallLibraryBlocks();
    Lst_SetAnalysisTypeNameHook([](int32_t type) { return App_AnalysisTypeNameId(type, true); });
    Lst_SetReportLibraryHooks(ReportLibraryHooks{ReportLibraryTitles, ReadReportLibraryEntry, WriteReportLibraryEntry});
    Out_SetHelpHook(
        [](int32_t context) { return Help_Show(false, HELP_CONTEXT, static_cast<uintptr_t>(context), false); });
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
    v.RenRotAnim = p.RenRotAnim;
    v.ClipBoardBitmap = p.ClipBoardBitmap;
    v.ClipBoardDIB = p.ClipBoardDIB;
    v.ClipBoardMeta = p.ClipBoardMeta;
    // the rotate step, the three preference orientations and the dynamic display
    ViewRotateSettings& r = *View_RotateSettings();
    r.deltaAngle = p.DeltaAngle;
    const char* const names[3] = {p.IsometricName, p.DimetricName, p.TrimetricName};
    const double angles[3][3] = {{p.IsometricX, p.IsometricY, p.IsometricZ},
                                 {p.DimetricX, p.DimetricY, p.DimetricZ},
                                 {p.TrimetricX, p.TrimetricY, p.TrimetricZ}};
    for (int32_t i = 0; i < 3; i++) {
        std::snprintf(r.names[i], sizeof r.names[i], "%.11s", names[i]);
        for (int32_t k = 0; k < 3; k++) r.orientation[i][k] = angles[i][k];
    }
    DynamicSettings& d = *View_DynamicSettings();
    d.redraw = p.ViewDynamic;
    d.speed = std::fabs(p.ViewDynSpd) < 0.01 ? 1.0 : p.ViewDynSpd;  // a speed near zero reads as 1
    Loads_Settings().ThermOnly = p.ThermOnly;  // the offered load kinds follow the same preference read
    Loads_Settings().GeomLoadEdgeFact = p.GeomLoadEdgeFact;
    Loads_Settings().GeomLoadTriFact = p.GeomLoadTriFact;
    Loads_Settings().GeomLoadQuadFact = p.GeomLoadQuadFact;
    Loads_Settings().GeomLoadAdjMid = p.GeomLoadAdjMid;
    Elem_CmdSettings().AutoRepeatCreate = p.AutoRepeatCreate;
    App_PushMaterialSettings();
}
