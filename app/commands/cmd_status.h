// Popup menus of the graphics and messages windows, the view-style and post-processing popups,
// the method popups of the input dialogs, and the one-line help of the item under the mouse in
// the status line. Owns CurrentPopup, PopupShowing, PopupHotKey and the status-line text.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t STATUS_TEXT_SIZE = 161;  // 160 characters

// The entity counts and the current method a method popup is arranged by.
struct MethodPopupState {
    int32_t currentMethod;  // coordinate, vector or plane method (0 based) or a selection method ID
    int32_t pickMode;       // menu 3120: 0 Normal, 1 Query, 2 Front
    int32_t selectedType;   // menu 3120: the entity type being selected
    bool rotation[3];       // menu 3121: single axis, model axes, use rotation center
    bool activeView;        // an active view exists
};

void Cmd_ShowWindowPopup(HWND window, int32_t x, int32_t y, bool keepOkCancel);
void Cmd_ShowViewStylePopup(HWND window, int32_t x, int32_t y);
void Cmd_ShowPostPopup(HWND window, int32_t x, int32_t y);
// Tracks method menu number menuId at (x, y) of the dialog; returns the chosen command, 0 for none.
int32_t Cmd_TrackMethodPopup(HWND dialog, int32_t x, int32_t y, int32_t menuId, const MethodPopupState* state);
// Greys and checks the items of a loaded method popup (the first popup of menu menuId).
void Cmd_ArrangeMethodPopup(HMENU popup, int32_t menuId, const MethodPopupState* state);
void Cmd_ShowPopupItemHelp(HWND window, HMENU popup, WPARAM w, LPARAM l, int32_t firstId, int32_t lastId);
void Cmd_RecordPopupHotKey();
void Cmd_CheckMethodItem(HMENU popup, int32_t id);
// Arranges the context popup of a window ("TarkoPopMenu" or "TarkoMsgMenu") before it is shown.
void Cmd_ArrangeWindowPopup(HMENU popup, bool messagesWindow, bool keepOkCancel);

HMENU Cmd_CurrentPopup();
bool Cmd_PopupShowing();
char Cmd_PopupHotKey();

// Help text in the status line: text index -1 gives "Ready" (with the node and element counts
// when the model has any); a menu item shows string 5000 + index, a status-bar pane 5001 + index,
// a toolbar button the string index itself.
void Status_Update(HWND window, bool fromToolbox, bool isPopupItem, bool fromToolbar, bool fromTray, int32_t textIndex,
                   int32_t tipText, int32_t toolbar, int32_t button);
const char* Status_Text();

void Cmd_StatusReset();
