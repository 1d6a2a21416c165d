// The OpenGL module: loaded at start-up, freed at exit, and its per-window state kept in the same
// slot order as the view windows. This first form has no module to load: every view is drawn by
// the other renderer; the dirty marks and the slot order are kept so that views stay in step.
#pragma once
#include <cstdint>

bool Gl_LoadModule();
// Frees the module; only with exit set (a model restart keeps it).
void Gl_UnloadModule(bool exit);
bool Gl_ModuleLoaded();

// Dirty marks of a view's cached OpenGL data (model, depth, post, free, section cut).
enum : uint8_t {
    GL_DIRTY_MODEL = 1,
    GL_DIRTY_DEPTH = 2,
    GL_DIRTY_POST = 4,
    GL_DIRTY_FREE = 8,
    GL_DIRTY_SECTION = 16,
    GL_DIRTY_ALL = 31,
};
constexpr int32_t GL_WINDOW_SLOTS = 20;
// ORs the marks into the slot of the view's window (the caller names the slot); with removeWindow
// the slot's marks are cleared instead.
void Gl_MarkDirty(int32_t viewId, bool removeWindow, bool mark, uint8_t marks);
// Slot order follows the view windows: insert at 0 (old count), remove, move to the front.
void Gl_InsertSlot(int32_t oldCount);
void Gl_RemoveSlot(int32_t slot);
void Gl_MoveSlotToFront(int32_t slot);
// The view shown in each slot, for the marks (set by the view window table).
void Gl_SetSlotView(int32_t slot, int32_t viewId);
uint8_t Gl_DirtyMarks(int32_t slot);
void Gl_Reset();

// The live frames of the dynamic section cut and isosurface: entry points of the module, none
// while no module is loaded (the frames are then not drawn). record is the ViewRecord the
// command works on.
struct GlDynamicEntries {
    bool (*prepareSectionCut)(int32_t viewId, const void* record);
    bool (*buildContourData)(int32_t viewId, void* record, double factor);
    bool (*prepareIsoSurface)(int32_t viewId, const void* record, int32_t vector);
    void (*sectionFrame)(int32_t viewId, double value);
    void (*isoSurfaceFrame)(int32_t viewId, double value);
};
const GlDynamicEntries* Gl_DynamicEntries();
void Gl_SetDynamicEntries(const GlDynamicEntries* entries);  // null: none
