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

// What a set holds for a deck's case: a load set its loads (forces, motions and the like) over
// temperatures alone over nothing; a constraint set constraints or equations over nothing.
enum : int32_t { IFACE_SET_EMPTY = 0, IFACE_SET_TEMPERATURES = 1, IFACE_SET_LOADS = 2 };
int32_t Iface_SetHolds(int32_t type, int32_t id);

// For each kind of set, of the sets the import made (not in before) the first that holds loads
// (or constraints), else the first of temperatures alone, else the first, becomes the active one;
// where it made none, the active one stays.
void Iface_ActivateImportedSets(const IfaceSetsBefore& before);
// The same for one kind of set (DBT_LOAD_SET or DBT_CONSTRAINT_SET), for a reader that chooses
// the active sets from the file's own cases and has none chosen for that kind.
void Iface_ActivateImportedSet(int32_t type, const IfaceSetsBefore& before);
// For a file whose format does not say which of its sets the analysis uses: where the import made
// more than one set of a kind that holds loads (or constraints), says once which it made active.
void Iface_NameUnchosenSets(const IfaceSetsBefore& before);
