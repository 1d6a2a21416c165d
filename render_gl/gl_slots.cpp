// The per-window OpenGL slots and their marks.
#include "render_gl/gl_slots.h"

#include <cstdlib>

#include "render_gl/gl_cut.h"
#include "render_gl/gl_module.h"
#include "views/anim_store.h"
#include "views/color_palette.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_windows.h"
#include "platform/gdi/gdi.h"
#include "core/link_anchor.h"

namespace {

// Keeps a fixed table of window slots whose position follows the window order, so inserting,
// removing or moving a window shifts whole entries and a context travels with its list numbers and
// flags. Gl_MarkDirty finds a slot by view id, gathers rebuild flags and can drop the context;
// Gl_DirtyMarks reads those flags back as bits. A static installer at the end hands the slot
// functions to the views as hooks. The table, the current centre and angles and the cache callback
// live in one static object, which Gl_Reset clears as a whole.
struct SlotsState {
    GlSlotState slots[GL_WINDOW_SLOTS];
    float center[3];
    double angles[3];
    void (*freeCache)();
};
SlotsState s_slots;

// List numbers of a window: s + 1 for slots at load, n + 1 for a window created with n open.
void SetListNumbers(GlSlotState* slot, int32_t base)
{
    // Base 2 gets number 3 for kind 0 and 83 for kind 4. The step of 20 keeps bases 0..19 apart;
    // their highest number here is 20 + 20 * 18 = 380.
    for (int32_t k = 0; k < GL_LIST_KINDS; k++) slot->lists[k] = base + 1 + 20 * k;
    // Replaces the number the loop gave this kind: 780 for base 0, 8380 for base 19, above the
    // other kinds and below the glyph lists.
    slot->lists[GL_LIST_ANIMATION] = 400 * (base + 1) + 380;
}

bool OtherSlotHasContext(int32_t except)
{
    for (int32_t i = 0; i < GL_WINDOW_SLOTS; i++)
        if (i != except && s_slots.slots[i].hasContext) return true;
    return false;
}

}  // namespace

// The pointer names a position, not a window: after an insert, removal or move it refers to
// whatever entry was shifted there.
GlSlotState* Gl_Slot(int32_t s) { return s >= 0 && s < GL_WINDOW_SLOTS ? &s_slots.slots[s] : nullptr; }

void Gl_InitListNumbers()
{
    for (int32_t s = 0; s < GL_WINDOW_SLOTS; s++) SetListNumbers(&s_slots.slots[s], s);
}

void Gl_InsertSlot(int32_t oldCount)
{
    if (oldCount < 0) oldCount = 0;
    const int32_t last = oldCount < GL_WINDOW_SLOTS - 1 ? oldCount : GL_WINDOW_SLOTS - 1;
    // Runs from the top down so that no entry is overwritten before it is copied: with two open,
    // slot 1 goes to 2, then 0 to 1.
    for (int32_t i = last; i > 0; i--) s_slots.slots[i] = s_slots.slots[i - 1];
    // The new window keeps the other fields slot 0 held; its own lists start empty.
    GlSlotState& s = s_slots.slots[0];
    SetListNumbers(&s, oldCount);
    for (int32_t& c : s.currentLists) c = 0;
    // The older window took its handle along to slot 1; keeping it here too would give two slots
    // the same context.
    s.context = nullptr;
    s.hasContext = 0;
    s.listsValid = 0;
    s.viewId = 0;
}

void Gl_RemoveSlot(int32_t slot)
{
    if (slot < 0 || slot >= GL_WINDOW_SLOTS) return;
    // Overwrites the entry without deleting its context; Gl_MarkDirty with deleteContext does that
    // while the slot still holds the handle.
    for (int32_t i = slot; i < GL_WINDOW_SLOTS - 1; i++) s_slots.slots[i] = s_slots.slots[i + 1];
    s_slots.slots[GL_WINDOW_SLOTS - 1] = GlSlotState{};
}

void Gl_MoveSlotToFront(int32_t slot)
{
    if (slot <= 0 || slot >= GL_WINDOW_SLOTS) return;
    // Copied first because the shift overwrites this entry: for slot 3, slots 0..2 move to 1..3
    // and the copy lands in 0.
    const GlSlotState kept = s_slots.slots[slot];
    for (int32_t i = slot; i > 0; i--) s_slots.slots[i] = s_slots.slots[i - 1];
    s_slots.slots[0] = kept;
}

void Gl_SetSlotView(int32_t slot, int32_t viewId)
{
    if (GlSlotState* s = Gl_Slot(slot)) s->viewId = viewId;
}

uint8_t Gl_DirtyMarks(int32_t slot)
{
    const GlSlotState* s = Gl_Slot(slot);
    if (!s) return 0;
    const GlRebuildFlags& f = s->rebuild;
    return static_cast<uint8_t>((f.surface ? GL_DIRTY_SURFACE : 0) | (f.nodeElem ? GL_DIRTY_NODE_ELEM : 0) |
                                (f.spare1 ? GL_DIRTY_SPARE1 : 0) | (f.faceList ? GL_DIRTY_FACE_LIST : 0) |
                                (f.spare2 ? GL_DIRTY_SPARE2 : 0));
}

void Gl_MarkDirty(int32_t viewId, bool deleteContext, bool invalidate, uint8_t flags)
{
    // Id 0 stands for no view, so searching for it would match an unused slot.
    if (!Gl_ModuleLoaded() || viewId == 0) return;
    int32_t slot = -1;
    for (int32_t i = 0; i < GL_WINDOW_SLOTS && slot < 0; i++)
        if (s_slots.slots[i].viewId == viewId) slot = i;
    if (slot < 0) return;
    GlSlotState& s = s_slots.slots[slot];
    const HWND window = View_WindowOfSlot(slot);
    const HDC dc = window ? View_WindowDC(window) : nullptr;
    if (dc) g_glModule.GL_MakeCurrent(dc, nullptr);
    if (invalidate || deleteContext) {
        GlRebuildFlags& f = s.rebuild;
        // Flags only accumulate here, so a second mark before the rebuild does not lose the first.
        f.surface |= (flags & GL_DIRTY_SURFACE) ? 1 : 0;
        f.nodeElem |= (flags & GL_DIRTY_NODE_ELEM) ? 1 : 0;
        f.spare1 |= (flags & GL_DIRTY_SPARE1) ? 1 : 0;
        f.faceList |= (flags & GL_DIRTY_FACE_LIST) ? 1 : 0;
        f.spare2 |= (flags & GL_DIRTY_SPARE2) ? 1 : 0;
        s.listsValid = 0;
    }
    if (deleteContext && s.hasContext) {
        // The model cache is shared between windows, so it is freed only when no other slot has a
        // context.
        if (!OtherSlotHasContext(slot) && s_slots.freeCache) s_slots.freeCache();
        if (window) Anim_FreeFrames(window);
        g_glModule.GL_MakeCurrent(nullptr, nullptr);
        if (s.context) g_glModule.GL_DeleteContext(s.context);
        s.context = nullptr;
        s.hasContext = 0;
    }
}

void Gl_ReleaseAllContexts()
{
    if (!Gl_ModuleLoaded()) return;
    g_glModule.GL_MakeCurrent(nullptr, nullptr);
    for (GlSlotState& s : s_slots.slots) {
        // Goes by the handle, not by hasContext as Gl_MarkDirty does; the rebuild flags stay as
        // they are.
        if (s.context) g_glModule.GL_DeleteContext(s.context);
        s.context = nullptr;
        s.hasContext = 0;
        s.listsValid = 0;
    }
}

const float* Gl_CurrentCenter() { return s_slots.center; }
double* Gl_CurrentAngles() { return s_slots.angles; }

void Gl_SelectSlotState(int32_t slot)
{
    // A slot out of range leaves the previous centre in place; the current angles are not touched.
    if (const GlSlotState* s = Gl_Slot(slot))
        for (int32_t i = 0; i < 3; i++) s_slots.center[i] = s->center[i];
}

void Gl_SetModelCacheFree(void (*freeCache)()) { s_slots.freeCache = freeCache; }

void Gl_ColorRgb(const ViewDrawState* ds, uint32_t colorWord, float* red, float* green, float* blue)
{
    // A low byte of 200 gives entry 50.
    const int32_t index = static_cast<int32_t>(colorWord & 0xFF) % COLOR_PALETTE_SIZE;
    PALETTEENTRY e{};
    HGDIOBJ palette = ds && ds->palette ? ds->palette : Color_Palette();
    if (!palette || GetPaletteEntries(palette, static_cast<UINT>(index), 1, &e) != 1)
        Color_DefaultRgb(index, &e.peRed, &e.peGreen, &e.peBlue);
    *red = e.peRed / 255.0f;
    *green = e.peGreen / 255.0f;
    *blue = e.peBlue / 255.0f;
}

void Gl_FreeArray(void** pointer, void** handle)
{
    // The block is freed through the handle; the pointer is merely cleared, even when there is no
    // handle.
    if (*handle) std::free(*handle);
    *pointer = nullptr;
    *handle = nullptr;
}

void Gl_EmptyHook(int32_t, int32_t) {}

// Only forgets: no context is deleted, the cache callback has to be installed again, and list
// numbers are 0 until they are set anew.
void Gl_Reset() { s_slots = SlotsState{}; }

namespace {

// The views reach the OpenGL renderer only through their hooks: installed wherever the slots are
// linked into a program (the module, every OpenGL drawer and the view renderer use them).
struct GlViewHooksInstaller {
    // Runs during static initialisation, so no start-up code has to call it.
    GlViewHooksInstaller()
    {
        ViewGlHooks h{};
        h.drawsViews = Gl_DrawsViews;
        h.moduleLoaded = Gl_ModuleLoaded;
        h.markDirty = Gl_MarkDirty;
        h.insertSlot = Gl_InsertSlot;
        h.removeSlot = Gl_RemoveSlot;
        h.moveSlotToFront = Gl_MoveSlotToFront;
        h.setSlotView = Gl_SetSlotView;
        h.selectSlotState = Gl_SelectSlotState;
        h.dynamicEntries = Gl_DynamicEntries;
        h.panFrame = Gl_DynamicPanFrame;
        h.zoomFrame = Gl_DynamicZoomFrame;
        h.rotateZFrame = Gl_DynamicRotateZFrame;
        h.rotateXYFrame = Gl_DynamicRotateXYFrame;
        h.rotateAxisFrame = Gl_DynamicRotateAxisFrame;
        View_InstallGlHooks(h);
    }
} s_glViewHooksInstaller;

}  // namespace

TARKO_LINK_ANCHOR(GlViewHooks)
