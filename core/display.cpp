// The model's calls to the screen, forwarded to the hooks the views installed.
#include "core/display.h"

namespace {
// All entries start null and each forwarder tests only its own, so a program may install some
// hooks and leave the rest out.
DisplayHooks s_display{};
}  // namespace

void Display_InstallHooks(const DisplayHooks& hooks)
{
    // Null means "not given" here, not "remove": a hook once installed can be replaced through
    // this function but never cleared by it.
    if (hooks.invalidateCaches) s_display.invalidateCaches = hooks.invalidateCaches;
    if (hooks.invalidateAllCaches) s_display.invalidateAllCaches = hooks.invalidateAllCaches;
    if (hooks.dropSurfaceSymbolPoints) s_display.dropSurfaceSymbolPoints = hooks.dropSurfaceSymbolPoints;
    if (hooks.regenerate) s_display.regenerate = hooks.regenerate;
    if (hooks.redraw) s_display.redraw = hooks.redraw;
    if (hooks.growModelExtents) s_display.growModelExtents = hooks.growModelExtents;
}

void Display_InvalidateCaches(int32_t viewId, bool model, bool depth, bool post, bool free, bool sectionCut, bool gl)
{
    // The flags are passed by position and are all bool, so a swapped pair would still compile;
    // keep this order equal to the one in DisplayHooks.
    if (s_display.invalidateCaches) s_display.invalidateCaches(viewId, model, depth, post, free, sectionCut, gl);
}

void Display_InvalidateAllCaches(bool model, bool depth, bool post, bool free, bool sectionCut, bool gl)
{
    if (s_display.invalidateAllCaches) s_display.invalidateAllCaches(model, depth, post, free, sectionCut, gl);
}

void Display_DropSurfaceSymbolPoints(int32_t surfaceId, int32_t listId)
{
    if (s_display.dropSurfaceSymbolPoints) s_display.dropSurfaceSymbolPoints(surfaceId, listId);
}

void Display_Regenerate(int32_t viewId, bool allViews, bool model, bool depth, bool post, bool free, bool sectionCut,
                        bool gl)
{
    // viewId and allViews go on exactly as given; which of them prevails is left to the installed
    // hook.
    if (s_display.regenerate) s_display.regenerate(viewId, allViews, model, depth, post, free, sectionCut, gl);
}

void Display_Redraw(int32_t viewId, bool allViews, bool axesOnly)
{
    if (s_display.redraw) s_display.redraw(viewId, allViews, axesOnly);
}

void Display_GrowModelExtents(double x, double y, double z)
{
    if (s_display.growModelExtents) s_display.growModelExtents(x, y, z);
}
