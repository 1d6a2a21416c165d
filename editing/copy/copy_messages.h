// The messages of copy, extrude and the other copies.
#pragma once
#include <cstdint>

constexpr int32_t MSG_EXTRUDE_BAD_PROPERTY = 10219;
