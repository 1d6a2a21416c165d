// The messages of the delete commands.
#pragma once
#include <cstdint>

constexpr int32_t MSG_DELETED_SKIPPED = 10038;
constexpr int32_t MSG_ASK_DELETE_SELECTED = 15003;

constexpr int32_t PROMPT_SELECT_TO_DELETE = 20055;  // " - Select %s(s) to Delete"
