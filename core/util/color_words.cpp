// Colour words through a palette: the default entries and the device colours of words.
#include "core/util/color_words.h"

#include <cstdint>

#include "platform/gdi/gdi.h"

namespace {

constexpr uint32_t ColorWords_Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }

bool ColorWords_ReadEntry(HPALETTE palette, int32_t index, PALETTEENTRY* e)
{
    return palette != 0 && GetPaletteEntries(palette, static_cast<UINT>(index), 1, e) == 1;
}

}  // namespace

void Color_DefaultRgb(int32_t i, uint8_t* r, uint8_t* g, uint8_t* b)
{
    static const uint8_t kLevels[5] = {0, 65, 128, 192, 255};
    if (i < 125) {
        *r = kLevels[i % 5];
        *g = kLevels[(i / 5) % 5];
        *b = kLevels[(i / 25) % 5];
    } else {
        const uint8_t grey = static_cast<uint8_t>((i * 10 + 40) % 256);
        *r = *g = *b = grey;
    }
}

uint32_t Color_ToDevice(int32_t kind, HPALETTE palette, uint16_t word)
{
    const int32_t index = (word & 0xFF) % COLOR_PALETTE_SIZE;
    PALETTEENTRY e;
    if (!ColorWords_ReadEntry(palette, index, &e)) return COLOR_INDEX_FLAG | static_cast<uint32_t>(index);
    const uint32_t rgb = ColorWords_Rgb(e.peRed, e.peGreen, e.peBlue);
    if (kind == COLOR_DEVICE_METAFILE || kind == COLOR_DEVICE_CLIPBOARD) return COLOR_RELATIVE_FLAG | rgb;
    if (kind == COLOR_DEVICE_PRINTER) return rgb;
    return COLOR_INDEX_FLAG | static_cast<uint32_t>(index);
}

uint32_t Color_ToRgb(HPALETTE palette, uint32_t color)
{
    if (color & COLOR_INDEX_FLAG) {
        PALETTEENTRY e;
        if (!ColorWords_ReadEntry(palette, static_cast<int32_t>((color & 0xFFFF) % COLOR_PALETTE_SIZE), &e))
            return COLOR_INDEX_FLAG;
        return ColorWords_Rgb(e.peRed, e.peGreen, e.peBlue);
    }
    if (color & COLOR_RELATIVE_FLAG) return color & 0x00FFFFFFu;
    return color;
}

uint32_t Color_ContrastBW(int32_t, HPALETTE palette, uint16_t word)
{
    PALETTEENTRY e;
    if (!ColorWords_ReadEntry(palette, (word & 0xFF) % COLOR_PALETTE_SIZE, &e)) return COLOR_RELATIVE_FLAG | 0xFFFFFFu;
    return e.peRed + e.peGreen + e.peBlue > 382 ? COLOR_RELATIVE_FLAG : (COLOR_RELATIVE_FLAG | 0xFFFFFFu);
}

int32_t Color_Complement(uint16_t word)
{
    const int32_t b = (word & 0xFF) % COLOR_PALETTE_SIZE;
    return b <= 124 ? (b + 63) % 125 : (b - 113) % 26 + 125;
}
