// The messages the editing subsystems share (check, merge, modify and copy).
#pragma once
#include <cstdint>

constexpr int32_t MSG_NONE_OUTSIDE_LIMIT = 10153;
constexpr int32_t MSG_COUNT_UPDATED = 10156;
constexpr int32_t MSG_ASK_FULL_TURN = 15059;
