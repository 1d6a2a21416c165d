// The workplane and the coordinate pick flags: the program-wide plane (origin and axes on which
// cursor positions are placed, its grid, rulers and size) that constructions and picking read.
// Owns that state; it is not stored in the model. The commands that change it are in views/workplane.h.
#pragma once
#include <cstdint>

enum SnapMode : int16_t { SNAP_SCREEN = 0, SNAP_GRID = 1, SNAP_POINT = 2, SNAP_NODE = 3 };

struct WorkplaneState {
    double origin[3];
    double x_axis[3];
    double y_axis[3];
    double normal[3];
    double prev_origin[3];
    double prev_x_axis[3];
    double prev_y_axis[3];
    double prev_normal[3];
    int32_t prev_surface_id;
    int16_t snap_mode;
    int16_t grid_style;    // 0 invisible, 1 dots, 2 lines
    int16_t spacing_mode;  // 0 automatic, 1 uniform, 2 nonuniform
    double x_grid;
    double y_grid;
    double snap_angle;
    double size[4];  // X from, X to, Y from, Y to (workplane coordinates)
    double drawn_rect[4];
    int32_t surface_id;
    uint8_t adjust_to_surfaces;
    uint8_t adjust_to_model;
    double ruler_spacing;
    int16_t ruler_divisions;
    uint8_t draw_x_ruler, draw_y_ruler;
    uint8_t full_precision;
    uint8_t coord_only;
};

struct CoordPickFlags {
    uint8_t x, y, z;
    uint8_t singleCoordinate;
};

WorkplaneState* Pick_Workplane();
CoordPickFlags* Pick_CoordFlags();
// Both back to their start-up values.
void Workplane_ResetState();
