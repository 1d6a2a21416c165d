// The messages and strings of the application shell: start-up, timed save,
// shutdown and the main window.
#pragma once
#include <cstdint>
#include "core/msg/strings_common.h"

constexpr int32_t STR_TRANSLATOR_CAPTION = 21594;
constexpr int32_t MSG_NO_TIMED_SAVE_TIMER = 10048;
constexpr int32_t MSG_TIMED_SAVE = 10049;
constexpr int32_t MSG_READING_RESULTS = 10698;
constexpr int32_t MSG_MODEL_MISSING = 10848;  // "Model %s does not Exist."
constexpr int32_t MSG_ANALYSIS_COMPLETED = 11132;
// "File %s holds nothing this reader takes: nothing of it was read."
constexpr int32_t MSG_FILE_READ_TO_NOTHING = 12762;
constexpr int32_t MSG_ASK_SAVE_CHANGED = 15005;
constexpr int32_t MSG_ASK_TIMED_SAVE = 15007;
constexpr int32_t MSG_ASK_REPLACE_UPDATED = 15104;
constexpr int32_t MSG_NEUTRAL_WRITTEN_INSTEAD = 11990;  // the unread neutral file kept, the model written to a new name
constexpr int32_t MSG_NEUTRAL_NOT_REPLACED = 11991;     // the same, when no new name is free
constexpr int32_t MSG_PROGRAM_FILE_EMPTY = 11993;  // -P names a file with nothing to run
constexpr int32_t MSG_HANDOVER_EMPTY = 11994;      // -PF names an empty hand-over file
constexpr int32_t MSG_NEUTRAL_AND_MODEL_INSTEAD = 11992;  // the lone neutral file kept, model and neutral file renamed
constexpr int32_t MSG_ASK_RETRY_ANALYSIS = 15118;
constexpr int32_t MSG_ASK_REBUILD_CHECK = 15194;
constexpr int32_t MSG_VERSION_LINE = 20058;
constexpr int32_t MSG_PRODUCT_LINE = 20059;
constexpr int32_t MSG_READY = 20060;
constexpr int32_t MSG_MESSAGES_TITLE = 20888;
constexpr int32_t STR_LOCAL_FACE_1 = 22718;
constexpr int32_t STR_LOCAL_FACE_2 = 22719;

constexpr int32_t STR_READY = 21960;  // "Ready"
