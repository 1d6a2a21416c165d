// What every graphic pick shares: the cursor record written by cursor tracking and read by the
// pickers, the pick modes and the codes of the rubber-band and region shapes. The records
// themselves live in pick_feedback.cpp (cursor, anchors) and pick_field.cpp (mode, flags).
#pragma once
#include <cstdint>

struct PickCursor {
    double x, y, z;             // global model position after snapping
    double vx, vy;              // view-plane position in the cursor's view
    int32_t px, py;             // client pixels of the view window
    double percentX, percentY;  // position as a percentage of the window's width and height
    int32_t viewId;
    int32_t groupLimit;                                // the group the view shows, else 0
    int32_t snappedId;                                 // point or node found by the snap, negative when none
    int32_t highlightType, highlightSet, highlightId;  // the pre-highlight, all 0 for none
};

enum PickMode : uint8_t { PICK_NORMAL = 0, PICK_QUERY = 1, PICK_FRONT = 2 };

enum : int32_t {
    SHAPE_NONE = 0,
    SHAPE_BOX = 1,
    SHAPE_ARROW = 2,
    SHAPE_POLYLINE = 4,
    SHAPE_DRAG_BOX = 8,
    SHAPE_DRAG_CIRCLE = 9,
    SHAPE_VECTOR_TO_CURSOR = 10,
    SHAPE_VECTOR_AT_CURSOR_CSYS = 11,
    SHAPE_VECTOR_AT_CURSOR = 12,
    SHAPE_VECTOR_BISECTOR = 13,
    SHAPE_VECTOR_NORMAL = 14,
    SHAPE_VECTOR_TANGENT = 15,
    SHAPE_PLANE_CROSS = 20,
    SHAPE_PLANE_AT_CURSOR = 21,
    SHAPE_PLANE_BISECTOR = 22,
    SHAPE_PLANE_TOWARD_CURSOR = 23,
    SHAPE_REGION_POLYGON = 30,
    SHAPE_REGION_FREEHAND = 31,
    SHAPE_REGION_BOX = 32,
    SHAPE_REGION_CIRCLE = 33,
};

// Region points: at most this many are entered, so that the closing point always fits.
constexpr int32_t PICK_REGION_MAX_POINTS = 998;
constexpr int32_t PICK_REGION_BUFFER_POINTS = 1000;

// Scratch sets of picking: the region result and the candidates, the selected and the excluded
// lists of the open selection.
constexpr int32_t PICK_SET_RESULT = 99999997;
constexpr int32_t PICK_SET_SELECTED = 99999996;
constexpr int32_t PICK_SET_EXCLUDED = 99999994;

constexpr double PICK_FAR = 9.99e30;
