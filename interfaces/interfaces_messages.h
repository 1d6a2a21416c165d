// The messages the solver and CAD interfaces share.
#pragma once
#include <cstdint>

constexpr int32_t MSG_TRANSLATED = 10068;
constexpr int32_t MSG_NO_SOLVER = 10818;
constexpr int32_t MSG_NO_RESULTS = 11294;
constexpr int32_t MSG_STARTING = 28170;
