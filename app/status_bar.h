// The status bar at the bottom of the main window: the status text or the progress meter at its
// left, six fields at its right (quick-info type, active output set, group, constraint set,
// load set, property). Owns the bar window, its geometry and the quick-info entity type.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t STATUS_FIELDS = 6;
constexpr int32_t STATUS_RIGHT_MARGIN = 20;
constexpr int32_t STATUS_METER_LEFT = 6;

void Status_Create();
void Status_Reposition();
void Status_ExcludeFromRect(HWND window, RECT* r);
void Status_Repaint(HWND window);
// With a view window open, the active view's output set becomes the active output set.
void Status_SyncOutputSet();
LRESULT Status_WndProc(HWND h, UINT msg, WPARAM w, LPARAM l);
// The progress meter's drawing: straight onto the bar when there is one; without a display a
// line on standard error as well. Installed once at start-up.
void Status_InstallProgressSink();

HWND Status_Window();
int32_t Status_BarHeight();
int32_t Status_FieldHeight();
// Field geometry of the last paint; -1 when the point is in no field.
int32_t Status_FieldAt(int32_t x, int32_t y);
void Status_FieldEdges(int32_t field, int32_t* left, int32_t* right);
int32_t Status_QuickInfoType();
void Status_SetQuickInfoType(int32_t type);

void Status_Reset();
