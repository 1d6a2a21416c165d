// The geometry part of the OpenGL model cache: palette colours of points, curves and surface
// facets, with the translucency a surface's fill pattern gives its facets.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Alpha byte of a fill pattern p = ((word >> 8) & 0xF) % 15: opaque for 0, otherwise the low
// byte of the truncated (p - 7) / 8 x 255 (so 1 ... 6 and 8 ... 14 are translucent, 7 clear).
uint8_t Gl_PatternAlpha(uint32_t colorWord);
// Palette entry (low byte modulo 150) of the window's palette, and with the pattern's alpha.
void Gl_PaletteRgb(const ViewDrawState* ds, uint32_t colorWord, uint8_t* red, uint8_t* green, uint8_t* blue);
void Gl_PaletteRgba(const ViewDrawState* ds, uint32_t colorWord, uint8_t* red, uint8_t* green, uint8_t* blue,
                    uint8_t* alpha);
