// Layer records (DBT_LAYER, 33, main set, keyed by layer ID): a title and the colour that entities
// drawn with "Use Layer Color" take. Made on demand by Db_EnsureLayer.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

struct LayerRecord {
    static constexpr int32_t DB_TYPE = DBT_LAYER;
    int32_t reserved0[2];  // 0: zero
    char title[26];        // 8: at most 25 characters
    uint16_t color;        // 34
};
static_assert(sizeof(LayerRecord) == 36);
static_assert(offsetof(LayerRecord, reserved0) == 0);
static_assert(offsetof(LayerRecord, title) == 8);
static_assert(offsetof(LayerRecord, color) == 34);
