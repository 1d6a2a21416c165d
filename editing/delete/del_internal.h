// Helpers shared by the files of entity deletion.
#pragma once
#include <cstdint>

// The referring kind under which geometry and contact segments count the properties they name.
constexpr int32_t DEL_KIND_MESH_ATTRIBUTE = 74;

// Lowers by one the counter of (type, main set, id) for the referring kind; ID 0, missing records
// and counters already at zero are passed over.
void Del_Release(int32_t type, int32_t id, int32_t kind);
