// The move commands (Move To, Move By, Rotate To, Rotate By, Align, Scale) with their menu rows,
// and the Scale dialog they share with Copy Scale; the script forms are in editing/copy/move_runs.h.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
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
// The Modify menu's Move To, Move By, Rotate, Align, Scale and Project rows, as the command table
// names them by ID.
void Mod_OnMoveTo(int32_t id, CmdFrame* frame);
void Mod_OnMoveByRadial(int32_t id, CmdFrame* frame);
void Mod_OnTransform(int32_t id, CmdFrame* frame);  // move by, rotate to and by, align, scale
void Mod_OnProjectPointOntoCurve(int32_t id, CmdFrame* frame);
void Mod_OnProjectNodeOntoCurve(int32_t id, CmdFrame* frame);
void Mod_OnProjectPointOntoSurface(int32_t id, CmdFrame* frame);
void Mod_OnProjectNodeOntoSurface(int32_t id, CmdFrame* frame);
void Mod_OnProjectMeshOntoSolid(int32_t id, CmdFrame* frame);
void Mod_OnMoveBySolid(int32_t id, CmdFrame* frame);
void Mod_OnRotateToSolid(int32_t id, CmdFrame* frame);
void Mod_OnRotateBySolid(int32_t id, CmdFrame* frame);
void Mod_OnAlignSolid(int32_t id, CmdFrame* frame);
void Mod_OnScaleSolid(int32_t id, CmdFrame* frame);
