// The messages of delete.
#pragma once
#include <cstdint>

constexpr int32_t MSG_DELETED_SKIPPED = 10038;
