// The dialogs of the part-file and translator imports: the read options (315, 411), the advanced
// STEP options (427), the conversion options (431), the VDA-FS, Unigraphics and alternate IGES
// options, and the installer that gives them, the file chooser and the solid selection to the
// imports and exports (solids/xlate_dialog_hooks.h).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

intptr_t Xlate_ReadOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Xlate_StepOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Xlate_ConversionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Xlate_VdaOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Xlate_UgOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Xlate_AltIgesOptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// Installs the file chooser, the options dialogs and the solid selection; the shell calls it at
// start-up.
void Xlate_InstallDialogs();
