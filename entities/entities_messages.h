// The messages the entity subsystems share (elements and properties).
#pragma once
#include <cstdint>

constexpr int32_t MSG_ASK_CREATE = 15008;

constexpr int32_t STR_TYPE_NAMES = 20225;  // "NONE"
