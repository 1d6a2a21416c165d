// Light intensity of a flat face and the shaded form of a colour, used by every filled face drawn
// with shading on; and the trace display: the path of chosen nodes through the animation frames.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
typedef struct HGDIOBJ__* HGDIOBJ;

double Gdi_FaceLightIntensity(const ViewDrawState* ds, const double (*points)[3], int32_t i0, int32_t i1, int32_t i2,
                              bool backFace);
// RGB, red in the low byte. colour is a device colour (palette index or RGB).
uint32_t Gdi_ShadeColor(HGDIOBJ palette, uint32_t color, double intensity);
bool Gdi_DrawTraces(ViewDrawState* ds);
void Gdi_DrawTraceMarker(ViewDrawState* ds, int32_t frameSet, const double position[3]);
