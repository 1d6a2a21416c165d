// Dialog 386 "DYNA Results" of the LS-DYNA database reader, and the installation of the reader's
// hooks (the dialog and the autoscale of the views after a model import).
#pragma once
#include <cstdint>

#include "interfaces/lsdyna/lsd_results.h"
#include "platform/win/win_defs.h"

// Runs dialog 386 over owner on the choices; IDOK when they were stored.
intptr_t Dyna_ResultsDialog(HWND owner, DynaResultsChoices* choices);
// The dialog's state into choices (the switches as the dialog shows them); with final, the values
// are read and checked as OK does (false keeps the dialog open on the failing field).
bool Dyna_ReadResultsDialog(HWND dlg, DynaResultsChoices* choices, bool final);
