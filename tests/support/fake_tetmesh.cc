// A stand-in tetrahedral mesher library for the loading tests: it reports the version it is
// built with and exports as many entries as asked, so a missing entry and an old library can be
// shown to the loader. It meshes nothing.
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
void Io() {}
int32_t Mesh() { return 0; }
const LibEntry kEntries[3] = {reinterpret_cast<LibEntry>(&Version), reinterpret_cast<LibEntry>(&Io),
                              reinterpret_cast<LibEntry>(&Mesh)};
}  // namespace

extern "C" __attribute__((visibility("default"))) const LibEntryTable Lib_EntryTable = {FAKE_TETMESH_ENTRIES, kEntries};
