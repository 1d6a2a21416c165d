// Geometry / Solid / Stitch: surfaces (solid faces, sheet faces, boundary surfaces) sewn into
// sheet bodies or closed solids. The first engine sews all faces in one call within a gap
// tolerance; the second joins the bodies pairwise.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr double KERNEL_STITCH_TOLERANCE = 1e-6;

// Sews the surfaces (IDs, in order; repeats count once) within tolerance. Surfaces of the other
// engine are skipped (13011). A failure leaves the model as before: the sheets made for the stitch
// are removed and boundary surfaces stay; a boundary surface goes only after a successful stitch.
// One face is stitched alone when it is a sheet's (it may close on its own). True when every body
// the stitch made is a closed solid; faces sewn into a sheet with free edges leave that sheet and
// answer false.
bool Kernel_StitchSurfaceList(const int32_t* surfaces, int32_t count, double tolerance);
// The command: with no surfaces (null) they are selected and, with the first engine, the gap
// tolerance is asked; the automation form passes the surfaces and uses the default tolerance.
bool Kernel_StitchCmd(HWND owner, const int32_t* surfaces, int32_t count);
