// Element result naming shared by the NASTRAN results readers (binary and printed): the vector
// ID and title of a result quantity at a plate layer or ply and an element corner, and the order
// in which solid result tables list their corners.
#pragma once
#include <cstdint>

// Layer codes of plate results; any value above 0 is that laminate ply.
constexpr int32_t NAS_NO_LAYER = -9999;
constexpr int32_t NAS_LAYER_TOP = -2;
constexpr int32_t NAS_LAYER_MID = -1;
constexpr int32_t NAS_LAYER_BOTTOM = 0;
constexpr int32_t NAS_NO_CORNER = -9999;  // centroid

// The vector ID of result key at a layer (or ply) and 0-based corner, with its title and output
// type when title is not null. Returns 0 for a key the catalogue does not know.
int32_t Nas_ElementVectorId(int32_t key, int32_t layer, int32_t corner, char* title = nullptr, int32_t titleSize = 0,
                            int32_t* outputType = nullptr);
// The 0-based hexahedron corner code of the k-th corner (k from 0) that a solid result table of
// a solid with corners corners (4, 6 or 8) lists; -1 outside.
int32_t Nas_SolidCornerCode(int32_t corners, int32_t k);
