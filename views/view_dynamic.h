// Dynamic display: turning, moving and scaling the active view with the mouse while the Dynamic
// Display dialog is open. A drag changes a working copy of the view; the record is written when the
// button is released and the dialog's Cancel restores every open view. Owns the kept drag mode,
// the speed and the state of the present run.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t DYN_MODE_ROTATE_XY = 0, DYN_MODE_ROTATE_Z = 1, DYN_MODE_PAN = 2, DYN_MODE_ZOOM = 3,
                  DYN_MODE_ROTATE_AXIS = 4;
constexpr int32_t VIEW_MSG_NO_GEOMETRY = 10989;  // "Command not Available. No Geometry or Mesh Currently Exists."

struct DynamicSettings {
    int32_t mode;    // the dialog's radio choice, kept for the program run
    int32_t redraw;  // 0 straight into the window, 1 one-bit bitmap, 2 colour bitmap
    double speed;    // rotation and zoom speed factor
};
DynamicSettings* View_DynamicSettings();
void View_DynamicSettingsReset();

// The drag mode for the keys held at the press: Ctrl+Alt rotate about the axis, Ctrl pan, Shift
// zoom, Alt rotate about Z, otherwise the chosen mode.
int32_t View_DynamicModeForKeys(bool shift, bool ctrl, bool alt, int32_t chosen);
// The scale after a zoom drag of e pixels down (negative: up) in a view box h pixels high.
double View_DynamicZoomScale(double savedScale, double e, double h, double speed);

// The mouse of the view windows while the dialog runs: left button down in the active window starts
// a drag, moves step it, the button up stores the view. True when the message was taken.
bool View_DynamicDrag(HWND window, UINT msg, WPARAM keys, LPARAM position);
// Whether the view windows pass their mouse to View_DynamicDrag now.
bool View_DynamicRouting();
// The Dynamic Display dialog (244) on the active view: IDOK or IDCANCEL (every open view restored);
// 1 when it cannot run (message 10989 without elements and curves).
int32_t View_DynamicDisplayDialog(HWND parent);
// The drag of a view drawn through OpenGL: each step is one frame of the renderer, the view record
// is written at the release. With start set a run of its own is first set up from the active view
// (a drag outside the dialog); false when the view is not drawn through OpenGL or no run exists.
bool View_DynamicDragGl(HWND window, UINT msg, WPARAM keys, LPARAM position, bool start);
// Whether an OpenGL drag started outside the dialog runs: from the left press that began it to the
// release or a right press (the view windows' OpenGL drag flag).
bool View_DynamicGlDragRuns();
