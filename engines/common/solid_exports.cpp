// The exports of one engine library: every entry of the contract by name, and the entry table in
// ordinal order. Entries the engine has not built are weak stubs that return false (0.0 for a
// double); the engine's own definitions of the same names replace them when the library is linked.
// Compiled into each engine on its own; it sees no entry's real signature.
#include "engines/common/solid_engine.h"
#include "platform/lib/lib_entry_table.h"

#define SOLID_EXPORT_STUB extern "C" __attribute__((weak, visibility("default")))
#define SOLID_STUB_B(name)                                                                                             \
    SOLID_EXPORT_STUB bool name() { return false; }
#define SOLID_STUB_D(name)                                                                                             \
    SOLID_EXPORT_STUB double name() { return 0.0; }
#define SOLID_STUB_ITEM(ord, name, result) SOLID_STUB_##result(name)
SOLID_ENTRY_LIST(SOLID_STUB_ITEM)

namespace {
#define SOLID_TABLE_ITEM(ord, name, result) reinterpret_cast<SolidEntry>(&name),
const SolidEntry SOLID_ENTRIES[SOLID_ENTRY_COUNT] = {SOLID_ENTRY_LIST(SOLID_TABLE_ITEM)};
}  // namespace

extern "C" __attribute__((visibility("default"))) const SolidEngineEntries* Solid_EngineEntries()
{
    static const SolidEngineEntries table = {SOLID_ENTRY_COUNT, SOLID_ENTRIES, Solid_EntryNames()};
    return &table;
}
extern "C" __attribute__((visibility("default")))
const LibEntryTable Lib_EntryTable = {SOLID_ENTRY_COUNT, reinterpret_cast<const LibEntry*>(SOLID_ENTRIES)};
