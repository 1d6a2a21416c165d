// The element sweep command: extrude along a vector or revolve about an axis in layers, with its
// options dialog; owns ExtrudeOptions and the shared pointer its dialog fills.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ExtrudeOptions {
    int32_t kind;
    uint8_t useNormals;
    uint8_t normalsAllowed;
    uint8_t useCurrent;
    uint8_t deleteSource;
    int32_t layers;
    int32_t property;
    int32_t requiredClass;   // default topology the property's type must have
    int32_t sweep;           // 0 extrude, 1 revolve
};

intptr_t Extr_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// mode 0 extrude elements, 1 revolve elements; curves (2, 3) and offsets (4) report "not available".
bool Copy_ExtrudeRevolveCmd(HWND parent, int32_t mode, int32_t titleId);
bool Copy_RunSweepMenuCommand(int32_t id, HWND window);
