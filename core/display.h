// What the model tells the screen: view caches to drop, windows to regenerate or redraw, and model
// extents that grew. The views install the hooks when they are part of the program; without them
// (a converter, a tool, a test of the model alone) the calls do nothing.
#pragma once
#include <cstdint>

struct DisplayHooks {
    void (*invalidateCaches)(int32_t viewId, bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
    void (*invalidateAllCaches)(bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
    void (*dropSurfaceSymbolPoints)(int32_t surfaceId, int32_t listId);
    void (*regenerate)(int32_t viewId, bool allViews, bool model, bool depth, bool post, bool free, bool sectionCut,
                       bool gl);
    void (*redraw)(int32_t viewId, bool allViews, bool axesOnly);
    void (*growModelExtents)(double x, double y, double z);
};

// Installs the entries of hooks that are not null, keeping the others.
void Display_InstallHooks(const DisplayHooks& hooks);

// The views' own calls of the same names (view_caches.h, view_redraw.h, view_record_ops.h), with
// their defaults: viewId 0 is the active window.
void Display_InvalidateCaches(int32_t viewId, bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
void Display_InvalidateAllCaches(bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
void Display_DropSurfaceSymbolPoints(int32_t surfaceId, int32_t listId);
void Display_Regenerate(int32_t viewId = 0, bool allViews = false, bool model = true, bool depth = true,
                        bool post = true, bool free = true, bool sectionCut = true, bool gl = true);
void Display_Redraw(int32_t viewId = 0, bool allViews = false, bool axesOnly = false);
void Display_GrowModelExtents(double x, double y, double z);
