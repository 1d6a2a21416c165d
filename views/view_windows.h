// Graphics view windows: the 20 window slots (slot 0 the active view), creating a window for a
// view record, the default view of a new model and the program palette. This first form keeps
// the slots and the records; drawing comes with the renderers.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t VIEW_WINDOW_SLOTS = 20;

// Creates the 150-entry palette (and loads the named palette files later); false when it cannot.
bool Color_CreatePalette(const char* paletteFile, const char* contourFile);
void Color_DestroyPalette();
bool Color_PaletteExists();

// The defaults of a new view.
void View_InitDefault(ViewRecord* view, int32_t flag);
// Creates a view window (class "TARKO_Graph") for the view in the first free slot, which becomes
// the active one; its view ID goes into the model header's list of open views.
bool View_CreateWindow(HWND mainWindow, bool newView, const RECT* rect, const ViewRecord* view, bool maximised,
                       bool show, int32_t viewId);
int32_t View_FractionToPixels(float fraction, int32_t axis);
// Slot of a view window (0 = active), -1 when it is none.
int32_t View_SlotOfWindow(HWND window);
HWND View_WindowOfSlot(int32_t slot);
int32_t View_IdOfSlot(int32_t slot);
HWND View_ActiveWindow();
int32_t View_WindowCount();
// Forgets every slot (the windows themselves are closed by their owners).
void View_ClearWindowTables();
// The window procedure of the view class.
LRESULT View_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);

void View_WindowsReset();
