// Entry names of the solid-engine contract and the small list helpers both engines carry.
#include "engines/common/solid_engine.h"

namespace {
// Turns the entry list into a table of name strings, so the list's order fixes each name's
// ordinal.
#define SOLID_NAME_ITEM(ord, name, result) #name,
const char* const SOLID_NAMES[SOLID_ENTRY_COUNT] = {SOLID_ENTRY_LIST(SOLID_NAME_ITEM)};
#undef SOLID_NAME_ITEM
}  // namespace

const char* const* Solid_EntryNames() { return SOLID_NAMES; }

const char* Solid_EntryName(int32_t ordinal)
{
    // Ordinals start at 1; one out of range gives an empty string, not null.
    return ordinal >= 1 && ordinal <= SOLID_ENTRY_COUNT ? SOLID_NAMES[ordinal - 1] : "";
}

bool Ps_ListContains(const int32_t* list, int32_t capacity, int32_t key)
{
    // A zero ends the list early, so key 0 is never found.
    for (int32_t i = 0; i < capacity && list[i] != 0; ++i)
        if (list[i] == key) return true;
    return false;
}

bool Ps_ListAddUnique(int32_t* list, int32_t capacity, int32_t* count, int32_t key, uint8_t negate)
{
    // A full list refuses even a key it already holds, and also -1, which otherwise succeeds
    // without being stored.
    if (*count >= capacity) return false;
    if (key == -1) return true;
    // With negate, key 7 is stored as -7 and counts as different from 7.
    const int32_t value = negate ? -key : key;
    for (int32_t i = 0; i < *count; ++i)
        if (list[i] == value) return true;
    list[(*count)++] = value;
    return true;
}

void Ps_TallyByKey(PsTallyEntry* entries, int32_t count, int32_t key, double value)
{
    for (int32_t i = 0; i < count; ++i) {
        // Only the first entry with the key is updated; an unknown key changes nothing.
        if (entries[i].key != key) continue;
        ++entries[i].count;
        if (value > entries[i].largest) entries[i].largest = value;
        if (value < entries[i].smallest) entries[i].smallest = value;
        return;
    }
}
