// Painting of windows with the drawing layer. Every window has a raster of its client size; a
// window procedure paints into it through Win_GetDC. The layer paints the standard controls
// itself (from what their messages report), and the frame and menu bar of a top-level window
// with a caption. Win_RenderWindow composes a window and its children into any device context:
// a display back end blits that picture, tests compare it without a display.
#pragma once
#include "platform/gdi/gdi.h"
#include "platform/win/win_defs.h"

// System colours by the usual indices.
constexpr int32_t COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
                  COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
                  COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14,
                  COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16, COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18,
                  COLOR_BTNHIGHLIGHT = 20, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24, WIN_SYSCOLOR_COUNT = 25;
COLORREF Win_GetSysColor(int32_t index);

// An owner-drawn button (BS_OWNERDRAW) is painted by its parent: the layer fills it with the
// button face and sends WM_DRAWITEM (wParam the control ID, lParam this record) with the
// button's raster as the context.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 1;
constexpr UINT ODS_SELECTED = 0x1, ODS_DISABLED = 0x4, ODS_FOCUS = 0x10;
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    uintptr_t itemData;
};

// The frame the layer draws around a top-level window's client area (all 0 for children and
// windows without a caption or border): left, top (border, caption and menu bar), right, bottom.
struct WinFrame {
    int32_t left, top, right, bottom;
    int32_t caption;  // caption height within top (0 without one)
    int32_t menuBar;  // menu bar height within top (0 without a menu)
};
constexpr int32_t WIN_FRAME_BORDER = 2, WIN_CAPTION_HEIGHT = 18, WIN_MENUBAR_HEIGHT = 18;
WinFrame Win_GetFrame(HWND h);

// The menu bar's items on the screen: the rectangle of item pos, the item under a screen point
// (-1 for none), and the item drawn open while its menu shows (pos -1: none).
bool Win_MenuBarItemRect(HWND h, int32_t pos, RECT* r);
int32_t Win_MenuBarItemAt(HWND h, POINT screen);
void Win_SetMenuBarItemOpen(HWND h, int32_t pos);

// The window of an open menu: class WIN_MENU_POPUP_CLASS, the menu in GWL_USERDATA, the lit item
// plus 1 in GWL_ID; items WIN_MENU_ITEM_HEIGHT high, separators WIN_MENU_SEPARATOR_HEIGHT.
constexpr const char* WIN_MENU_POPUP_CLASS = "#MenuPopup";
constexpr int32_t WIN_MENU_ITEM_HEIGHT = 18, WIN_MENU_SEPARATOR_HEIGHT = 8, WIN_MENU_POPUP_MARGIN = 3;

// The window's own raster (client size, created on first use, erased with the class background)
// as a device context in client coordinates; 0 when h is no window. The context stays the
// window's: callers neither delete nor release it.
HDC Win_GetDC(HWND h);

// Paints h (frame, menu bar, client, then its visible children) into dc with the outer top-left
// corner of h at (x, y). Standard controls are painted afresh; other windows contribute what they
// painted into their raster.
void Win_RenderWindow(HWND h, HDC dc, int32_t x, int32_t y);
// The rows of a list box: the height of each (the control font's line and a pixel) and the
// offset of the first below the client's top edge. Painting, hit-testing and scrolling use both.
int32_t Win_ListRowHeight();
constexpr int32_t WIN_LIST_FIRST_ROW = 2;
// A list box of style WS_VSCROLL whose rows outrun it shows a vertical scroll bar of this width
// at its right edge inside the border; the wheel scrolls any list so many rows a notch.
constexpr int32_t WIN_LIST_BAR_WIDTH = 16, WIN_LIST_WHEEL_ROWS = 3;
// The bar and its thumb in client coordinates; false when the list shows none.
bool Win_ListScrollBar(HWND h, RECT* bar, RECT* thumb);
// The first tab stop of list box h past x, pixels from a row's text start (its LB_SETTABSTOPS
// stops, or the default ones).
int32_t Win_ListTabStop(HWND h, int32_t x);

// How much of text a standard control w x h pixels of this class and style shows: the width its
// widest line takes (without mnemonic marks, in the control font) against the width the control
// leaves a line (inside a push button's edges, right of a check box's box, between a group box's
// corners), and for a label the lines it wraps into against the lines it holds. A control that
// shows no text of its own shows it all.
struct WinTextFit {
    bool whole;
    int32_t need, room;   // pixels
    int32_t lines, holds;
};
WinTextFit Win_ControlTextFit(const char* className, uint32_t style, int32_t w, int32_t h, const char* text);

// Tells the back end that h's raster was painted outside WM_PAINT (a progress meter during a
// long operation, with no message loop running): a display shows it at once.
void Win_PresentWindow(HWND h);
// The same while the loop runs (a rubber band, a highlight drawn on a view's raster between two
// messages): a display shows it when the loop next waits, once however often it is marked.
void Win_MarkPainted(HWND h);

void Win_PaintForget(HWND h);  // a window goes: its raster with it
void Win_PaintReset();
