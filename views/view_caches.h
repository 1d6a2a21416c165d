// Per-view display caches: the display tables that drawing builds in the set of a view (depth
// list, free edges and faces, post-processing data, section cuts) or of a surface (symbol
// points), dropped when what they depend on changes. The next drawing rebuilds them.
#pragma once
#include <cstdint>

#include "core/records/display_table_types.h"
#include "core/records/post_display_tables.h"

void View_InvalidateCaches(int32_t viewId, bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
void View_InvalidateAllCaches(bool model, bool depth, bool post, bool free, bool sectionCut, bool gl);
void View_DropSurfaceSymbolPoints(int32_t surfaceId, int32_t listId);
void View_DropPerspectiveCaches(const struct ViewRecord* view, int32_t viewId);
