// Loop edits on oriented edge lists of faces (signed curve IDs, each loop ended by a 0): turning a
// loop, reversing every loop, and putting a slave face's loops in the order of its master's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

// The loops of a list as [begin, end) ranges, end on the 0 (or the list's end).
std::vector<std::pair<size_t, size_t>> Link_LoopRanges(const std::vector<int32_t>& list);

// From position to the next 0 the entries move one place towards the start and the first goes to
// the place before the 0. False when position is past the list or on a 0.
bool Link_RotateLoop(std::vector<int32_t>* list, size_t position);

// Every loop written back in reverse order with its IDs negated, its 0 kept at the end (an
// unterminated tail counts as a loop).
void Link_ReverseLoops(std::vector<int32_t>* list);

// With two or more loops: the slave's loops reordered so that loop k holds the partner (point map,
// master point to slave point) of a vertex of master loop k. Nothing changes when some partner
// lies on no slave edge. endPoints gives a curve's two end points (false when unreadable).
bool Link_AlignLoops(const std::vector<int32_t>& master, std::vector<int32_t>* slave,
                     const std::map<int32_t, int32_t>& pointMap,
                     bool (*endPoints)(int32_t curve, int32_t* first, int32_t* second));
