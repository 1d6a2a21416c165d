// The Mesh Connection commands (closest link, unzip, coincident link, multiple pairs) and their
// dialogs 368 (options) and 369 (one pair); the passes are in mesh/mesh_connect.h.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

bool Mesh_ConnectionsCmd(HWND parent, int32_t mode, int32_t nodeId);
intptr_t Conn_OptionsProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Conn_NodesProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
