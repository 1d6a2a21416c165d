// The one-click post-processing commands: deformed and contour style switches, stepping the output
// set or contour vector, and the active-group toggle. Each acts on the active view, or on every open
// view with the All Views flag, and ends with one regeneration.
#pragma once
#include <cstdint>

// Messages of the commands (strings of views.rc).
enum : int32_t {
    VIEW_MSG_NO_POST_DATA = 27700,  // "No Data Available for Postprocessing."
    VIEW_MSG_NO_REQUESTED = 27701,  // "Requested Output Data does not Exist."
};

// style: a deform_style value (0 none, 1 deformed, 2 animate, ...).
void View_SetDeformedStyle(int32_t style);
// style: a contour_style value (0 none, 1 contour, 2 criteria, ...).
void View_SetContourStyle(int32_t style);
// setStep / vectorStep: above 0 the next used ID, below 0 the previous one, 0 leaves it alone.
void View_StepOutput(int32_t setStep, int32_t vectorStep);
// Whole model when the active view shows a group, else the active group; every walked view alike.
void View_ToggleActiveGroup();

// The contour vector a view without its own output data starts with in the given output set:
// 7033, else 60031, else the first vector at or above 6000; 0 when the set holds none of them.
int32_t View_DefaultContourVector(int32_t outputSet);
