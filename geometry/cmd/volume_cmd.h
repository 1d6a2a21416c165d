// The volume commands: by corners, by surfaces, between surfaces, extruded or revolved, and as
// cylinders and spheres, with their dialogs. The builders are in geometry/volume_commands.h.
#pragma once
#include <cstdint>

#include "geometry/volume_commands.h"
#include "platform/win/win_defs.h"

bool Vol_ByCornersCmd(HWND owner);
intptr_t Vol_BySurfacesDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Vol_BySurfacesCmd(HWND owner);
bool Vol_BetweenRead(HWND dlg);
intptr_t Vol_BetweenDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Vol_BetweenSurfacesCmd(HWND owner);
bool Vol_ExtrudeRevolveCmd(HWND owner, bool extrude);
bool Vol_CylinderCmd(HWND owner);
bool Vol_SphereCmd(HWND owner);
