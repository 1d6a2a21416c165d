// Graphics view windows: the table of at most twenty open windows (slot 0 the active one, the
// others in the order they were last active; the view IDs are kept in the model header), their
// creation, closing and activation, the captions, placement as fractions of the view area,
// cascade, tile, fit and relayout, and the View/New and View/Activate dialogs.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t VIEW_MAX_WINDOWS = 20;
constexpr int32_t VIEW_WINDOW_SLOTS = VIEW_MAX_WINDOWS;
constexpr int32_t VIEW_TITLE_SIZE = 26;

// The rectangle (screen coordinates) inside which view windows are placed: the main window's
// client area less the messages window and the toolbox beside it.
void View_GetViewArea(RECT* out);

bool View_CreateWindow(HWND owner, bool computePlacement, int32_t left, int32_t top, int32_t right, int32_t bottom,
                       char* title, bool titleBar, int32_t border, int32_t viewId);
void View_CloseWindow(HWND window);
void View_ActivateWindow(HWND window);
int32_t View_SlotOfWindow(HWND window);
int32_t View_SlotOfView(int32_t viewId);
void View_ComputeWindowRect(RECT* out, int32_t index, int32_t cascadeCount, double x0, double y0, double x1, double y1);
int32_t View_FractionToPixels(float fraction, bool vertical);
double View_PixelsToFraction(int32_t coordinate, bool vertical);
void View_StoreWindowPlacement(HWND window);
void View_MarkActiveTitle();
uint32_t View_WindowStyle(bool titleBar, int32_t border);
void View_Tile();
void View_Cascade();
void View_FitWindows();
void View_RelayoutWindows();
// Creates the work view of View/New under `viewId` with its window; the layer list of the copy
// source (0 none) is copied. Used by the dialog and by program files.
bool View_CreateWithWindow(const ViewRecord* view, int32_t viewId, int32_t copySource, bool computePlacement,
                           const RECT* rect);
// View/New without its dialog: layout 0..5, copy source 0 for the default view.
bool View_NewViews(int32_t viewId, int32_t copySource, int32_t layout, const char* title);
bool View_NewDialog(HWND owner);
bool View_ActivateDialog(HWND owner);
// Opens the window of a stored view at its stored fractions (View/Activate, start-up).
bool View_OpenStoredView(HWND owner, int32_t viewId);
// Activates the next (step 1) or previous (step -1) open view window.
void View_ActivateNext(int32_t step);

HWND View_WindowOfSlot(int32_t slot);
int32_t View_IdOfSlot(int32_t slot);
HWND View_ActiveWindow();
int32_t View_WindowCount();
// Forgets every slot (the windows themselves are closed by their owners).
void View_ClearWindowTables();
// The window procedure of the view class.
LRESULT View_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);

void View_WindowsReset();
