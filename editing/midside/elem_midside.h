// Midside nodes of parabolic elements put back on the straight line between the two corners of
// their edge, for the elements of a list (nodes of a fixed list stay where they are).
#pragma once
#include <cstdint>

// fixedList 0: no node is fixed. False when a node could not be read or written.
bool Elem_UpdateMidsideNodes(int32_t elementList, int32_t fixedList);
