// Dialog 263 "NASTRAN Analysis Control" of the KZW and JEL dialects: its procedure, the arrangement
// of its page by analysis type, and the time-step estimate of transient heat transfer.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ElementRecord;

constexpr int32_t NAS_IDD_ANALYSIS_CONTROL = 263;
constexpr int32_t NAS_ADVANCED = 12001;  // the dialog's result after "Advanced..."

intptr_t Nas_AnalysisControlDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Shows the dialog for the running export: IDOK (deck written), IDCANCEL or NAS_ADVANCED.
intptr_t Nas_RunAnalysisControl(HWND owner);
void Nas_SetupAnalysisControlDlg(HWND dlg, bool reset);
bool Nas_ReadAnalysisType(HWND dlg);
bool Nas_EstimateTimeSteps(HWND dlg, int32_t countId, int32_t incrementId, int32_t intervalId);
// The size of an element for the time-step estimate: length of line elements, square root of twice
// a triangle's area or of a quadrilateral's, cube root of six (tetra), two (wedge) or one (brick)
// times the volume; 0 for other shapes or missing nodes.
double Nas_ElementSize(const ElementRecord& e);

// Shared by the section dialogs.
// The model's active set of a type when it exists, else 0 (0 too for a constraint set that holds
// an imported deck's analysis set).
int32_t Nas_ActiveSetOrZero(int32_t type);
// Shows entity id of type in a combo of entity titles (nothing for 0 or a missing entity).
void Nas_SelectEntityInCombo(HWND dlg, int32_t control, int32_t type, int32_t id);
