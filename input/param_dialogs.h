// The Geometry Parameters (152) and Node Parameters (19) dialogs: the defaults that new geometry
// and new nodes take, kept in the model header and saved with the model. Owns no state; the
// defaults without a named header field are read and written by geometry/geom_defaults.h.
#pragma once
#include <cstdint>

#include "geometry/geom_defaults.h"
#include "platform/win/win_defs.h"

intptr_t GeomParams_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t NodeParams_DialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Reads and checks every field; with apply stores them as the model defaults (and creates the
// layer when missing). False at the first refused field, which is reported and refocused.
bool GeomParams_Read(HWND dlg, bool apply);
// Reads and checks every field and stores them when all are accepted; with apply also creates
// the layer when missing.
bool NodeParams_Read(HWND dlg, bool apply);
