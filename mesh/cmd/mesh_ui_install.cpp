// The mesh commands' answers to the meshers' requests: the dialogs of the user interface.
#include "mesh/cmd/mesh_ui_install.h"

#include "core/entity_types.h"
#include "core/group_codes.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "entities/cmd/entity_cmd_input.h"
#include "entities/materials/cmd/matl_edit.h"
#include "input/dialog_runner.h"
#include "input/entity_dialogs.h"
#include "input/pick_solid_filter.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "mesh/cmd/mesh_autosize_cmd.h"
#include "mesh/cmd/mesh_option_dialogs.h"
#include "mesh/cmd/mesh_tet_dialogs.h"
#include "mesh/mesh_ui_hooks.h"
#include "core/link_anchor.h"

static_assert(MESH_SELECT_IDS_GROUPS == SEL_MODE_IDS_GROUPS, "the meshers' selection mode is the dialog's");

namespace {

int32_t SelectSolids(HWND owner, int32_t rule, int32_t title, int32_t list)
{
    Pick_SetSolidFilter(true);
    const int32_t n = Dlg_SelectEntities(owner, SEL_MODE_IDS_GROUPS, rule, Grp_TypeToCategory(DBT_SOLID), DBT_SOLID,
                                         title, DBT_ID_RANGES, list, 1, DBT_ID_BITS, list, 1, 1);
    Pick_SetSolidFilter(false);
    return n;
}

// The material is asked for by a meshing command under way (its solid chosen, or taken without a
// dialog): a Cancel here ends a command that was gone into, and the command says so.
bool CreateMaterial(HWND window, int32_t* made)
{
    Dlg_CountAnswer();
    return Matl_CreateEditCmd(window, 0, made);
}

}  // namespace

void Mesh_InstallCommandHooks()
{
    MeshUiHooks hooks{};
    hooks.selectEntities = Dlg_SelectEntities;
    hooks.selectSolids = SelectSolids;
    hooks.selectIds = CmdInput_SelectEntities;
    hooks.selectEntity = Dlg_SelectEntity;
    hooks.enterIntInRange = Dlg_EnterIntInRange;
    hooks.enterRealInRange = Dlg_EnterRealInRange;
    hooks.defineVector = Dlg_DefineVector;
    hooks.boundaryOptions = Mesh_RunBoundaryOptionsDialog;
    hooks.geomOptions = Mesh_RunGeomOptionsDialog;
    hooks.smoothOptions = Mesh_RunSmoothOptionsDialog;
    hooks.hexOptions = Mesh_RunHexOptionsDialog;
    hooks.tetMesh = Mesh_RunTetMeshDialog;
    hooks.autoSizeOptions = Mesh_RunAutoSizeDialog;
    hooks.createMaterial = CreateMaterial;
    Mesh_InstallUiHooks(hooks);
}

namespace {
struct MeshCommandHooksInstaller {
    MeshCommandHooksInstaller() { Mesh_InstallCommandHooks(); }
} s_meshCommandHooksInstaller;
}  // namespace

TARKO_LINK_ANCHOR(MeshCommandHooks)
