// What the curve drawing code needs of a view: the angle step that sets how many segments an arc
// is drawn with, the polyline buffer of window pixels that B-spline drawing fills, and the
// mapping of view-plane positions to window pixels.
#pragma once
#include <cstdint>

struct ViewPixel {
    int32_t x, y;
};

struct ViewDrawState {
    double angleStep;        // degrees per drawn segment of an arc or circle
    ViewPixel* polyline;     // window pixel points
    int32_t polylineCapacity;
    double scale;            // pixels per view-plane unit
    double originX, originY; // window pixel of the view-plane origin
};

// View-plane (x, y) to window pixels; y grows downward in the window.
void View_ModelToScreen(const ViewDrawState* view, double x, double y, int32_t* px, int32_t* py);
