// Where a dialog's controls stand on the screen: a point given in its template's dialog units,
// within the top window xwininfo lists for it (our frame's border and caption around the client,
// the dialog base units scaling the units), and the file list of the file dialogs.
#pragma once
#include "platform/win/win_dialog.h"
#include "platform/win/win_paint.h"
#include "tests/support/virtual_desktop.h"

struct ScreenPoint {
    int x, y;
};

// The screen point of dialog units (x, y) of the dialog shown as window w.
inline ScreenPoint DialogPoint(const XWindow& w, int unitsX, int unitsY)
{
    const int bx = LOWORD(Win_GetDialogBaseUnits()), by = HIWORD(Win_GetDialogBaseUnits());
    return {w.x + WIN_FRAME_BORDER + unitsX * bx / 4, w.y + WIN_FRAME_BORDER + WIN_CAPTION_HEIGHT + unitsY * by / 8};
}

// The file list of the file dialog (1120 at 6, 32, 92 x 68 dialog units) in the dialog's window.
struct ListPlace {
    int x, y, w, h;
};
inline ListPlace FileDialogList()
{
    const int bx = LOWORD(Win_GetDialogBaseUnits()), by = HIWORD(Win_GetDialogBaseUnits());
    return {WIN_FRAME_BORDER + 6 * bx / 4, WIN_FRAME_BORDER + WIN_CAPTION_HEIGHT + 32 * by / 8,
            (6 + 92) * bx / 4 - 6 * bx / 4, (32 + 68) * by / 8 - 32 * by / 8};
}
