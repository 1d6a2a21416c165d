// The messages of views and printing.
#pragma once
#include <cstdint>

constexpr int32_t MSG_NO_PRINT_RESOURCES = 10335;
