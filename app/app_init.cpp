// Application initialisation.
#include "app/app_init.h"
#include "app/app_hooks.h"

#include <clocale>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "app/app_entry.h"
#include "app/shutdown.h"
#include "app/app_messages.h"
#include "app/command_line.h"
#include "app/commands/cmd_table.h"
#include "app/commands/cmd_user_menu.h"
#include "app/crash_save.h"
#include "app/equation_editor.h"
#include "app/import_dispatch.h"
#include "app/messages/message_window.h"
#include "app/printing.h"
#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/util/file_output.h"
#include "core/msg/message_strings.h"
#include "app/preferences.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "app/timed_save.h"
#include "automation/basic_script.h"
#include "automation/dde_server.h"
#include "automation/ipc_server.h"
#include "app/main_window.h"
#include "core/db/db.h"
#include "platform/cfb/cfb.h"
#include "core/db/db_storage_version.h"
#include "core/db/model_file.h"
#include "core/entity_type_names.h"
#include "core/entity_types.h"
#include "editing/update/update_check.h"
#include "editing/update/update_database.h"
#include "geometry/spline_math.h"
#include "core/record_address.h"
#include "core/model_header_defaults.h"
#include "core/util/file_util.h"
#include "core/version.h"
#include "views/workplane.h"
#include "core/msg/message_ask.h"
#include "input/program_file.h"
#include "core/shell.h"
#include "interfaces/neutral/neutral_file.h"
#include "platform/proc/process.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_poll.h"
#include "render_gdi/gdi_wireframe.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_view.h"
#include "solids/geometry_import.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "core/records/view_record.h"
#include "views/view_autoscale.h"
#include "views/view_redraw.h"
#include "views/color_palette.h"
#include "views/view_record_ops.h"
#include "views/view_windows.h"

namespace {

struct AppInitState {
    char decimalSeparator;
    char fontFaces[2][32];
    bool solidsAvailable;
    bool programRan;
    bool scriptRan;  // the program file was a BASIC script, run to its end at start-up
    bool autoPlayRan;
    PageSetupSettings pageSetup;
};
AppInitState s_init;

// Byte writers over the header block, by the offsets of the stored header.
uint8_t* HeaderBytes() { return reinterpret_cast<uint8_t*>(Db_Header()); }
void Put16(int32_t off, int16_t v) { std::memcpy(HeaderBytes() + off, &v, sizeof v); }
void Put32(int32_t off, int32_t v) { std::memcpy(HeaderBytes() + off, &v, sizeof v); }
void PutD(int32_t off, double v) { std::memcpy(HeaderBytes() + off, &v, sizeof v); }
int32_t Get32(int32_t off)
{
    int32_t v;
    std::memcpy(&v, HeaderBytes() + off, sizeof v);
    return v;
}

// Recreates the view windows the model had open, from slot 19 down so that the saved active view
// comes back active, or makes the first view of a new model.
bool OpenViewWindows(const PreferencesRecord&)
{
    ModelHeader* h = Db_Header();
    int32_t saved[VIEW_WINDOW_SLOTS];
    std::memcpy(saved, h->windowViews, sizeof saved);
    std::memset(h->windowViews, 0, sizeof h->windowViews);
    View_ClearWindowTables();
    const HWND main = App_MainWindow();
    bool any = false;
    for (int32_t i = VIEW_WINDOW_SLOTS - 1; i >= 0; i--)
        if (saved[i] != 0 && View_OpenStoredView(main, saved[i])) any = true;
    if (any) return true;
    ViewRecord view;
    View_InitDefault(&view, 1);
    int32_t id = Db_NextId(1, DBT_VIEW, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (id < 1) id = 1;
    if (!Db_Write(id, &view)) return false;
    return View_CreateWindow(main, true, 0, 0, 0, 0, view.title, view.window_titlebar != 0, view.window_border, id);
}

// A program file or script given to run that holds nothing to run is an error: the run did not do
// what it was started for.
bool RefusedAsEmpty(const char* path)
{
    if (!File_HoldsOnlyBlanks(path)) return false;
    Msg_Print(MSGF_ERROR, MSG_PROGRAM_FILE_EMPTY, path);
    return true;
}

// The actions of the command line, in their order; failures are reported by the readers. A file
// that is there is confirmed a regular file first: a folder, FIFO or device named on the command
// line is refused with the reason before a reader's open could wait on it or read it without end.
bool IsScriptName(const char* p)
{
    return std::strstr(p, ".bas") || std::strstr(p, ".BAS") || std::strstr(p, ".bax") || std::strstr(p, ".BAX");
}

// The program file of the command line, loaded to play; false when it is missing or empty.
bool LoadProgramFile(const char* p)
{
    char file[FILE_MAX_PATH];
    std::snprintf(file, sizeof file, "%s", p);
    File_SetExtension(file, ".prg", false);
    return File_ConfirmInput(file, true) && !RefusedAsEmpty(file) && Prg_RunCommand(App_MainWindow(), file);
}

// A start-up read of a geometry file whose options dialog a program file of the command line is
// to answer: the program file is loaded first and the read runs as a command, which the
// program file's own commands wait for.
struct StartupCommand {
    bool on;
    explicit StartupCommand(bool played) : on(played)
    {
        if (on) Shell_SetCommandRunning(true);
    }
    ~StartupCommand()
    {
        if (!on) return;
        Shell_SetCommandRunning(false);
        Prg_AfterCommand();
    }
};

void RunStartupActions(const StartupRequest& req)
{
    // A program file (not a script) after an IGES file plays from the start, so that it answers
    // the reader's options (the DXF options of -D are the user's, before the program file plays).
    const bool answers = req.programFile[0] != '\0' && !IsScriptName(req.programFile) &&
                         req.geometryFile[0] != '\0' && req.geometryKind == 3;
    bool programLoaded = false;
    if (answers) {
        s_init.programRan = true;
        programLoaded = LoadProgramFile(req.programFile);
    }
    if (req.neutralFile[0] != '\0' && File_ConfirmInput(req.neutralFile, true)) {
        // A converted model is read whole, as it was: its read options have nothing to choose,
        // and no program file has started yet that could answer them.
        Neu_Read(req.neutralFile, false, 9, req.neutralConverted);
        View_Redraw();
    }
    if (req.geometryFile[0] != '\0' && File_ConfirmInput(req.geometryFile, true)) {
        const StartupCommand command(programLoaded);
        switch (req.geometryKind) {
        case 0:
            Dxf_Import(req.geometryFile);
            View_Autoscale(true);
            break;
        case 1: App_ImportGeometryCmd(App_MainWindow(), req.geometryFile, req.scaleText, 2); break;
        case 2: App_ImportGeometryCmd(App_MainWindow(), req.geometryFile, req.scaleText, 3); break;
        case 3: Iges_Import(req.geometryFile); break;
        default: break;
        }
    }
    if (req.startupFile[0] != '\0' && File_ConfirmInput(req.startupFile, true))
        App_ReadModelCmd(App_MainWindow(), true, req.startupProgram, req.startupFile);
    if (req.resultsFile[0] != '\0' && File_ConfirmInput(req.resultsFile, true)) {
        if (req.returnCode == 0 || Msg_Ask(MB_YESNO, MSG_ASK_RETRY_ANALYSIS, req.returnCode) == 1) {
            Msg_Print(MSGF_HILITE, MSG_READING_RESULTS, req.resultsFile);
            App_ReadResultsCmd(App_MainWindow(), true, req.resultsFormat, req.resultsFile);
        }
    }
    if (req.programFile[0] != '\0' && !answers) {
        s_init.programRan = true;
        const char* p = req.programFile;
        if (IsScriptName(p)) {
            s_init.scriptRan = true;
            if (File_ConfirmInput(p, true) && !RefusedAsEmpty(p)) {
                // Closed as a program file's #RUN is: its unsaid failed writes, then one closing line.
                const int32_t errorsBefore = Msg_ErrorsPrinted(), summariesBefore = Msg_SummariesPrinted();
                Basic_RunScript(p);
                FileOut_ReportUnsaid();
                Msg_CloseRun(errorsBefore, summariesBefore);
            }
        } else {
            LoadProgramFile(p);
        }
    }
}

bool InitSteps(bool full, const StartupRequest* request)
{
    App_InstallHooks();
    Gdi_InstallRenderer();
    StartupRequest none;
    CommandLineOptions unused;
    if (request == nullptr) {
        App_DefaultStartup(&none, &unused);
        request = &none;
    }
    s_init.programRan = false;
    s_init.scriptRan = false;
    s_init.autoPlayRan = false;
    // 1 to 3: modeless windows, hook, caption, preferences.
    if (full) {
        for (int32_t i = 0; i < 4; i++) App_SetModelessWindow(i, 0);
        App_InitHook(App_MainWindow());
    }
    char caption[APP_CAPTION_SIZE];
    Msg_LoadString(App_EditionTitleId(0), caption, sizeof caption);
    App_SetCaption(caption);
    Pref_ReadAll(true, true);
    if (full) {
        Cmd_ParseUserMenu(App_MainMenu());
        Cmd_LoadUserMenus(App_MainMenu());
    }
    PreferencesRecord& pref = Pref_Record();
    if (App_TranslatorOnly()) {
        pref.ShowToolbar = false;
        pref.ShowCmdbar = false;
        pref.ShowStatusBar = false;
        pref.MenuHelp = false;
    }
    if (App_NoMenu()) {
        pref.ShowCmdbar = false;
        pref.MenuHelp = false;
    }
    if (full) {
        Status_Create();
        Status_CreateQuickInfo();
        Toolbar_Create();
    }
    // 7: the system procedures of the controls the dialogs replace, and the replacements that
    // give every dialog field its keys.
    if (full) Equ_InstallFieldProcs();
    if (!Color_CreatePalette(pref.PaletteLib, pref.ContPalLib)) return false;
    App_InitSessionDefaults(full);
    Msg_LoadString(STR_LOCAL_FACE_1, s_init.fontFaces[0], sizeof s_init.fontFaces[0]);
    Msg_LoadString(STR_LOCAL_FACE_2, s_init.fontFaces[1], sizeof s_init.fontFaces[1]);
    if (!Msg_ApplyPreferences()) return false;
    if (!Spline_AllocWorkArrays()) return false;
    Win_SetActiveWindow(App_MainWindow());
    if (App_Win32s()) App_CheckWin32sVersion(nullptr);
    App_RegisterFileTypes();
    App_InitListingSettings(true);
    Db_RegisterAllRecordSizes();
    Db_SetAutoPlot(pref.AutoPlotOn);
    char modelName[FILE_MAX_PATH];
    std::snprintf(modelName, sizeof modelName, "%s", Model_FileName());
    Model_SetTitle(modelName, false);

    // 17: the solid engine.
    s_init.solidsAvailable = pref.GeomEngine == 1 || pref.GeomEngine == 2;
    Kernel_Select(pref.GeomEngine == 1 ? 0 : pref.GeomEngine == 2 ? 1 : -1);
    Kernel_SetJournalFlag(pref.GeomLogF);
    Kernel_SetGeometrySwitch(s_init.solidsAvailable);

    // 18: neutral-file mode reads the neutral file when it is newer than the model.
    char keptName[FILE_MAX_PATH] = "";
    char neutralName[FILE_MAX_PATH] = "";
    bool neutralLone = false;  // the neutral file is there and the model file is not
    // A model named on the command line that does not exist yet counts as named here.
    const char* named = Model_FileName()[0] != '\0' ? Model_FileName() : App_PendingModelName();
    if (App_NeutralMode() && named[0] != '\0') {
        char model[FILE_MAX_PATH];
        std::snprintf(model, sizeof model, "%s", named);
        std::snprintf(neutralName, sizeof neutralName, "%s", model);
        File_SetLastExtension(neutralName, ".neu");  // "p.q.mod" reads "p.q.neu", never "p.neu"
        if (!File_Exists(model, nullptr, nullptr)) {
            // Only a neutral file that is there is read into the new model.
            neutralLone = File_Exists(neutralName, nullptr, nullptr);
            if (neutralLone) std::snprintf(keptName, sizeof keptName, "%s", neutralName);
            if (keptName[0] != '\0') File_SetLastExtension(keptName, ".mod");
        } else if (File_CompareDates(neutralName, model) == 1) {
            if (App_NeutralReadUnasked() || Msg_Ask(MB_YESNO, MSG_ASK_REPLACE_UPDATED, neutralName, model) == 1)
                std::snprintf(keptName, sizeof keptName, "%s", model);
            else
                App_KeepUnreadNeutral(neutralName, false);  // newer than the model: never replaced by it
        }
        if (keptName[0] != '\0') Model_SetTitle("", false);
    }

    // 19: the model (its open removes the scratch files and journals of ended sessions); the
    // script copies of ended runs go whether or not this run runs a script.
    Basic_RemoveCopiesOfEndedRuns();
    if (!Model_Open()) return false;
    App_PrepareCrashSave();  // the backup folder and the working file's folder of this model
    if (Db_Header()->version != MODEL_VERSION) {
        // A version no release writes is a damaged header, said as such.
        if (Db_VersionIsDamaged(Db_Header()->version))
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CANNOT_OPEN_FILE, Model_FileName(), Cfb_ResultText(CFB_E_CORRUPT));
        else
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_BAD_MODEL_VERSION, MODEL_VERSION, Db_Header()->version);
        return false;
    }
    // A model file damaged on disk is named so as it opens; it stays open for the user to mend
    // or to take what is left of it (Update Database recounts its counters).
    if (Model_FileName()[0] != '\0') Model_NameMissingReferences(Model_FileName());
    if (keptName[0] != '\0') {
        Model_SetTitle(keptName, false);
        // A read cancelled or refused leaves the neutral file the only whole copy of the model.
        if (!Neu_Read(neutralName, false, 9, App_NeutralReadUnasked()))
            App_KeepUnreadNeutral(neutralName, neutralLone);
    }
    Kernel_LoadAllBodies();
    View_ComputeExtentStep();  // an "Automatic" workplane spacing from the opened model's size
    Db_ClearChangeLog();
    if (Gl_LoadModule()) Gl_InstallViewRenderer();

    if (App_TranslatorOnly()) {
        HWND list = App_MessagesWindow();
        if (list != 0) Win_SetWindowLong(list, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL);
        Win_PostMessage(App_MainWindow(), WM_COMMAND, CMD_FILE_IMPORT_ANALYSIS_MODEL, 0);
    } else if (!OpenViewWindows(pref)) {
        return false;
    }

    // 24: the active layer and the construction layer exist.
    Db_EnsureLayer(Get32(2880));
    Db_EnsureLayer(Get32(4656));
    if (App_TimedSave().TimedSaveOn && !Model_IsReadOnly()) App_StartTimedSave();
    Pick_SetSnapMode(Pick_Workplane()->snap_mode, false);  // the views are open: their cursor follows

    Msg_PrintId(MSGF_NEWLINE, 0, MSG_VERSION_LINE, App_Caption(), TARKO_VERSION);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_PRODUCT_LINE);
    Msg_PrintId(MSGF_NEWLINE, 0, MSG_READY);

    Db_SetModified(false);
    // A run without a display waits for the programs it left running (partners talking back).
    Win_SetKeepAliveHook([] { return Proc_ReapDetached() > 0; });
    Dde_SetKzwEdition(App_KzwEdition());  // its shell is told to shut down when the program ends
    IpcServer_SetMessageHook(App_OnChannelMessage);  // the queue client's completion notices
    Dde_Start();

    // 28: a model saved after a program error is offered a rebuild.
    if (Db_Header()->crashSaved) {
        Db_Header()->crashSaved = 0;
        if (Msg_Ask(MB_YESNO, MSG_ASK_REBUILD_CHECK) == 1) Model_UpdateDatabase(false);
    }

    RunStartupActions(*request);
    if (!s_init.programRan && pref.AutoPlayFile[0] != '\0' && !(Model_FileName()[0] != '\0' && pref.AutoPlayNew)) {
        char file[FILE_MAX_PATH];
        std::snprintf(file, sizeof file, "%s", pref.AutoPlayFile);
        File_SetExtension(file, ".prg", false);
        s_init.autoPlayRan = true;
        Prg_RunCommand(App_MainWindow(), file);
    }
    return true;
}

}  // namespace

bool App_Init(bool full, const StartupRequest* request) { return InitSteps(full, request); }

void App_InitModelHeader()
{
    ModelHeader* h = Db_Header();
    if (h == nullptr) return;
    Db_InitNewHeader(h);
    PutD(0, MODEL_VERSION);
    for (int32_t t = 0; t < MODEL_HEADER_TYPES; t++) {
        Put32(508 + 4 * t, 0);
        Put32(956 + 4 * t, 2147483647);
        Put32(1404 + 4 * t, 1);
        Put32(1852 + 4 * t, 0);
        Put32(2300 + 4 * t, t == 9 ? 3 : 1);
        Put16(3756 + 2 * t, 0);
    }
    // Default colours: the preferences ColorCSys ... ColorContact by entity type, cut to 16 bits.
    const PreferencesRecord& pref = Pref_Record();
    NewModelSettings settings = ModelHeader_DefaultSettings();
    for (int32_t i = 0; i < PREF_COLOR_COUNT && i < MODEL_NEW_COLOR_COUNT; i++)
        settings.entityColors[i] = pref.EntityColors[i];
    settings.geomScale = pref.AMMGeomScale;
    ModelHeader_SetNewDefaults(h, settings);
    Put32(4824, -1);
    Put32(4828, -1);
    Put32(4836, static_cast<int32_t>(std::time(nullptr)));
}

void App_InitSessionDefaults(bool full)
{
    App_InitModelHeader();
    Db_SetTracking(true, true);
    App_TimedSaveFromPreferences();
    if (full) Prg_Stop(true);
    EntityType_LoadNames();
    App_ReadDecimalSeparator();
}

void App_ReadDecimalSeparator()
{
    const std::lconv* lc = std::localeconv();
    s_init.decimalSeparator =
        (lc != nullptr && lc->decimal_point != nullptr && lc->decimal_point[0] != '\0') ? lc->decimal_point[0] : '.';
}

char App_DecimalSeparator() { return s_init.decimalSeparator; }

void App_InitListingSettings(bool reset)
{
    if (reset) Pref_ReadPageSetup(&s_init.pageSetup, true, true);
    if (reset) Print_SettingsFromPageSetup(s_init.pageSetup);
    // Whether a printer is there: the printer state the File menu's printing items follow. Only
    // the printer's description is checked: a context would hold a whole page of pixels.
    if (reset) Print_ProbePrinter();
}

void App_RegisterFileTypes() {}

const char* App_EntityTypeName(int32_t type) { return EntityType_Name(type); }

const char* App_EntityTypeNameForFiles(int32_t type) { return EntityType_NameForFiles(type); }

bool App_SolidsAvailable() { return s_init.solidsAvailable; }
bool App_StartupProgramRan() { return s_init.programRan; }
bool App_StartupScriptRan() { return s_init.scriptRan; }
bool App_AutoPlayRan() { return s_init.autoPlayRan; }
void App_InitReset() { s_init = AppInitState{}; }
