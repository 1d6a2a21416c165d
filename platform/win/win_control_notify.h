// Shared inside platform/win by the button, edit and list files: the WM_COMMAND notice a control
// sends its parent, a control's style bits, and the message an edit field sends its combo box.
#pragma once
#include "platform/win/win_internal.h"

constexpr UINT WIN_CBX_EDITFOCUS = 0x03F0;  // edit to combo box: wParam gained, lParam the other window

inline void Win_NotifyParent(HWND h, UINT code)
{
    Win_SendMessage(Win_GetParent(h), WM_COMMAND, MAKEWPARAM((uint32_t)Win_GetDlgCtrlID(h), code), (LPARAM)h);
}

inline uint32_t Win_StyleBits(HWND h) { return (uint32_t)Win_GetWindowLong(h, GWL_STYLE); }
