// The commands and dialogs of editing/check/check_elements.h: the declarations whose code runs the dialogs, menus and
// selections of that module (in this folder).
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
