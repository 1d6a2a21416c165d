// The messages of modify (the automation's modify calls print them too).
#pragma once
#include <cstdint>

constexpr int32_t MSG_ON_AXIS = 10211;
constexpr int32_t MSG_NOT_UPDATED = 10212;
constexpr int32_t MSG_TYPE_MISMATCH = 10411;
constexpr int32_t MSG_NO_MATERIAL = 10412;
constexpr int32_t MSG_ORDER_LIMITED = 10884;
constexpr int32_t MSG_NON_PLANAR_DESELECTED = 10890;
constexpr int32_t MSG_EXPANDED = 11128;
constexpr int32_t MSG_OFFSETS_REMOVED = 11149;

constexpr int32_t PROMPT_MENU_LAYER = 20145;  // " - Select %s(s) to Modify Layer"
