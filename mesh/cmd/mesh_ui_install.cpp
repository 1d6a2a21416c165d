// The mesh commands' answers to the meshers' requests: the dialogs of the user interface.
#include "mesh/cmd/mesh_ui_install.h"

#include "input/entity_dialogs.h"
#include "input/select_entities.h"
#include "input/vector_dialog.h"
#include "mesh/cmd/mesh_option_dialogs.h"
#include "mesh/mesh_ui_hooks.h"

static_assert(MESH_SELECT_IDS_GROUPS == SEL_MODE_IDS_GROUPS, "the meshers' selection mode is the dialog's");

void Mesh_InstallCommandHooks()
{
    MeshUiHooks hooks{};
    hooks.selectEntities = Dlg_SelectEntities;
    hooks.selectEntity = Dlg_SelectEntity;
    hooks.enterIntInRange = Dlg_EnterIntInRange;
    hooks.enterRealInRange = Dlg_EnterRealInRange;
    hooks.defineVector = Dlg_DefineVector;
    hooks.boundaryOptions = Mesh_RunBoundaryOptionsDialog;
    hooks.geomOptions = Mesh_RunGeomOptionsDialog;
    hooks.smoothOptions = Mesh_RunSmoothOptionsDialog;
    Mesh_InstallUiHooks(hooks);
}

namespace {
struct MeshCommandHooksInstaller {
    MeshCommandHooksInstaller() { Mesh_InstallCommandHooks(); }
} s_meshCommandHooksInstaller;
}  // namespace
