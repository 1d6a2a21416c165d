// Animation frames of the OpenGL views: the deformation factor of each frame by animation mode,
// whether a window's frames may be kept as display lists (never over the label-font lists of its
// context), their release, and the value-coloured triangles the frames and still pictures draw.
#pragma once
#include <cstdint>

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
