// Hooks and settings of the load and constraint logic.
#include "loads/loads_hooks.h"

#include "core/db/db.h"
#include "core/msg/unattended_answer.h"
#include "editing/edit_hooks.h"
#include "loads/loads/load_rules.h"
#include "loads/loads/load_create.h"
#include "loads/loads/load_nonlinear.h"
#include "core/link_anchor.h"

namespace {

// Keeps the installed hooks and the load settings in one static object and routes service calls
// through it. Each service uses its hook when set; otherwise dialogs answer Cancel and writes go
// to the database. During static initialisation the file also hands the editing layer its thermal
// mode and kind rule callbacks.
struct LoadsHookState {
    LoadsHooks hooks;
    LoadsSettings settings;
};
LoadsHookState g_loadsHooks{};

// Editing, below the loads, asks for the thermal mode and the kind rules through its hooks.
bool ThermalModeOn() { return g_loadsHooks.settings.ThermOnly == 2; }
// The callback reads the settings when called, so later changes to ThermOnly take effect without
// installing again.
struct EditingHooksInstaller {
    EditingHooksInstaller()
    {
        EditingHooks hooks{};
        hooks.thermalMode = ThermalModeOn;
        hooks.loadKindMatches = Load_KindMatches;
        Edit_InstallHooks(hooks);
    }
} s_editingHooksInstaller;

}  // namespace

// The struct is copied and replaces the whole earlier set; a member left null returns to its
// default.
void Loads_SetHooks(const LoadsHooks* hooks) { g_loadsHooks.hooks = hooks ? *hooks : LoadsHooks{}; }

LoadsSettings& Loads_Settings() { return g_loadsHooks.settings; }

bool Loads_CreateActivateSet(uint32_t parent, int32_t type)
{
    if (g_loadsHooks.hooks.createActivateSet) return g_loadsHooks.hooks.createActivateSet(parent, type);
    Msg_AnswerUnattended(type == 12 ? "Create or Activate Load Set" : "Create or Activate Constraint Set");
    return false;
}

bool Loads_EnterId(uint32_t parent, int32_t type, int32_t promptMsg, int32_t* id)
{
    if (g_loadsHooks.hooks.enterId) return g_loadsHooks.hooks.enterId(parent, type, promptMsg, id);
    Msg_AnswerUnattended("Enter ID");
    return false;
}

bool Loads_WriteRecord(int32_t type, int32_t set, int32_t id, const void* record)
{
    if (g_loadsHooks.hooks.writeRecord) return g_loadsHooks.hooks.writeRecord(type, set, id, record);
    return Db_WriteBytes(type, id, const_cast<void*>(record), DB_ALL_RECORD, set);
}

bool Loads_HasWriteHook() { return g_loadsHooks.hooks.writeRecord != nullptr; }

void Loads_Reset()
{
    // The hooks given to the editing layer are not touched here.
    g_loadsHooks = LoadsHookState{};
    Load_CreateReset();
    Load_NonlinearReset();
}

TARKO_LINK_ANCHOR(EditingLoadHooks)
