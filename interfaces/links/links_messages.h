// Message and string numbers of the neutral-file links and the fatigue job.
#pragma once
#include <cstdint>

constexpr int32_t LINK_MSG_NO_CAEFEM_DIR = 10768;
constexpr int32_t LINK_MSG_CAEFEM_START = 10769;
constexpr int32_t LINK_MSG_RESULTS_LOADED = 11096;
constexpr int32_t LINK_MSG_NO_DATABASE = 11099;
constexpr int32_t LINK_MSG_SAVE_FIRST = 15102;
constexpr int32_t LINK_MSG_OVERWRITE_DATABASE = 15116;
constexpr int32_t LINK_MSG_DDE_REFUSED = 12801;
constexpr int32_t LINK_MSG_NO_NEW_RESULTS = 12802;
constexpr int32_t LINK_MSG_RESULTS_UNREAD = 12803;
constexpr int32_t LINK_MSG_START_FAILED = 12804;
constexpr int32_t LINK_MSG_OPENING_FILE = 10177;  // "Opening File %s..."

constexpr int32_t LINK_STR_FLOWRIN = 21831;
constexpr int32_t LINK_STR_NEUTRAL_FILTER = 21312;

// The fatigue job.
constexpr int32_t FTG_MSG_NO_SETS = 12800;
constexpr int32_t FTG_MSG_HEADER_INFO = 15183;
constexpr int32_t FTG_STR_NCODE = 22608;
constexpr int32_t FTG_STR_SELECT_TO_ANALYZE = 22614;
constexpr int32_t FTG_STR_RETRIEVE = 22642;
constexpr int32_t FTG_STR_FES_FILTER = 22643;
constexpr int32_t FTG_STR_SELECT_HISTORY = 22650;
constexpr int32_t FTG_STR_DAC_FILTER = 22651;
constexpr int32_t FTG_MSG_BAD_HEADER = 12805;
