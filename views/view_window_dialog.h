// A view window's own settings: the View Window dialog (title, title bar, border, background),
// re-creating a window with its record's settings, and the title-bar toggle of Shift + right
// click. Owns the working copy of the dialog.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t VIEW_COLOR_WORD_MAX = 30588;  // palette index 124, fill pattern 7, line style 7

// The View Window dialog (86) on the active view; nothing changes unless it ends with OK.
void View_WindowDialog(HWND parent);
// Closes the view's window and opens a new one at the record's placement with its title bar and
// border; the old window is closed first, so a full window table never loses one. False when the
// view has no window or the new one cannot be made.
bool View_RecreateWindow(int32_t viewId, const ViewRecord* view);
// Inverts the title bar of a view window that is not maximised and re-creates it.
void View_ToggleTitleBar(HWND window);
