// The messages the result readers of this folder share.
#pragma once
#include <cstdint>

constexpr int32_t MSG_BEGIN_READING = 15023;
