// Surfaces drawn as grids of lines at their divisions or as filled cells (also one cell at a time
// for the depth list), solid faces as their stored lines, and solid or volume entries through
// their curves.
#pragma once
#include <cstdint>
#include <functional>

struct ViewDrawState;

// cell 0: the whole surface; k > 0: only cell (k - 1) % 256 along u, (k - 1) / 256 along v.
bool Gdi_DrawSurface(ViewDrawState* ds, int32_t surfaceId, int32_t cell);
// The cells Gdi_DrawSurface draws one at a time, with their corners in view-plane coordinates
// and their cell numbers (1 + i + 256 j); boundaries, solid faces and surfaces on hidden layers
// give none. False only when visit gives false.
bool Gdi_ForEachSurfaceCell(ViewDrawState* ds, int32_t surfaceId,
                            const std::function<bool(int32_t cell, const double (*corners)[3])>& visit);
// Volumes draw as volumes; solid bodies need their engine's edge curves, which only a loaded
// engine can give: without one nothing is drawn and the walk goes on.
bool Gdi_DrawSolidEntry(ViewDrawState* ds, int32_t id, int32_t extra);
