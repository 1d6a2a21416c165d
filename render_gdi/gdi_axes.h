// Whole-model drawings of the GDI renderer: the model diagonal that scales every view, the view
// axes triad in a corner of the window, coordinate-system triads and contact segments.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;

double Gdi_ModelDiagonal();
bool Gdi_DrawViewAxes(HWND window, ViewDrawState* ds);
bool Gdi_DrawCsys(ViewDrawState* ds, int32_t id, int32_t extra);
bool Gdi_DrawContactSegment(ViewDrawState* ds, int32_t id, int32_t extra);
