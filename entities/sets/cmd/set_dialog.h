// The create-or-activate dialog of load sets, constraint sets, groups, output sets, layers and
// solids: it lists the members, creates a new member under a typed ID (titled), retitles an
// existing one, and makes it the active one of the model header. Also the choice of the active
// output vector and the spreading of the active output set to the view windows. Owns the open
// dialog's state.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Runs the dialog of type 12, 17, 24, 28, 33 or 39; true when it ended with OK (or Reset).
bool Set_CreateActivateDlg(HWND parent, int32_t type);
// The dialog's reader: with store off (a field was left) it only shows a typed existing member;
// with store on it creates, retitles and activates. False keeps the dialog open.
bool Set_ReadDialog(HWND dlg, bool store);
// Constraint sets in dialog 226 (with the buttons that prefix restraint titles) instead of 127;
// the shell turns it on for the edition that asks for it.
void Set_UseConstraintTitleDialog(bool on);

// Dialog 139 for the vectors of output set outputSet: on OK *activeVector becomes the chosen
// vector (true); Cancel leaves it (false); an output set that does not exist makes it 0 (false).
bool Set_ActivateOutputVectorCmd(HWND parent, int32_t outputSet, int32_t* activeVector);
// Gives the active output set to the view of the active window (of every open window under All
// Views) and drops the display data that depended on the shown output.
void Set_ApplyActiveOutputSet();
// The All Views mode of the shell; none installed: off.
void Set_SetAllViewsHook(bool (*allViews)());

void Set_DialogReset();  // tests: no dialog state, the plain dialogs
void Set_OutputReset();  // tests: no vector dialog state, no All Views hook
