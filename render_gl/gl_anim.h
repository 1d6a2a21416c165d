// Animation frames of the OpenGL views: the deformation factor of each frame by animation mode,
// whether a window's frames may be kept as display lists (never over the label-font lists of its
// context), their release, and the value-coloured triangles the frames and still pictures draw.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct ViewRecord;

// Factor of frame i by the view's animation mode; a view of fewer than two frames counts as two,
// and a mode outside 0..7 gives 0.
double Gl_AnimFrameFactor(const ViewRecord* view, int32_t frame);
// Whether count frame lists from first stay clear of the label-font lists; when they would not,
// the frames are kept as bitmaps in the frame store instead.
bool Gl_FrameListsFit(int32_t first, int32_t count);
// Frees the count frame lists of a slot.
void Gl_DeleteFrameLists(int32_t slot, int32_t count);
// Draws the triangle list by value colour (or texture), culling and lighting off meanwhile.
void Gl_DrawValueTriangles(ViewDrawState* ds);

// Draws every frame of an Animate view once and keeps it as display list (first animation list
// of the window + frame) when frameLists is set, else as a bitmap of the window's frame store.
// Stops after the current frame when the user aborts; the frames built so far stay.
void Gl_BuildAnimationFrames(ViewDrawState* ds, HWND window, bool frameLists);
// The same for Animate-MultiSet: one frame per output set of the walk, at factor 1; a set without
// the data the picture needs gives an empty frame. False when the user aborted.
bool Gl_BuildMultiSetFrames(ViewDrawState* ds, HWND window, bool frameLists);
// Shows frame list `frame` of a window slot from the slot's stored projection; false when the
// slot has no window or context.
bool Gl_PlayAnimationFrame(int32_t slot, int32_t frame);
