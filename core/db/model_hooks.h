// Services of higher tiers that the model file, the journal and the direct model calls: the solids
// subsystem installs the hooks of the loaded bodies, the shell the list of recent files. Installed
// once at start-up; a hook left empty means its owner is absent, and the model does without.
#pragma once
#include <cstdint>

struct ModelHooks {
    // Whether a solid engine is loaded (none: false).
    bool (*anyEngineLoaded)();
    // Writes the loaded bodies into their streams, with unload also drops them, with endEngines
    // also ends the engines; false when errors occurred (none: true, there is nothing to write).
    bool (*unloadBodies)(bool save, bool unload, bool endEngines);
    // Puts a model that was opened or saved on the list of recent files.
    void (*addRecentFile)(const char* path);
};

// Installs the entries of hooks that are not null, keeping the others.
void Model_InstallHooks(const ModelHooks& hooks);
void Model_ResetHooks();  // tests: none installed

bool Model_AnyEngineLoaded();
bool Model_UnloadBodies(bool save, bool unload, bool endEngines);
void Model_AddRecentFile(const char* path);
