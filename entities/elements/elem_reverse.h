// Element direction: the node-slot renumbering that flips an element's normal (or swaps the ends
// of a line element with their offsets and releases), the rotation that puts a planar element's
// first edge along a direction, and the face-bound loads kept on their physical face meanwhile.
#pragma once
#include <cstdint>

struct ElementRecord;

// Flips the record in place by its topology. A Line2 element changes only with lineFlag.
void Elem_ReverseNodeOrder(ElementRecord* record, bool lineFlag);

// Planar elements: rotates the corners (and midside slots) so that the edge most along direction
// becomes edge 0; a planar element with an empty corner is left alone. Line2: swaps the ends when
// they run against direction. Every other topology is left unchanged.
void Elem_AlignFirstEdge(ElementRecord* record, const double direction[3]);

// Records every face-bound load of a planar element (distributed, pressure, heat flux, convection,
// radiation) as a face-load record of the set; false only when a record cannot be written.
bool Elem_SaveFaceLoads(int32_t set);
// After the elements were renumbered, moves each recorded load to the face or edge that now holds
// the same nodes, then deletes the set.
bool Elem_RemapFaceLoads(int32_t set);
