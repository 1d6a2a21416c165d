// The messages and strings of the Lumbra interface (texts in resources/lumbra.rc and the shared
// tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "interfaces/interfaces_messages.h"

constexpr int32_t LMB_STR_TITLE = 12520;                 // "Lumbra Neutral"
constexpr int32_t LMB_STR_FILTER = 12521;                // "Lumbra Neutral (*.LBN)|*.LBN|"
constexpr int32_t LMB_MSG_TOO_MANY_FIELDS = 10288;       // "Unable to Read Output. More than %i fields (%i)."
constexpr int32_t LMB_MSG_READING_ELEMENTAL = 10289;     // "Reading ELEMENTAL RESULTS, Case %ld."
constexpr int32_t LMB_MSG_READING_NODAL = 10290;         // "Reading NODAL RESULTS, Case %ld."
constexpr int32_t LMB_MSG_ASK_READ_FILE = 15051;         // "OK to Read %s File ?"
constexpr int32_t LMB_MSG_ASK_ADDITIONAL = 15052;        // "OK to Read Additional Files ?"
constexpr int32_t LMB_MSG_DAMPING_UNSUPPORTED = 28140;   // "Damping not supported for %s %ld." (shared text)
// The kind named when a results file holds no record ("File X is not a valid Lumbra Results File.").
constexpr const char* LMB_RESULTS_KIND = "Lumbra Results File";
constexpr int32_t LMB_MSG_SHORT_HEADER = 12522;          // "File %s ends within its header. Nothing read."
constexpr int32_t LMB_STR_DISPLACEMENT_RESULTS = 12523;  // "Displacement Results"
constexpr int32_t LMB_STR_ELEMENT_RESULTS = 12524;       // "Element Results"
constexpr int32_t LMB_STR_NODAL_RESULTS = 12525;         // "Nodal Results"
constexpr int32_t LMB_STR_FILTER_DIS = 12526;            // "Lumbra Results (*.DIS)|*.DIS|"
constexpr int32_t LMB_STR_FILTER_ELS = 12527;            // "Lumbra Results (*.ELS)|*.ELS|"
constexpr int32_t LMB_STR_FILTER_NOD = 12528;            // "Lumbra Results (*.NOD)|*.NOD|"

// The neutral file reader.
constexpr int32_t LMB_MSG_SKIPPED_PACKET = 10139;  // "Skipped Data Packet Type %ld, ID %ld."
constexpr int32_t LMB_MSG_SKIPPED_LINES = 10140;   // "Skipped Last %ld lines of Data Packet Type %ld, ID %ld."
constexpr int32_t LMB_MSG_RESERVED_CSYS = 10062;   // "Skipping Reserved Coordinate System %ld."
constexpr int32_t LMB_MSG_MIDNODE = 10562;         // "Midnode on line element %ld is not supported, ..."
constexpr int32_t LMB_MSG_MULTIPLE_PRESSURE = 10791;  // "Unable to translate pressures with multiple components."
constexpr int32_t LMB_MSG_ASK_ZERO_DISPLACEMENTS = 15017;  // "OK to Store Zero Displacements as Constraints ?"
