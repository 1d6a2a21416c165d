// Loads from results: Model > Load > From Output... turns the values of chosen output vectors at
// chosen nodes or elements into loads or temperatures of the active load set.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// The state of one From Output run (zeroed at the start).
struct LoadFromOutputState {
    uint32_t loadType;      // the one load-type bit chosen
    int32_t outputSet;
    int32_t vectors[6];     // X, Y, Z, RX, RY, RZ: vector IDs, replaced on OK by their data sets
    int32_t layer;
    uint16_t color;
    int32_t face;           // 1 to 6 for face loads
};

bool Load_FromOutputCmd(HWND parent);
// Steps after the choices: the entities of selection list listSet (bit-set list, ascending ID)
// turned into loads of load set loadSet. False when a store fails or the user stops at 15044.
bool Load_FromOutputStore(const LoadFromOutputState& state, int32_t loadSet, int32_t listSet);

