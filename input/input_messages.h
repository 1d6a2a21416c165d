// The messages of the input: dialogs, selection, definitions and program files.
#pragma once
#include <cstdint>

constexpr int32_t MSG_OPENING_FILE = 10177;
constexpr int32_t MSG_COMMAND_UNAVAILABLE = 10883;
constexpr int32_t MSG_CSYS_UPDATED = 20028;
constexpr int32_t MSG_DEF_ZERO_LENGTH = 27101;
constexpr int32_t MSG_DEF_COLINEAR = 27103;
constexpr int32_t MSG_DEF_NO_DIRECTION = 27104;
constexpr int32_t MSG_NONE_EXIST = 28400;

constexpr int32_t STR_ENTER_COORDS = 20029;  // " - Enter Coordinates or Select with Cursor"
constexpr int32_t STR_ENTER_IDS = 20030;     // " - Enter IDs or Select with Cursor"
constexpr int32_t STR_PRG_FILTER = 21482;    // "Programs (*.PRG)|*.PRG|"
