// Per-view display caches: the display tables that drawing builds in the set of a view (depth
// list, free edges and faces, post-processing data, section cuts) or of a surface (symbol
// points), dropped when what they depend on changes. The next drawing rebuilds them.
#pragma once
#include <cstdint>

#include "core/records/post_display_tables.h"

enum : int32_t {
    DBT_SURFACE_POINTS = 42,
    DBT_SURFACE_POINTS_HEAD = 43,
    DBT_DEPTH_LIST = 63,
    DBT_FREE_EDGE = 65,
    DBT_FREE_FACE = 66,
};

void View_InvalidateCaches(int32_t viewId, bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
void View_InvalidateAllCaches(bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
void View_DropSurfaceSymbolPoints(int32_t surfaceId, int32_t listId);
void View_DropPerspectiveCaches(const struct ViewRecord* view, int32_t viewId);
