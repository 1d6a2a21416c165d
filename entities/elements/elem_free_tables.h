// The free-edge and free-face tables (core/records/free_edge_record.h) that readers, writers and
// output commands build over their own elements in a scratch set, and the builder they use: the
// drawing layer's (render_gdi/gdi_free_edges.h), which installs itself. Without it no table is
// built (-1, as a failed build).
#pragma once
#include <cstdint>

#include "core/records/display_table_types.h"

struct ElemFreeTableHooks {
    int32_t (*buildFreeEdges)(int32_t elementList, int32_t tableSet);
    int32_t (*buildFreeFaces)(int32_t elementList, int32_t tableSet);
};
// Installs the entries of hooks that are not null, keeping the others.
void ElemFree_InstallHooks(const ElemFreeTableHooks& hooks);

// Over the elements of ID list elementList (DBT_ID_BITS), every layer: the edges of line and planar
// elements corner to corner, or the faces of solids by their corners, into table set tableSet
// (tables DBT_FREE_EDGE and DBT_FREE_FACE of core/records/display_table_types.h). The number of
// records written; -1 when the build failed (the set is then deleted).
int32_t ElemFree_BuildEdges(int32_t elementList, int32_t tableSet);
int32_t ElemFree_BuildFaces(int32_t elementList, int32_t tableSet);
