// Menu state: before a popup of the main menu, a view popup or the messages window opens, its
// items are greyed or enabled and checked from the model and the windows. Keeps no state of its
// own but the context-help flag the main window sets.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// WM_INITMENUPOPUP: popup is the menu about to open, l its lParam (high word: a window menu).
void Cmd_UpdateMenuState(HWND window, UINT message, HMENU popup, LPARAM l);
// True when the solid-engine need is not met: 1 Parasolid current, 2 ACIS current, 3 any engine.
bool Cmd_SolidEngineMissing(int32_t need);
// Greys the structural and non-thermal items when the preference ThermOnly is 2.
void Cmd_ApplyThermOnly(HMENU popup, int32_t firstId);
// The first command of a popup (positions 0 to 999, separators and submenus skipped); 0 for none.
int32_t Cmd_FirstCommandOf(HMENU popup);
// Context-help mode of the main window: every item a rule would grey stays enabled.
void Cmd_SetHelpMode(bool on);
bool Cmd_HelpMode();
