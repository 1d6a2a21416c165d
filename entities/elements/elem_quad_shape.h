// Shape measures of triangles and quads from their corner nodes: the interior angle at each
// corner and the diagonal that splits a quad into the better-shaped pair of triangles.
#pragma once
#include <cstdint>

struct NodeRecord;

// n = 3 or 4: interior angle at each corner, radians 0 to 2 pi (reflex corners above pi);
// nothing for other n.
void Elem_CornerAngles(int32_t n, const NodeRecord* nodes, double* angles);
// 0: split along corners 0-2, 1: along corners 1-3.
int32_t Elem_ChooseQuadDiagonal(const NodeRecord nodes[4]);
