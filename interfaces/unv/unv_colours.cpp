// Colours of the universal file both ways: the file's colour numbers to palette words (a table that
// dataset 436 may redefine) and a palette word to the nearest of the file's sixteen colours.
#include <cstdlib>

#include "core/util/color_words.h"
#include "interfaces/unv/unv_internal.h"

namespace {

constexpr uint16_t DEFAULT_MAP[16] = {0, 100, 105, 115, 120, 5, 15, 20, 24, 14, 9, 4, 104, 109, 119, 124};

constexpr uint8_t FILE_RGB[16][3] = {{0, 0, 0},     {0, 0, 255},     {0, 127, 255},   {173, 216, 230},
                                     {0, 255, 255}, {85, 107, 47},   {0, 100, 0},     {0, 255, 0},
                                     {255, 255, 0}, {204, 127, 58},  {204, 50, 50},   {255, 0, 0},
                                     {255, 0, 255}, {255, 127, 255}, {255, 192, 203}, {255, 255, 255}};

}  // namespace

void Unv_InitColourMap()
{
    UnvReadContext* c = Unv_Context();
    for (uint16_t& w : c->colourMap) w = 0xFFFF;
    for (int32_t i = 0; i < 16; ++i) c->colourMap[i] = DEFAULT_MAP[i];
}

uint16_t Unv_MapColour(int32_t fileColour)
{
    if (fileColour < 0 || fileColour > 255) return 124;
    return Unv_Context()->colourMap[fileColour];
}

int32_t Unv_FileColour(uint16_t colourWord)
{
    // Whole meshes share a few colours: the last answer is kept.
    static thread_local int32_t lastWord = -1, lastColour = 0;
    if (colourWord == lastWord) return lastColour;
    lastWord = colourWord;
    uint8_t r = 0, g = 0, b = 0;
    Color_DefaultRgb((colourWord & 0xFF) % 150, &r, &g, &b);
    int32_t best = 765, chosen = 15;
    for (int32_t i = 0; i < 16; ++i) {
        const int32_t d = std::abs(r - FILE_RGB[i][0]) + std::abs(g - FILE_RGB[i][1]) + std::abs(b - FILE_RGB[i][2]);
        if (d < best) {
            best = d;
            chosen = i;
        }
        if (d < 25) break;
    }
    lastColour = chosen;
    return chosen;
}
