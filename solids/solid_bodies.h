// Solid bodies of the model as the model database and the model file see them: the solid record
// (type 39) and the saving of the loaded bodies into their streams before a model is saved.
// Bodies live in the engines loaded by solids/kernel_load.h.
#pragma once
#include <cstdint>

#include "core/records/solid_record.h"

// Whether any solid engine library is loaded.
bool Kernel_AnyEngineLoaded();
// With save, writes every loaded body into its stream "%ld.%s" of the model storage; with unload
// also drops the bodies, with endEngines also ends the engines. False when errors occurred; true
// at once when no engine is loaded.
bool Kernel_UnloadAll(bool save, bool unload, bool endEngines);

// Selects the solid engine (0 the first, 1 the second, -1 none); its library is loaded when a
// solid is first needed.
void Kernel_Select(int32_t engine);
int32_t Kernel_Selected();
// Loads the bodies of the model's solids into their engines; true when nothing failed. A solid
// whose engine cannot be loaded keeps handle 0 and its stream untouched.
bool Kernel_LoadAllBodies();
// Loads one solid's body from its stream (program IDs moved by offset); true when loaded.
bool Kernel_LoadBody(int32_t solidId, int32_t* handle, int32_t offset);
// Writes one body back to its stream and/or drops it from its engine; false with neither flag.
bool Kernel_SaveBody(int32_t solidId, bool write, bool unload);

// Makes sure the selected engine is loaded; false when it cannot be (the load printed why).
bool Kernel_EnsureInterface();

// Installs the hooks through which the model file saves and drops the loaded bodies.
void Kernel_InstallModelHooks();
