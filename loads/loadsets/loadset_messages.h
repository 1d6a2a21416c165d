// The messages of load sets.
#pragma once
#include <cstdint>

constexpr int32_t MSG_ENTER_TO_SELECT = 20272;
