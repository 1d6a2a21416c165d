// Menus and accelerator tables: menus from resources or built at run time (items with "&"
// mnemonics, command IDs, grey and check states, popups), the menu bar and popup menus driven
// from the keyboard, and accelerator tables with their translation. Owns every menu.
#pragma once
#include "platform/res/res.h"
#include "platform/win/win_defs.h"

HMENU Win_CreateMenu();
HMENU Win_CreatePopupMenu();
bool Win_DestroyMenu(HMENU m);  // and its popups
bool Win_IsMenu(HMENU m);
HMENU Win_LoadMenu(const ResMenu* res);
HMENU Win_LoadMenuId(int32_t id);
HMENU Win_LoadMenuNamed(const char* name);
// idOrPopup: the command ID, or the popup menu with MF_POPUP. text nullptr for MF_SEPARATOR.
bool Win_AppendMenu(HMENU m, uint32_t flags, uintptr_t idOrPopup, const char* text);
// Inserts before the item named by item (a position with MF_BYPOSITION, else a command ID
// searched through the popups); position -1 or past the end appends.
bool Win_InsertMenu(HMENU m, int32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text);
bool Win_ModifyMenu(HMENU m, int32_t item, uint32_t flags, uintptr_t idOrPopup, const char* text);
bool Win_RemoveMenu(HMENU m, int32_t item, uint32_t flags);         // keeps a removed popup
bool Win_DeleteMenu(HMENU m, int32_t item, uint32_t flags);         // destroys a removed popup
int32_t Win_EnableMenuItem(HMENU m, int32_t item, uint32_t flags);  // previous MF_GRAYED|MF_DISABLED, -1 when missing
int32_t Win_CheckMenuItem(HMENU m, int32_t item, uint32_t flags);   // previous MF_CHECKED, -1 when missing
int32_t Win_GetMenuState(HMENU m, int32_t item, uint32_t flags);    // flags of the item, -1 when missing
int32_t Win_GetMenuItemCount(HMENU m);                              // -1 for a bad menu
int32_t Win_GetMenuItemID(HMENU m, int32_t pos);                    // -1 for a popup or a bad position
HMENU Win_GetSubMenu(HMENU m, int32_t pos);
int32_t Win_GetMenuString(HMENU m, int32_t item, char* buf, int32_t size, uint32_t flags);
bool Win_SetMenu(HWND h, HMENU m);
HMENU Win_GetMenu(HWND h);
bool Win_DrawMenuBar(HWND h);
HMENU Win_GetSystemMenu(HWND h, bool revert);
// Runs a popup menu from the keyboard; with TPM_RETURNCMD returns the chosen command (0 for
// none), else posts WM_COMMAND to owner and returns true when something was chosen.
int32_t Win_TrackPopupMenu(HMENU m, uint32_t flags, int32_t x, int32_t y, HWND owner);
// In the lParam of WM_SYSCOMMAND SC_KEYMENU: the low word is the position of the bar item to open
// (a click on the menu bar), not a mnemonic.
constexpr uint32_t WIN_MENU_BY_POSITION = 0x40000000u;
bool Win_MenuLoopRunning();  // a menu is open (its keyboard loop runs)

// ---- accelerators
HACCEL Win_LoadAccelerators(const ResAccelTable* res);
HACCEL Win_LoadAcceleratorsId(int32_t id);
HACCEL Win_LoadAcceleratorsNamed(const char* name);
HACCEL Win_CreateAcceleratorTable(const ResAccel* entries, int32_t count);
bool Win_DestroyAcceleratorTable(HACCEL a);
// Copies up to max entries (all of them with out nullptr); returns the table's entry count.
int32_t Win_CopyAcceleratorTable(HACCEL a, ResAccel* out, int32_t max);
// A key-down (or character) that matches an entry sends WM_COMMAND (high word 1) to h, unless
// the command's item in h's menu is greyed; true when the message was taken.
bool Win_TranslateAccelerator(HWND h, HACCEL a, const MSG* m);
