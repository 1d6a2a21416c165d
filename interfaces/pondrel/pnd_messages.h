// The messages and strings of the Pondrel writer and readers (texts in resources/pondrel.rc and the
// shared tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"

constexpr int32_t PND_MSG_OUTPUT_CSYS = 10079;         // "Output Coordinate System Invalid, Node %ld."
constexpr int32_t PND_MSG_TAPERED = 10248;             // "Tapered Beam Property %ld not supported by Translator."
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
