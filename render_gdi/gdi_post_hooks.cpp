// Post-processing hooks of element drawing and their stand-ins.
#include "render_gdi/gdi_post_hooks.h"

#include "render_gdi/gdi_primitives.h"
#include "views/color_palette.h"
#include "views/view_draw_state.h"

namespace {

// Sends the questions of element drawing to one static table of function pointers, testing the
// pointer at each call, so a table may be filled in part and the rest keeps its built-in answer.
struct PostHookState {
    GdiPostHooks hooks;
};
PostHookState s_post{};

}  // namespace

// Replaces the whole table and does not merge: a null pointer in the new one brings back the
// built-in answer for that question.
void Gdi_SetPostHooks(const GdiPostHooks& hooks) { s_post.hooks = hooks; }
void Gdi_PostHooksReset() { s_post = PostHookState{}; }

int32_t Gdi_PostValueToLevel(const ViewDrawState* ds, double value)
{
    return s_post.hooks.valueToLevel != nullptr ? s_post.hooks.valueToLevel(ds, value) : 0;
}

void Gdi_PostLevelColor(const ViewDrawState* ds, int32_t level, uint32_t* color, int32_t* style, int32_t* pattern)
{
    if (s_post.hooks.levelColor != nullptr) return s_post.hooks.levelColor(ds, level, color, style, pattern);
    // Level 0, the built-in answer for a value, has no colour of its own here and takes that of
    // level 1.
    Color_ContourLevel(ds, level < 1 ? 1 : level, color, style, pattern);
}

void Gdi_PostFillContourPolygon(ViewDrawState* ds, int32_t count, const int32_t* points, const double* values,
                                const int32_t* levels, double intensity)
{
    if (s_post.hooks.fillContourPolygon != nullptr)
        return s_post.hooks.fillContourPolygon(ds, count, points, values, levels, intensity);
    uint32_t color = 0;
    int32_t style = 0, pattern = 0;
    // The plain fill reads levels[0], so the polygon needs at least one vertex; values and
    // intensity play no part in it.
    Gdi_PostLevelColor(ds, levels[0], &color, &style, &pattern);
    // The last argument skips the visibility check, so clipping is left to the device context.
    Gdi_Polygon(ds, count, points, color, GDI_STYLE_NONE, color, pattern, false, true, true);
}

double Gdi_PostScaleContourValue(const ViewDrawState* ds, double value)
{
    return s_post.hooks.scaleContourValue != nullptr ? s_post.hooks.scaleContourValue(ds, value) : value;
}

void Gdi_PostDrawVectorArrows(ViewDrawState* ds, int32_t elementId, const int32_t* nodes, const double (*points)[3],
                              const int32_t* faceList, int32_t faceCount)
{
    if (s_post.hooks.drawVectorArrows != nullptr)
        s_post.hooks.drawVectorArrows(ds, elementId, nodes, points, faceList, faceCount);
}
