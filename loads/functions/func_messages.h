// The messages of functions.
#pragma once
#include <cstdint>

constexpr int32_t MSG_CLEAR_OR_COMBINE = 15130;
