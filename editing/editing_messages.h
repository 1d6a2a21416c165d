// The messages the editing subsystems share (check, merge, modify and copy).
#pragma once
#include <cstdint>

constexpr int32_t MSG_NONE_OUTSIDE_LIMIT = 10153;
constexpr int32_t MSG_COUNT_UPDATED = 10156;
constexpr int32_t MSG_ASK_FULL_TURN = 15059;

constexpr int32_t TITLE_SCALE_ABOUT = 20159;           // " - Select Coordinates to Scale About"
constexpr int32_t LABEL_TRANSLATION_DISTANCE = 20853;  // "Translation &Distance"
constexpr int32_t LABEL_ANGLE = 20856;                 // "Rotation &Angle"
