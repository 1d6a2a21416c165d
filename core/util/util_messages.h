// The messages of the core utilities (file backups).
#pragma once
#include <cstdint>

constexpr int32_t MSG_BACKING_UP = 10417;
