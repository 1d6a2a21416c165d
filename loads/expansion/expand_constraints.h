// Expansion of constraints on points, curves and surfaces onto nodal constraints of the same set,
// and its undo. Deck writers expand a set, write it and restore it; the permanent mode turns the
// constraints on geometry into plain nodal constraints for good.
#pragma once
#include <cstdint>

// Expansion mark of a nodal constraint (byte 6): 0 entered by the user; exactly 1 created by an
// expansion; otherwise a user record into which an expansion merged DOFs, with bit 0 set, bits
// 0x02..0x40 keeping the user's own TX..RZ and 0x80 telling it apart from a created record even
// when the user had fixed nothing.
constexpr uint8_t BC_MARK_CREATED = 0x01;
constexpr uint8_t BC_MARK_MERGED = 0x80;

// The mark a user record takes when DOFs are first merged into it.
uint8_t Expand_MergedMark(const uint8_t dof[6]);

// Expands every constraint on geometry of the set (all; the ID is ignored) or the one given.
// Deck mode marks what it creates or merges and flags each expanded constraint on geometry;
// permanent mode writes the nodal constraints unmarked and deletes each constraint on geometry.
// A missing geometry is reported and its constraint deleted; a geometry without nodes is reported
// and skipped. False when any geometry had no nodes or a write failed (a failed write ends the
// walk); what was done stays marked, so the restore still undoes it.
bool Expand_GeometricConstraints(int32_t constraintSet, int32_t geomConstraintId, bool permanent, bool all);

// Deletes the nodal constraints an expansion created, gives merged ones back the user's DOFs and
// clears the expanded flag of the constraints on geometry. Always true.
bool Expand_RestoreConstraints(int32_t constraintSet);
