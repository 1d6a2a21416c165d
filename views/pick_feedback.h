// Cursor tracking and rubber-band feedback in the view windows: the cursor record, the four
// anchors, the shape shown in exclusive-or mode (erased by drawing it again) and the region
// points of the Pick menu's shapes. Owns RubberBandState.
#pragma once
#include <cstdint>

#include "input/pick_types.h"
#include "platform/win/win_defs.h"

struct ViewDrawState;

struct RubberBandState {
    PickCursor cursor;
    PickCursor anchors[4];
    int32_t anchorCount;
    int32_t shapeCode;    // the shape every mouse move draws; 0 none
    int32_t cornerIndex;  // shape 4: the corner the cursor stands in for
    // the shape on the screen, drawn again to erase it
    uint8_t shown;
    int32_t shownCode;
    HWND shownWindow;
    WPARAM shownW;
    LPARAM shownL;
    // region points: pixels, then view-plane points once finished
    uint8_t regionActive;
    int32_t regionCount;
    int32_t regionPixels[PICK_REGION_BUFFER_POINTS][2];
    double regionPlane[PICK_REGION_BUFFER_POINTS][2];
    int32_t pixelBox[4];  // min x, max x, min y, max y
    double planeBox[4];
    HWND regionWindow;
};
RubberBandState& Pick_Feedback();
PickCursor& Pick_Cursor();

void Pick_TrackCursor(HWND view, int32_t x, int32_t y, bool coordinatesOnly);
void Pick_OnMouseMove(HWND view, WPARAM ignored, LPARAM l);
void Pick_CursorFromModelPoint(ViewDrawState* ds, double x, double y, double z);
void Pick_SetCursorAtPoint(HWND view, double x, double y, double z);
void Pick_SaveAnchor(int32_t n);
void Pick_DrawShape(bool newShape, int32_t code, HWND view, WPARAM w, LPARAM l);
void Pick_EraseShape();
void Pick_ResetShapes();
void Pick_SetShape(int32_t code);
// Region points of the Pick menu's shapes exist between these two calls.
void Pick_BeginRegion(int32_t code);
void Pick_EndRegion();
void Pick_AddPolygonPoint(HWND view, WPARAM w, LPARAM l);
// The point of the curve whose projection lies nearest the cursor's pixel: into the cursor's X,
// Y, Z. False, leaving them as they were, when the curve cannot be read or evaluated.
bool Pick_NearestCurvePoint(ViewDrawState* ds, int32_t curveId, PickCursor* record);

// The installer of the dialogs' feedback hooks (plane and vector dialogs).
void Pick_InstallFeedbackHooks();

void Pick_FeedbackReset();
