// The program palette: 150 colours for the whole run (its layout and the colour words' device
// colours are in core/util/color_words.h), pattern brushes, the print adjustment, the palette file
// (*.PAL), the user contour palette with its file (*.CNT) and contour level colours, and the dialogs.
#pragma once
#include <cstdint>

#include "core/msg/strings_common.h"
#include "core/util/color_words.h"
#include "platform/win/win_defs.h"

// Drawing-layer handles (platform/gdi/gdi.h), named here so that the header does not pull in both
// layers' constants.
typedef struct HGDIOBJ__* HGDIOBJ;
typedef struct HDC__* HDC;

struct ViewDrawState;

bool Color_CreatePalette(const char* paletteFile, const char* contourFile);
void Color_DestroyPalette();
bool Color_PaletteExists();
HGDIOBJ Color_Palette();  // 0 before Color_CreatePalette

HGDIOBJ Color_PatternBrush(HDC dc, HGDIOBJ palette, uint32_t deviceColor, int32_t pattern);
void Color_AdjustPaletteForPrint(HGDIOBJ palette, bool swapBlackWhite, bool monochrome);
// Sets one entry of the program palette (dialogs and the palette file).
void Color_SetEntry(int32_t index, uint8_t red, uint8_t green, uint8_t blue);

bool Color_LoadPaletteFile(HWND dialog, const char* file);
bool Color_SavePaletteFile(const char* file);
bool Color_LoadContourPalette(HWND window, const char* file);
bool Color_SaveContourPalette(const char* file);
int32_t Color_ContourCount();
const uint16_t* Color_ContourEntries();
void Color_SetContourEntries(const uint16_t* words, int32_t count);

// Colour, line style and fill pattern of contour level `level` (1-based) of the view being drawn.
void Color_ContourLevel(const ViewDrawState* ds, int32_t level, uint32_t* rgb, int32_t* lineStyle, int32_t* pattern);

void Color_Reset();  // tests: no palette, empty contour list

// ---- the Color Palette (61) and contour palette (225) dialogs
enum : int32_t {
    COLOR_BTN_COLOR_FIRST = 20101,  // palette entries 0..149
    COLOR_BTN_LINE_FIRST = 20266,   // line styles 0..7
    COLOR_BTN_LINE_LAST = 20273,
    COLOR_SLOT_FIRST = 21001,  // contour list slots 0..63
};
// The word after pressing a colour, pattern or line-style button: only that group's bits change
// (a line style also clears bit 15). Other IDs leave the word as it is.
uint16_t Color_SelectButton(uint16_t word, int32_t buttonId);
// Edits of the user contour list at a current position, as dialog 225 makes them.
struct ColorContourEdit {
    uint16_t words[COLOR_CONTOUR_MAX];
    int32_t count;
    int32_t position;
};
bool Color_ContourInsert(ColorContourEdit* list, uint16_t word);  // false when full
void Color_ContourRemove(ColorContourEdit* list);
void Color_ContourReverse(ColorContourEdit* list);
// Which controls of dialog 225 are enabled for a list of `count` entries.
bool Color_ContourControlEnabled(int32_t count, int32_t controlId);

uint16_t Color_Pick(HWND parent, uint16_t word);
uint16_t Color_PickOrNone(HWND parent, uint16_t word);
bool Color_ContourPaletteDialog(HWND parent);
// Draws one owner-drawn button of dialog 61 or 225 into rect: colour, pattern, line-style and
// contour-slot buttons and the two previews, framed black when they match the current word (the
// current slot in 225), with a focus frame inside.
void Color_DrawButton(HDC dc, const RECT* rect, int32_t id, uint16_t current, const ColorContourEdit* list,
                      bool focused);
