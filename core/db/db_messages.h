// The messages of the model database: opening, saving, undo and redo, the
// storage directory and the model converters.
#pragma once
#include <cstdint>

constexpr int32_t MSG_NO_DB_STARTUP_MEMORY = 10007;
constexpr int32_t MSG_DB_READ_FAILED = 10047;
constexpr int32_t MSG_REDOING = 10221;
constexpr int32_t MSG_UNDOING = 10222;
constexpr int32_t MSG_NOTHING_TO_UNDO = 10297;
constexpr int32_t MSG_NOTHING_TO_REDO = 10298;
constexpr int32_t MSG_BAD_MODEL_VERSION = 10299;
constexpr int32_t MSG_FILE_IN_USE = 10484;
constexpr int32_t MSG_NO_CONVERTER = 11071;
constexpr int32_t MSG_CONVERTER_FAILED = 11072;
constexpr int32_t MSG_NO_DIRECTORY_MEMORY = 11240;
constexpr int32_t MSG_DIRECTORY_LOAD_FAILED = 11241;
constexpr int32_t MSG_DIRECTORY_OPEN_FAILED = 11242;
constexpr int32_t MSG_DIRECTORY_WRITE_FAILED = 11243;
constexpr int32_t MSG_INFO_LOAD_FAILED = 11244;
constexpr int32_t MSG_INFO_OPEN_FAILED = 11245;
constexpr int32_t MSG_INFO_WRITE_FAILED = 11246;
constexpr int32_t MSG_SAVING_DB = 11247;
// "Unable to Write to Model Scratch File %s: %s. ..." (once a failure, an error of the run)
constexpr int32_t MSG_SCRATCH_WRITE_FAILED = 11261;
constexpr int32_t MSG_OPENING_DB = 11248;
constexpr int32_t MSG_SAVE_FAILED = 11268;
constexpr int32_t MSG_ASK_CONVERT_VERSION = 15150;
constexpr int32_t MSG_ASK_CONTINUE_SAVE = 15191;
constexpr int32_t MSG_ASK_SAVE_NO_ROOM = 15196;
