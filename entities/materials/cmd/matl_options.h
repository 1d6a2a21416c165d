// Option dialogs of the material pages: function references by material type, nonlinear data
// with creep and extended yield, phase change, thermo-optical and electrical data, and the copy
// routines that Load and Copy of the material editor use. They edit the editor's copies only.
#pragma once
#include <cstdint>

#include "core/records/material_record.h"
#include "platform/win/win_defs.h"

// The function-reference dialog of a material type and ThermOnly.
int32_t Matl_FunctionsDialogOf(int32_t type, int32_t thermOnly);
// Runs the function-reference dialog over the editor's function record; true after OK.
bool Matl_FunctionsDlg(HWND owner, int32_t type);
// Runs the option dialog of page button 12002 (nonlinear), 12003 (phase change) or 12004
// (thermo-optical) over the editor's record; true after OK.
bool Matl_OptionDlg(HWND owner, int32_t button);

void Matl_FillFunctionsDlg(HWND dlg, const MaterialFunctionRecord* func);
bool Matl_ReadFunctionsDlg(HWND dlg, MaterialFunctionRecord* func, bool finishing);
// A function ID field: 0, or an existing function of the same function type as the first one
// met in this read (funcType: -1 before the first). False with the field focused otherwise.
bool Matl_CheckFunctionRef(int32_t* funcType, HWND dlg, int32_t control, int32_t* id);

intptr_t Matl_FunctionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Matl_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Matl_FillNonlinearDlg(HWND dlg, const MaterialRecord* rec);
bool Matl_ReadNonlinearDlg(HWND dlg, MaterialRecord* rec);
void Matl_NonlinearEnable(HWND dlg);
intptr_t Matl_CreepDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Matl_FillCreepDlg(HWND dlg, const MaterialRecord* rec);
bool Matl_ReadCreepDlg(HWND dlg, MaterialRecord* rec);
void Matl_CreepEnable(HWND dlg);
intptr_t Matl_ExtendedDpDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Matl_ReadExtendedDpDlg(HWND dlg, MaterialRecord* rec);
intptr_t Matl_PhaseChangeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Matl_ReadPhaseChangeDlg(HWND dlg, MaterialRecord* rec);
intptr_t Matl_ThermoOpticalDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Matl_ReadThermoOpticalDlg(HWND dlg, MaterialRecord* rec);

// Integer settings 2 to 10, function slots 5 to 9 and values 84 to 99.
void Matl_CopyNonlinear(const MaterialRecord* from, MaterialRecord* to);
// Values 101 to 105.
void Matl_CopyPhaseChange(const MaterialRecord* from, MaterialRecord* to);
// Values 106 to 115 and 119, function slots 10 to 20.
void Matl_CopyThermoOptical(const MaterialRecord* from, MaterialRecord* to);
