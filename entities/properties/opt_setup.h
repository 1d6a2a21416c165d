// The sizing optimization setup: the Design Optimization dialog over the goal, design variable and
// design constraint records, their type checks, and the names of design variables for results.
#pragma once
#include <cstdint>

#include "core/records/design_opt_record.h"
#include "platform/win/win_defs.h"

constexpr int32_t OPT_DLG = 360;
constexpr int32_t OPT_BACKUP_SET = 99999999;

// Edits the optimization records; Cancel restores every one of them as it was. True after OK.
bool Opt_SetupCmd(HWND window);
intptr_t Opt_DlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// A variable's property must have the attribute's type; a constraint on a property the response's
// type. False (reported, 11090) otherwise.
bool Opt_CheckItem(const DesignOptRecord* record);
// The name of a design variable labelled "V<id>" (at most 25 characters of label are used).
void Prop_DesignVariableName(const char* label, char* out, int32_t outSize);
// One line of the dialog list for a variable or constraint record.
void Opt_ListLine(const DesignOptRecord* record, char* out, int32_t outSize);
