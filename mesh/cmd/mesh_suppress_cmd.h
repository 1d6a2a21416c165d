// The Feature Suppression command and its dialog 335; the suppression itself is in
// mesh/mesh_suppress.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// solidId 0 or less takes the remembered solid or asks for one.
bool Mesh_SuppressFeatures(HWND parent, int32_t solidId);
