// The frame walk of an animated results view: the deformation factor of each animation frame by
// the view's animation mode, and the trace positions of one frame (table 99, one set per frame).
// The frame store and playback of the view windows build on these.
#pragma once
#include <cstdint>

#include "core/records/post_display_tables.h"

struct ViewDrawState;
struct ViewRecord;

// Bits of the animation mode (the "Animated Style" item's label mode, 0-7).
enum : int32_t { ANIM_MODE_POSITIVE_ONLY = 1, ANIM_MODE_HALF_CYCLE = 2, ANIM_MODE_SINE = 4 };

// Factor by which frame i (0 .. anim_frames - 1) multiplies the view's deformation.
double Anim_FrameFactor(const ViewRecord* view, int32_t frame);

// Writes the view-plane positions of the view's trace nodes (every node, one node, or a group's
// nodes by trace_mode) as deformed in frame `frame` into set frame + 1 of the trace table.
void View_StoreTraceFrame(ViewDrawState* ds, int32_t frame);
