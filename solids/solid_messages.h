// The messages of solid parts and their commands.
#pragma once
#include <cstdint>

constexpr int32_t MSG_MIXED_ENGINES = 10987;
constexpr int32_t MSG_EXTRUDE_ZERO_LENGTH = 10988;
constexpr int32_t MSG_BOOLEAN_FAILED = 11000;
constexpr int32_t MSG_NOT_SOLID_FACE = 11084;
constexpr int32_t MSG_OTHER_ENGINE = 13011;

constexpr int32_t STR_IGES = 20425;              // "IGES"
constexpr int32_t STR_IGES_FILTER = 21329;       // "IGES (*.IGS)|*.IGS|"
constexpr int32_t STR_ACIS_FILTER = 21847;       // "ACIS Models (*.SAT)|*.SAT|"
constexpr int32_t STR_PARASOLID_FILTER = 21848;  // "Parasolid Models (*.X_T)|*.X_T;*.XMT_TXT|"
constexpr int32_t STR_READ_TITLE = 21849;        // "Solid Model to Read"
constexpr int32_t STR_WRITE_TITLE = 22069;       // "Solid Model to Write"
constexpr int32_t STR_OFFSET_TITLE = 22332;      // "Offset Surface"
constexpr int32_t STR_OFFSET_VALUE = 22333;      // "Enter Offset Value"
constexpr int32_t STR_SELECT_SOLIDS = 25014;     // " - Select Solid(s) to Save"
