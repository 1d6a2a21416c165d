// The messages and strings of the Pondrel writer and readers (texts in resources/pondrel.rc and the
// shared tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"

constexpr int32_t PND_MSG_OUTPUT_CSYS = 10079;         // "Output Coordinate System Invalid, Node %ld."
constexpr int32_t PND_MSG_TAPERED = 10248;             // "Tapered Beam Property %ld not supported by Translator."
constexpr int32_t PND_MSG_SKIP_I12 = 10111;            // "Skipping I12 for %s %ld."
constexpr int32_t PND_MSG_NEUTRAL_AXIS = 10882;        // "Neutral Axis Offsets from Shear Center not supported ..."
constexpr int32_t PND_MSG_NONISOTROPIC = 10249;        // "Nonisotropic %s %ld written as Isotropic. ..."
constexpr int32_t PND_MSG_INTERPOLATION = 10876;       // "Interpolation Element %ld not supported by Translator. ..."
constexpr int32_t PND_MSG_ASK_MODE_OVERWRITE = 15091;  // "WARNING !!! ... Pondrel Mode Shape can overwrite ..."
constexpr int32_t PND_STR_LABEL = 21140;               // "Pondrel/Quodex"
constexpr int32_t PND_STR_FILTER = 21330;              // "Pondrel (*.)|*.|"

// The results reader.
constexpr int32_t PND_MSG_ASK_READ_FILE = 15051;    // "OK to Read %s File ?"
constexpr int32_t PND_MSG_READING_FORCES = 10559;   // "Reading FORCES, Case %ld."
constexpr int32_t PND_MSG_NO_OUTPUT_FILES = 10487;  // "No Output Files found for model %s"
constexpr int32_t PND_STR_READ_TITLE = 21187;       // "Read Output for Pondrel/Quodex Model"
constexpr int32_t PND_MSG_PLOT_MISMATCH = 12250;    // "%s File %s (%ld bytes) does not fit records of ..."
constexpr int32_t PND_MSG_BAD_NODE = 12251;         // "Node ID %ld outside 1 to 99999999 in %s File %s. ..."

// The command-file reader.
constexpr int32_t PND_MSG_TABLE_TOO_LONG = 10567;   // "Member Property Table Specification too Long (%s)."
constexpr int32_t PND_MSG_TAPERED_READ = 10568;     // "Tapered properties not currently supported."
constexpr int32_t PND_MSG_PARTIAL_RELEASE = 10569;  // "Partial Moment Releases on members are not supported."
constexpr int32_t PND_MSG_CABLE_TENSION = 10570;    // "Skipping Initial Tension in all Cable members."
constexpr int32_t PND_MSG_SPRING_SUPPORTS = 10571;  // "Skipping all Spring Constants in Support specifications."
constexpr int32_t PND_MSG_MULTIPLE_UNITS = 10572;   // "Translator does not support multiple UNITs commands ..."
constexpr int32_t PND_MSG_SLAVE_RANGES = 10573;     // "Translator does not support SLAVE commands with ..."
constexpr int32_t PND_MSG_LOAD_LOCATIONS = 10677;   // "Skipping distributed load locations. ..."
constexpr int32_t PND_MSG_BAD_INCREMENT = 12252;    // "Increment of 0 or less refused: %s"
constexpr int32_t PND_MSG_BAD_ID = 12253;           // "ID outside 1 to 99999999 refused: %s"
constexpr int32_t PND_MSG_REPEAT_RANGE = 12254;     // "REPEAT beyond ID 99999999 refused: %s"
constexpr int32_t PND_MSG_NO_LOADING = 12255;       // "Load before any LOADING refused: %s"
constexpr int32_t PND_MSG_BAD_REFERENCE = 12256;    // "Joint that does not exist refused: %s"
constexpr int32_t PND_MSG_RANGE_LIMIT = 12257;      // "Range longer than the set limit refused: %s"
constexpr int32_t PND_STR_GRAVITY_TITLE = 21189;    // "Enter Gravitational Constant"
constexpr int32_t PND_STR_GRAVITY_LABEL = 21190;    // "Gravitational Constant"
