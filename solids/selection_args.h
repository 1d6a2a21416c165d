// The arguments the solid commands give the entity selection dialog: a plain selection (no group
// category) into list 1.
#pragma once
#include <cstdint>

constexpr int32_t SOLIDS_CATEGORY_PLAIN = 23;
constexpr int32_t SOLIDS_SELECTION_LIST = 1;
