// The move commands (Move To, Move By, Rotate To, Rotate By, Align, Scale) with their menu rows,
// and the Scale dialog they share with Copy Scale; the script forms are in editing/copy/move_runs.h.
#pragma once
#include <cstdint>

#include "editing/modify/mod_move.h"
#include "platform/win/win_defs.h"

// What the Scale dialog (167) shows and answers: with the single-factor flag (solids) only X is
// offered and Y and Z take its value.
struct ScaleOptions {
    uint8_t singleFactor;
    uint8_t unused1[3];
    int32_t csys;
    double factor[3];
};
// The dialog's procedure; WM_INITDIALOG carries the options, filled on OK.
intptr_t Mod_ScaleDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// The Scale dialog: the coordinate system (starting at the active one) and the three factors
// (starting at 1). For solids only the X factor is asked and Y and Z take it. False on Cancel.
bool Mod_AskScale(HWND owner, int32_t kind, int32_t* csys, double* fx, double* fy, double* fz);

bool Mod_MoveToCmd(HWND owner, int32_t type);
bool Mod_MoveByCmd(HWND owner, int32_t type, bool radial);
bool Mod_RotateToCmd(HWND owner, int32_t type);
bool Mod_RotateByCmd(HWND owner, int32_t type);
bool Mod_AlignCmd(HWND owner, int32_t type);
bool Mod_ScaleCmd(HWND owner, int32_t type);
// Menu IDs of the Move By, Rotate To, Rotate By, Align and Scale rows; false for any other ID.
bool Mod_RunMoveMenuCommand(int32_t id, HWND owner);
