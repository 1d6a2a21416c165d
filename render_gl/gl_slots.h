// Per-window OpenGL state: 20 slots in the order of the view windows (slot 0 the active one),
// each with its rendering context, display-list numbers, rebuild flags, last lists, viewport and
// projection values; the marks that make a window rebuild its lists; and the small helpers every
// OpenGL drawer shares (palette colours, block release).
#pragma once
#include <cstdint>

#include "views/view_gl_hooks.h"

struct ViewDrawState;

constexpr int32_t GL_WINDOW_SLOTS = 20;
constexpr int32_t GL_LIST_KINDS = 19;
constexpr int32_t GL_FONT_LIST_BASE = 10000;  // glyph lists 10000..10254 of every context

// Display-list kinds (index into GlSlotState::lists).
enum : int32_t {
    GL_LIST_MODEL = 0,
    GL_LIST_DEFORMED,
    GL_LIST_EDGES,
    GL_LIST_DEFORMED_EDGES,
    GL_LIST_LOADS,
    GL_LIST_GEOMETRY_LOADS,
    GL_LIST_CONSTRAINTS,
    GL_LIST_NODES,
    GL_LIST_OUTLINES,
    GL_LIST_FACETS,
    GL_LIST_FACET_EDGES,
    GL_LIST_CURVES,
    GL_LIST_POINTS,
    GL_LIST_FREE_EDGES,
    GL_LIST_ISOSURFACES,
    GL_LIST_ANIMATION,
    GL_LIST_SECTION_CUT,
    GL_LIST_ISOSURFACE_FRAME,
    GL_LIST_NODE_CURVES,
};

// The rebuild flags of a window; their bits in the flag argument of Gl_MarkDirty are the
// GL_DIRTY_* classes of views/view_gl_hooks.h (in the order the cache invalidation passes its own
// five classes on).
struct GlRebuildFlags {
    uint8_t nodeElem, surface, faceList, spare1, spare2;
};

struct GlSlotState {
    void* context;       // rendering context, null when none
    uint8_t hasContext;  // made by a completed render
    uint8_t listsValid;  // the lists hold the current picture
    GlRebuildFlags rebuild;
    int32_t lists[GL_LIST_KINDS];
    int32_t currentLists[4];  // model, edges, first and second overlay of the last picture
    uint8_t section;          // the last build drew a section cut
    int32_t viewport[4];      // x, y, width, height
    float halfWidth, halfHeight, depthOffset, depthUnit;
    float center[3];
    double angles[3];
    double sectionPlane[4];
    int32_t viewId;  // the view shown in the slot's window (0 none)
};

// Slot s (0..19); null outside.
GlSlotState* Gl_Slot(int32_t s);
void Gl_InitListNumbers();
void Gl_InsertSlot(int32_t oldCount);
void Gl_RemoveSlot(int32_t slot);
void Gl_MoveSlotToFront(int32_t slot);
// The view shown in each slot (set by the view window table after every move).
void Gl_SetSlotView(int32_t slot, int32_t viewId);
// The slot's rebuild flags as GL_DIRTY_* bits.
uint8_t Gl_DirtyMarks(int32_t slot);

// With invalidate or deleteContext: ORs the flags into the rebuild flags of the view's window and
// invalidates its lists; with deleteContext also deletes the window's context (and frees the
// shared model cache when no other window has one). Nothing while no module is loaded or the
// view is shown in no window.
void Gl_MarkDirty(int32_t viewId, bool deleteContext, bool invalidate, uint8_t flags);
// Deletes every slot's context (the module is about to be freed).
void Gl_ReleaseAllContexts();

// The model centre the drawers subtract, and the slot whose projection set it.
const float* Gl_CurrentCenter();
double* Gl_CurrentAngles();
void Gl_SelectSlotState(int32_t slot);

// Frees the shared model cache; installed by its owner (none: nothing to free).
void Gl_SetModelCacheFree(void (*freeCache)());

// Palette entry (low byte of the word, modulo 150) of the draw state's palette as 0..1 floats.
void Gl_ColorRgb(const ViewDrawState* ds, uint32_t colorWord, float* red, float* green, float* blue);
// Frees a block from Gl_AllocByteArray (when handle is set) and clears both variables.
void Gl_FreeArray(void** pointer, void** handle);
// Called for each record about to be deleted; the OpenGL caches keep nothing to drop per record.
void Gl_EmptyHook(int32_t entityType, int32_t id);
void Gl_Reset();
