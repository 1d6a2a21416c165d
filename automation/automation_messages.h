// The messages of the automation: scripts and the remote peers.
#pragma once
#include <cstdint>

// Gives fixed numbers that select a message when passed to Msg_Print, as the script runner does
// with the script ones, often followed by a path or error text.
constexpr int32_t MSG_NO_DDE_SERVER = 10647;
constexpr int32_t MSG_DDE_IN_PROGRESS = 10771;
constexpr int32_t MSG_DDE_COMPLETED = 10772;
constexpr int32_t MSG_NO_SCRIPT_ENGINE = 10938;
constexpr int32_t MSG_SCRIPT_LOAD_FAILED = 10939;
constexpr int32_t MSG_NO_EDITOR = 10940;
constexpr int32_t MSG_SCRIPT_COMPILED = 11235;
constexpr int32_t MSG_SCRIPT_COMPILE_ERRORS = 11236;
constexpr int32_t MSG_SCRIPT_ERROR = 11237;
constexpr int32_t MSG_SCRIPT_NOTHING_TO_RUN = 11238;
