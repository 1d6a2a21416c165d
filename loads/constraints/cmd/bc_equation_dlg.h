// Model > Constraint > Equation... and dialog 129: the command, the dialog and its working state.
#pragma once
#include "loads/constraints/bc_equation.h"

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win/win_defs.h"

// Working state of dialog 129.
struct BcEquationState {
    int32_t id;
    bool edit;
    int32_t selectedRow;  // -1 none
};
BcEquationState& Bc_EquationState();
ConstraintEquationRecord& Bc_EquationRecord();

// Runs dialog 129 on a new equation of the active set; 1 when stored (ID in *id), else 0.
int32_t Bc_CreateEquationCmd(HWND parent, int32_t ignored, int32_t* id);

intptr_t Bc_EquationDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Bc_ReadEquationDialog(HWND dlg);
void Bc_ShowEquationTerms(HWND dlg, int32_t row, bool rebuild);
bool Bc_AddEquationTerms(HWND dlg, bool single);
bool Bc_ReplaceEquationTerm(HWND dlg);
bool Bc_DeleteEquationTerm(HWND dlg);
