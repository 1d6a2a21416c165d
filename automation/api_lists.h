// The List and Info families of script functions: script lists of IDs (DBT_SCRIPT_LIST, one set
// per list, deleted when the outermost run ends) and the model header's per-type ID statistics.
#pragma once
#include <cstdint>

// The record type of script lists (bit sets, one set per list number).
constexpr int32_t DBT_SCRIPT_LIST = 101;

// Installs the families' handlers in the signature table.
void Api_InstallLists();
