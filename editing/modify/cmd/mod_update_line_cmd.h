// Commands and dialogs declared apart from the model header
// editing/modify/mod_update_line.h: menu commands, selections and dialog procedures of this folder.
#pragma once
#include <cstdint>

#include "editing/modify/mod_update_line.h"
#include "platform/win/win_defs.h"

// flag 0: the menu command (elements are selected). flag 1: the element type update hands over
// bit list `list` of line elements that now need an orientation; a cancel gives them their
// default orientation. False when a question was cancelled.
bool Mod_UpdateOrientationCmd(HWND window, int32_t flag, int32_t list);
bool Mod_UpdateOffsetsCmd(HWND window);
bool Mod_UpdateReleasesCmd(HWND window);
