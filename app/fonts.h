// Fonts of everything the program draws itself: a face with a point size, or a font code that
// picks one of eleven families (three faces tried in turn) and seven sizes. Owns the two
// localised face names of the string table.
#pragma once
#include <cstdint>

#include "platform/gdi/gdi.h"

constexpr int32_t FONT_CODE_COUNT = 77;  // codes 0 to 76: family = code / 7, size index = code % 7
constexpr int32_t FONT_FACE_SIZE = 32;

// Device kinds: 1 and 3 scale the size to 480 device lines (views); others by logical pixels per
// inch as points; kind 2 (printers) looks the faces up on the given device.
enum : int32_t { FONT_KIND_SCREEN = 0, FONT_KIND_VIEW = 1, FONT_KIND_PRINTER = 2, FONT_KIND_VIEW_METAFILE = 3 };

// With a face: size is its point size. Without one: the code picks family and size and size
// multiplies the code's point size. Null on failure.
HFONT App_CreateFont(int32_t kind, HDC dc, const char* face, double size, int32_t code);
// The installed face of the code's family (face: FONT_FACE_SIZE bytes), its pitch-and-family
// byte and point size; false when none of the family's faces is installed (the GUI font's face).
bool App_FindFontFace(HDC dc, int32_t code, char* face, uint8_t* pitchFamily, int32_t* points);
// The first of three faces installed (matched by prefix, without regard to case): its full name
// in face; face1 when none is.
bool App_FindInstalledFace(HDC dc, char* face, const char* face1, const char* face2, const char* face3);
uint8_t App_FontPitchFamily(HDC dc, const char* face);
uint8_t App_FontCharSet(HDC dc, const char* face);
// Enumeration callback filling a combo box (lParam): face lists 19523, 19524 and 19527 get face
// names, size lists 19525 and 19526 heights; no duplicates, no symbol fonts.
int App_FillFontCombo(const LOGFONT* lf, const TEXTMETRIC* tm, DWORD fontType, intptr_t lParam);
// The point size of a size index (0 to 6).
int32_t App_FontPoints(int32_t sizeIndex);

void Fonts_Reset();
