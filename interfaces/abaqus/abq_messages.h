// The messages of this folder's solver deck writer.
#pragma once
#include <cstdint>

constexpr int32_t MSG_SECTION_SHAPE = 11178;
