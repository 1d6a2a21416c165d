// The messages the result readers of this folder share.
#pragma once
#include <cstdint>

constexpr int32_t MSG_READING_FORCES = 10162;
constexpr int32_t MSG_SOLID_CORNERS = 15054;
constexpr int32_t MSG_PLATE_CORNERS = 15060;
