// The messages of materials and their libraries.
#pragma once
#include <cstdint>

constexpr int32_t MSG_NO_LIBRARY = 10236;
