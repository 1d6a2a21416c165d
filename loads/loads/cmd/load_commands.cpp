// The load menu's commands by their command IDs.
#include "loads/loads/cmd/load_commands.h"

#include "core/entity_types.h"
#include "loads/loads/load_coincident.h"
#include "loads/loads/cmd/load_coincident_cmd.h"
#include "loads/loads/load_create.h"
#include "loads/loads/cmd/load_create_cmd.h"
#include "loads/loads/load_edit.h"
#include "loads/loads/cmd/load_edit_cmd.h"
#include "loads/loads/cmd/load_expand_cmd.h"
#include "loads/loads/load_nonlinear.h"
#include "loads/loads/cmd/load_nonlinear_cmd.h"

bool Load_MenuCmd(HWND parent, int32_t id)
{
    switch (id) {
    case 1225: return Load_CreateCmd(parent, nullptr, DBT_NODE, 0, 0, 0);
    case 1226: return Load_CreateCmd(parent, nullptr, DBT_ELEMENT, 0, 0, 0);
    case 1259: return Load_CreateCmd(parent, nullptr, DBT_POINT, 0, 0, 0);
    case 1260: return Load_CreateCmd(parent, nullptr, DBT_CURVE, 0, 0, 0);
    case 1261: return Load_CreateCmd(parent, nullptr, DBT_SURFACE, 0, 0, 0);
    case 1254: return Load_OnNodesCmd(parent);
    case 1252: return Load_NonlinearForceCmd(parent, 0);
    case 1262: Load_ExpandGeometricCmd(parent); return true;
    case 1459: return Load_EditCmd(parent);
    case 1721: Load_CoincidentLoadsCmd(); return true;
    default: return false;
    }
}
