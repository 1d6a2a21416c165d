// Frame factors, frame lists and the value triangles of animated OpenGL views.
#include <algorithm>

#include "core/records/view_record.h"
#include "render_gl/gl_anim.h"
#include "render_gl/gl_consts.h"
#include "render_gl/gl_cut.h"
#include "render_gl/gl_module.h"
#include "render_gl/gl_render_state.h"
#include "render_gl/gl_slots.h"
#include "views/view_anim_frames.h"
#include "views/view_draw_state.h"

namespace {

// Works out the factor of an animation frame, checks and deletes the display lists that hold
// frames, and draws the cut triangles with culling and lighting off.
constexpr int32_t ITEM_ANIMATED_STYLE = 43;  // label mode: animation mode 0..7
constexpr int32_t FRAME_ITEM_SHADING = 28;   // draw: lighting
constexpr int32_t FONT_LIST_LAST = GL_FONT_LIST_BASE + 254;

}  // namespace

double Gl_AnimFrameFactor(const ViewRecord* view, int32_t frame)
{
    if (view == nullptr) return 0.0;
    if (view->item_label_mode[ITEM_ANIMATED_STYLE] > 7) return 0.0;
    // The copy takes the raised frame count, so the caller's view stays as it is; a count of 0 or
    // 1 is treated as 2.
    ViewRecord v = *view;
    if (static_cast<uint16_t>(v.anim_frames) < 2) v.anim_frames = 2;
    return Anim_FrameFactor(&v, frame);
}

bool Gl_FrameListsFit(int32_t first, int32_t count)
{
    if (first <= 0 || count <= 0) return false;
    // The 64-bit sum cannot wrap for large inputs. First 5 with count 3 ends at 7; the range fits
    // when it lies wholly below or wholly above the font lists.
    const int64_t last = static_cast<int64_t>(first) + count - 1;
    return last < GL_FONT_LIST_BASE || first > FONT_LIST_LAST;
}

void Gl_DeleteFrameLists(int32_t slot, int32_t count)
{
    const GlSlotState* s = Gl_Slot(slot);
    if (s == nullptr || count <= 0 || g_glModule.GL_DeleteLists == nullptr) return;
    g_glModule.GL_DeleteLists(static_cast<uint32_t>(s->lists[GL_LIST_ANIMATION]), count);
}

void Gl_DrawValueTriangles(ViewDrawState* ds)
{
    const GlModuleTable& gl = g_glModule;
    gl.GL_Disable(GLC_CULL_FACE);
    gl.GL_Disable(GLC_LIGHTING);
    Gl_EmitCutTriangles(ds, false);
    // Culling and lighting come back only where the switches and the view ask for them.
    if (Gl_Switches()->cullBackFaces) gl.GL_Enable(GLC_CULL_FACE);
    if (ds->view != nullptr && ds->view->item_draw[FRAME_ITEM_SHADING] != 0) gl.GL_Enable(GLC_LIGHTING);
}
