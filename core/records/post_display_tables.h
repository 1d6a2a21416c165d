// Table numbers of the display tables a results view builds: drawing, listing and invalidation all
// name them from here, so one table never goes by two numbers. The set is the view ID unless noted.
#pragma once
#include <cstdint>

enum : int32_t {
    DBT_POST_CORNER_KEY = 69,       // a free set, key element ID: corner-averaging scratch
    DBT_POST_DEFORM = 82,           // key node ID: deformation values
    DBT_POST_CONTOUR = 83,          // key node or element ID: contour values
    DBT_POST_CORNER = 84,           // key element ID: element corner values
    DBT_POST_VECTOR_COPY = 85,      // set 1 deformation, 2 contour; key view ID: copy of the vector used
    DBT_POST_BEAM = 86,             // key element ID: beam end values
    DBT_POST_ISO = 87,              // key facet number from 1: isosurface and section facets
    DBT_POST_SECTION = 88,          // key running number: section cuts
    DBT_POST_TRACE = 99,            // set frame index + 1, key node ID: trace positions, view plane
    DBT_POST_CONTOUR_VECTOR = 100,  // key node or element ID: contour vectors
    DBT_POST_ARROWS = 102,          // key entity ID: arrow data of the vector display
};
