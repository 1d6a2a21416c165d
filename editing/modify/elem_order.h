// Element order conversion: linear planar and solid elements to their parabolic twins (with
// shared midside nodes, or with empty midside slots) and parabolic ones back to linear. The menu
// command asks and selects; meshers, deck setup and automation pass an element list.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// elementList 0: the interactive command (the direction, midside nodes and the move to geometry
// are asked). Otherwise the elements of that bit list go the way toParabolic says, always with
// midside nodes; moveToGeometry and angleLimit as for Elem_CreateMidsideNodes. Created nodes go to
// bit list newNodeList when it is not 0. False when cancelled, when nothing was selected or when a
// midside node cannot be made.
bool Elem_ConvertOrder(HWND window, bool toParabolic, bool moveToGeometry, double angleLimit, int32_t elementList,
                       int32_t newNodeList);
