// Palette colours and fill-pattern alpha of the geometry cache.
#include <cmath>

#include "render_gl/gl_geom_cache.h"
#include "render_gl/gl_slots.h"

namespace {
// Splits a colour word into palette colour and fill-pattern alpha, scaling colour components from
// 0..1 to bytes with rounding.
constexpr uint32_t PATTERN_COUNT = 15;
}

uint8_t Gl_PatternAlpha(uint32_t colorWord)
{
    // Bits 8 to 11 hold the pattern; 15 wraps to 0, which is opaque.
    const int32_t p = static_cast<int32_t>(((colorWord >> 8) & 0xF) % PATTERN_COUNT);
    if (p == 0) return 255;
    // Pattern 8 gives 31.875, truncated to 31. Patterns below 7 go negative and wrap: 3 gives
    // -127, stored as 129.
    const int32_t value = static_cast<int32_t>(std::trunc((p - 7) / 8.0 * 255.0));
    return static_cast<uint8_t>(value & 0xFF);
}

void Gl_PaletteRgb(const ViewDrawState* ds, uint32_t colorWord, uint8_t* red, uint8_t* green, uint8_t* blue)
{
    float r = 0, g = 0, b = 0;
    Gl_ColorRgb(ds, colorWord, &r, &g, &b);
    *red = static_cast<uint8_t>(std::lround(r * 255.0f));
    *green = static_cast<uint8_t>(std::lround(g * 255.0f));
    *blue = static_cast<uint8_t>(std::lround(b * 255.0f));
}

void Gl_PaletteRgba(const ViewDrawState* ds, uint32_t colorWord, uint8_t* red, uint8_t* green, uint8_t* blue,
                    uint8_t* alpha)
{
    Gl_PaletteRgb(ds, colorWord, red, green, blue);
    *alpha = Gl_PatternAlpha(colorWord);
}
