// The messages of the neutral file.
#pragma once
#include <cstdint>

// The kind named when a file holds no block ("File X is not a valid Neutral File.").
constexpr const char* NEU_KIND = "Neutral File";

constexpr int32_t MSG_READING_ENTITY = 11269;
