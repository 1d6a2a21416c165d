// Modify Project: points or nodes moved onto a curve or a surface, and nodes onto a solid body or a
// set of engine faces with smoothing passes between the projections (the boundary mesher calls the
// last with its own lists and faces).
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// Without dialogs (scripts): the members of bit list (listType, listSet) of type 3, 7 or 9 moved
// onto the curve or surface. False when the curve or surface cannot be read; other types: nothing.
bool Mod_ProjectListOntoCurve(int32_t listType, int32_t listSet, int32_t type, int32_t curve);
bool Mod_ProjectListOntoSurface(int32_t listType, int32_t listSet, int32_t type, int32_t surface);

// Iterations of smoothing pass k (from 0) of n passes: max(11, 2n - 3), two fewer each later pass,
// never below 1.
int32_t Mod_SmoothingIterations(int32_t pass, int32_t passes);
