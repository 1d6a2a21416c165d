// The state of one drawing into a view: the device, the drawing area, the scales and offsets of
// the window mapping, the projected model box, perspective depths, the view matrix, and the pens,
// brushes, fonts and work memory the drawing holds until it ends. Filled when drawing of a view
// begins (views/view_draw.h); the projection reads it and never changes it.
#pragma once
#include <cstdint>

#include "core/records/output_record.h"
#include "platform/win/win_defs.h"

struct ViewRecord;
struct GroupRecord;
typedef struct HGDIOBJ__* HGDIOBJ;
typedef struct HDC__* HDC;

struct ViewDrawState {
    int32_t viewId;
    uint8_t newView;
    uint8_t abortFlag;
    uint8_t changesOnly;
    uint8_t newEntity;
    uint8_t pollMode;    // quick-draw kind: 0 changes, 1 View Show, 2 highlight (never polls)
    int32_t deviceKind;  // 0 screen, 1 metafile, 2 printer, 3 bitmap
    int32_t deviceScale;
    int32_t winLeft, winRight, winTop, winBottom;  // inclusive
    int32_t winWidth, winHeight, winShort;
    int32_t pixCenterX, pixCenterY;
    double pixOffsetX, pixOffsetY;
    int32_t symbolSize;
    int32_t textHeight;
    double aspect;
    double modelDiagonal;
    double xScale, yScale;  // window units per model unit
    double center[3];       // view-plane centre (u, v, w)
    double light[3];
    double modelBox[6];  // u min, u max, v min, v max, w min, w max
    double clipBox[6];
    double vanishDepth, nearDepth;
    double stereoShift;
    double matrix[9];  // row by row; the third row is the viewing direction
    double deformLength;
    double frameFactor;
    double symbolLength;
    const ViewRecord* view;
    OutputVectorRecord deformVector;

    // ---- the drawing's own objects and flags
    uint8_t firstPass, secondPass;
    uint8_t groupShown, traceData;
    int32_t savedRop;     // mix mode before a highlight drawing
    double segmentAngle;  // degrees per chord of curve display
    int32_t pointBufferSize;
    int32_t* pointBuffer;  // pairs of window coordinates; null when not allocated
    const GroupRecord* group;
    HWND window;
    HDC dc;        // the context drawn into
    HDC windowDc;  // the window's own context (measuring, capabilities)
    HGDIOBJ palette;
    HGDIOBJ pen;
    uint32_t penColor;
    int32_t penStyle;
    uint8_t penOwned, penValid;
    uint8_t fillOwned, overlayInUse, patternOverlay, brushValid;
    HGDIOBJ fillBrush, overlayBrush;
    uint32_t brushColor;
    int32_t fillType;
    HGDIOBJ drawFont, measureFont;
    int32_t fontCode;  // -1 before a font is selected

    // ---- element drawing and animation
    uint8_t facesTried, facesCulled;  // faces of the element being drawn: tested, culled
    int32_t firstOutputSet;           // first output set of the animation or trace
    int32_t currentFrame;             // frame of the animation being drawn
    int32_t savedGroupLists[2];       // the group's curve and surface lists while solids extend them

    // ---- load symbol scaling (filled before a draw when loads are scaled by magnitude)
    float loadMaxMagnitude[50];  // largest magnitude of each load scale slot; slot 0 unused
    double loadMinFraction;      // length fraction of a vanishing load: max(Min Scale / 100, 0.01)
};
