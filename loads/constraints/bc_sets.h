// Constraint sets and their members: the counting rules of nodal constraints, constraints on
// geometry and constraint equations, the equation store, the guard that makes sure a constraint
// set is active, and copying a constraint set.
#pragma once
#include <cstdint>

struct ConstraintEquationRecord;

// Adds delta to the constraint counters of what one member names: the node (type 18, keyed by the
// node), the point, curve or surface (type 19), or the node of every filled term (type 20).
void Bc_CountMember(int32_t type, int32_t id, const void* record, int32_t delta);

// Writes the equation under id into the active constraint set and counts its terms; nothing is
// counted when the write fails. An equation it overwrites is not uncounted (the caller does it).
bool Bc_StoreEquation(int32_t id, const ConstraintEquationRecord* record, bool announce);

// True when a constraint set is active, else runs the create-or-activate dialog for them.
bool Bc_EnsureActiveSet(uint32_t parent);

// Model > Constraint > Copy...: copies the active constraint set and its members under a new ID.
bool Bc_CopySetCmd(uint32_t parent);
