// Solid bodies: no engine can be loaded yet, so there is never a body to save or load.
#include "solids/solid_bodies.h"

#include <cstdio>

#include "core/db/model_hooks.h"

namespace {
struct SolidBodiesState {
    int32_t selected = -1;
};
SolidBodiesState s_solids;
}  // namespace

bool Kernel_AnyEngineLoaded() { return false; }

bool Kernel_UnloadAll(bool, bool, bool) { return true; }

void Kernel_Select(int32_t engine) { s_solids.selected = engine; }
int32_t Kernel_Selected() { return s_solids.selected; }
bool Kernel_LoadAllBodies() { return true; }

void Kernel_BodyStreamName(int32_t solidId, int32_t engine, char* name, int32_t size)
{
    if (size > 0)
        std::snprintf(name, static_cast<size_t>(size), "%ld.%s", static_cast<long>(solidId), engine == 0 ? "x_t" : "sat");
}

bool Kernel_EnsureInterface() { return false; }

void Kernel_InstallModelHooks()
{
    ModelHooks hooks{};
    hooks.anyEngineLoaded = Kernel_AnyEngineLoaded;
    hooks.unloadBodies = Kernel_UnloadAll;
    Model_InstallHooks(hooks);
}
