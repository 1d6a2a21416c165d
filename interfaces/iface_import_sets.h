// The load and constraint sets an import made, made the model's active ones: the sets the export
// dialogs and the deck tools select when the user changes nothing.
#pragma once
#include <cstdint>
#include <set>

// The IDs of the model's load and constraint sets before an import.
struct IfaceSetsBefore {
    std::set<int32_t> loadSets, constraintSets;
};

IfaceSetsBefore Iface_SetsBeforeImport();

// For each kind of set, the lowest ID the import made (not in before) becomes the active one;
// where it made none, the active one stays.
void Iface_ActivateImportedSets(const IfaceSetsBefore& before);
// The same for one kind of set (DBT_LOAD_SET or DBT_CONSTRAINT_SET), for a reader that chooses
// the active sets from the file's own cases and has none chosen for that kind.
void Iface_ActivateImportedSet(int32_t type, const IfaceSetsBefore& before);
