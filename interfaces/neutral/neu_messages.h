// The messages of the neutral file.
#pragma once
#include <cstdint>

constexpr int32_t MSG_READING_ENTITY = 11269;
