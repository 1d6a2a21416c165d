// Strings the MARC post file reader and the MARC deck writer share.
#pragma once
#include <cstdint>

constexpr int32_t MARC_STR_PROGRAM = 22353;  // "MARC"
