// The state of one drawing into a view: the device, the drawing area, the scales and offsets of
// the window mapping, the projected model box, perspective depths and the view matrix. Filled
// when drawing of a view begins; the projection reads it and never changes it.
#pragma once
#include <cstdint>

#include "core/records/output_record.h"

struct ViewRecord;

// A window pixel of a polyline the curve drawing code fills.
struct ViewPixel {
    int32_t x, y;
};

struct ViewDrawState {
    int32_t viewId;
    uint8_t newView;
    uint8_t abortFlag;
    uint8_t changesOnly;
    uint8_t newEntity;
    uint8_t pollMode;
    int32_t deviceKind;       // 0 screen, 1 metafile, 2 printer, 3 bitmap
    int32_t deviceScale;
    int32_t winLeft, winRight, winTop, winBottom;  // inclusive
    int32_t winWidth, winHeight, winShort;
    int32_t pixCenterX, pixCenterY;
    double pixOffsetX, pixOffsetY;
    int32_t symbolSize;
    int32_t textHeight;
    double aspect;
    double modelDiagonal;
    double xScale, yScale;     // window units per model unit
    double center[3];          // view-plane centre (u, v, w)
    double light[3];
    double modelBox[6];        // u min, u max, v min, v max, w min, w max
    double clipBox[6];
    double vanishDepth, nearDepth;
    double stereoShift;
    double matrix[9];          // row by row; the third row is the viewing direction
    double deformLength;
    double frameFactor;
    double symbolLength;
    const ViewRecord* view;
    OutputVectorRecord deformVector;
    // curve drawing: degrees per drawn segment of an arc or circle, and the polyline buffer of
    // window pixels that B-spline drawing fills
    double angleStep;
    ViewPixel* polyline;
    int32_t polylineCapacity;
};
