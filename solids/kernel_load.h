// Loading a solid engine library and the record callback through which it reports its bodies'
// records. This is the first form: the engine is found beside the program, bound by ordinal,
// started, and its bodies' points, curves, surfaces and solids are stored as program records.
#pragma once
#include <cstdint>

struct CfbStorage;

// Makes engine 0 or 1 current and loads its library when it is not loaded; true when loaded.
// A missing library, one that lacks an entry, reports a version below 7.1 or refuses to start is
// not kept (messages 10897, 10844 or the engine's own).
bool Kernel_Load(int32_t engine);
// The record callback of the engines (op, kind, handle, set, ID in/out, payload).
bool Kernel_RecordCallback(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data);
// Whether the engines' operation log is written (the GeomLogF preference), applied at the next load.
void Kernel_SetJournalFlag(bool on);
// The stream of a solid's body: "%ld.%s" with the solid ID and "x_t" (engine 0) or "sat".
void Kernel_BodyStreamName(int32_t solidId, int32_t engine, char* out, int32_t outSize);
// The bound entry of a loaded engine by ordinal; null when the engine is not loaded.
void* Kernel_EngineEntry(int32_t engine, int32_t ordinal);
// Ends every loaded engine and frees its library.
void Kernel_EndEngines();
void Kernel_ResetLoad();   // tests: forgets the libraries without ending them
