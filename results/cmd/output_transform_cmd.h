// The Transform command of the output menu and the plate orientation question it installs into
// the transform of plate output.
#pragma once
#include "results/output_transform.h"

// Installs the orientation dialog as the question of Output_TransformPlate; the shell calls it at
// start-up and the Transform command before it runs.
void Out_InstallTransformHooks();

bool Out_TransformDlgRead(HWND dlg, bool final);
void Out_TransformDlgEnable(HWND dlg);
intptr_t Out_TransformDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Out_PlateOrientationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
