// Clean-up of the element faces found on a geometry before face and element loads are spread:
// plot-only elements go, solid faces covered by planar elements meshed on the same surface go,
// and faces that look away from the surface go. No state.
#pragma once
#include <cstdint>
#include <vector>

#include "loads/expansion/expand_lists.h"

// Face mode drops entries from faces; element mode (elements given) removes the element of a
// dropped entry from elements and keeps the face entry. False when a face or the surface cannot
// be evaluated.
bool Expand_FilterFaces(int32_t geomType, int32_t geomId, std::vector<int32_t>* elements,
                        std::vector<ExpandFace>* faces, bool faceMode);
