// Program entry and instance start-up: the seven window classes, the registered messages, the
// command line, the main and messages windows, the one message loop and its fault handler.
// Owns the instance state: windows, menu, accelerators, caption, program folder, mode flags.
#pragma once
#include <cstdint>

#include "core/shell.h"
#include "platform/win/win_defs.h"

struct StartupRequest;

// The registered window messages, by kind.
enum : int32_t {
    APP_MSG_FILENAME_OK = 0,      // "commdlg_FileNameOK"
    APP_MSG_ANALYSIS_EXIT = 1,    // "ANALYSIS_EXIT_CODE"
    APP_MSG_SCRIPT_EDIT = 2,      // "SCRIPT_EDIT_MSG"
    APP_MSG_ANALYSIS_NOTIFY = 3,  // "ANALYSIS_NOTIFY_MESSAGE"
    APP_MSG_COUNT = 4,
};

// The modeless windows the loop offers each message to, in that order.

constexpr int32_t APP_CAPTION_SIZE = 25;  // at most 24 characters

// The process entry: classes, instance start-up, the loop, the classes again; returns the exit
// status. A fault inside start-up or the loop is caught and the model is crash-saved. -?, -H,
// -HELP and --help print the switches and end at once; a model word naming no file ends the run
// with status 2, unless the run makes that model (-P, -NEU, or -PF naming it).
int32_t App_Main(int32_t argc, const char* const* argv);

bool App_RegisterClasses();
void App_UnregisterClasses();
// Everything from the registered messages to the end of App_Init; false ends the program. A model
// word naming no file starts a new model under that name.
bool App_InitInstance(int32_t argc, const char* const* argv, int32_t showCmd);
// Runs the loop until the quit message, or, without a display, until no input is left.
// Returns the quit message's parameter or the headless run's status.
int32_t App_RunMessageLoop();

// The system is taken to be a current one: the Windows-4 flag is set, the older flags are not.
bool App_CheckWindowsVersion();
// With a buffer: the version text; without one: nothing to report on a current system.
void App_CheckWin32sVersion(char* text);

// Extension points with empty bodies.
bool App_MessageFilterHook(MSG* msg, HWND activeView);
void View_EmptyCommand(HWND window);
void App_InitHook(HWND mainWindow);
void App_ExitHook();

// ---- instance state
HWND App_MainWindow();
HWND App_MessagesWindow();
HMENU App_MainMenu();
HACCEL App_MainAccel();
UINT App_RegisteredMessage(int32_t kind);
const char* App_Caption();
void App_SetCaption(const char* caption);
const char* App_ProgramDirectory();  // with its trailing "/"
bool App_TranslatorOnly();
// The KZW edition (-KZW): the NASTRAN writer's edition defaults and options, the numbered decks of
// Analyze and the hand-over to the KZW solver shell.
bool App_KzwEdition();
// The deck text of the command line (-PD, or the hand-over file's fourth line), given once: it
// is cleared when taken. out holds APP_MAX_PATH bytes; false when there is none.
bool App_TakeDeckText(char* out);
bool App_NeutralMode();
bool App_NeutralReadUnasked();  // -NEUREAD
bool App_NoMenu();
bool App_Win32s();
bool App_Windows95();
bool App_Windows4();
HWND App_ModelessWindow(int32_t which);
void App_SetModelessWindow(int32_t which, HWND h);
// The request of the command line, kept for the model restarts (tests read it too).
const StartupRequest* App_StartupRequest();
// A model named on the command line that does not exist yet: the new model takes its name once
// start-up is done ("" when none).
const char* App_PendingModelName();
// Whether the resource library of the program folder was loaded.
bool App_ResourceLibraryLoaded();
void App_FreeResourceLibrary();

void App_EntryReset();  // tests: back to the state before start-up
