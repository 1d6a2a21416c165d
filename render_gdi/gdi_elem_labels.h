// Marks at an element's centroid: its ID, property, material, type or layer labels and its
// criteria value; the normal arrow of a planar element; and its material orientation arrow.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;

void Gdi_DrawElementLabels(ViewDrawState* ds, int32_t elementId, uint16_t colorWord, const ElementRecord* element,
                           int32_t x, int32_t y, uint8_t criteriaPass, double criteriaValue);
bool Gdi_DrawElementNormal(ViewDrawState* ds, const ElementRecord* element, const double centroid[3], uint32_t color,
                           int32_t style);
bool Gdi_DrawMaterialOrientation(ViewDrawState* ds, const ElementRecord* element, const double centroid[3],
                                 uint32_t color, int32_t style);
