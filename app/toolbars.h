// The two toolbars of the main window: toolbar 0 (view commands, snap and pick modes, copy and
// print) and toolbar 1 (the command toolbar with its twelve pages of modelling commands). A press
// posts its menu command to the main window. Owns both bars' buttons, pages and metrics.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi_base.h"
#include "platform/win/win_defs.h"

typedef struct HDC__* HDC;  // the drawing layer's device context

constexpr int32_t TOOLBAR_BUTTONS = 25;
constexpr int32_t TOOLBAR_PAGE_MAIN = 611, TOOLBAR_PAGE_LINES = 612, TOOLBAR_PAGE_LAST = 622;
enum : int32_t { TOOLBAR_DOCK_BOTTOM = 0, TOOLBAR_DOCK_TOP = 1, TOOLBAR_DOCK_LEFT = 2, TOOLBAR_DOCK_RIGHT = 3 };
// Button state bits.
constexpr uint8_t TBS_DISABLED = 1, TBS_PRESSED = 2, TBS_ALTERNATE = 4, TBS_LATCHED = 8, TBS_INNER = 16;

void Toolbar_Create();
void Toolbar_PlaceAll();
void Toolbar_ExcludeFromRect(HWND window, RECT* r);
void Toolbar_ShowPage(int32_t page);
void Toolbar_RefreshSurfacePage();
void Toolbar_RefreshSolidPage();
void Toolbar_SketchMode(bool on);
void Toolbar_UpdateSnapButtons(int32_t mode);
void Toolbar_UpdatePickInsideButton();
void Toolbar_SetCommandRunning(int32_t toolbar, bool running);
bool Toolbar_ClickButton(int32_t toolbar, int32_t button);
void Toolbar_FreeBitmaps();
// A button's three-dimensional frame, raised or sunken (the toolbox draws its buttons alike).
void Toolbar_DrawFrame(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, bool sunken);
LRESULT Toolbar_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);
// Fills a rectangle with a colour (flat areas and lines of the bars).
void Ui_FillRect(HDC dc, int32_t x, int32_t y, int32_t w, int32_t h, COLORREF c);

HWND Toolbar_Window(int32_t toolbar);
int32_t Toolbar_Page();
int32_t Toolbar_Dock(int32_t toolbar);
int32_t Toolbar_ButtonPosition(int32_t toolbar, int32_t button);
int32_t Toolbar_ButtonWidth();
// The button at a point of the toolbar's client area; -1 for none.
int32_t Toolbar_ButtonAt(int32_t toolbar, int32_t x, int32_t y);
uint8_t Toolbar_ButtonState(int32_t toolbar, int32_t button);
int32_t Toolbar_ButtonCommand(int32_t toolbar, int32_t button);
int32_t Toolbar_Thickness();  // button height (or width) + 2 x border: the room a bar takes

void Toolbar_Reset();
