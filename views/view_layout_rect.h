// The layout of the view windows on the screen: the union of their client areas, which is the
// picture printed when the whole layout goes to paper.
#pragma once
#include "platform/win/win_defs.h"

// The union of the client rectangles of all open view windows in screen coordinates; an empty
// rectangle when none is open.
RECT View_LayoutRect();
// The client rectangle of a window in screen coordinates.
RECT View_ClientScreenRect(HWND window);
