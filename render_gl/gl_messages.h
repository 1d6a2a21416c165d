// The messages of the OpenGL drawing.
#pragma once
#include <cstdint>

constexpr int32_t MSG_GL_NO_MEMORY = 10633;  // "Insufficient free memory to build display list."
