// Solid bodies of the model as the model database and the model file see them: the solid record
// (type 39) and the saving of the loaded bodies into their streams before a model is saved.
// Bodies live in the engines loaded by solids/binding/engine_binding.h.
#pragma once
#include <cstdint>

#include "core/records/solid_record.h"
#include "solids/binding/engine_binding.h"

// Whether any solid engine library is loaded.
bool Kernel_AnyEngineLoaded();
// With save, writes every loaded body into its stream "%ld.%s" of the model storage; with unload
// also drops the bodies, with endEngines also ends the engines. False when errors occurred; true
// at once when no engine is loaded.
bool Kernel_UnloadAll(bool save, bool unload, bool endEngines);

// Loads the bodies of the model's solids into their engines; true when nothing failed. A solid
// whose engine cannot be loaded keeps handle 0 and its stream untouched.
bool Kernel_LoadAllBodies();
// Loads one solid's body from its stream (program IDs moved by offset); true when loaded.
bool Kernel_LoadBody(int32_t solidId, int32_t* handle, int32_t offset);
// Facets a body of the engine for display with the model header's quality and hatch counts;
// false when the engine has no such entry or refuses.
bool Kernel_FacetBody(int32_t engine, int32_t body);
// Writes one body back to its stream and/or drops it from its engine; false with neither flag.
bool Kernel_SaveBody(int32_t solidId, bool write, bool unload);
// Solids whose bodies could not be loaded this session (no engine, or a damaged stream): their
// records and streams stay as read, and nothing may treat them as orphans.
bool Kernel_SolidUnavailable(int32_t solidId);
bool Kernel_AnySolidUnavailable();
void Kernel_MarkSolidUnavailable(int32_t solidId);
void Kernel_ForgetUnavailable();

// The facet buffers of edge tessellation (675 points): allocated and locked, or unlocked and with
// release freed. The dispatcher unlocks them after every command; shutdown frees them.
bool Kernel_FacetBuffers(bool allocate, bool release);
// Tessellates a solid edge through the current engine and stores its polyline in chunks.
bool Kernel_StoreFacets(int32_t curveId, int32_t edgeHandle, double quality, double size);
// Stores a polyline of count points as chunks of 27 (sets 1, 2, ...; the last one flagged).
bool Kernel_StorePolyline(int32_t curveId, const double* points, int32_t count);

// Installs the hooks through which the model file saves and drops the loaded bodies.
void Kernel_InstallModelHooks();
