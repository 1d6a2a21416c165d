// The messages of this folder's result readers and the solver launch.
#pragma once
#include <cstdint>

constexpr int32_t MSG_CREATING = 10157;
constexpr int32_t MSG_BEGIN_READING = 15023;
