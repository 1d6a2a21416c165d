// The toolbox: a floating window of picture buttons read from the toolbox library file; a button
// opens another page or plays a short program-file text. Owns the library's contents, the page
// shown, its history and the window.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/toolbox_records.h"
#include "platform/win/win_defs.h"

constexpr int32_t TOOLBOX_FIRST_BUTTON = 12001, TOOLBOX_BACK_BUTTON = 12522;
constexpr int32_t TOOLBOX_BUTTON_WIDTH = 41, TOOLBOX_BUTTON_HEIGHT = 38;
constexpr int32_t TOOLBOX_BACK_WIDTH = 124, TOOLBOX_BACK_HEIGHT = 19;
constexpr int32_t TOOLBOX_HISTORY = 8;

void Toolbox_Command();  // Tools/Toolbox: closes an open toolbox, else opens the library and shows it
bool Toolbox_Open();     // the library named by the preferences
// The library from bytes already read (tests, the fuzz target): checks the header, the standard
// bitmaps and page 0. False with everything freed on a damaged library (no message).
bool Toolbox_OpenData(const uint8_t* data, size_t size);
// Loads page (or -1: back); false when the page is refused (too deep, unreadable or damaged).
bool Toolbox_LoadPage(HWND window, int32_t page);
void Toolbox_ShowButtons();
void Toolbox_Free(bool full);
void Toolbox_Reposition();
intptr_t Toolbox_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

HWND Toolbox_Window();
int32_t Toolbox_EntriesPerPage();
int32_t Toolbox_Depth();
const char* Toolbox_Title();
const ToolboxEntryRecord* Toolbox_Entry(int32_t index);  // nullptr outside the page or when empty
bool Toolbox_HasStandardBitmap(int32_t index);

void Toolbox_Reset();
