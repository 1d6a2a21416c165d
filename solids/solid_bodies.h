// Solid bodies of the model as the model database and the model file see them: the solid record
// (type 39) and the saving of the loaded bodies into their streams before a model is saved.
// This first form has no solid engine; bodies come with the solid engines later.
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
// Loads the bodies of the model's solids into the selected engine; true when nothing failed.
bool Kernel_LoadAllBodies();

// The name of a solid's body stream in the model storage: "<solid ID>.x_t" for the first engine,
// "<solid ID>.sat" for any other.
void Kernel_BodyStreamName(int32_t solidId, int32_t engine, char* name, int32_t size);
// Makes sure the selected engine is loaded; false when it cannot be (no engine yet).
bool Kernel_EnsureInterface();

// Installs the hooks through which the model file saves and drops the loaded bodies.
void Kernel_InstallModelHooks();
