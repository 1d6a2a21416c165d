// The view record's defaults and its small operations: the draw-item table, the defaults of a new
// view (library entry first), the repair of a record copy before drawing, saving the position,
// centring on the model, the companion of a paired ply vector and the model extents box.
#pragma once
#include <cstdint>

struct ViewRecord;

// One row of the draw-item table: View Options label, category (0..2, -1 none) and place in it,
// and the values of a new view.
struct ViewDrawItem {
    const char* label;
    int8_t category;
    int8_t place;
    uint8_t draw;
    uint8_t labelMode;
    uint8_t colorMode;
    uint16_t color;
};

enum : int32_t {
    VIEW_ITEM_LABELS = 0,
    VIEW_ITEM_PERSPECTIVE = 29,
    VIEW_ITEM_ORIGIN = 33,
    VIEW_ITEM_WORKPLANE = 34,
    VIEW_ITEM_SYMBOLS = 37,
    VIEW_ITEM_DEFORMED_STYLE = 41,
    VIEW_ITEM_CONTOUR_LEVELS = 47,
    VIEW_ITEM_XY_AXES_STYLE = 54,
    VIEW_ITEM_RENDER_OPTIONS = 77,
};
constexpr int32_t VIEW_FONT_CODES = 16;      // label font codes 0..15
constexpr int32_t VIEW_MAX_CONTOUR_LEVELS = 10;

const ViewDrawItem* View_DrawItem(int32_t item);  // nullptr outside 0..89

void View_InitDefault(ViewRecord* view, int32_t fromLibrary);
// Brings a record read from a file into the ranges its readers rely on: titles terminated, counts
// and indexes clamped. Returns true when nothing had to change.
bool View_SanitizeRecord(ViewRecord* view);
void View_ValidateSettings(ViewRecord* view, bool quickDraw, bool keepDeform);
void View_SavePosition(ViewRecord* view);
void View_CenterOnModel(ViewRecord* view);
bool View_PairedPlyVectorOffset(int32_t vectorId, int32_t* offset, int32_t* secondOfPair);

// The model extents box (x min, x max, y min, y max, z min, z max) of the model header.
void View_ComputeModelExtents();
void View_GrowModelExtents(double x, double y, double z);
