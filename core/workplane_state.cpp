/*
 * Keeps one workplane state and one set of pick flags for the whole program; the accessors return
 * pointers to these statics, and a reset overwrites them in place, so pointers taken earlier stay
 * valid.
 */
#include "core/workplane_state.h"
#include <cstring>

namespace {

WorkplaneState WpDefaultState()
{
    // Value initialisation zeroes whatever is not set below, such as the origin.
    WorkplaneState w{};
    w.x_axis[0] = w.prev_x_axis[0] = 1;
    w.y_axis[1] = w.prev_y_axis[1] = 1;
    w.normal[2] = w.prev_normal[2] = 1;
    w.x_grid = w.y_grid = 1.0;
    w.size[1] = w.size[3] = 12.0;
    std::memcpy(w.drawn_rect, w.size, sizeof w.size);
    w.adjust_to_surfaces = w.adjust_to_model = 1;
    w.ruler_spacing = 1.0;
    w.ruler_divisions = 4;
    w.draw_x_ruler = w.draw_y_ruler = 1;
    w.full_precision = 1;
    w.coord_only = 1;
    return w;
}

WorkplaneState s_workplane = WpDefaultState();
CoordPickFlags s_coordFlags = {1, 1, 1, 0};

}  // namespace

WorkplaneState* Pick_Workplane() { return &s_workplane; }
CoordPickFlags* Pick_CoordFlags() { return &s_coordFlags; }

void Workplane_ResetState()
{
    s_workplane = WpDefaultState();
    s_coordFlags = CoordPickFlags{1, 1, 1, 0};
}
