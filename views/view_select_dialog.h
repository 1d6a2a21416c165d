// View Select (dialog 92): the display, deformed and contour styles of the active view (or of
// every open view with All Views), the Render and Skip Deformation switches, and the check that
// the chosen styles have the data they need. Cancel restores every open view.
#pragma once
#include <cstdint>
#include <functional>

#include "platform/win/win_defs.h"

struct ViewRecord;

// Runs the dialog on the active view; nothing happens when no view window is open. After OK the
// edited view (or every view) is regenerated. Returns the dialog's result (0 when none opened).
intptr_t View_SelectDialog(HWND owner);
intptr_t View_SelectDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// The style rules applied to a view about to be stored: without output sets (or with Render on a
// wireframe style) no XY style, deformation or contour; Render rules out Vector and Trace; Skip
// Deformation only where it means something.
void View_ApplySelectRules(ViewRecord* view, bool haveOutput, bool haveFunction);

// The scratch set of the data dialogs' own backup of the open views.
constexpr int32_t VIEW_SUB_SCRATCH_SET = 99999998;

// The view the selection dialogs work on while View Select runs (its buffer and ID).
ViewRecord* View_SelectEdited();
int32_t View_SelectEditedId();
// The view a data dialog edits: the active view, read into own (false without an open view or when
// it cannot be read), or View Select's buffer.
bool View_DataDialogTarget(bool forActiveView, ViewRecord* own, int32_t* viewId, ViewRecord** view);
// Stores a dialog's values: put changes the buffer, which is written as view viewId; with All
// Views every other open, non-minimised view (last slot down to 1) gets the same change. The buffer
// is read back from the model at the end.
void View_SelectStoreAll(int32_t viewId, ViewRecord* buffer, const std::function<void(ViewRecord*)>& put);

// Select Model Data for View (94): load set, constraint set, group and function. forActiveView:
// on the active view (the popup command), else on View Select's edited view. True after OK.
bool View_ModelDataDialog(HWND owner, bool forActiveView);

// Select PostProcessing Data (93): output set, final output set, deformation and contour vectors
// and the set increment, for the deformed and contour styles of the view (or those chosen in View
// Select). postDataChanged: set after OK when the output set or deformation vector changed.
bool View_PostDataDialog(HWND owner, bool forActiveView, bool* postDataChanged);

// Select XY Curve Data (146): output set, vector and location of the nine curves, the position
// axis and system, group and range of sets, for the view's XY style (or the one chosen in View
// Select; a model style counts as XY vs ID). True after OK.
bool View_XyDataDialog(HWND owner, bool forActiveView);

// Trace Locations (293) on the data dialog's buffer of view viewId: all nodes, one node or a group.
bool View_TraceLocationsDialog(HWND owner, int32_t viewId, ViewRecord* view);

// Contour Vector Options (294) on a data dialog's buffer: the vectors of outputSet whose
// components a Vector contour draws, their type and frame.
bool View_ContourVectorOptionsDialog(HWND owner, int32_t viewId, ViewRecord* view, int32_t outputSet);

// View FreeBody Options (372) on a data dialog's buffer of view viewId.
bool View_FreebodyOptionsDialog(HWND owner, int32_t viewId, ViewRecord* view);
// The view popup's "Freebody...": the options of the active view, which must have an output set.
void View_FreebodyDialog(HWND owner);
