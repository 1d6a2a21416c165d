// The free-edge and free-face tables of the readers and writers; see iface_free_tables.h.
#include "interfaces/iface_free_tables.h"

namespace {
IfaceFreeTableHooks g_freeTables{};
}  // namespace

void IfaceFree_InstallHooks(const IfaceFreeTableHooks& hooks)
{
    if (hooks.buildFreeEdges) g_freeTables.buildFreeEdges = hooks.buildFreeEdges;
    if (hooks.buildFreeFaces) g_freeTables.buildFreeFaces = hooks.buildFreeFaces;
}

int32_t IfaceFree_BuildEdges(int32_t elementList, int32_t tableSet)
{
    return g_freeTables.buildFreeEdges ? g_freeTables.buildFreeEdges(elementList, tableSet) : -1;
}

int32_t IfaceFree_BuildFaces(int32_t elementList, int32_t tableSet)
{
    return g_freeTables.buildFreeFaces ? g_freeTables.buildFreeFaces(elementList, tableSet) : -1;
}
