// The answers of the loads and the results that editing calls through, with their defaults.
#include "editing/edit_hooks.h"

namespace {

// Passes three questions from editing to functions that higher tiers install, through one table
// that starts with neutral answers, so the forwarding calls need no null test.
bool NoThermalModeAnswer() { return false; }
bool NoLoadKindMatch(int32_t, int32_t, int32_t) { return false; }
bool NoOutputFinish(int32_t, int32_t, bool, OutputVectorRecord*) { return false; }

EditingHooks s_editingHooks{NoThermalModeAnswer, NoLoadKindMatch, NoOutputFinish};

}  // namespace

void Edit_InstallHooks(const EditingHooks& hooks)
{
    // A null entry keeps what is there, so two installers can each fill their own part in either
    // order without undoing the other.
    if (hooks.thermalMode) s_editingHooks.thermalMode = hooks.thermalMode;
    if (hooks.loadKindMatches) s_editingHooks.loadKindMatches = hooks.loadKindMatches;
    if (hooks.finishOutputVector) s_editingHooks.finishOutputVector = hooks.finishOutputVector;
}

bool Edit_ThermalMode() { return s_editingHooks.thermalMode(); }
bool Edit_LoadKindMatches(int32_t kind, int32_t family, int32_t entityType)
{
    return s_editingHooks.loadKindMatches(kind, family, entityType);
}
bool Edit_FinishOutputVector(int32_t setId, int32_t vectorId, bool store, OutputVectorRecord* record)
{
    return s_editingHooks.finishOutputVector(setId, vectorId, store, record);
}
