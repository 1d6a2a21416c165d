// File Import, Export and Analyze: each command chooses the interface of one outside program by
// its program code and calls that interface's reader, writer or solver run through the tables of
// app/dispatch_tables.h; the geometry import and export; the completion of an analysis run.
// Owns the geometry export choice and the IGES options being edited.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// given: the program (and file) came from the caller, so no Translate dialog runs; a negative
// results code then means the current program. False when the user cancelled a dialog.
bool App_ReadResultsCmd(HWND parent, bool given, int32_t programCode, const char* path);
bool App_ReadModelCmd(HWND parent, bool given, int32_t programCode, const char* path);
// handOver (or null) is set when the NASTRAN writer handed the job to a solver shell and the
// program is closing: the command frame ends at once.
bool App_WriteDeckCmd(HWND parent, bool given, bool* handOver);
bool App_RunAnalysisCmd(HWND parent, bool given, bool* handOver);
bool App_ReadNeutralCmd(HWND parent);
bool App_WriteNeutralCmd(HWND parent);

// path null: the file chooser asks (filter list 21970). filterIndex 1 "All Geometry" decides by
// the extension; 2 ACIS ... 13 Unigraphics name the format.
bool App_ImportGeometryCmd(HWND parent, const char* path, const char* scaleText, int32_t filterIndex);
// The program code of the importer that reads path chosen with filter filterIndex.
int32_t App_GeometryCodeForFile(const char* path, int32_t filterIndex);
// A .prt file: true for Pro/ENGINEER, false for Unigraphics (also when it cannot be read).
bool App_IsProEPart(const char* path);

bool App_ExportGeometryCmd(HWND parent);
intptr_t App_ExportGeometryDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void App_FillExportVersions(HWND dlg);
intptr_t App_IgesOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
int32_t App_ExportFormat();  // 0 Parasolid ... 5 IGES
double App_ExportVersion();

// An analysis run has ended (registered message "ANALYSIS_EXIT_CODE"): wParam the completion
// status, handed on with lParam to the after-run reader of the job's run kind.
void App_OnAnalysisExit(WPARAM completion, LPARAM l);
// Asks to read the results of a run whose solver window has finished (timer 300 and after every
// command while a job is pending).
void App_PollAnalysisJob();
bool App_AnalysisJobPending();
void App_FreeAnalysisJob();

void App_ImportDispatchReset();
