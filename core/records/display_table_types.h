// Table numbers of the display tables drawing builds in the set of a view or a surface: the symbol
// points of surfaces, the depth list, and the free-edge and free-face tables
// (core/records/free_edge_record.h), which meshers and interfaces build over their own elements too.
#pragma once
#include <cstdint>

enum : int32_t {
    DBT_SURFACE_POINTS = 42,
    DBT_SURFACE_POINTS_HEAD = 43,
    DBT_DEPTH_LIST = 63,
    DBT_FREE_EDGE = 65,
    DBT_FREE_FACE = 66,
};
