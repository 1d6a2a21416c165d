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

bool Mod_ProjectOntoCurveCmd(HWND owner, int32_t type);
bool Mod_ProjectOntoSurfaceCmd(HWND owner, int32_t type);
// listSet 0: the menu's selection and dialog 437. Otherwise the nodes of bit list listSet onto the
// faceCount engine faces (solidId 0) or the solid, smoothing elementSet with fixedSet held; three
// smoothing passes. A request of n passes projects n + 1 times and smooths n times.
bool Mod_ProjectOntoSolidCmd(HWND owner, int32_t type, int32_t listSet, int32_t elementSet, int32_t fixedSet,
                             int32_t solidId, int32_t faceCount, const int32_t* faceHandles, bool progress);
// Iterations of smoothing pass k (from 0) of n passes: max(11, 2n - 3), two fewer each later pass,
// never below 1.
int32_t Mod_SmoothingIterations(int32_t pass, int32_t passes);
