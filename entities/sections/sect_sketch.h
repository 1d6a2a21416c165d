// The cross-section sketch: the outline of a section drawn to scale in a picture, with its element
// axes from the centroid, the centroid mark and the chosen recovery and reference points.
#pragma once
#include <cstdint>

#include "entities/sections/sect_shapes.h"
#include "platform/gdi/gdi.h"

// Draws the work's outline into the rectangle (0, 0)-(width, height) of dc: black on light grey
// for valid entries, grey on white (no labels) for invalid ones. The centroid comes from the
// work's result (the origin for shape 15).
void Section_DrawSketch(HDC dc, int32_t width, int32_t height, const SectionWork* w, int32_t shape, bool valid);
// An arrow from (x0, y0) to (x1, y1) with a filled head in the selected brush.
void Section_SketchArrow(HDC dc, int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// A label whose bottom-left corner (top-right with rightAligned) lies offset - 1 pixels right of
// and above (x, y), in the fixed system font, transparent.
void Section_SketchLabel(HDC dc, int32_t x, int32_t y, int32_t offset, const char* text, bool rightAligned);
