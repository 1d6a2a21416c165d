// Hooks of the model file, with the answers that hold when their owner is absent.
#include "core/db/model_hooks.h"

namespace {
// Static storage starts every entry at null, so a call made before any install already gets the
// answer for an absent owner.
ModelHooks g_ModelHooks;
}  // namespace

void Model_InstallHooks(const ModelHooks& hooks)
{
    // A null entry leaves the earlier hook standing, so owners can install in separate calls; for
    // the same entry the last install wins.
    if (hooks.anyEngineLoaded != nullptr) g_ModelHooks.anyEngineLoaded = hooks.anyEngineLoaded;
    if (hooks.unloadBodies != nullptr) g_ModelHooks.unloadBodies = hooks.unloadBodies;
    if (hooks.addRecentFile != nullptr) g_ModelHooks.addRecentFile = hooks.addRecentFile;
}

void Model_ResetHooks() { g_ModelHooks = ModelHooks{}; }

bool Model_AnyEngineLoaded() { return g_ModelHooks.anyEngineLoaded != nullptr && g_ModelHooks.anyEngineLoaded(); }

bool Model_UnloadBodies(bool save, bool unload, bool endEngines)
{
    // No hook counts as success here, while Model_AnyEngineLoaded answers false without one.
    return g_ModelHooks.unloadBodies == nullptr || g_ModelHooks.unloadBodies(save, unload, endEngines);
}

void Model_AddRecentFile(const char* path)
{
    if (g_ModelHooks.addRecentFile != nullptr) g_ModelHooks.addRecentFile(path);
}
