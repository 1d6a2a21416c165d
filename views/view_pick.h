// The mouse of a view window while a command's dialog waits for a pick: single picks, Shift and
// Ctrl drags of region boxes and circles, the Pick menu's region points, Alt+click in Query
// mode and the clicks forwarded to the open Select list. Owns the drag flag.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Key flags of mouse messages (wParam).
constexpr WPARAM VIEW_MK_LBUTTON = 0x0001, VIEW_MK_RBUTTON = 0x0002, VIEW_MK_SHIFT = 0x0004, VIEW_MK_CONTROL = 0x0008,
                 VIEW_MK_MBUTTON = 0x0010;

// What the view windows ask of the shell: the command dispatchers, menu state and help, the
// graphics popup, the quick-info tooltip and the delayed redraw. Every entry may be null.
struct ViewShellHooks {
    bool (*command)(HWND view, WPARAM w, LPARAM l);  // WM_COMMAND; true when handled
    void (*initMenuPopup)(HWND view, WPARAM w, LPARAM l);
    void (*menuSelect)(HWND view, WPARAM w, LPARAM l);
    void (*helpContents)();
    bool (*helpMode)();
    void (*setHelpMode)(bool on);
    void (*armMenuHelp)();                               // F1 held on a menu item
    void (*showPopup)(HWND view, int32_t x, int32_t y);  // the graphics popup at a client point
    bool (*popupShowing)();
    void (*hideQuickInfo)(HWND view, UINT msg, WPARAM w, LPARAM l);
    void (*startRedrawDelay)(HWND view);
    void (*toggleTitleBar)(HWND view);
};
void View_SetShellHooks(const ViewShellHooks* hooks);  // null: none
const ViewShellHooks& View_ShellHooks();

// Popup commands of the view windows that the wheel and the frame post.
constexpr int32_t VIEW_CMD_WHEEL_ZOOM_IN = 2269, VIEW_CMD_WHEEL_ZOOM_OUT = 2270, VIEW_CMD_WINDOW_DIALOG = 2025;

// True when the message was a pick and is handled; messages for windows that are no view are
// never handled.
bool View_PickMouse(HWND view, UINT msg, WPARAM w, LPARAM l);
void View_PickReset();
