// Moving views without changing their scale: pan from one window position to another (model views
// move their Center, XY plots shift their ranges), the toolbar pan buttons and View Center. Owns
// no state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t VIEW_CMD_TOOLBAR_PAN_LEFT = 2262;   // 2263 right, 2264 up, 2265 down
constexpr int32_t VIEW_STR_CENTER_SUFFIX = 20167;     // " - Define View Center"
constexpr int32_t VIEW_STR_XY_CENTER_SUFFIX = 21790;  // " - View Center"

// Pans the active view so that what is under from (x, y percent of the client area, 0 to 100)
// moves to to (positions beyond the window allowed); snap snaps both model points by the snap
// mode; allViews gives every other open model view the new Center (XY plots: the same shift of
// their own ranges). False for positions that are not finite or without an active view.
bool View_PanBetween(const double from[2], const double to[2], bool snap, bool allViews);
// The toolbar pan buttons 2262..2265; modifier 0 none (10%), 1 Shift (25%), 2 Ctrl (50%), 3 Alt (100%).
void View_ToolbarPan(int32_t command, int32_t modifier);
// Puts point (model views) or the position xPercent, yPercent (XY plots) at the middle of the active
// view, and of every other open view of the same kind under allViews.
void View_CenterAt(const double point[3], double xPercent, double yPercent, bool allViews);
// View Center: asks for the point (Locate) or the plot position, then View_CenterAt.
void View_Center(HWND parent);

// The View Pan dialog (90) on the active view: IDOK, IDCANCEL or the hand-over 12516 (Rotate), 12517
// (Magnify), 12518 (Zoom); 1 without an open window or a readable active view. Cancel restores
// every open view from the copy made at its start.
int32_t View_PanDialog(HWND parent);
// Reads the dialog's From and To fields (source 1) or its Percent for a direction button (12001
// right, 12002 left, 12003 up, 12004 down) and, with apply, pans (snap: the From and To points
// snap); without apply it only checks and restarts the feedback. The All Views switch is taken
// from the box first. False on a bad field or a failed pan.
bool View_PanApply(HWND dlg, int32_t source, bool apply, bool snap);
