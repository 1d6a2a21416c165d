// What each command ID calls. The handlers of subsystems that are not built yet report the
// command as not available; the table's handler column names what they will call.
#include "app/commands/cmd_handlers.h"
#include "app/app_messages.h"

#include <cstring>

#include "app/commands/cmd_messages.h"
#include "app/toolbox.h"
#include "app/app_entry.h"
#include "app/app_init.h"
#include "app/command_line.h"
#include "app/commands/cmd_dispatch.h"
#include "app/commands/cmd_menu_path.h"
#include "app/commands/cmd_table.h"
#include "app/equation_editor.h"
#include "app/help.h"
#include "app/import_dispatch.h"
#include "app/model_notes.h"
#include "app/model_parameters.h"
#include "app/messages/message_window.h"
#include "app/printing.h"
#include "core/msg/message_output.h"
#include "app/preferences.h"
#include "app/shutdown.h"
#include "app/library.h"
#include "app/preferences_dialog.h"
#include "app/timed_save.h"
#include "automation/basic_script.h"
#include "input/input_messages.h"
#include "solids/solid_cmd.h"
#include "solids/cmd/solid_body_cmd.h"
#include "solids/solid_cmd_extrude.h"
#include "solids/cmd/solid_extrude_cmd.h"
#include "solids/cmd/cmd_midsurface.h"
#include "solids/cmd/cmd_repair.h"
#include "solids/cmd/cmd_repair_ops.h"
#include "solids/cmd/cmd_stitch.h"
#include "solids/cmd/cmd_surface_curves.h"
#include "core/analysis_codes.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "editing/update/update_database.h"
#include "core/msg/message_ask.h"
#include "core/db/journal.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"
#include "editing/check/check_tools.h"
#include "editing/check/cmd/check_tools_cmd.h"
#include "editing/copy/copy_generate.h"
#include "editing/copy/cmd/copy_generate_cmd.h"
#include "editing/delete/del_commands.h"
#include "editing/delete/cmd/del_commands_cmd.h"
#include "editing/modify/mod_attributes.h"
#include "editing/modify/cmd/mod_attributes_cmd.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/cmd/group_commands_cmd.h"
#include "editing/lists/lst_frame.h"
#include "entities/csys/cmd/csys_commands.h"
#include "entities/elements/cmd/elem_commands.h"
#include "editing/lists/cmd/lst_commands.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/cmd/elem_mass_cmd.h"
#include "entities/materials/cmd/matl_edit.h"
#include "entities/properties/opt_setup.h"
#include "entities/properties/cmd/opt_setup_dlg.h"
#include "entities/properties/cmd/prop_edit.h"
#include "entities/sections/sect_general.h"
#include "entities/sections/cmd/sect_general_cmd.h"
#include "entities/sets/cmd/set_dialog.h"
#include "input/entity_edit.h"
#include "views/workplane.h"
#include "input/engine_picklist_sketch.h"
#include "views/pick_highlight.h"
#include "input/select_entities.h"
#include "views/pick_nearest.h"
#include "entities/units/units_convert.h"
#include "entities/units/cmd/units_convert_cmd.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/surface_commands.h"
#include "geometry/cmd/surface_cmd.h"
#include "input/prg_recorder.h"
#include "loads/constraints/bc_check.h"
#include "loads/constraints/cmd/bc_check_cmd.h"
#include "loads/contact/cmd/contact_dialog.h"
#include "loads/constraints/bc_combine.h"
#include "loads/constraints/cmd/bc_combine_cmd.h"
#include "loads/constraints/bc_equation.h"
#include "loads/constraints/cmd/bc_equation_dlg.h"
#include "loads/constraints/bc_geometry.h"
#include "loads/constraints/cmd/bc_geometry_cmd.h"
#include "loads/constraints/bc_nodal.h"
#include "loads/constraints/cmd/bc_nodal_cmd.h"
#include "loads/constraints/bc_sets.h"
#include "loads/loads/cmd/load_commands.h"
#include "loads/loadsets/cmd/load_combine_cmd.h"
#include "loads/loadsets/load_from_output.h"
#include "loads/loadsets/cmd/load_from_output_cmd.h"
#include "loads/loadsets/cmd/load_set_options.h"
#include "loads/loadsets/load_sets.h"
#include "loads/functions/cmd/func_dialog.h"
#include "loads/loadsets/load_sum_forces.h"
#include "loads/loadsets/cmd/load_sum_forces_cmd.h"
#include "mesh/cmd/mesh_menu.h"
#include "results/cmd/output_menu.h"
#include "input/program_file.h"
#include "platform/win/win.h"
#include "views/view_autoscale.h"
#include "views/view_pan.h"
#include "views/view_dynamic.h"
#include "views/view_show_dialog.h"
#include "views/view_window_dialog.h"
#include "views/view_dynamic_cut.h"
#include "views/cmd/view_layers_dlg.h"
#include "views/view_layers.h"
#include "views/view_options.h"
#include "views/view_quick_options.h"
#include "views/anim_store.h"
#include "views/pic_export.h"
#include "views/pic_print.h"
#include "views/view_post_quick.h"
#include "views/view_redraw.h"
#include "views/view_select_dialog.h"
#include "views/view_rotate.h"
#include "views/view_windows.h"
#include "views/view_zoom.h"
#include "render_gl/gl_module.h"

namespace {

constexpr int32_t MSG_MODEL_LOCKED = 10851;
constexpr int32_t STR_SAVE_AS_TITLE = 20176;
constexpr int32_t MAX_HOOKS = 8;

struct HookEntry {
    int32_t id;
    CmdHandlerHook hook;
};
struct HandlerState {
    HookEntry hooks[MAX_HOOKS];
};
HandlerState s_handlers;

CmdHandlerHook FindHook(int32_t id)
{
    for (const HookEntry& h : s_handlers.hooks)
        if (h.hook != nullptr && h.id == id) return h.hook;
    return nullptr;
}

// Starts an untitled model, reading the neutral file or the analysis deck when given. A model
// that cannot be started closes the program: the user is never left without one.
void StartUntitled(CmdFrame* frame, const char* neutralFile, const char* deck, int32_t program)
{
    Model_SetTitle("", false);
    StartupRequest request{};
    request.geometryKind = -1;
    request.startupProgram = -1;
    request.resultsFormat = -1;
    if (neutralFile != nullptr) std::strncpy(request.neutralFile, neutralFile, sizeof request.neutralFile - 1);
    if (deck != nullptr && deck[0] != '\0') {
        std::strncpy(request.startupFile, deck, sizeof request.startupFile - 1);
        request.startupProgram = program;
    }
    if (!App_Init(false, &request)) {
        Win_PostMessage(App_MainWindow(), WM_CLOSE, 0, 0);
        frame->stop = true;
    }
}

// Opens a model file in place of the current model (Open and the recent files).
void OpenModelFile(CmdFrame* frame, const char* path)
{
    if (!App_CloseModel(false)) return;
    char name[FILE_MAX_PATH];
    char neutral[FILE_MAX_PATH] = "";
    std::strncpy(name, path, sizeof name - 1);
    name[sizeof name - 1] = '\0';
    Model_CheckVersion(name, neutral);
    if (name[0] == '\0') {  // converted from an older version into a neutral file, or refused
        StartUntitled(frame, neutral, nullptr, -1);
        return;
    }
    Model_SetTitle(name, true);
    StartupRequest request{};
    request.geometryKind = -1;
    request.startupProgram = -1;
    request.resultsFormat = -1;
    if (App_Init(false, &request)) {
        Db_ClearChangeLog();  // a model just loaded is not painted as new
        return;
    }
    if (Model_IsOpen() && !App_CloseModel(false)) return;
    StartUntitled(frame, nullptr, nullptr, -1);
}

void FileOpen(CmdFrame* frame)
{
    char path[FILE_MAX_PATH] = "";
    int32_t kind = 0;
    if (!Model_ChooseFile(path, &kind, 0, true, false)) return;
    int32_t program = -1;
    switch (kind) {
    case 2: program = PROG_NEUTRAL; break;
    case 3: program = PROG_ABAQUS; break;
    case 4: program = PROG_ANSYS44; break;
    case 5: program = PROG_KZW_NASTRAN; break;
    default: OpenModelFile(frame, path); return;
    }
    if (!App_CloseModel(false)) return;
    StartUntitled(frame, nullptr, path, program);
}

void FileRecent(CmdFrame* frame, int32_t n)
{
    char path[PREF_VALUE_SIZE];
    if (!Pref_GetRecentFile(n, path) || path[0] == '\0') return;
    bool locked = false;
    if (!File_Exists(path, &locked, nullptr)) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MODEL_MISSING, path);
        return;
    }
    if (locked) {
        // Held by another program, unless it is this model's own working file.
        char mine[FILE_MAX_PATH], wanted[FILE_MAX_PATH];
        std::strncpy(mine, Model_ScratchName() != nullptr ? Model_ScratchName() : "", sizeof mine - 1);
        mine[sizeof mine - 1] = '\0';
        std::strncpy(wanted, path, sizeof wanted - 1);
        wanted[sizeof wanted - 1] = '\0';
        File_FullPath(mine);
        File_FullPath(wanted);
        if (!Model_IsOpen() || std::strcmp(mine, wanted) != 0) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_MODEL_LOCKED, path);
            return;
        }
    }
    OpenModelFile(frame, path);
}

void FileSaveAs()
{
    char path[FILE_MAX_PATH] = "";
    int32_t kind = 0;
    if (!Model_ChooseFile(path, &kind, STR_SAVE_AS_TITLE, false, false)) return;
    Model_SetTitle(path, true);
    Cmd_ClearScratchLists();
    Model_Save(false);
}

// Closes the active view window.
void CloseActiveView()
{
    HWND view = View_ActiveWindow();
    if (view != 0) Win_SendMessage(view, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The view dialogs hand over to one another: Rotate, Magnify, Zoom and Pan leave with 12516..12519.
int32_t ViewDialogChain(int32_t result)
{
    static const int32_t kNext[4] = {2009, 2017, 2018, 2020};
    return result >= 12516 && result <= 12519 ? kNext[result - 12516] : 0;
}

}  // namespace

void Cmd_Unavailable(int32_t id)
{
    (void)id;
    Msg_Print(MSGF_ERROR, MSG_COMMAND_UNAVAILABLE);
}

bool Cmd_RunHandler(int32_t id, CmdFrame* frame)
{
    const CmdRow* row = Cmd_FindCommand(id);
    if (row == nullptr || (id >= CMD_POPUP_FIRST && id <= CMD_POPUP_LAST)) return false;
    if (CmdHandlerHook hook = FindHook(id)) {
        frame->created = hook(id, frame);
        return true;
    }
    switch (id) {
    case CMD_PREVIOUS_MENU:
    case CMD_PREVIOUS_COMMAND:
        frame->reopenMenu = false;
        Cmd_ReplayMenuKeys(frame->window, id == CMD_PREVIOUS_COMMAND);
        return true;
    case 804: CloseActiveView(); return true;
    case 805: View_ActivateNext(1); return true;
    case 806: View_ActivateNext(-1); return true;
    case 812: View_FitWindows(); return true;
    // quick post-processing commands
    case 818:
    case 819:
    case 820: View_SetDeformedStyle(id - 818); return true;
    case 821:
    case 822:
    case 823: View_SetContourStyle(id - 821); return true;
    case 824: View_StepOutput(1, 0); return true;
    case 825: View_StepOutput(-1, 0); return true;
    case 826: View_StepOutput(0, 1); return true;
    case 827: View_StepOutput(0, -1); return true;
    case 2004: View_SelectDialog(App_MainWindow()); return true;
    case 2021: View_ActivateDialog(App_MainWindow()); return true;
    case 2022: frame->created = View_NewDialog(App_MainWindow()); return true;
    case 2027: View_Tile(); return true;
    case 2006: View_OptionsDialog(App_MainWindow()); return true;
    case 803: View_QuickOptionsDialog(App_MainWindow()); return true;
    case 2032: View_LayersDialog(App_MainWindow()); return true;
    case 2061: View_DynamicCutDialog(App_MainWindow(), true); return true;
    case 2062: View_DynamicCutDialog(App_MainWindow(), false); return true;
    case 2028: View_Cascade(); return true;
    case 808: View_Redraw(0, true, false); return true;
    case 809: View_Regenerate(0, true); return true;
    case 2016: View_Autoscale(false); return true;
    case 807:
    case 2034: View_Autoscale(true); return true;
    case 2035: View_AutoscaleVisible(); return true;
    case 2031: View_UnZoom(View_AllViews()); return true;
    case 2017: frame->nextId = ViewDialogChain(View_MagnifyDialog(App_MainWindow())); return true;
    case 2009: frame->nextId = ViewDialogChain(View_RotateDialog(App_MainWindow())); return true;
    case 2018: frame->nextId = ViewDialogChain(View_ZoomDialog(App_MainWindow(), false)); return true;
    case 2020: frame->nextId = ViewDialogChain(View_PanDialog(App_MainWindow())); return true;
    case 2025: View_WindowDialog(App_MainWindow()); return true;
    case 2003: View_ShowDialog(App_MainWindow(), 0, 0); return true;
    case 2033: View_DynamicDisplayDialog(App_MainWindow()); return true;
    case 2037: View_SetRotationCenter(App_MainWindow(), View_AllViews()); return true;
    case 2038: View_SetRotationAxis(App_MainWindow(), View_AllViews()); return true;
    case 2011: View_AlignToVector(App_MainWindow()); return true;
    case 2012: View_AlignToCsys(App_MainWindow()); return true;
    case 2019: View_Center(App_MainWindow()); return true;
    case 2013: View_AlignToWorkplane(); return true;
    case 2036: View_ToggleRotationCenter(View_AllViews()); return true;
    case CMD_SHOW_ICONS: App_ShowIconWindows(frame->window); return true;
    case CMD_FILE_NEW:
        if (App_CloseModel(false)) StartUntitled(frame, nullptr, nullptr, -1);
        return true;
    case CMD_FILE_OPEN: FileOpen(frame); return true;
    case CMD_FILE_SAVE:
        Cmd_ClearScratchLists();
        Model_Save(false);
        return true;
    case CMD_FILE_SAVE_AS: FileSaveAs(); return true;
    case CMD_FILE_TIMED_SAVE: App_TimedSaveCmd(frame->window); return true;
    case 1024: Pref_PreferencesCmd(frame->window); return true;
    case 1626: Lib_DeleteEntry(frame->window, LIB_KIND_MATERIAL); return true;
    case 1627: Lib_DeleteEntry(frame->window, LIB_KIND_PROPERTY); return true;
    case 1628: Lib_DeleteEntry(frame->window, LIB_KIND_VIEW); return true;
    case 1629: Lib_DeleteEntry(frame->window, LIB_KIND_OUTPUT_FORMAT); return true;
    case 1632: Lib_DeleteEntry(frame->window, LIB_KIND_FUNCTION); return true;
    case CMD_FILE_EXIT:
        frame->reopenMenu = false;
        frame->exiting = true;
        Cmd_SetCommandRunning(false);
        Win_PostMessage(App_MainWindow(), WM_CLOSE, 0, 0);
        return true;
    case 1023: {  // File Rebuild: Yes a full rebuild with compaction, No the reference check only
        const int32_t answer = Msg_Ask(MB_YESNOCANCEL | MB_DEFBUTTON2, MSG_ASK_FULL_REBUILD);
        if (answer >= 0) Model_UpdateDatabase(answer == 1);
        return true;
    }
    case 1032: App_ImportGeometryCmd(App_MainWindow(), nullptr, nullptr, 0); return true;
    case 1033: App_ReadModelCmd(App_MainWindow(), false, 0, nullptr); return true;
    case 1034: App_ReadResultsCmd(App_MainWindow(), false, 0, nullptr); return true;
    case 1035: App_ReadNeutralCmd(App_MainWindow()); return true;
    case 1036: App_ExportGeometryCmd(App_MainWindow()); return true;
    case 1037:
    case 1017: {
        bool handOver = false;
        if (id == 1037) App_WriteDeckCmd(App_MainWindow(), false, &handOver);
        else App_RunAnalysisCmd(App_MainWindow(), true, &handOver);
        if (handOver) frame->stop = true;  // a solver shell took the job and the program closes
        return true;
    }
    case 1039: App_WriteNeutralCmd(App_MainWindow()); return true;
    case 1040: App_NotesCmd(App_MainWindow()); return true;
    case 1109: App_ParametersCmd(App_MainWindow()); return true;
    case 1006: Print_PageSetupCmd(frame->window); return true;
    case 1008: Print_SetupCmd(frame->window); return true;
    case 1013: Msg_CopyToClipboard(); return true;
    case 1014: Msg_SaveList(); return true;
    case 1009: Pic_CopyToClipboard(frame->window); return true;
    case 1010: Pic_Save(frame->window, false); return true;
    case 1011: Pic_Save(frame->window, true); return true;
    case 1012: Pic_Replay(frame->window); return true;
    case 1007: Pic_PrintDialog(frame->window); return true;
    case 2007: Anim_ControlDialog(frame->window); return true;
    case 811: Msg_DockWindow(true); return true;
    case 912: Msg_DockWindow(false); return true;
    case 1018: Prg_RunCommand(frame->window, nullptr); return true;
    case 1108: Toolbox_Command(); return true;
    case 1030: Basic_RunScriptCmd(frame->window); return true;
    case 1031: Basic_EditScriptCmd(frame->window); return true;
    case 1050: Basic_CompileScriptCmd(frame->window); return true;
    case 1019: Prg_RecordCommand(frame->window); return true;
    case 1020: Prg_StopRecording(); return true;
    case CMD_EDIT_UNDO:
        Journal_Undo();
        // What undo brought back may differ anywhere: every window rebuilds in a new context.
        for (int32_t slot = 0; slot < View_WindowCount(); slot++)
            Gl_MarkDirty(View_IdOfSlot(slot), true, true, GL_DIRTY_ALL);
        Pick_SetSnapMode(Pick_Workplane()->snap_mode, false);
        return true;
    case CMD_EDIT_REDO:
        Journal_Redo();
        Pick_SetSnapMode(Pick_Workplane()->snap_mode, false);
        return true;
    case CMD_VIEW_REDRAW: View_Redraw(0, Cmd_AllViews(), false); return true;
    case CMD_VIEW_REGENERATE: View_Regenerate(0, Cmd_AllViews()); return true;
    case CMD_VIEW_ALL_VIEWS: Cmd_ToggleAllViews(); return true;
    case 1224: frame->created = Set_CreateActivateDlg(App_MainWindow(), 12); return true;
    case 1230: frame->created = Set_CreateActivateDlg(App_MainWindow(), 17); return true;
    case 1851: frame->created = Set_CreateActivateDlg(App_MainWindow(), 24); return true;
    case 1235: frame->created = Set_CreateActivateDlg(App_MainWindow(), 28); return true;
    case 1248: frame->created = Set_CreateActivateDlg(App_MainWindow(), 33); return true;
    case 1269: frame->created = Set_CreateActivateDlg(App_MainWindow(), 39); return true;
    case 1236: {
        ModelHeader* h = Db_Header();
        Set_ActivateOutputVectorCmd(App_MainWindow(), h->activeId[DBT_OUTPUT_SET], &h->activeId[DBT_OUTPUT_VECTOR]);
        return true;
    }
    case 1228: Load_CopySetCmd(App_MainWindow()); return true;
    case 1227: frame->created = Load_BodyLoadsCmd(App_MainWindow()); return true;
    case 1250: frame->created = Load_SetNonlinearOptionsCmd(App_MainWindow()); return true;
    case 1251: frame->created = Load_SetDynamicOptionsCmd(App_MainWindow()); return true;
    case 1289: frame->created = Load_HeatTransferCmd(App_MainWindow()); return true;
    // Solid menu: building and combining solids.
    case 1284: frame->created = Kernel_PrimitivesCmd(App_MainWindow()); return true;
    case 1285:
    case 1286:
    case 1287: frame->created = Kernel_BooleanCmd(App_MainWindow(), id - 1284); return true;
    case 1272:
    case 1282: frame->created = Kernel_FilletChamferCmd(App_MainWindow(), id == 1282, nullptr, 0, 0.0); return true;
    case 1290: frame->created = Kernel_ShellCmd(App_MainWindow()); return true;
    case 1273: frame->created = Kernel_SliceSolidCmd(App_MainWindow()); return true;
    case 1281: Kernel_ToggleRemoveMaterial(); return true;
    case 1270:
    case 1271: frame->created = Kernel_ExtrudeRevolveCmd(App_MainWindow(), id == 1271); return true;
    // Solid menu: stitching surfaces, exploding and repairing solids.
    case 1274: frame->created = Kernel_StitchCmd(App_MainWindow(), nullptr, 0); return true;
    case 1143: frame->created = Kernel_ExplodeCmd(App_MainWindow(), 0); return true;
    case 1288: frame->created = Kernel_CleanupCmd(App_MainWindow()); return true;
    case 1140: frame->created = Kernel_SliceMatchCmd(App_MainWindow()); return true;
    case 1141: frame->created = Kernel_SliceAlongFaceCmd(App_MainWindow()); return true;
    case 1142: frame->created = Kernel_EmbedCmd(App_MainWindow()); return true;
    case 1144: frame->created = Kernel_EmbedFaceCmd(App_MainWindow()); return true;
    // Surface offset and mid-surfaces.
    case 1293: frame->created = Kernel_OffsetSurfaceCmd(App_MainWindow()); return true;
    case 1131:
    case 1132: frame->created = Kernel_MidsurfaceSingleCmd(App_MainWindow(), id == 1131); return true;
    case 1133: frame->created = Kernel_MidsurfaceTrimToSolidCmd(App_MainWindow()); return true;
    case 1134: frame->created = Kernel_MidsurfaceTrimWithCurveCmd(App_MainWindow()); return true;
    case 1135: frame->created = Kernel_ExtractMidsurfaces(App_MainWindow()); return true;
    case 1136: frame->created = Kernel_MidsurfaceGenerateCmd(App_MainWindow()); return true;
    case 1137: frame->created = Kernel_MidsurfaceIntersectCmd(App_MainWindow()); return true;
    case 1138: frame->created = Kernel_MidsurfaceCleanupCmd(App_MainWindow()); return true;
    case 1139: frame->created = Kernel_MidsurfaceAttributesCmd(App_MainWindow()); return true;
    // Curve - From Surface.
    case 1263: Kernel_UpdateSurfacesCmd(); return true;
    case 1264: frame->created = Kernel_IntersectSurfacesCmd(App_MainWindow()); return true;
    case 1265:
    case 1266: frame->created = Kernel_ProjectCurvesCmd(App_MainWindow(), id == 1265); return true;
    case 1267: frame->created = Kernel_ParametricCurveCmd(App_MainWindow()); return true;
    case 1268: frame->created = Kernel_SliceSurfaceCmd(App_MainWindow()); return true;
    case 1229: frame->created = Load_FromOutputCmd(App_MainWindow()); return true;
    case 1294: frame->created = Load_FromFreebodyCmd(App_MainWindow()); return true;
    case 1249: frame->created = Func_DefineCmd(App_MainWindow(), -1) != 0; return true;
    case 1510: Func_EditCmd(App_MainWindow()); return true;
    case 1233: Bc_CopySetCmd(App_MainWindow()); return true;
    case 1258: frame->created = Bc_CombineSetsCmd(App_MainWindow()); return true;
    case 1716: Bc_CheckConstraintsCmd(); return true;
    case 1231: frame->created = Bc_CreateNodalCmd(App_MainWindow(), nullptr, 0); return true;
    case 815:
    case 816:
    case 817: frame->created = Bc_CreateNodalCmd(App_MainWindow(), nullptr, id - 814); return true;
    case 1253: frame->created = Bc_OnNodesCmd(App_MainWindow()); return true;
    case 1232: {
        int32_t equation = 0;
        frame->created = Bc_CreateEquationCmd(App_MainWindow(), -1, &equation) != 0;
        return true;
    }
    case 1277:
    case 1278:
    case 1279: frame->created = Bc_OnGeometryCmd(App_MainWindow(), DBT_POINT + (id - 1277)); return true;
    case 1280: Bc_ExpandGeometricCmd(App_MainWindow()); return true;
    case 1460: Bc_EditCmd(App_MainWindow()); return true;
    case 1295: frame->created = Bc_DefineContactSegmentCmd(App_MainWindow(), 0); return true;
    case 1530: Bc_EditContactSegmentCmd(App_MainWindow()); return true;
    case 1257: Load_CombineSetsCmd(App_MainWindow()); return true;
    case 1717: Load_SumForcesCmd(); return true;
    case 1225:
    case 1226:
    case 1254:
    case 1259:
    case 1260:
    case 1261:
    case 1252:
    case 1262:
    case 1459:
    case 1721: frame->created = Load_MenuCmd(App_MainWindow(), id); return true;
    case 810: Pick_WriteListFile(frame->window, HIWORD(frame->w)); return true;
    case 814: Pick_ShowSketchDialog(App_MainWindow(), true); return true;
    case 1110: Dlg_GeometryEngineCmd(); return true;
    case 1283: Pick_ShowSketchDialog(App_MainWindow(), false); return true;
    case 1151: frame->created = Csys_DefineCmd(App_MainWindow(), -1); return true;
    case 1448: Csys_EditCmd(App_MainWindow()); return true;
    case 1706: Elem_MassPropertiesCmd(true); return true;
    case 1722:
        Sect_ComputeGeneral(App_MainWindow(), SECT_KIND_SURFACE, false, nullptr, 0, nullptr, nullptr, false, nullptr);
        return true;
    case 1723:
        Sect_ComputeGeneral(App_MainWindow(), SECT_KIND_ELEMENTS, false, nullptr, 0, nullptr, nullptr, false, nullptr);
        return true;
    case 1022: Units_ConvertCmd(App_MainWindow()); return true;
    case 1221: frame->created = Elem_CreateEditCmd(App_MainWindow(), -1) != 0; return true;
    case 1456: Elem_EditCmd(App_MainWindow()); return true;
    case 1222: frame->created = Matl_CreateEditCmd(App_MainWindow(), -1, nullptr); return true;
    case 1457: Matl_EditCmd(App_MainWindow()); return true;
    case 1223: frame->created = Prop_CreateEditCmd(App_MainWindow(), -1, nullptr); return true;
    case 1458: Prop_EditCmd(App_MainWindow()); return true;
    case 1296: frame->created = Prop_DefineContactCmd(App_MainWindow(), -1, nullptr); return true;
    case 1275: Prop_ActivateCmd(App_MainWindow(), false); return true;
    case 1276: Prop_ActivateCmd(App_MainWindow(), true); return true;
    case 1292: Opt_SetupCmd(App_MainWindow()); return true;
    case 1297: frame->created = Elem_DefineContactCmd(App_MainWindow(), -1) != 0; return true;
    case 1152: frame->created = Ent_EditPoint(App_MainWindow(), -1, nullptr); return true;
    case 1104: Pick_WorkplaneCmd(App_MainWindow(), 0); return true;
    case 813: Pick_WorkplaneCmd(App_MainWindow(), 12003); return true;
    case 1107: Pick_ShowCursorDialog(App_MainWindow()); return true;
    case 1220: frame->created = Ent_EditNode(App_MainWindow(), -1, nullptr); return true;
    case 1449: Ent_EditPointsCmd(App_MainWindow()); return true;
    case 1455: Ent_EditNodesCmd(App_MainWindow()); return true;
    default: break;
    }
    if (id >= CMD_RECENT_FIRST && id <= CMD_RECENT_LAST) {
        FileRecent(frame, id - (CMD_RECENT_FIRST - 1));
        return true;
    }
    if (Help_RunCommand(id, frame->window)) return true;
    if (Del_RunMenuCommand(id)) return true;
    if (Curve_RunMenuCommand(id, App_MainWindow(), &frame->created)) return true;
    if (Surf_RunMenuCommand(id, App_MainWindow(), &frame->created)) return true;
    if (Mod_RunMenuCommand(id, frame->window)) return true;
    if (Check_RunMenuCommand(id, frame->window)) return true;
    if (Copy_RunMenuCommand(id, frame->window)) return true;
    if (Grp_RunMenuCommand(id, frame->window)) return true;
    if (Mesh_RunMenuCommand(id, frame->window)) return true;
    if (Lst_RunMenuCommand(id, frame->window)) return true;
    if (Out_RunMenuCommand(id, frame->window)) return true;
    Cmd_Unavailable(id);
    return true;
}

bool Cmd_RunPopupHandler(int32_t id, CmdFrame* frame)
{
    if (id < CMD_POPUP_FIRST || id > CMD_POPUP_LAST || Cmd_FindCommand(id) == nullptr) return false;
    if (CmdHandlerHook hook = FindHook(id)) {
        frame->created = hook(id, frame);
        return true;
    }
    HWND active = Win_GetActiveWindow();
    switch (id) {
    case 2221:
        if (active != 0) Win_SendMessage(active, WM_COMMAND, IDOK, 0);
        return true;
    case 2216:
        if (active != 0) Win_SendMessage(active, WM_COMMAND, IDCANCEL, 0);
        return true;
    case CMD_POPUP_PREVIOUS:
        Win_SetFocus(App_MainWindow());
        Cmd_ReplayMenuKeys(App_MainWindow(), true);
        return true;
    case 2254: Win_PostMessage(App_MainWindow(), WM_COMMAND, 1223, 0); return true;
    case 2282: Pic_CopyToClipboard(frame->window); return true;
    case 2283: Pic_PrintDialog(frame->window); return true;
    case 2269:
    case 2270: View_ToolbarZoom(id, static_cast<int32_t>((frame->w >> 16) & 0xFFFF)); return true;
    case 2275: {
        // The toolbar zoom's corner picks must not become area picks of an open selection dialog.
        const uint8_t selecting = Sel_State().open;
        Sel_State().open = 0;
        View_ZoomDialog(App_MainWindow(), true);
        Sel_State().open = selecting;
        return true;
    }
    case 2261: View_DynamicDisplayDialog(App_MainWindow()); return true;
    case 2276: View_UnZoom(false); return true;
    case 2277: View_Center(App_MainWindow()); return true;
    case 2266:
    case 2267:
    case 2268: View_ToolbarRotate(id, static_cast<int32_t>((frame->w >> 16) & 0xFFFF), frame->l != 0); return true;
    case 2262:
    case 2263:
    case 2264:
    case 2265: View_ToolbarPan(id, static_cast<int32_t>((frame->w >> 16) & 0xFFFF)); return true;
    case 2255: Win_PostMessage(App_MainWindow(), WM_COMMAND, 1224, 0); return true;
    case 2256: Win_PostMessage(App_MainWindow(), WM_COMMAND, 1230, 0); return true;
    case 2257: Win_PostMessage(App_MainWindow(), WM_COMMAND, 1851, 0); return true;
    case 2258: Win_PostMessage(App_MainWindow(), WM_COMMAND, 1235, 0); return true;
    case 2220:
    case 2284: Pick_TogglePickInside(); return true;
    // graphic picking: the pick mode; Query and Front drop the highlight of the active view
    case 2222: Pick_SetMode(PICK_NORMAL); return true;
    case 2223:
    case 2224:
        Pick_SetMode(id == 2223 ? PICK_QUERY : PICK_FRONT);
        Pick_HighlightUnderCursor(View_ActiveWindow(), 0, 0, 0, true);
        return true;
    case 2248: Msg_SetHeightCmd(); return true;
    case 2201: Pick_WorkplaneCmd(App_MainWindow(), 0); return true;
    case 2203:
    case 2204:
    case 2205:
    case 2206: Pick_SetSnapMode(static_cast<int16_t>(id - 2203), true); return true;
    case 2271:
    case 2272:
    case 2273:
    case 2274: Pick_SetSnapMode(static_cast<int16_t>(id - 2271), true); return true;
    case 2207: Pick_SetCoordLocks(1, 1, 1); return true;
    case 2208: Pick_SetCoordLocks(1, 0, 0); return true;
    case 2209: Pick_SetCoordLocks(0, 1, 0); return true;
    case 2210: Pick_SetCoordLocks(0, 0, 1); return true;
    case 2211: Pick_SetCoordLocks(1, 1, 0); return true;
    case 2212: Pick_SetCoordLocks(0, 1, 1); return true;
    case 2213: Pick_SetCoordLocks(1, 0, 1); return true;
    case 2214: App_ShowEquationEditor(Win_GetFocus()); return true;
    case 2215: Pick_ShowCursorDialog(App_MainWindow()); return true;
    case 2231: View_QuickStyle(VIEW_QUICK_WIREFRAME); return true;
    case 2232: View_QuickStyle(VIEW_QUICK_HIDDEN); return true;
    case 2233: View_QuickStyle(VIEW_QUICK_SOLID); return true;
    case 2239: View_QuickStyle(VIEW_QUICK_RENDER); return true;
    case 2234: View_QuickStyle(VIEW_QUICK_FILL); return true;
    case 2235: View_QuickStyle(VIEW_QUICK_SHADING); return true;
    case 2236: View_QuickStyle(VIEW_QUICK_SHRINK); return true;
    case 2237: View_QuickStyle(VIEW_QUICK_OFFSETS); return true;
    case 2238: View_QuickStyle(VIEW_QUICK_ORIENTATION); return true;
    case 2230: View_QuickStyle(VIEW_QUICK_RENDERED_SOLID); return true;
    case 2229: View_QuickStyle(VIEW_QUICK_MESH_SIZE); return true;
    case 2240: View_ToggleUndeformed(); return true;
    case 2241: View_SetDeformScale(); return true;
    case 2249: View_ToggleActualDeform(); return true;
    case 2242: View_SetAnimationFrames(); return true;
    case 2243: View_AnimPositiveOnly(); return true;
    case 2244: View_AnimLoadUnload(); return true;
    case 2245: View_ToggleAnimateContours(); return true;
    case 2246: View_ToggleFilledContours(); return true;
    case 2250: View_ContourOptionsDialog(); return true;
    case 2247:
        View_OptionsSelectCategory(2);
        View_OptionsDialog(App_MainWindow());
        return true;
    case 2281: View_QuickOptionsDialog(App_MainWindow()); return true;
    case 2280: View_SelectDialog(App_MainWindow()); return true;
    case 2251: View_FreebodyDialog(App_MainWindow()); return true;
    case 2218: {
        bool changed = false;
        if (View_PostDataDialog(App_MainWindow(), true, &changed))
            View_Regenerate(0, View_AllViews(), false, changed, true, false, true, true);
        return true;
    }
    case 2219:
        if (View_XyDataDialog(App_MainWindow(), true))
            View_Regenerate(0, View_AllViews(), false, false, true, false, false, false);
        return true;
    case 2217:
        if (View_ModelDataDialog(App_MainWindow(), true))
            View_Regenerate(0, View_AllViews(), true, true, true, true, true, true);
        return true;
    case 2279: View_LayersDialog(App_MainWindow()); return true;
    default: Cmd_Unavailable(id); return true;
    }
}

void Cmd_SetHandlerHook(int32_t id, CmdHandlerHook hook)
{
    for (HookEntry& h : s_handlers.hooks) {
        if (h.hook != nullptr && h.id == id) {
            h.hook = hook;
            return;
        }
    }
    if (hook == nullptr) return;
    for (HookEntry& h : s_handlers.hooks) {
        if (h.hook == nullptr) {
            h = HookEntry{id, hook};
            return;
        }
    }
}

void Cmd_HandlersReset() { s_handlers = HandlerState{}; }
