// The mapped grid generator: a logical grid of nodes (N1 by N2 by N3 positions, held as entry-order
// records keyed by the grid index i + N1 (j - 1) + N1 N2 (k - 1)) becomes line, plane or solid
// elements in a fixed order; collapsed rows and layers make triangles, wedges, tetrahedra.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Region kinds: the number of corners of the region; -4 is a quadrilateral whose degenerate quads
// (first node equal to the fourth) become triangles.
enum : int32_t {
    GRID_LINE = 2,
    GRID_TRIANGLE = 3,
    GRID_QUAD = 4,  // also the tetrahedron region with a solid shape
    GRID_QUAD_COLLAPSE = -4,
    GRID_PYRAMID = 5,
    GRID_WEDGE = 6,
    GRID_BRICK = 8,
};

// Grid index of the 1-based position (i, j, k).
inline int32_t Mesh_GridIndex(int32_t i, int32_t j, int32_t k, int32_t n1, int32_t n2)
{
    return i + n1 * (j - 1) + n1 * n2 * (k - 1);
}

// 2 when the active element type (the active property's, else the header's default) is the
// parabolic member of a plane or solid pair, so grids carry midside positions; else 1.
int32_t Mesh_GridStep();
// While on, a parabolic active type counts as its linear twin (grids without midside positions
// whose elements are made parabolic afterwards).
void Mesh_GridUseLinearTwin(bool on);

// gridSet: the DBT_ID_ORDER set of the grid. shape: linear topology 2, 4, 6, 7 or 8 (ignored for
// lines); parabolic partners follow the active property. right: 1 right diagonal, 0 left (also the
// phase of alternation). elementList: DBT_ID_BITS set that gets every new element (0 none).
// geometryId: stored as the element's meshed-on geometry. True when every element was made; false
// on a cancelled orientation vector, an unreadable grid position, a refused element or a failed
// store (elements made before stay). *created (optional) gets the count.
bool Mesh_GenerateGridElements(HWND parent, int32_t gridSet, int32_t shape, uint8_t right, int32_t alternate,
                               int32_t kind, int32_t n1, int32_t n2, int32_t n3, int32_t elementList,
                               int32_t geometryId, bool report, bool check, int32_t* created = nullptr);
