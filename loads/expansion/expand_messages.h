// The messages of the expansion of geometric loads.
#pragma once
#include <cstdint>

constexpr int32_t MSG_NOTHING_ATTACHED = 11026;
constexpr int32_t MSG_GEOMETRY_MISSING = 11101;
