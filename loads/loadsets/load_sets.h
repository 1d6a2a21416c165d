// Load sets: the function references of the set record, the guard that makes sure a load set is
// active, copying a load set, and combining one load set, scaled, into another.
#pragma once
#include <cstdint>

struct LoadSetRecord;

// Adds delta to the load counter of each function the set record names (PSD or spectrum damping,
// fluid conductivity, specific heat and viscosity, frequencies, modal damping).
void Load_SetFunctionRefs(const LoadSetRecord* record, int32_t delta);

// True when a load set is active, else runs the create-or-activate dialog for load sets.
bool Load_EnsureActiveSet(uint32_t parent);

// Model > Load > Copy...: copies the active load set and its loads and temperatures under a new ID.
bool Load_CopySetCmd(uint32_t parent);

// Adds the contents of load set source, scaled by factor, to load set target (created from the
// source's record when it does not exist). A source equal to the target is refused. False at the
// first failed read or store; what was added before stays.
bool Load_CombineSets(int32_t source, int32_t target, double factor);
