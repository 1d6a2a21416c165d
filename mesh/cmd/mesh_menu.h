// The Mesh Control commands of the Mesh menu: command ID to the command that runs it.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Runs the command when id is one of the mesh-control commands built so far; false otherwise.
bool Mesh_RunMenuCommand(int32_t id, HWND owner);
