// Shared by the projection commands and their list forms (mod_project.cpp): the scratch selection
// they move, the reading of the target surface and the walk that puts each entity where it projects.
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"
#include "editing/modify/mod_move.h"

// The bit list (and range list) the projections select into and clear afterwards.
constexpr int32_t MOD_PROJECT_LIST = 1;

// Empties both forms of MOD_PROJECT_LIST.
void ModProject_ClearSelection();
// Surface id of the main set into s; false for an ID below 1 or a surface that cannot be read.
bool ModProject_ReadSurface(int32_t id, SurfaceRecord* s);

// Every listed point or node moved to where place(at, out) puts it (false: it stays).
template <typename Place> void ModProject_Each(int32_t type, int32_t list, Place& place)
{
    Mod_MoveEach(
        type, list,
        [](void* context, int32_t, const double at[3], double d[3]) {
            double out[3];
            if (!(*static_cast<Place*>(context))(at, out)) return false;
            for (int k = 0; k < 3; ++k) d[k] = out[k] - at[k];
            return true;
        },
        &place);
}
