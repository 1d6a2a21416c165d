// A stand-in tetrahedral mesher library for the loading tests: it reports the version it is
// built with and exports as many entries as asked, so a missing entry and an old library can be
// shown to the loader. It meshes nothing and answers every mesh call with the result it is built
// with (99, short of memory, shows the restarts).
#include <cstdint>

#include "platform/lib/lib_entry_table.h"

#ifndef FAKE_TETMESH_VERSION
#define FAKE_TETMESH_VERSION 7.1
#endif
#ifndef FAKE_TETMESH_ENTRIES
#define FAKE_TETMESH_ENTRIES 3
#endif

namespace {
uint8_t Version(double* version)
{
    *version = FAKE_TETMESH_VERSION;
    return 1;
}
// The callers' callback types, so the entries are called through their own types.
typedef void (*LineFn)(int32_t, int32_t, const char*, ...);
typedef void (*NumberFn)(int32_t, int32_t, ...);
typedef void (*ResultsFn)(int32_t, int32_t, int32_t, const float*, const int32_t*, int32_t, void*);
typedef void (*ProgressFn)(int32_t);
typedef void (*MemoryFn)(int32_t*);
void Io(LineFn, NumberFn, ResultsFn, ProgressFn, MemoryFn) {}
#ifndef FAKE_TETMESH_RESULT
#define FAKE_TETMESH_RESULT 0
#endif
int32_t Mesh(int32_t, const float*, int32_t, const int32_t*, const int32_t*, void*, int32_t, uint8_t, double, uint8_t,
             int32_t)
{
    return FAKE_TETMESH_RESULT;
}
const LibEntry kEntries[3] = {reinterpret_cast<LibEntry>(&Version), reinterpret_cast<LibEntry>(&Io),
                              reinterpret_cast<LibEntry>(&Mesh)};
}  // namespace

extern "C" __attribute__((visibility("default"))) const LibEntryTable Lib_EntryTable = {FAKE_TETMESH_ENTRIES, kEntries};
