// The messages of modify.
#pragma once
#include <cstdint>

constexpr int32_t MSG_NON_PLANAR_DESELECTED = 10890;
