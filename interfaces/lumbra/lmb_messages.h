// The messages and strings of the Lumbra interface (texts in resources/lumbra.rc and the shared
// tables).
#pragma once
#include <cstdint>

#include "core/msg/msg_common.h"
#include "core/msg/strings_common.h"
#include "interfaces/interfaces_messages.h"

constexpr int32_t LMB_STR_TITLE = 12520;   // "Lumbra Neutral"
constexpr int32_t LMB_STR_FILTER = 12521;  // "Lumbra Neutral (*.LBN)|*.LBN|"
