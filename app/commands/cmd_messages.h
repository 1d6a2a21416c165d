// The messages of the application commands.
#pragma once
#include <cstdint>

constexpr int32_t MSG_ASK_FULL_REBUILD = 15032;
