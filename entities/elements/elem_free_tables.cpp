// The free-edge and free-face table builder; see elem_free_tables.h.
#include "entities/elements/elem_free_tables.h"

namespace {
// Forwards both table builds through one shared pair of function pointers, which start null and
// are set separately, so one build can be available while the other still returns -1. Install
// before the first build.
ElemFreeTableHooks g_freeTables{};
}  // namespace

void ElemFree_InstallHooks(const ElemFreeTableHooks& hooks)
{
    if (hooks.buildFreeEdges) g_freeTables.buildFreeEdges = hooks.buildFreeEdges;
    if (hooks.buildFreeFaces) g_freeTables.buildFreeFaces = hooks.buildFreeFaces;
}

int32_t ElemFree_BuildEdges(int32_t elementList, int32_t tableSet)
{
    return g_freeTables.buildFreeEdges ? g_freeTables.buildFreeEdges(elementList, tableSet) : -1;
}

int32_t ElemFree_BuildFaces(int32_t elementList, int32_t tableSet)
{
    return g_freeTables.buildFreeFaces ? g_freeTables.buildFreeFaces(elementList, tableSet) : -1;
}
