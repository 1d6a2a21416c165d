// The selection method the editing commands hand the entity selection dialog when they pick
// entities by their IDs.
#pragma once
#include <cstdint>

constexpr int32_t SELECT_METHOD_IDS = 90;
