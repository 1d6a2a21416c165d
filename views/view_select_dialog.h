// View Select (dialog 92): the display, deformed and contour styles of the active view (or of
// every open view with All Views), the Render and Skip Deformation switches, and the check that
// the chosen styles have the data they need. Cancel restores every open view.
#pragma once
#include <cstdint>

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
