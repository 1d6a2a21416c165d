// The results entries a view's drawing calls: preparing the display tables before the renderer,
// and the freebody marks, maximum and minimum labels, contour legend, view legend and post titles
// after it. The results
// subsystem installs them at start-up; unset entries leave a plain model picture.
#pragma once
#include <cstdint>

struct ViewDrawState;
struct ViewRecord;

struct ViewPostHooks {
    // Builds the display tables of the view for frame `frame` (view is the working copy the draw
    // state points at); false when the user aborted.
    bool (*prepare)(ViewDrawState* ds, ViewRecord* view, int32_t frame);
    void (*freebodyMarks)(ViewDrawState* ds);
    // The maximum and minimum contour values labelled where they occur ("Max Min" labels).
    void (*maxMinMarkers)(ViewDrawState* ds);
    void (*contourLegend)(ViewDrawState* ds);
    void (*viewLegend)(ViewDrawState* ds);
    void (*titles)(ViewDrawState* ds);
};

void View_SetPostHooks(const ViewPostHooks& hooks);
const ViewPostHooks& View_PostHooks();
