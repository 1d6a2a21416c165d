// The messages of this folder's solver deck writer.
#pragma once
#include <cstdint>

constexpr int32_t MSG_SECTION_SHAPE = 11178;

constexpr int32_t STR_ABAQUS = 21143;      // "ABAQUS"
constexpr int32_t STR_FILTER_INP = 21331;  // "ABAQUS (*.INP)|*.INP|"
