// The messages the load subsystems share (constraint sets, load sets, expansion).
#pragma once
#include <cstdint>

constexpr int32_t MSG_ALREADY_EXISTS_AGAIN = 10404;
constexpr int32_t MSG_UNABLE_TO_EXPAND = 10975;
constexpr int32_t MSG_OK_TO_ACTIVATE = 15062;
constexpr int32_t MSG_ENTER_DUPLICATE_ID = 20948;

constexpr int32_t STR_COMBINED_SET = 21703;  // "Combined Set"
