// The messages and strings of the ALGOR results reader (texts in resources/algor_results.rc and
// the shared tables).
#pragma once
#include <cstdint>

constexpr int32_t ALGOR_RES_MSG_NO_NODE = 10285;         // "Skipping Output for Nonexistent %s %ld."
constexpr int32_t ALGOR_RES_MSG_GROUP_MISMATCH = 10286;  // "Unable to Read Output for Group %ld. ..."
constexpr int32_t ALGOR_RES_MSG_ASK_READ = 15051;        // "OK to Read %s File ?"
constexpr int32_t ALGOR_RES_MSG_DO_HEADER = 12650;       // "Nodes: %-8ld Load Sets: %-8ld ..."
constexpr int32_t ALGOR_RES_MSG_NSO_HEADER = 12651;      // "Groups: %-8hi Load Sets: %-8hi ..."
constexpr int32_t ALGOR_RES_MSG_READ_GROUP = 12652;      // "Reading Output for Group %ld (Element Type %ld)..."
constexpr int32_t ALGOR_RES_MSG_SKIP_GROUP = 12653;      // "Skipping Output for Group %ld (Element Type %ld not ..."
constexpr int32_t ALGOR_RES_MSG_ASK_CORNERS = 12654;     // "OK to read output data at element corners ?"
constexpr int32_t ALGOR_RES_MSG_BAD_HEADER = 12657;      // "Unable to Read %s. Its %s length %ld is below %ld bytes."
constexpr int32_t ALGOR_RES_MSG_TOO_SHORT = 12658;       // "Unable to Read %s. Its header promises %.0f bytes, ..."
constexpr int32_t ALGOR_RES_MSG_RECORD_SIZE = 12659;     // "Unable to Read Output for Group %ld. Element records ..."
constexpr int32_t ALGOR_RES_MSG_LAYOUT = 12660;          // "Unable to Read Output for Group %ld. %ld values per ..."
constexpr int32_t ALGOR_RES_MSG_NO_ELEMENT =
    12661;  // "Unable to Read Output for Group %ld. Position %ld has no %s ..."
constexpr int32_t ALGOR_RES_MSG_BAD_COUNTS = 12662;    // "Unable to Read %s. Its counts are negative."
constexpr int32_t ALGOR_RES_MSG_EMPTY_CASES = 12663;   // "Unable to Read %s. It holds %ld load sets and no values ..."
constexpr int32_t ALGOR_RES_MSG_NO_CASES = 12664;      // "File %s holds no load set. Nothing read."
constexpr int32_t ALGOR_RES_STR_DISPLACEMENT = 12655;  // "Displacement Output"
constexpr int32_t ALGOR_RES_STR_STRESS = 12656;        // "Stress Output"
constexpr int32_t ALGOR_RES_STR_DO_FILTER = 21317;     // "ALGOR Results (*.DO)|*.DO|"
constexpr int32_t ALGOR_RES_STR_NSO_FILTER = 21318;    // "ALGOR Results (*.NSO)|*.NSO|"
