// Rigid and node-list elements as straight segments between node pairs: the one numbering of
// the segments of a pair of node lists that drawing, picking and hidden-line share, and the
// drawing of one segment.
#pragma once
#include <cstdint>

struct ViewDrawState;

bool Gdi_ListElementSegment(int32_t k, int32_t listA, int32_t listB, int32_t* node1, int32_t* node2);
void Gdi_DrawNodePairSegment(ViewDrawState* ds, int32_t nodeA, int32_t nodeB, uint32_t edgeColor, int32_t edgeStyle,
                             uint32_t directionColor, int32_t directionStyle);
