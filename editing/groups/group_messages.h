// The messages of groups.
#pragma once
#include <cstdint>

constexpr int32_t MSG_PEEL_LAYER = 10645;
