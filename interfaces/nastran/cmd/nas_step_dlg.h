// The step-by-step dialogs of the NASTRAN writer: executive control and solution, typed lines,
// restart control, case control with subcases, bulk data options, and the eigenvalue, spectrum
// and nonlinear control options. Each writes its section into the open deck on OK.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Dialog resources.
enum : int32_t {
    NAS_IDD_EXEC = 101,
    NAS_IDD_BULK = 102,
    NAS_IDD_CASE = 103,
    NAS_IDD_TYPE_INPUT = 104,
    NAS_IDD_METHOD = 105,
    NAS_IDD_BULK_COSMIC = 238,
    NAS_IDD_METHOD_GENESIS = 254,
    NAS_IDD_BULK_GENESIS = 255,
    NAS_IDD_CASE_HEAT = 256,
    NAS_IDD_NONLINEAR = 259,
    NAS_IDD_RANDOM_OUTPUT = 300,
    NAS_IDD_RESTART = 359,
    NAS_IDD_SPECTRUM_OUTPUT = 361,
    NAS_IDD_RANDOM_FORM = 390,
    NAS_IDD_SPECTRUM = 403,
};

// Buttons shared by the section dialogs.
enum : int32_t {
    NAS_BTN_WRITE = 12001,  // Write Exec / Write Case... / Write Bulk
    NAS_BTN_SKIP = 12510,
    NAS_BTN_INCLUDE = 12511,
    NAS_BTN_TYPE_INPUT = 12512,
    NAS_BTN_END = 12513,  // CEND / BEGIN BULK / ENDDATA
};

intptr_t Nas_ExecDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_TypeInputDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_RestartDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_CaseControlDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_BulkOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_MethodDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_SpectrumDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_NonlinearDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_RandomOutputDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_RandomOutputFormDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Nas_SpectrumOutputDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// XY output of random and response-spectrum decks: the requests of the output dialogs for the
// nodes and elements the user selects (OUTPUT(XYOUT) and one line per entity and request).
void Nas_WriteRandomXyOutput(HWND parent);
void Nas_WriteRandomXyLines(int32_t box, int32_t listSet);
void Nas_WriteSpectrumXyOutput(HWND parent);
void Nas_WriteSpectrumXyLines(int32_t box, int32_t listSet);
// Random analysis of the KZW dialect: which form of random output the deck uses (a question outside
// the KZW edition), and for the newer form its output dialog.
void Nas_AskRandomForm(HWND parent);

// Stores the bulk data dialog's choices into the writer state; false (dialog stays) on a field error.
bool Nas_StoreBulkOptions(HWND dlg);
// Stores dialog 105/254 into the state; full adds the POINT normalization checks.
bool Nas_StoreMethodOptions(HWND dlg, bool full);
void Nas_EnableMethodControls(HWND dlg);
void Nas_EnableSpectrumControls(HWND dlg);

// Copies a file the user picks into the deck, line by line.
void Nas_IncludeFile(HWND owner);
// The default problem ID: the deck's base name without extension, at most 8 characters.
void Nas_DefaultProblemId(const char* deckPath, char* out);  // out: 9 bytes
// Runs the step-by-step dialogs on the open deck, in the writer's order (method dialog, executive
// control, case control, nonlinear control for heat transfer, bulk data). False when one was
// cancelled; what was written stays.
bool Nas_RunStepDialogs(HWND owner);
