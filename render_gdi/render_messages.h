// The messages the result pictures print while they load their data, shared by the GDI and the
// OpenGL drawing of results views.
#pragma once
#include <cstdint>

constexpr int32_t MSG_LOADING_DEFORMED = 10525;  // "Loading Deformed Data..."
constexpr int32_t MSG_LOADING_CONTOUR = 10526;   // "Loading Contour/Criteria Data..."
