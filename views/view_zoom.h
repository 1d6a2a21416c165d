// Magnification commands of views: magnify by a value or a range factor, zoom in to or out from a
// rectangle given by two corners in percent of the window, the toolbar zoom and mouse wheel, and
// UnZoom. Model views change Center and magnification, XY plots their Max Min ranges. Owns no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t VIEW_MSG_INVALID_AREA = 10044;  // "Invalid Area Selected."
constexpr int32_t VIEW_CMD_TOOLBAR_ZOOM_IN = 2269;
constexpr int32_t VIEW_CMD_TOOLBAR_ZOOM_OUT = 2270;

// Sets the magnification of the active model view (and of every other open, non-minimised view
// under allViews), each position saved first unless Fill View saved it already, and repaints.
void View_MagnifyApply(double magnification, bool allViews, bool savePosition = true);
// Scales the Max Min ranges of the active XY plot (and of every other XY plot under allViews)
// about each plot's drawn centre by factor; factor 0 gives both ranges "Auto - Group".
void View_MagnifyXyPlot(double factor, bool allViews);
// Scales an XY plot's ranges about its drawn centre by factor (both ranges become "Max Min").
void View_ScaleXyRanges(ViewRecord* view, double factor);
// Zooms the active view in to (or out from) the rectangle of corners (x1, y1, x2, y2 in percent of
// the client area, 0 to 100). False with message 10044 when the rectangle has no width or height
// in pixels, and false for corners outside 0..100; nothing then changes.
bool View_ZoomApply(const double corners[4], bool zoomIn, bool allViews);
// The toolbar zoom buttons and the mouse wheel: command 2269 in, 2270 out; modifier 0 none,
// 1 Shift, 2 Ctrl, 3 Alt (Autoscale All on the active view).
void View_ToolbarZoom(int32_t command, int32_t modifier);
// Swaps Center and magnification with the saved position (model views; every open view under
// allViews) and repaints.
void View_UnZoom(bool allViews);

// Fill View: the magnification (0.97 of the fit) and centre that fit the model extents box into
// the active window; false without an active model view.
bool View_FillViewFactor(double* magnification, double center[3]);
// The Magnify dialog (88) on the active view; IDOK, IDCANCEL or a chain result 12516, 12518, 12519;
// 1 without an open window. Cancel restores every open view from the copy made at the start; a
// copy that cannot be written leaves the dialog closed with the database write message.
int32_t View_MagnifyDialog(HWND parent);
// The View Zoom dialog (89), or with toolbar its toolbar form (230, which always zooms in on the
// active view only and closes once the second corner is picked): IDOK, IDCANCEL or the hand-over
// 12516 (Rotate), 12517 (Magnify), 12519 (Pan); 1 without an open window or a readable active
// view. Cancel restores every open view from the copy made at its start.
int32_t View_ZoomDialog(HWND parent, bool toolbar);
