// The List menu: command IDs to the listing commands of this subsystem.
#include "editing/lists/lst_curves.h"
#include "editing/lists/lst_frame.h"
#include "editing/lists/lst_groups.h"
#include "editing/lists/lst_loads.h"
#include "editing/lists/lst_materials.h"
#include "editing/lists/lst_model.h"
#include "editing/lists/cmd/lst_model_info.h"
#include "editing/lists/lst_nodes.h"
#include "editing/lists/lst_points.h"
#include "editing/lists/lst_solids.h"
#include "editing/lists/lst_surfaces.h"
#include "editing/lists/lst_texts.h"
#include "editing/lists/cmd/lst_views.h"
#include "editing/lists/lst_volumes.h"
#include "editing/lists/cmd/lst_xy_data.h"
#include "editing/lists/cmd/lst_commands.h"

bool Lst_RunMenuCommand(int32_t id, HWND owner)
{
    switch (id) {
    case 1551: Lst_CoordSysCmd(); return true;
    case 1552: Lst_PointsCmd(); return true;
    case 1553: Lst_CurvesCmd(); return true;
    case 1554: Lst_SurfacesCmd(); return true;
    case 1555: Lst_VolumesCmd(); return true;
    case 1556: Lst_TextCmd(); return true;
    case 1558: Lst_NodesCmd(); return true;
    case 1559: Lst_ElementsCmd(); return true;
    case 1560: Lst_MaterialsCmd(); return true;
    case 1561: Lst_PropertiesCmd(); return true;
    case 1562: Lst_LoadsCmd(); return true;
    case 1563: Lst_ConstraintsCmd(); return true;
    case 1564: Lst_VariablesCmd(); return true;
    case 1574: Lst_LayersCmd(); return true;
    case 1576: Lst_SolidsCmd(); return true;
    case 1575: Lst_FunctionsCmd(0); return true;
    case 1579: Lst_ContactSegmentsCmd(); return true;
    case 1570: Lst_GroupsCmd(); return true;
    case 1571: Lst_ViewsCmd(); return true;
    case 1572: Lst_ModelInfoCmd(); return true;  // the row keeps its older handler name
    case 1573: Lst_DestinationCmd(owner); return true;
    case 1577: Lst_XYDataCmd(); return true;
    default: return false;
    }
}
