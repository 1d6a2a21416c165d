// Commands and dialogs declared apart from the model header
// editing/modify/mod_project.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_project.h"
#include "platform/win/win_defs.h"

bool Mod_ProjectOntoCurveCmd(HWND owner, int32_t type);
bool Mod_ProjectOntoSurfaceCmd(HWND owner, int32_t type);
// listSet 0: the menu's selection and dialog 437. Otherwise the nodes of bit list listSet onto the
// faceCount engine faces (solidId 0) or the solid, smoothing elementSet with fixedSet held; three
// smoothing passes. A request of n passes projects n + 1 times and smooths n times.
bool Mod_ProjectOntoSolidCmd(HWND owner, int32_t type, int32_t listSet, int32_t elementSet, int32_t fixedSet,
                             int32_t solidId, int32_t faceCount, const int32_t* faceHandles, bool progress);
