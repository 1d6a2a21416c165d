// Program entry, instance start-up and the message loop.
#include "app/app_entry.h"
#include "app/model_chooser.h"
#include "app/app_hooks.h"

#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/app_init.h"
#include "app/app_messages.h"
#include "app/commands/cmd_dispatch.h"
#include "app/command_line.h"
#include "app/crash_save.h"
#include "app/main_window.h"
#include "app/messages/message_window.h"
#include "core/command_ids.h"
#include "core/db/db_messages.h"
#include "core/msg/message_output.h"
#include "core/msg/message_strings.h"
#include "app/preferences.h"
#include "app/splash.h"
#include "app/quick_info.h"
#include "app/status_bar.h"
#include "app/toolbars.h"
#include "platform/win/win_backend.h"
#include "platform/win/win_backend_x11.h"
#include "app/shutdown.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"
#include "core/version.h"
#include "core/msg/message_ask.h"
#include "platform/proc/process.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"
#include "platform/win/win_menu.h"
#include "platform/win/win_poll.h"
#include "input/program_file.h"
#include "views/color_palette.h"
#include "views/view_windows.h"

namespace {

constexpr int32_t CLASS_COUNT = 7;
const char* const kClassNames[CLASS_COUNT] = {"TARKO_Main",   "TARKO_Toolbar", "TARKO_Tray", "TARKO_ToolTip",
                                              "TARKO_Splash", "TARKO_List",    "TARKO_Graph"};
const char* const kMessageNames[APP_MSG_COUNT] = {"commdlg_FileNameOK", "ANALYSIS_EXIT_CODE", "SCRIPT_EDIT_MSG",
                                                  "ANALYSIS_NOTIFY_MESSAGE"};
constexpr int32_t CLASS_COLOR_APPWORKSPACE = 12, CLASS_COLOR_WINDOW = 5, CLASS_COLOR_BTNFACE = 15,
                  CLASS_NULL_BRUSH = -1;
constexpr int32_t RESOURCE_LIBRARY_LIMIT = 16 * 1024 * 1024;

struct AppInstanceState {
    HWND mainWindow;
    HWND messagesWindow;
    HMENU mainMenu;
    HACCEL mainAccel;
    uint16_t classAtoms[CLASS_COUNT];
    UINT messages[APP_MSG_COUNT];
    bool win32s, windows95, windows4;
    char caption[APP_CAPTION_SIZE];
    char programDir[APP_MAX_PATH];
    char handOver[APP_MAX_PATH];
    bool resourceLibrary;
    HWND modeless[4];
    StartupRequest request;
    CommandLineOptions options;
    char newModelName[APP_MAX_PATH];  // a model named on the command line that does not exist yet
    char newModelWord[APP_MAX_PATH];  // the same name as the command line gave it
    bool namedModelConverting;        // a model named on the command line is being version-checked
};
AppInstanceState s_app;

void SetWindowTitle(const char* title)
{
    if (s_app.mainWindow != 0) Win_SetWindowText(s_app.mainWindow, title);
}

// Questions of the model file go through the message boxes of the window layer. A model of an
// older version that the command line names is converted, as asked for by naming it: no program
// file has started yet that could answer the question.
int32_t AskThroughBox(int32_t buttons, int32_t msgId, const char* text)
{
    if (s_app.namedModelConverting && msgId == MSG_ASK_CONVERT_VERSION) return MODEL_ANSWER_YES;
    int32_t answer =
        Win_MessageBox(Win_GetActiveWindow(), text, App_Caption(), static_cast<uint32_t>(buttons) | MB_ICONQUESTION);
    if (answer == IDYES) return MODEL_ANSWER_YES;
    if (answer == IDNO) return MODEL_ANSWER_NO;
    return MODEL_ANSWER_CANCEL;
}

// The optional resource library: on this system a resource script in the program folder, whose
// tables then come before the program's own.
void LoadResourceLibrary()
{
    char name[32];
    std::snprintf(name, sizeof name, "uires%ld.dll", std::lround(TARKO_VERSION * 100.0));
    char path[APP_MAX_PATH];
    if (std::snprintf(path, sizeof path, "%s%s", s_app.programDir, name) >= (int)sizeof path) return;
    if (!File_ResolveCase(path)) return;
    std::FILE* f = std::fopen(path, "rb");
    if (f == nullptr) return;
    std::string text;
    char buf[8192];
    size_t got;
    while ((got = std::fread(buf, 1, sizeof buf, f)) > 0 && text.size() <= (size_t)RESOURCE_LIBRARY_LIMIT)
        text.append(buf, got);
    std::fclose(f);
    if (text.size() > (size_t)RESOURCE_LIBRARY_LIMIT) return;
    char err[256];
    s_app.resourceLibrary = Res_LoadScript(text.c_str(), path, s_app.programDir, err, sizeof err);
}

// The model word of the command line: a deck or neutral file becomes the start-up file, a model
// file is checked and named, a missing one is named once the new model is open. False when the
// word names a folder, FIFO or device (said with the reason): no model is that, and start-up ends.
bool ClassifyModelArgument(StartupRequest* req)
{
    char* model = req->modelFile;
    if (model[0] == '\0') return true;
    if (model[0] == '?') {
        char chosen[FILE_MAX_PATH] = "";
        if (!Model_ChooseFile(chosen, nullptr, 20943, true, false) || chosen[0] == '\0') {
            model[0] = '\0';
            return true;
        }
        std::snprintf(model, APP_MAX_PATH, "%s", chosen);
    }
    int32_t kind = 0;
    App_ClassifyStartFile(model, &kind);
    if (kind >= 2 && kind <= 5) {
        static const int32_t codes[4] = {9, 16, 4, 0};
        std::snprintf(req->startupFile, sizeof req->startupFile, "%s", model);
        req->startupProgram = codes[kind - 2];
        model[0] = '\0';
        return true;
    }
    if (!File_DropFinalDots(model)) {  // "rod." is the model file rod
        File_DefaultExtension(model, "*.mod");
        File_ResolveExtensionCase(model);  // rod.mod finds the rod.MOD an older save made
    }
    if (!File_ConfirmInput(model, true)) {
        model[0] = '\0';
        return false;
    }
    bool inUse = false;
    char abs[FILE_MAX_PATH] = "";
    if (File_Exists(model, &inUse, abs)) {
        std::snprintf(model, APP_MAX_PATH, "%s", abs);
        s_app.namedModelConverting = true;
        Model_CheckVersion(model, req->neutralFile);
        s_app.namedModelConverting = false;
        req->neutralConverted = req->neutralFile[0] != '\0';
        if (model[0] != '\0') {
            Model_SetTitle(model, true);
            File_ChangeFolder(model);
        }
    } else if (inUse) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_FILE_IN_USE, model);
        model[0] = '\0';
    } else {
        std::snprintf(s_app.newModelName, sizeof s_app.newModelName, "%s", model);
        std::snprintf(s_app.newModelWord, sizeof s_app.newModelWord, "%s", model);
        File_FullPath(s_app.newModelName);
        model[0] = '\0';
    }
    return true;
}

bool InitInstanceSteps(int32_t argc, const char* const* argv, int32_t showCmd)
{
    StartupRequest& req = s_app.request;
    CommandLineOptions& opt = s_app.options;
    App_DefaultStartup(&req, &opt);
    for (int32_t i = 0; i < APP_MSG_COUNT; i++) s_app.messages[i] = Win_RegisterWindowMessage(kMessageNames[i]);
    if (!App_CheckWindowsVersion())
        Win_MessageBox(Win_GetActiveWindow(), "This Program can not be used on Win32s", "", MB_TASKMODAL | MB_ICONSTOP);
    s_app.handOver[0] = '\0';

    char self[APP_MAX_PATH] = "";
    if (Proc_ProgramPath(self, sizeof self) && File_FolderOf(self)) {
        size_t n = std::strlen(self);
        if (n + 1 < sizeof s_app.programDir)
            std::snprintf(s_app.programDir, sizeof s_app.programDir, "%s%s", self, self[n - 1] == '/' ? "" : "/");
        File_SetProgramFolder(self);
    }
    LoadResourceLibrary();

    App_ParseCommandLine(argc, argv, &req, &opt);
    Model_SetReadOnly(opt.readOnly);
    if (opt.messageLines > 0) Pref_SetCommandLineLines(opt.messageLines);

    Msg_LoadString(opt.translatorOnly ? STR_TRANSLATOR_CAPTION : STR_PROGRAM_NAME, s_app.caption, sizeof s_app.caption);
    char title[FILE_MAX_PATH + 64];
    Model_FormatTitle(title, sizeof title, req.modelFile);

    HWND owner = (opt.ownerWindow != 0 && Win_IsWindow(static_cast<HWND>(opt.ownerWindow)))
                     ? static_cast<HWND>(opt.ownerWindow)
                     : 0;
    s_app.mainWindow =
        Win_CreateWindow(0, "TARKO_Main", title, WS_OVERLAPPEDWINDOW, opt.x, opt.y, opt.w, opt.h, owner, 0, nullptr);
    if (s_app.mainWindow == 0) return false;
    Model_SetWindowTitleHook(SetWindowTitle);
    Model_SetAskHook(AskThroughBox);
    Model_SetChooseFileHook(App_ChooseModelFile);
    View_EmptyCommand(s_app.mainWindow);

    if (!opt.noMenu) {
        s_app.mainMenu = Win_LoadMenuNamed(opt.translatorOnly ? "TransMenu" : "TarkoMenu");
        if (s_app.mainMenu != 0) Win_SetMenu(s_app.mainWindow, s_app.mainMenu);
        s_app.mainAccel = Win_LoadAcceleratorsNamed("TARKO_MainAccel");
    }
    // -SY and -SR place the whole window, its frame included, where a display shows the frame.
    if (opt.placed && Win_FramesTakeRoom())
        Win_SetOuterPos(s_app.mainWindow, 0, opt.x, opt.y, opt.w, opt.h, SWP_NOZORDER | SWP_NOACTIVATE);
    Win_ShowWindow(s_app.mainWindow, opt.placed ? SW_SHOW : SW_SHOWMAXIMIZED);
    Win_UpdateWindow(s_app.mainWindow);
    // The picture is for a display; a run without one goes without it.
    if (!opt.noSplash && std::strcmp(Win_GetBackend()->name, "null") != 0) Splash_Create();

    RECT r;
    Win_GetWindowRect(s_app.mainWindow, &r);
    const int32_t height = static_cast<int32_t>((r.bottom - r.top) / 4.5);
    char listTitle[APP_CAPTION_SIZE + 64], suffix[64];
    Msg_LoadString(MSG_MESSAGES_TITLE, suffix, sizeof suffix);
    std::snprintf(listTitle, sizeof listTitle, "%s%s", s_app.caption, suffix);
    s_app.messagesWindow =
        Win_CreateWindow(0, "TARKO_List", listTitle, WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, r.left,
                         r.bottom - height, r.right - r.left, height, s_app.mainWindow, 0, nullptr);
    if (s_app.messagesWindow == 0) return false;
    View_EmptyCommand(s_app.messagesWindow);
    if (HMENU sys = Win_GetSystemMenu(s_app.messagesWindow, false)) {
        Win_InsertMenu(sys, 5, MF_BYPOSITION | MF_STRING, CMD_UNDOCK_THE_MESSAGES_WINDOW, "&Original Size");
        Win_InsertMenu(sys, 5, MF_BYPOSITION | MF_STRING, CMD_SHOW_ICONS, "&Show &Icons");
        Win_InsertMenu(sys, 5, MF_BYPOSITION | MF_SEPARATOR, 0, nullptr);
    }

    Pref_LocateIniFile();
    if (!ClassifyModelArgument(&req)) return false;

    Cmd_SetCommandRunning(true);
    if (!App_Init(true, &req)) return false;
    Cmd_SetCommandRunning(false);
    if (s_app.newModelName[0] != '\0') {
        // A name that is not there yet: the new model takes it, and the user is told so.
        Model_SetTitle(s_app.newModelName, false);
        char missing[160];
        Msg_LoadString(MSG_MODEL_MISSING, missing, sizeof missing);
        char line[160 + APP_MAX_PATH];
        std::snprintf(line, sizeof line, missing, s_app.newModelWord);
        Msg_PrintText(MSGF_NEWLINE | MSGF_WARNING, 0, "%s A new model was started with this name.", line);
    }
    s_app.newModelName[0] = '\0';  // a model restart names its own model
    s_app.newModelWord[0] = '\0';

    if (s_app.windows4) {
        HWND view = View_ActiveWindow();
        if (view != 0) Win_SetClassLong(view, GCL_HICON, 552);
    }
    Win_SetActiveWindow(s_app.mainWindow);
    if (showCmd == SW_SHOWMINNOACTIVE) Win_SendMessage(s_app.mainWindow, WM_SYSCOMMAND, SC_MINIMIZE, 0);
    Splash_Close(false);
    return true;
}

}  // namespace

// The display when one opens and the run is not asked to go without one; else none.
static void ChooseBackend()
{
    const char* headless = std::getenv("TARKO_HEADLESS");
    if (headless != nullptr && headless[0] != '\0') return;
    if (!WinX11_Open(nullptr)) std::fprintf(stderr, "No display could be opened: running without one.\n");
}

// ---------------------------------------------------------------- classes

bool App_RegisterClasses()
{
    const WinClassInfo classes[CLASS_COUNT] = {
        {CS_CLASSDC, Main_WndProc, 2, 0, 551, IDC_ARROW, CLASS_COLOR_APPWORKSPACE + 1, kClassNames[0]},
        {CS_CLASSDC | CS_NOCLOSE, Toolbar_WndProc, 0, 0, 0, IDC_ARROW, CLASS_COLOR_BTNFACE + 1, kClassNames[1]},
        {CS_CLASSDC | CS_NOCLOSE | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, Status_WndProc, 0, 0, 0, IDC_ARROW,
         CLASS_COLOR_BTNFACE + 1, kClassNames[2]},
        {CS_SAVEBITS | CS_NOCLOSE | CS_CLASSDC | CS_HREDRAW | CS_VREDRAW, Status_QuickInfoWndProc, 0, 0, 0, IDC_CROSS,
         0, kClassNames[3]},
        {CS_CLASSDC, Splash_WndProc, 0, 0, 0, IDC_ARROW, 0, kClassNames[4]},
        {CS_CLASSDC | CS_NOCLOSE | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, List_WndProc, 0, 0, 555, IDC_ARROW,
         CLASS_COLOR_WINDOW + 1, kClassNames[5]},
        {CS_OWNDC | CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW, View_WndProc, 0, 0, 0, 501, CLASS_NULL_BRUSH, kClassNames[6]},
    };
    for (int32_t i = 0; i < CLASS_COUNT; i++) {
        s_app.classAtoms[i] = Win_RegisterClass(&classes[i]);
        if (s_app.classAtoms[i] == 0) return false;
    }
    return true;
}

void App_UnregisterClasses()
{
    for (int32_t i = CLASS_COUNT - 1; i >= 0; i--) {
        if (s_app.classAtoms[i] != 0) Win_UnregisterClass(kClassNames[i]);
        s_app.classAtoms[i] = 0;
    }
}

// ---------------------------------------------------------------- start-up

bool App_CheckWindowsVersion()
{
    // Every system this program runs on behaves like a current Windows of version 4 or later.
    s_app.win32s = false;
    s_app.windows95 = false;
    s_app.windows4 = true;
    return true;
}

void App_CheckWin32sVersion(char* text)
{
    if (text != nullptr) text[0] = '\0';
}

bool App_InitInstance(int32_t argc, const char* const* argv, int32_t showCmd)
{
    bool ok = InitInstanceSteps(argc, argv, showCmd);
    return ok;
}

bool App_MessageFilterHook(MSG*, HWND) { return false; }
void View_EmptyCommand(HWND) {}
void App_InitHook(HWND) {}
void App_ExitHook() {}

// ---------------------------------------------------------------- loop

namespace {

constexpr uint32_t STARTUP_PLAYBACK_POLL_MS = 100;

// Wakes the loop while a finished start-up program file waits for what keeps the run alive.
void WakeLoop(HWND, UINT, uintptr_t, uint32_t) {}

// On a display a program file given on the command line ends the run as it does without one:
// once its playback has stopped for good, nothing is queued and nothing keeps the run alive.
bool StartupPlaybackDone(bool* watching)
{
    if (!*watching || Prg_Playing()) return false;
    static uintptr_t wake = 0;
    if (Win_PeekMessage(nullptr, 0, 0, 0, PM_NOREMOVE) || Win_KeepAlive()) {
        if (wake == 0) wake = Win_SetTimer(0, 0, STARTUP_PLAYBACK_POLL_MS, WakeLoop);
        return false;
    }
    if (wake != 0) Win_KillTimer(0, wake);
    wake = 0;
    *watching = false;
    return true;
}

}  // namespace

int32_t App_RunMessageLoop()
{
    MSG m;
    // A start-up script has already run to its end: the run ends as one whose program file stopped.
    bool watching = std::strcmp(Win_GetBackend()->name, "null") != 0 && App_StartupProgramRan() &&
                    (Prg_Playing() || App_StartupScriptRan());
    for (;;) {
        if (StartupPlaybackDone(&watching)) return App_EndHeadlessRun();
        int32_t got = Win_GetMessage(&m, 0, 0, 0);
        if (got == 0) {
            int32_t code = static_cast<int32_t>(m.wParam);
            return code != 0 ? code : App_HeadlessStatus();
        }
        if (got < 0) {
            // -TESTFAULT faults once the run's input is done, with its work still unsaved.
            if (s_app.options.testFault != APP_TESTFAULT_NONE) App_FaultForTest(s_app.options.testFault);
            return App_EndHeadlessRun();
        }
        bool taken = false;
        for (HWND w : s_app.modeless) {
            if (w != 0 && Win_IsWindow(w) && Win_IsDialogMessage(w, &m)) {
                taken = true;
                break;
            }
        }
        if (!taken && s_app.mainAccel != 0 && Win_TranslateAccelerator(s_app.mainWindow, s_app.mainAccel, &m))
            taken = true;
        if (!taken && App_MessageFilterHook(&m, View_ActiveWindow())) taken = true;
        if (!taken) {
            Win_TranslateMessage(&m);
            Win_DispatchMessage(&m);
        }
    }
}

int32_t App_Main(int32_t argc, const char* const* argv)
{
    // What killed runs left in the folder the program was started in, whatever it is given (a
    // model elsewhere makes that model's folder the working one before the model opens).
    Model_RemoveLeftoversIn(".");
    if (App_WantsHelp(argc, argv)) {
        std::fputs(App_UsageText(), stdout);
        return 0;
    }
    // From here a fault or a termination request crash-saves the model and ends the process.
    App_InstallFaultHandlers();
    App_InstallHooks();
    ChooseBackend();
    int32_t status = 0;
    if (App_RegisterClasses()) {
        const bool started = InitInstanceSteps(argc, argv, SW_SHOWMAXIMIZED);
        // The start's own errors (settings or scratch files it may not write) close as a command's do.
        Msg_CloseUnclosed();
        if (started) {
            status = App_RunMessageLoop();
        } else {
            // Start-up failed: the causes were reported; without a display the run says so.
            status = App_HeadlessStatus();
            App_DiscardModel();
        }
    }
    App_RemoveFaultHandlers();
    App_UnregisterClasses();
    WinX11_Close();
    Msg_FlushConsole();
    return status;
}

// ---------------------------------------------------------------- state

HWND App_MainWindow() { return s_app.mainWindow; }
HWND App_MessagesWindow() { return s_app.messagesWindow; }
HMENU App_MainMenu() { return s_app.mainMenu; }
HACCEL App_MainAccel() { return s_app.mainAccel; }
UINT App_RegisteredMessage(int32_t kind) { return kind >= 0 && kind < APP_MSG_COUNT ? s_app.messages[kind] : 0; }
const char* App_Caption() { return s_app.caption; }
void App_SetCaption(const char* caption)
{
    std::snprintf(s_app.caption, sizeof s_app.caption, "%s", caption ? caption : "");
}
const char* App_ProgramDirectory() { return s_app.programDir; }
bool App_TakeDeckText(char* out)
{
    char* text = s_app.options.description;
    if (text[0] == '\0') return false;
    std::snprintf(out, APP_MAX_PATH, "%s", text);
    text[0] = '\0';
    return true;
}

bool App_TranslatorOnly() { return s_app.options.translatorOnly; }
bool App_KzwEdition() { return s_app.options.kzwEdition; }
bool App_NeutralMode() { return s_app.options.neutralMode; }
bool App_NeutralReadUnasked() { return s_app.options.neutralReadUnasked; }
bool App_NoMenu() { return s_app.options.noMenu; }
bool App_Win32s() { return s_app.win32s; }
bool App_Windows95() { return s_app.windows95; }
bool App_Windows4() { return s_app.windows4; }
HWND App_ModelessWindow(int32_t which) { return which >= 0 && which < 4 ? s_app.modeless[which] : 0; }
void App_SetModelessWindow(int32_t which, HWND h)
{
    if (which >= 0 && which < 4) s_app.modeless[which] = h;
}
const StartupRequest* App_StartupRequest() { return &s_app.request; }
const char* App_PendingModelName() { return s_app.newModelName; }
bool App_ResourceLibraryLoaded() { return s_app.resourceLibrary; }
void App_FreeResourceLibrary()
{
    if (!s_app.resourceLibrary) return;
    Res_Reset();
    s_app.resourceLibrary = false;
}

void App_EntryReset()
{
    App_FreeResourceLibrary();
    s_app = AppInstanceState{};
}
