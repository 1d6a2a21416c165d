// The free-edge and free-face tables (core/records/free_edge_record.h) that the readers and writers
// build over their own elements in a scratch set, and the builder they use: the drawing layer's
// (render_gdi/gdi_free_edges.h), installed with the interfaces' user-interface services
// (cmd/iface_ui_services.cpp). Without it no table is built (-1, as a failed build).
#pragma once
#include <cstdint>

// The table types: the views' own numbers (views/view_caches.h), checked equal where installed.
constexpr int32_t IFACE_FREE_EDGE_TABLE = 65;
constexpr int32_t IFACE_FREE_FACE_TABLE = 66;

struct IfaceFreeTableHooks {
    int32_t (*buildFreeEdges)(int32_t elementList, int32_t tableSet);
    int32_t (*buildFreeFaces)(int32_t elementList, int32_t tableSet);
};
// Installs the entries of hooks that are not null, keeping the others.
void IfaceFree_InstallHooks(const IfaceFreeTableHooks& hooks);

// Over the elements of ID list elementList (DBT_ID_BITS), every layer: the edges of line and planar
// elements corner to corner, or the faces of solids by their corners, into table set tableSet. The
// number of records written; -1 when the build failed (the set is then deleted).
int32_t IfaceFree_BuildEdges(int32_t elementList, int32_t tableSet);
int32_t IfaceFree_BuildFaces(int32_t elementList, int32_t tableSet);
