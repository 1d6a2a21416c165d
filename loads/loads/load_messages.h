// The messages of loads.
#pragma once
#include <cstdint>

constexpr int32_t MSG_ZERO_LOAD = 10061;
