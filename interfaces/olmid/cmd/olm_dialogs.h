// The option dialogs of the Olmid deck writer: 233 "Olmid Model Write". Every value lives in the
// running writer's state (g_OlmWriter).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Olm_OptionsDialog(HWND owner);  // IDOK or IDCANCEL
// Reads the fields into the writer state; with validate the constraint set must exist. False with
// the offending field focused.
bool Olm_OptionsDialogStore(HWND dlg, bool validate);

// Dialog 239 "Solution Commands for Modal Analysis": the dynamic DOF set, the number of modes, the
// eigenvalue method with its shift or frequency range and, for response spectra, the spectrum.
intptr_t Olm_ModalDialog(HWND owner);
// Validation off: only the dynamic DOF check box and the method are stored.
bool Olm_ModalDialogStore(HWND dlg, bool validate);

// Dialog 265 "Iterative Solution Control": ramp or step loading, the number of steps and the
// convergence check of static and steady-state heat runs with nonlinear content.
intptr_t Olm_IterationDialog(HWND owner);
