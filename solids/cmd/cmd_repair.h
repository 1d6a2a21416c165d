// Geometry / Solid repair commands: a solid exploded into one sheet per face, and a solid
// re-stitched without its sliver faces. Neither loses the original solid when it cannot finish.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Explodes one solid into a sheet per face that has a surface record, then deletes the solid
// (13030). A solid still referenced (loads, meshes) is refused; when any face fails to become a
// sheet, the sheets made are removed and the solid stays. True when the solid was exploded.
bool Kernel_ExplodeSolid(int32_t solid);
// The command: solid below 1 selects solids interactively, else only that solid is exploded.
bool Kernel_ExplodeCmd(HWND owner, int32_t solid);

// The default merge tolerance of a body: 1.05 times the longest edge below 0.001 (at least 1e-6).
double Kernel_RestitchTolerance(int32_t body);
// Re-stitches a solid without its sliver faces (area below mean / 1000), at 1.05 times tolerance.
// The original goes only when the new solid passes the body check; otherwise the sheet copies go
// and the original stays. False when there is no sliver or nothing was replaced.
bool Kernel_RestitchBodyWith(int32_t solid, double tolerance);
// The same asking for the tolerance (default Kernel_RestitchTolerance); Cancel: false.
bool Kernel_RestitchBody(int32_t solid);
