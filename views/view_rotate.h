// Turning views: rotation of the edited view about a screen or model axis through its orientation
// matrix, the standard and preference orientations, typed angles, the toolbar rotate buttons, the
// align commands (coordinate system, vector, workplane) and the rotation centre switch. Owns the
// rotate step and the three preference orientations.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t VIEW_CMD_TOOLBAR_ROTATE_X = 2266;  // 2267 Y, 2268 Z
constexpr int32_t VIEW_ORIENT_TOP = 12001;           // 12001..12006 standard, 12007..12009 preference

// The rotate step (DeltaAngle) and the three preference orientations (Isometric, Dimetric, Trimetric).
struct ViewRotateSettings {
    double deltaAngle;
    double orientation[3][3];
    char names[3][12];  // texts of the three orientation buttons, at most 11 characters
};
ViewRotateSettings* View_RotateSettings();
void View_RotateSettingsReset();

// Turns view (stored as viewId) about axis 0..2 by angle degrees: a screen axis, or with modelAxes
// the model axis as it lies on the screen. The angles always go through the orientation matrix.
void View_RotateAboutAxis(int32_t viewId, ViewRecord* view, bool modelAxes, int32_t axis, double angle, bool quick);
// Drops the view's depth list, stores it and repaints it (quick: the axes-only form).
void View_RotateApply(int32_t viewId, ViewRecord* view, bool quick);
// The angles of an orientation button (12001..12009); false for another ID.
bool View_OrientationAngles(int32_t button, double angles[3]);
// Sets the active view's angles, each wrapped into -180..180; false when nothing changed (no store,
// no repaint) or there is no active view.
bool View_SetRotationAngles(const double angles[3], bool quick);
// The toolbar rotate buttons 2266..2268; modifier 0 none, 1 Shift, 2 Ctrl, 3 Alt; reverse negates.
void View_ToolbarRotate(int32_t command, int32_t modifier, bool reverse);

// The angles that put a coordinate system's axes (its orientation angles) on the screen axes.
void View_AlignAnglesForCsys(const double csysAngles[3], double out[3]);
// The angles of a view looking along direction v.
void View_AlignAnglesForVector(const double v[3], double out[3]);
// Gives the active view (and under allViews every open, non-minimised view) the angles and repaints.
void View_AlignToAngles(const double angles[3], bool allViews);
// Align By Coord Sys with a known system (0, 1, 2 the global ones) and Align By Workplane.
bool View_AlignToCsysId(int32_t csysId, bool allViews);
void View_AlignToWorkplane();
// Inverts the use-rotation-centre flag of the active model view (and of every other open view
// under allViews); false without an active view.
bool View_ToggleRotationCenter(bool allViews);

// The View Rotate dialog (87) on the active view: IDOK, IDCANCEL or the hand-over 12517 (Magnify),
// 12518 (Zoom), 12519 (Pan); IDOK at once without an open window or a readable active view. The
// All Views switch is off while it runs; Cancel puts back the three angles the view had.
int32_t View_RotateDialog(HWND parent);

// The input-first commands: the rotation centre (a located point) and axis (a vector whose base
// becomes the centre) of the active view, and of every other open view under allViews; false when
// there is no readable active view or the input was cancelled. Align Along Vector and Align By
// Coord Sys ask for the vector or the system, then align (All Views from the switch).
bool View_SetRotationCenter(HWND parent, bool allViews);
bool View_SetRotationAxis(HWND parent, bool allViews);
void View_AlignToVector(HWND parent);
void View_AlignToCsys(HWND parent);
