// How an element looks before it is drawn: its colour word by the view's colour mode, edge and
// face colours, fill pattern and fill flags, contour and criteria participation and whether it is
// drawn at all; the criteria limit test; and the darkening of planar back sides.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ElementRecord;

// Fill flags: 0 none, GDI_FILL_ON for "Fill On", else a sum of the three bits.
enum : int32_t { GDI_FILL_HIDDEN = 1, GDI_FILL_CONTOUR = 2, GDI_FILL_CRITERIA = 4, GDI_FILL_ON = 255 };

struct GdiElementLook {
    uint32_t edgeColor;
    int32_t edgeStyle;
    uint32_t faceColor;
    int32_t fillPattern;
    int32_t fillFlags;
    uint8_t contour;
    uint8_t visible;
    uint8_t criteriaPass;
    double criteriaValue;
};

uint16_t Gdi_ElementColor(const ViewDrawState* ds, int32_t elementId, const ElementRecord* element,
                          GdiElementLook* look);
bool Gdi_CriteriaPasses(const ViewDrawState* ds, double value);
void Gdi_BackfaceShadeColors(const ViewDrawState* ds, const ElementRecord* element, uint32_t* edgeColor,
                             uint32_t* faceColor);
