// The names of the entity types ("Node", "Element", ...) as messages and files print them, read
// from the string table. Owns the two name tables; the shell reloads them when a resource library
// changes the texts, and programs without a shell get them on first use.
#pragma once
#include <cstdint>

constexpr int32_t ENTITY_NAME_SIZE = 21;  // 20 characters
constexpr int32_t ENTITY_NAME_TYPES = 128;

// Fills both tables from the string table (the display names through any resource library, the
// file names from the program's own strings).
void EntityType_LoadNames();
// The display name of an entity type; "" for a type without a name.
const char* EntityType_Name(int32_t type);
// The program's own name, for files other programs read.
const char* EntityType_NameForFiles(int32_t type);
