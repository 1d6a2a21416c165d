// Fuzzes the palette (*.PAL) and contour palette (*.CNT) readers on arbitrary file contents: no
// read beyond a buffer, at most 64 contour entries, and a palette file that is refused leaves
// every palette entry as it was.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "core/msg/message_output.h"
#include "platform/gdi/gdi.h"
#include "platform/win/win.h"
#include "views/color_palette.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Win_SetHeadlessQuiet(true);  // headless boxes answered as before, without a line each
    Msg_SetConsoleEcho(false);   // and the refusal of a file, without a line each
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static std::string path = "/tmp/tarko_fuzz_palette_" + std::to_string(getpid()) + ".pal";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return 0;
    std::fwrite(data, 1, size, f);
    std::fclose(f);

    if (!Color_PaletteExists() && !Color_CreatePalette("", "")) return 0;
    PALETTEENTRY before[COLOR_PALETTE_SIZE];
    GetPaletteEntries(Color_Palette(), 0, COLOR_PALETTE_SIZE, before);
    if (!Color_LoadPaletteFile(0, path.c_str())) {
        PALETTEENTRY after[COLOR_PALETTE_SIZE];
        GetPaletteEntries(Color_Palette(), 0, COLOR_PALETTE_SIZE, after);
        if (std::memcmp(before, after, sizeof before) != 0) std::abort();
    }
    Color_LoadContourPalette(0, path.c_str());
    if (Color_ContourCount() < 0 || Color_ContourCount() > COLOR_CONTOUR_MAX) std::abort();
    return 0;
}
