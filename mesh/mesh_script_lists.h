// The lists of IDs that programs hand to the meshers: the automation's script lists, one bit-set
// list a set of this record type (the automation's DBT_SCRIPT_LIST). The meshers read them; the
// automation owns and deletes them.
#pragma once
#include <cstdint>

constexpr int32_t MESH_SCRIPT_LIST = 101;
