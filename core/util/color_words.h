// Colour words and the program palette's fixed layout: the palette size and flag bits, the default
// entries, and the conversions of a colour word to a device colour and of a device colour to RGB
// through a palette. Pure functions; the palette itself is owned by the views (views/color_palette.h).
#pragma once
#include <cstdint>

// Drawing-layer handle (platform/gdi/gdi.h), named here so that the header does not pull in both
// layers' constants.
typedef struct HGDIOBJ__* HGDIOBJ;

constexpr int32_t COLOR_PALETTE_SIZE = 150;
constexpr int32_t COLOR_CONTOUR_MAX = 64;
constexpr uint16_t COLOR_NONE = 0xFFFF;
constexpr uint32_t COLOR_INDEX_FLAG = 0x01000000u;
constexpr uint32_t COLOR_RELATIVE_FLAG = 0x02000000u;

enum : int32_t {
    COLOR_DEVICE_SCREEN = 0,
    COLOR_DEVICE_METAFILE = 1,
    COLOR_DEVICE_PRINTER = 2,
    COLOR_DEVICE_CLIPBOARD = 3
};

void Color_DefaultRgb(int32_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
uint32_t Color_ToDevice(int32_t deviceKind, HGDIOBJ palette, uint16_t word);
uint32_t Color_ToRgb(HGDIOBJ palette, uint32_t deviceColor);
uint32_t Color_ContrastBW(int32_t deviceKind, HGDIOBJ palette, uint16_t word);
int32_t Color_Complement(uint16_t word);
