// The messages and listing lines the lists share.
#pragma once
#include <cstdint>
#include "core/msg/strings_common.h"

constexpr int32_t MSG_ON = 20329;
constexpr int32_t MSG_PLURAL = 20380;
constexpr int32_t MSG_SEGMENTS_ENGINE = 21852;
constexpr int32_t MSG_PROPERTY_LINE = 22369;
