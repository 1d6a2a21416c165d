// The OpenGL module's loading and its per-window slots.
#include "render_gl/gl_module.h"

#include <cstring>

namespace {

struct GlState {
    int32_t views[GL_WINDOW_SLOTS];
    uint8_t dirty[GL_WINDOW_SLOTS];
};
GlState s_gl;
GlDynamicEntries s_dynamic;

}  // namespace

bool Gl_LoadModule() { return true; }
void Gl_UnloadModule(bool) {}
bool Gl_ModuleLoaded() { return false; }

void Gl_MarkDirty(int32_t viewId, bool removeWindow, bool mark, uint8_t marks)
{
    for (int32_t i = 0; i < GL_WINDOW_SLOTS; i++) {
        if (viewId == 0 || s_gl.views[i] != viewId) continue;
        if (removeWindow) s_gl.dirty[i] = 0;
        else if (mark) s_gl.dirty[i] |= marks;
        else s_gl.dirty[i] &= static_cast<uint8_t>(~marks);
    }
}

void Gl_InsertSlot(int32_t oldCount)
{
    if (oldCount >= GL_WINDOW_SLOTS) oldCount = GL_WINDOW_SLOTS - 1;
    for (int32_t i = oldCount; i > 0; i--) {
        s_gl.views[i] = s_gl.views[i - 1];
        s_gl.dirty[i] = s_gl.dirty[i - 1];
    }
    s_gl.views[0] = 0;
    s_gl.dirty[0] = GL_DIRTY_ALL;
}

void Gl_RemoveSlot(int32_t slot)
{
    if (slot < 0 || slot >= GL_WINDOW_SLOTS) return;
    for (int32_t i = slot; i < GL_WINDOW_SLOTS - 1; i++) {
        s_gl.views[i] = s_gl.views[i + 1];
        s_gl.dirty[i] = s_gl.dirty[i + 1];
    }
    s_gl.views[GL_WINDOW_SLOTS - 1] = 0;
    s_gl.dirty[GL_WINDOW_SLOTS - 1] = 0;
}

void Gl_MoveSlotToFront(int32_t slot)
{
    if (slot <= 0 || slot >= GL_WINDOW_SLOTS) return;
    const int32_t v = s_gl.views[slot];
    const uint8_t d = s_gl.dirty[slot];
    for (int32_t i = slot; i > 0; i--) {
        s_gl.views[i] = s_gl.views[i - 1];
        s_gl.dirty[i] = s_gl.dirty[i - 1];
    }
    s_gl.views[0] = v;
    s_gl.dirty[0] = d;
}

void Gl_SetSlotView(int32_t slot, int32_t viewId)
{
    if (slot >= 0 && slot < GL_WINDOW_SLOTS) s_gl.views[slot] = viewId;
}

uint8_t Gl_DirtyMarks(int32_t slot) { return slot >= 0 && slot < GL_WINDOW_SLOTS ? s_gl.dirty[slot] : 0; }
void Gl_Reset() { s_gl = GlState{}; }

const GlDynamicEntries* Gl_DynamicEntries() { return &s_dynamic; }
void Gl_SetDynamicEntries(const GlDynamicEntries* entries) { s_dynamic = entries ? *entries : GlDynamicEntries{}; }
