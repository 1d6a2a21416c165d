// Joining the holes of a boundary to its outer loop: each hole is reached by its best straight
// cut, and the outer loop then runs out along the cut, round the hole and back, so that outer
// loop and holes become one loop for the decomposition.
#pragma once
#include <cstdint>

struct BoundaryRecord;

// Outer loop outerLoop, holes in the holeCount loops after it. On failure the nodes of the
// boundary-node list (type 78 set nodeList, 0 none) are deleted.
bool BMesh_ConnectHoles(const BoundaryRecord* boundary, int32_t shownId, int32_t outerLoop, int32_t holeCount,
                        int32_t nodeList, bool report);
bool BMesh_JoinHole(const BoundaryRecord* boundary, int32_t outerLoop, int32_t holeLoop, int32_t lastHoleLoop,
                    bool outerOrientation);
double BMesh_ScoreHoleCut(int32_t outerLoop, int32_t outerFirst, int32_t outerLast, int32_t outerPosition,
                          int32_t holeLoop, int32_t holeFirst, int32_t holeLast, int32_t holePosition,
                          int32_t lastHoleLoop, double best);
bool BMesh_LoopOrientation(int32_t loop, int32_t first, int32_t last);
bool BMesh_InsideParity(int32_t loop, int32_t first, int32_t last, int32_t a, int32_t b);
