// Expansion of loads on points, curves and surfaces onto the nodes and elements meshed on them,
// and its undo. Deck writers and the sum of forces expand a set, use its loads and remove the
// expansion again; the permanent mode replaces loads on geometry by mesh loads for good.
#pragma once
#include <cstdint>

// Expands every geometric load of the set (all) or the one given. Deck mode (permanent false)
// marks what it creates, flags the geometric loads it expanded and, with all, combines loads that
// meet on a node; permanent mode leaves the created loads unmarked and deletes each geometric load
// it expanded. True when every load handled succeeded.
bool Expand_GeometricLoads(int32_t loadSet, int32_t loadId, bool permanent, bool all);
// full: deletes every marked load and temperature of the set and clears the expansion flags of its
// geometric loads, returning the set to its state before the expansion. Otherwise only the marked
// loads of kinds 1-8, 10, 11 and 13-20.
void Expand_RemoveExpanded(int32_t loadSet, bool full);
// The node nearest the point (the first of equals); 0 with a message when the point is missing.
int32_t Expand_SensorNode(int32_t pointId);
