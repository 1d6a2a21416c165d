// The entry table a loadable library exports in place of numbered exports: entry k of the table is
// the function the caller binds as number k (counted from 1). Shared by the loader and the
// libraries it loads, so both sides agree on the layout.
#pragma once
#include <cstdint>

typedef void (*LibEntry)();

struct LibEntryTable {
    int32_t count;            // entries 1..count
    const LibEntry* entries;  // entries[k - 1] is entry k
};

// The symbol every loadable library exports its table under.
#define LIB_ENTRY_TABLE_SYMBOL "Lib_EntryTable"
