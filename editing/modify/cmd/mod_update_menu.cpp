// Update Elements and Update Other rows.
#include "editing/modify/cmd/mod_update_menu.h"

#include "core/entity_types.h"
#include "editing/modify/cmd/mod_update_dialogs.h"
#include "editing/modify/elem_order.h"
#include "editing/modify/elem_split.h"
#include "editing/modify/mod_update_curves.h"
#include "editing/modify/cmd/mod_update_curves_cmd.h"
#include "editing/modify/mod_update_direction.h"
#include "editing/modify/cmd/mod_update_direction_cmd.h"
#include "editing/modify/mod_update_elements.h"
#include "editing/modify/cmd/mod_update_elements_cmd.h"
#include "editing/modify/mod_update_line.h"
#include "editing/modify/cmd/mod_update_line_cmd.h"
#include "editing/modify/mod_update_loads.h"
#include "editing/modify/cmd/mod_update_loads_cmd.h"
#include "editing/modify/mod_update_refs.h"
#include "editing/modify/cmd/mod_update_refs_cmd.h"
#include "editing/modify/mod_variable_thickness.h"
#include "editing/modify/cmd/mod_variable_thickness_cmd.h"

bool Mod_RunUpdateCommand(int32_t id, HWND owner)
{
    Mod_InstallUpdateHooks();
    switch (id) {
    case 1492: Mod_UpdateReferenceCmd(owner, DBT_CSYS, MOD_REF_DEFINITION, 20799); return true;
    case 1493: Mod_UpdateReferenceCmd(owner, DBT_POINT, MOD_REF_DEFINITION, 20799); return true;
    case 1495: Mod_UpdateReferenceCmd(owner, DBT_NODE, MOD_REF_DEFINITION, 20799); return true;
    case 1496: Mod_UpdateReferenceCmd(owner, DBT_NODE, MOD_REF_OUTPUT, 20800); return true;
    case 1497: Mod_UpdateConstraintsCmd(owner); return true;
    case 1498: Mod_UpdateElemTypeCmd(owner); return true;
    case 1535: Mod_UpdateFormulationCmd(owner); return true;
    case 1501: Mod_UpdateMaterialAngleCmd(owner); return true;
    case 1499: Mod_UpdatePropertyCmd(owner, DBT_ELEMENT, DBT_PROPERTY, 20803); return true;
    case 1500: Mod_UpdatePropertyCmd(owner, DBT_PROPERTY, DBT_MATERIAL, 20804); return true;
    case 1508: Mod_UpdateLoadPhaseCmd(owner); return true;
    case 1509: Mod_ScaleLoadCmd(owner); return true;
    case 1533: Mod_UpdateLoadFunctionsCmd(owner); return true;
    case 1514: Mod_VariableThicknessCmd(owner); return true;
    case 1494: Mod_UpdateDivisionsCmd(owner); return true;
    case 1512: Mod_SplineOrderCmd(owner); return true;
    case 1513: Mod_InsertKnotsCmd(owner); return true;
    case 1534: Mod_ReverseCurvesCmd(owner); return true;
    case 1502: Mod_UpdateOrientationCmd(owner, 0, 0); return true;
    case 1503: Mod_UpdateOffsetsCmd(owner); return true;
    case 1504: Mod_UpdateReleasesCmd(owner); return true;
    case 1505: Mod_UpdateDirectionCmd(owner); return true;
    case 1506: Elem_ConvertOrder(owner, false, false, 0, 0, 0); return true;
    case 1511: Elem_SplitQuads(owner, 0, 0, false); return true;
    default: return false;
    }
}
