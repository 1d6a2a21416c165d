// The messages of loads.
#pragma once
#include <cstdint>

constexpr int32_t MSG_ZERO_LOAD = 10061;

constexpr int32_t STR_VECTOR_PROMPT = 21925;  // " - Specify Load Direction"
