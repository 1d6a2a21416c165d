// Message numbers of the model converters (modconv_71, modconv_70) and the shared ones they print.
#pragma once
#include <cstdint>

constexpr int32_t CONV_MSG_CANNOT_OPEN = 10004;     // "Unable to Open File %s: %s."
constexpr int32_t CONV_MSG_BAD_VERSION = 10299;     // "Invalid Version %.3lg Model Database (%.3lg)..."
constexpr int32_t CONV_MSG_OPENING = 11248;         // "Opening Database..."
constexpr int32_t CONV_MSG_SAVING = 11247;          // "Saving Database..."
constexpr int32_t CONV_MSG_SCRATCH_FAILED = 12350;  // a write to the scratch model failed
constexpr int32_t CONV_MSG_NOT_DONE = 12351;        // the run ends without its output file
constexpr int32_t CONV_MSG_DONE = 12352;            // the output file is in place
constexpr int32_t CONV_MSG_SHORT_RECORD = 12353;    // a block ends inside one of its records
constexpr int32_t CONV_STR_OPEN_MODEL = 20943;      // "Open Model File"
