// Nonlinear transient forces (kind 12: a force on one freedom that follows the displacement or
// velocity of other nodes, dialog 286) and enforced base motion (a base acceleration turned into a
// force on a large mass tied to the base nodes).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct LoadRecord;

// Creates (loadId 0) or edits a nonlinear force of the active load set. No count message.
bool Load_NonlinearForceCmd(HWND parent, int32_t loadId);
intptr_t Load_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Load_NonlinearDlgEnable(HWND dlg);
bool Load_ReadNonlinearDlg(HWND dlg);

// The base of enforced motion: the base node at base, a rigid element from it to the nodes, a mass
// element of mass times factor on it, and the force (kind 7) or moment (kind 8) of the
// acceleration record scaled by mass times factor. False at the first failed store (what was
// stored before stays).
bool Load_BuildEnforcedMotion(int32_t loadSet, int32_t baseNode, const double base[3], const int32_t* nodes,
                              int32_t count, const LoadRecord& acceleration, double mass, double factor);
bool Load_EnforcedMotion(HWND parent);
void Load_NonlinearReset();
