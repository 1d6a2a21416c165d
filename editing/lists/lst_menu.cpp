// The List menu: command IDs to the listing commands of this subsystem.
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_groups.h"
#include "editing/lists/lst_loads.h"
#include "editing/lists/lst_materials.h"
#include "editing/lists/lst_nodes.h"

bool Lst_RunMenuCommand(int32_t id, HWND owner)
{
    switch (id) {
    case 1558: Lst_NodesCmd(); return true;
    case 1559: Lst_ElementsCmd(); return true;
    case 1560: Lst_MaterialsCmd(); return true;
    case 1562: Lst_LoadsCmd(); return true;
    case 1570: Lst_GroupsCmd(); return true;
    case 1573: Lst_DestinationCmd(owner); return true;
    default: return false;
    }
}
