// The Transition command of mesh editing and its dialog 177; the walk's steps are in
// mesh/mesh_edit_transition.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct TransitionState;

bool Mesh_TransitionCmd(HWND parent);
intptr_t Mesh_TransitionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Reads dialog 177 into the state; closing or going on (button) adds the checks of that button.
bool Mesh_ReadTransitionDlg(HWND dlg, TransitionState* s, int32_t button);
