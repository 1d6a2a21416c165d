// The messages of solid parts and their commands.
#pragma once
#include <cstdint>

constexpr int32_t MSG_MIXED_ENGINES = 10987;
constexpr int32_t MSG_EXTRUDE_ZERO_LENGTH = 10988;
constexpr int32_t MSG_BOOLEAN_FAILED = 11000;
constexpr int32_t MSG_NOT_SOLID_FACE = 11084;
constexpr int32_t MSG_OTHER_ENGINE = 13011;
