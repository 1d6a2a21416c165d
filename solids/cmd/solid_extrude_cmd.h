// The Extrude and Revolve commands of the Solid menu: dialog 328, its controls and the direction
// arrow drawn while it is open. The sweep itself is in solids/solid_cmd_extrude.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"
#include "solids/solid_cmd_extrude.h"

// Geometry / Solid / Extrude... and Revolve...: axis, dialog 328, location, then the sweep.
bool Kernel_ExtrudeRevolveCmd(HWND owner, bool revolve);
intptr_t Kernel_ExtrudeDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Kernel_ExtrudeUpdateControls(HWND dlg, const ExtrudeOptions& o);
// Draws the direction arrow in the overlay from the profile origin (both ways with both directions).
void Kernel_ExtrudePreview(const ExtrudeOptions& o);
