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
    VIEW_ITEM_CSYS = 1,
    VIEW_ITEM_POINT = 2,
    VIEW_ITEM_CURVE = 3,
    VIEW_ITEM_SURFACE = 4,
    VIEW_ITEM_VOLUME = 5,
    VIEW_ITEM_TEXT = 6,
    VIEW_ITEM_NODE = 7,
    VIEW_ITEM_NODE_PERM = 8,
    VIEW_ITEM_ELEMENT = 9,
    VIEW_ITEM_CONSTRAINT = 20,
    VIEW_ITEM_CONSTRAINT_EQ = 21,
    VIEW_ITEM_FREE_EDGE = 22,
    VIEW_ITEM_BOUNDARY = 27,
    VIEW_ITEM_PERSPECTIVE = 29,
    VIEW_ITEM_STEREO = 30,
    VIEW_ITEM_VIEW_LEGEND = 31,
    VIEW_ITEM_VIEW_AXES = 32,
    VIEW_ITEM_ORIGIN = 33,
    VIEW_ITEM_WORKPLANE = 34,
    VIEW_ITEM_GRID = 35,
    VIEW_ITEM_CLIP_PLANES = 36,
    VIEW_ITEM_SYMBOLS = 37,
    VIEW_ITEM_ASPECT = 38,
    VIEW_ITEM_POST_TITLES = 40,
    VIEW_ITEM_DEFORMED_STYLE = 41,
    VIEW_ITEM_ANIMATED_STYLE = 43,
    VIEW_ITEM_UNDEFORMED_MODEL = 45,
    VIEW_ITEM_CONTOUR_STYLE = 46,
    VIEW_ITEM_CONTOUR_LEVELS = 47,
    VIEW_ITEM_CONTOUR_LEGEND = 48,
    VIEW_ITEM_XY_AXES_STYLE = 54,
    VIEW_ITEM_TRACE_STYLE = 74,
    VIEW_ITEM_ISOSURFACE = 76,
    VIEW_ITEM_RENDER_OPTIONS = 77,
    VIEW_ITEM_CONTACT_SEGMENT = 79,
};
constexpr int32_t VIEW_FONT_CODES = 16;             // fonts the drawing builds; a code selects code mod 16
constexpr int32_t VIEW_LABEL_FONT_CODES = 77;       // label font codes 0..76: 11 families by 7 sizes
constexpr int32_t VIEW_CONTOUR_LABELS_MAX_MIN = 2;  // "Contour/Criteria Style" label mode "Max Min"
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
// Recomputed from nodes, points, coordinate-system origins and placed texts; an empty or flat
// model is padded, and a padded box marks itself out of date instead of growing.
void View_ComputeModelExtents();
void View_GrowModelExtents(double x, double y, double z);
// One twentieth of the model size rounded by powers of ten (1.0 without an up-to-date box); the
// X and Y grid and the ruler spacing of an "Automatic" workplane take it.
double View_ComputeExtentStep();
