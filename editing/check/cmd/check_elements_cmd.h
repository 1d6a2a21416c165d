// Commands and dialogs declared apart from the model header
// editing/check/check_elements.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/check/check_elements.h"
#include "platform/win/win_defs.h"

// Tools, Check, Midside Nodes: the selected elements' midside nodes back to the middle of their
// corners (Elem_UpdateMidsideNodes of elem_midside.h), with the count reported.
void Check_MidsideNodesCmd();
// The Tools, Check commands.
void Check_DistortionCmd();
void Check_NormalsCmd();
void Check_CoincidentElementsCmd();
intptr_t Check_DistortionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Check_NormalsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Check_CoincidentDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Check_Reset();
