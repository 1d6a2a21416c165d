// The nCode fatigue job's commands and dialogs: the chain of Export (event file, dialog 414 or its
// short form 419, element choice, load selection 416, material selection 417), the Analyze
// choice 418 and the advanced settings 415. The job lives in FatigueActiveJob during the chain.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

enum : int32_t {
    FTG_IDD_OPTIONS = 414,
    FTG_IDD_ADVANCED = 415,
    FTG_IDD_LOADS = 416,
    FTG_IDD_MATERIALS = 417,
    FTG_IDD_ANALYZE = 418,
    FTG_IDD_SHORT_OPTIONS = 419,
};

// The chain; 1 when all its dialogs ended with OK, else 0. The first two arguments are not used.
int32_t Fatigue_WriteDeck(int32_t unusedA, int32_t unusedB, int32_t shortForm);
// Dialog 418 and the activity chosen in it; the chain's result, or 0.
int32_t Fatigue_RunSolver(HWND owner);
// An existing event file, then the chain in its short form.
int32_t Fatigue_EditJob();

intptr_t Fatigue_OptionsDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Fatigue_AdvancedDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Fatigue_AnalyzeDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Fatigue_LoadDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Fatigue_MaterialDialog(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// The tables of dialogs 416 and 417: built when the job has none, the list refilled with line
// selection selected, and that entry shown.
void Fatigue_FillLoadList(HWND dlg, int32_t selection);
void Fatigue_FillMaterialList(HWND dlg, int32_t selection);
// The dialog's fields into the entry the group box names; false when a field is refused. Not
// final: the list is refilled keeping its selection.
bool Fatigue_StoreLoadEntry(HWND dlg, bool final);
bool Fatigue_StoreMaterialEntry(HWND dlg, bool final);
// The "Info" box of the time history named in dialog 416.
void Fatigue_ShowTimeHistoryInfo(HWND dlg);

// Shared by the dialog files: a combo filled with texts and item selection selected, and the
// selected item's index (false, the combo focused, when none is selected).
void Fatigue_FillCombo(HWND dlg, int32_t id, const char* const* items, int32_t count, int32_t selection);
bool Fatigue_ComboIndex(HWND dlg, int32_t id, int32_t* index);
