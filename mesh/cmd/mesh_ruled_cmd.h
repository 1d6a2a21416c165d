// The Region command of mesh editing and its options dialog 180; the region itself is generated
// by Ruled_Generate (mesh/mesh_between_ruled.h).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// "Reg&ion...": two node selections of equal size, dialog 180, the region.
bool Mesh_RuledRegionCmd(HWND parent);
intptr_t Ruled_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
