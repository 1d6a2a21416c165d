// The mouse of a view window while a command's dialog waits for a pick: single picks, Shift and
// Ctrl drags of region boxes and circles, the Pick menu's region points, Alt+click in Query
// mode and the clicks forwarded to the open Select list. Owns the drag flag.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Key flags of mouse messages (wParam).
constexpr WPARAM VIEW_MK_LBUTTON = 0x0001, VIEW_MK_RBUTTON = 0x0002, VIEW_MK_SHIFT = 0x0004,
                 VIEW_MK_CONTROL = 0x0008, VIEW_MK_MBUTTON = 0x0010;

// True when the message was a pick and is handled; messages for windows that are no view are
// never handled.
bool View_PickMouse(HWND view, UINT msg, WPARAM w, LPARAM l);
void View_PickReset();
