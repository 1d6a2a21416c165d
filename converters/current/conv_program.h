// The model converters modconv_71 and modconv_70: one run converts one model file into a text
// neutral file beside it, or one neutral file into a model file beside it, with no main window.
// Owns the run's state: the command line, the two paths, the direction and the status dialog.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The model layouts a converter works on.
enum : int32_t { CONV_LAYOUT_71 = 71, CONV_LAYOUT_70 = 70 };
constexpr int32_t CONV_PATH_CHARS = 260;  // paths of at most 259 characters
constexpr int32_t CONV_STATUS_LINES = 4;
constexpr int32_t CONV_STATUS_FIRST = 30000;  // the static texts 30000 to 30003, top line first

// What the command line asks for.
struct ConvArgs {
    HWND owner;      // 0: none given
    int32_t digits;  // significant digits of the neutral file written
    char fileName[CONV_PATH_CHARS];
    bool tooLong;  // an argument did not fit: refused, never cut
};

// The converter's entry: the whole run, from the command line to the end. The exit status is 0
// only when the output file was written whole.
int32_t Conv_WinMain(int32_t argc, char** argv, int32_t layout);

// The steps of the run (module state in conv_program.cpp).
bool Conv_ParseArgs(int32_t argc, char** argv, ConvArgs* out);
bool Conv_Startup(int32_t argc, char** argv);
bool Conv_Init(bool first);
bool Conv_Shutdown(bool flag, int32_t unused);
// Saves the open model into its file: the cache, the directory and the header.
bool Conv_SaveModel(bool quiet);
// Whether the file name selects the neutral-to-model direction: its own name holds ".neu".
bool Conv_IsNeutralName(const char* path);

// The status dialog: four lines, the newest at the bottom; in a run without a display every line
// also goes to standard output (the message service's console echo).
bool Conv_ShowStatus();
intptr_t Conv_StatusDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Conv_StatusText(int32_t flags, int32_t row, const char* format, ...);
void Conv_CloseStatus();
HWND Conv_StatusWindow();
void Conv_GetMainClientRect(RECT* rect);
void Conv_SetOwner(HWND owner);
void Conv_StatusReset();
