// Engine selection and binding: the current engine, the libraries of both engines loaded from the
// program's own folder and bound by ordinal into one table, their start and end, the
// geometry-engine switch, and the record callback through which an engine reports its records.
#pragma once
#include <cstdint>

#include "engines/common/solid_engine.h"
#include "platform/lib/library.h"

constexpr int32_t KERNEL_ENGINE_COUNT = 2;

// One pair of entries per ordinal 1 to 136: [ordinal - 1][0] the first engine's, [1] the second's.
// An engine's entries mean something only while its library is loaded.
struct SolidEngineTable {
    LibEntry entry[SOLID_ENTRY_COUNT][KERNEL_ENGINE_COUNT];
};
const SolidEngineTable& Kernel_EntryTable();

// The current engine (0 the first, 1 the second, -1 none). Every engine call goes to it.
// Selecting the second engine switches the Update Surfaces mode on and runs the select hook (the
// shell refreshes its surface toolbar page).
void Kernel_Select(int32_t engine);
void Kernel_SetSelectHook(void (*hook)());
// The Update Surfaces mode of the curve-from-surface commands.
bool Kernel_UpdateSurfaces();
void Kernel_SetUpdateSurfaces(bool on);
int32_t Kernel_Selected();
bool Kernel_IsCurrent(int32_t engine);
// True with the first engine current; otherwise prints 10972 and is false.
bool Kernel_RequireParasolid();
// The display name of an engine into text (10 characters with the zero).
void Kernel_LoadEngineName(int32_t engine, char* text);
// Loads lib<baseName>.so from the program's folder by absolute path (never by search order);
// null when it cannot be loaded (the reason in Lib_LastError).
LibHandle Kernel_LoadLibrary(const char* baseName);
// Binds one ordinal of engine's library into the table; false (message 10948) when it lacks it.
bool Kernel_BindEntry(int32_t engine, int32_t ordinal);
// Loads, binds, checks and starts an engine and makes it current; true when it is ready. Every
// failure after the library was loaded frees it again.
bool Kernel_Load(int32_t engine);
// Kernel_Load of the current engine; a failure switches the geometry engine off.
bool Kernel_LoadOnDemand();
// The first call of every modeling command: false (with a message when report) while the
// geometry engine is switched off, else Kernel_LoadOnDemand.
bool Kernel_Ensure(bool report);
// The first call of imports, exports and the loading of bodies: Kernel_LoadOnDemand whatever the
// switch says.
bool Kernel_EnsureInterface();
// The geometry-engine switch (the GeomEngine preference, the options dialog).
void Kernel_SetGeometrySwitch(bool on);
bool Kernel_GeometrySwitch();
// Whether the engines write their operation log (the GeomLogF preference), applied at the next load.
void Kernel_SetJournalFlag(bool on);

// The stream of a solid's body: "%ld.%s" with the solid ID and "x_t" (engine 0) or "sat" (any other).
void Kernel_BodyStreamName(int32_t solidId, int32_t engine, char* out, int32_t outSize);
// The record callback of the engines (op, kind, handle, set, ID in/out, payload).
bool Kernel_RecordCallback(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data);

// The bound entry of a loaded engine by ordinal; null when the engine is not loaded.
void* Kernel_EngineEntry(int32_t engine, int32_t ordinal);
// Whether an engine's library is loaded and started.
bool Kernel_LibraryLoaded(int32_t engine);
// "Unable to Load Solids Module": the binding and the part loader both print it.
constexpr int32_t MSG_NO_SOLIDS_MODULE = 10897;
// Whether the last failed load was of a library that could not be loaded at all (MSG_NO_SOLIDS_MODULE
// printed).
bool Kernel_LibraryMissingReported();
// Ends every loaded engine and frees its library.
void Kernel_EndEngines();

// Tests: the absolute folder engine libraries are loaded from ("" the program's own), and
// forgetting the libraries without ending them.
void Kernel_SetLibraryFolder(const char* absoluteFolder);
void Kernel_ResetLoad();
