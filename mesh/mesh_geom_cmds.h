// Meshes put straight on program geometry: a node (and point element) at every selected point,
// nodes along curves with line elements carrying the curves' attributes, and the chaining mode
// that strings the nodes of consecutive curves into one run for the sweeping commands.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

bool Mesh_PointsCmd(HWND parent);

// listSet 0: the user selects curves and answers dialog 207. Otherwise the curves of bit-set list
// listSet: with useAttributes elements carry the curves' attributes (which must be present);
// without, nodes only in chaining mode. orderSet (0 none): the nodes along the run are appended
// there in order (entity = node, next word nonzero when the node continues the chain of the record
// before it; a closed loop lists its first node again at its end).
bool Mesh_CurvesCmd(HWND parent, int32_t rangeType, int32_t listSet, int32_t orderSet, int32_t useAttributes);

// The curves in the order given (chaining follows this order); otherwise as Mesh_CurvesCmd with a
// list. Answers as the menu's command.
bool Mesh_CurvesInOrder(HWND parent, const std::vector<int32_t>& curves, int32_t orderSet, bool useAttributes);

// Automation: the curves of bit-set list set meshed with their attributes; -1 done, 0 not.
int32_t MeshCurve(int32_t listSet);
