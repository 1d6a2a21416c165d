// Setting up and ending one drawing into a view (screen, metafile, printer or clipboard): the
// draw state, the decorations drawn before and after the entities, the abort poll of long
// drawings, and the text and label primitives every renderer uses. Also owns each view window's
// private device context (a raster of the window's client size), which the paint path shows.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ViewRecord;
typedef struct HDC__* HDC;

// The window's own device context (the window layer's raster, kept at the client size).
HDC View_WindowDC(HWND window);

int32_t View_BeginDraw(HWND window, ViewDrawState* ds, ViewRecord* record, bool read);
// pass: -1 none, 0 and 2 first passes, 1 and 3 second passes (2 and 3 the stereo eyes).
void View_SetupDrawState(HWND window, HDC dc, ViewDrawState* ds, int32_t viewId, ViewRecord* record, int32_t deviceKind,
                         bool quick, int32_t quickKind, int32_t pass);
// right and bottom are exclusive.
void View_SetupWindowScale(ViewDrawState* ds, int32_t left, int32_t top, int32_t right, int32_t bottom);
void View_EndDraw(HWND window, ViewDrawState* ds);
bool View_DrawBackground(HWND window, ViewDrawState* ds);
bool View_DrawOverlays(HWND window, ViewDrawState* ds);
void View_ExtendGroupList(ViewDrawState* ds, int32_t category, int32_t* savedSet);
void View_RestoreGroupList(ViewDrawState* ds, int32_t category, int32_t* savedSet);

void View_SetKeyAbort(bool allow);
bool View_PollAbort(uint8_t* abortFlag, int32_t quickKind);
bool View_AskAbort(uint8_t* abortFlag, int32_t quickKind);
// An axes-only request of the next paint (View_Redraw's third argument).
void View_SetAxesOnlyRequest(bool on);

void View_TextExtent(ViewDrawState* ds, const char* text, int32_t length, SIZE* out);
void View_SelectFont(ViewDrawState* ds, int32_t fontCode);
// Alignment: horizontal 0 centred, 1 left edge on x, 2 right edge; vertical 0 centred, 1 top, 2
// bottom. Colours are device colours.
bool View_DrawText(ViewDrawState* ds, const char* text, int32_t x, int32_t y, uint32_t entityColor, uint32_t labelColor,
                   int32_t fontCode, int32_t alignH, int32_t alignV);
// Colour words: the label colour, and the entity colour or 0xFFFF for the same.
void View_DrawIdLabel(ViewDrawState* ds, char prefix, int32_t id, int32_t x, int32_t y, uint16_t labelWord,
                      uint16_t entityWord, int32_t fontCode, int32_t alignH, int32_t alignV);
void View_DrawValueLabel(ViewDrawState* ds, double value, int32_t width, int32_t digits, int32_t x, int32_t y,
                         uint16_t labelWord, uint16_t entityWord, int32_t fontCode, int32_t alignH, int32_t alignV);
// The window box View_DrawValueLabel fills with the same value, place, font and alignment.
RECT View_ValueLabelBox(ViewDrawState* ds, double value, int32_t width, int32_t digits, int32_t x, int32_t y,
                        int32_t fontCode, int32_t alignH, int32_t alignV);
void View_DrawValueIdLabel(ViewDrawState* ds, double value, int32_t id, int32_t width, int32_t digits, int32_t x,
                           int32_t y, uint16_t labelWord, uint16_t entityWord, int32_t fontCode, int32_t alignH,
                           int32_t alignV);
// Union of the client rectangles of all view windows in screen coordinates; empty without any.
void View_ModelWindowsRect(RECT* out);

void View_DrawReset();
