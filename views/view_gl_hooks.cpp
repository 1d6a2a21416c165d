// The OpenGL renderer's entries of the views.
#include "views/view_gl_hooks.h"

namespace {

// Zero until the renderer installs its entries (constant-initialised, so an installer that runs
// before this file's own initialisers still finds it ready).
ViewGlHooks s_glHooks;

// T is deduced from both arguments, so an entry with the wrong signature does not compile.
template <typename T> void Keep(T* slot, T entry)
{
    if (entry != nullptr) *slot = entry;
}

}  // namespace

// Entries can arrive over several calls: a null leaves the slot as it was, and a later non-null
// entry replaces an earlier one. An installed entry can therefore be replaced but not removed
// here. A new member of ViewGlHooks needs its own line below, or it stays null.
void View_InstallGlHooks(const ViewGlHooks& h)
{
    Keep(&s_glHooks.drawsViews, h.drawsViews);
    Keep(&s_glHooks.moduleLoaded, h.moduleLoaded);
    Keep(&s_glHooks.markDirty, h.markDirty);
    Keep(&s_glHooks.insertSlot, h.insertSlot);
    Keep(&s_glHooks.removeSlot, h.removeSlot);
    Keep(&s_glHooks.moveSlotToFront, h.moveSlotToFront);
    Keep(&s_glHooks.setSlotView, h.setSlotView);
    Keep(&s_glHooks.selectSlotState, h.selectSlotState);
    Keep(&s_glHooks.dynamicEntries, h.dynamicEntries);
    Keep(&s_glHooks.panFrame, h.panFrame);
    Keep(&s_glHooks.zoomFrame, h.zoomFrame);
    Keep(&s_glHooks.rotateZFrame, h.rotateZFrame);
    Keep(&s_glHooks.rotateXYFrame, h.rotateXYFrame);
    Keep(&s_glHooks.rotateAxisFrame, h.rotateAxisFrame);
}

// The renderer is asked on each call and nothing is cached, so the answer can change while the
// program runs.
bool View_GlDrawsViews() { return s_glHooks.drawsViews != nullptr && s_glHooks.drawsViews(); }
bool View_GlModuleLoaded() { return s_glHooks.moduleLoaded != nullptr && s_glHooks.moduleLoaded(); }

// Like the slot calls below, this returns nothing, so a caller cannot tell a skipped call from one
// that was carried out.
void View_GlMarkDirty(int32_t viewId, bool deleteContext, bool invalidate, uint8_t flags)
{
    if (s_glHooks.markDirty) s_glHooks.markDirty(viewId, deleteContext, invalidate, flags);
}

void View_GlInsertSlot(int32_t oldCount)
{
    if (s_glHooks.insertSlot) s_glHooks.insertSlot(oldCount);
}

void View_GlRemoveSlot(int32_t slot)
{
    if (s_glHooks.removeSlot) s_glHooks.removeSlot(slot);
}

void View_GlMoveSlotToFront(int32_t slot)
{
    if (s_glHooks.moveSlotToFront) s_glHooks.moveSlotToFront(slot);
}

void View_GlSetSlotView(int32_t slot, int32_t viewId)
{
    if (s_glHooks.setSlotView) s_glHooks.setSlotView(slot, viewId);
}

void View_GlSelectSlotState(int32_t slot)
{
    if (s_glHooks.selectSlotState) s_glHooks.selectSlotState(slot);
}

const GlDynamicEntries* View_GlDynamicEntries()
{
    // Static, so the pointer stays valid after the return. Its members are all null, so a caller
    // has to test the member it wants to call, not just the pointer.
    static const GlDynamicEntries kNone{};
    return s_glHooks.dynamicEntries ? s_glHooks.dynamicEntries() : &kNone;
}

// False covers both a missing entry and an entry that reports false; the caller sees no
// difference.
bool View_GlPanFrame(int32_t viewId, const double centre[3], const double angles[3], bool final)
{
    return s_glHooks.panFrame != nullptr && s_glHooks.panFrame(viewId, centre, angles, final);
}

bool View_GlZoomFrame(int32_t viewId, const double centre[3], const double angles[3], float zoom, bool final,
                      bool finish)
{
    return s_glHooks.zoomFrame != nullptr && s_glHooks.zoomFrame(viewId, centre, angles, zoom, final, finish);
}

// Unlike pan and zoom, the rotations take angles as writable, so an entry may change the caller's
// array. Without an entry the angles keep their values.
bool View_GlRotateZFrame(int32_t viewId, float degrees, const double centre[3], double angles[3],
                         const double rotationCentre[3], bool final)
{
    return s_glHooks.rotateZFrame != nullptr &&
           s_glHooks.rotateZFrame(viewId, degrees, centre, angles, rotationCentre, final);
}

bool View_GlRotateXYFrame(int32_t viewId, const float degrees[2], const double centre[3], double angles[3],
                          const double rotationCentre[3], bool final)
{
    return s_glHooks.rotateXYFrame != nullptr &&
           s_glHooks.rotateXYFrame(viewId, degrees, centre, angles, rotationCentre, final);
}

bool View_GlRotateAxisFrame(int32_t viewId, const double centre[3], double angles[3], const double rotationCentre[3],
                            bool final)
{
    return s_glHooks.rotateAxisFrame != nullptr &&
           s_glHooks.rotateAxisFrame(viewId, centre, angles, rotationCentre, final);
}
