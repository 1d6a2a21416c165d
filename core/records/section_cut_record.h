// Section-cut list of a view (display table 88, one set per view, IDs 1, 2, ... in order of
// creation): one record per solid element and section plane that crosses it.
#pragma once
#include <cstddef>
#include <cstdint>

struct SectionCutRecord {
    static constexpr int32_t DB_TYPE = 88;  // DBT_POST_SECTION
    int32_t elementId;                      // 0
    uint16_t plane;                         // 4: index k of the plane base + k * spacing * normal
    uint8_t reserved6[2];                   // 6: not written
};
static_assert(sizeof(SectionCutRecord) == 8);
static_assert(offsetof(SectionCutRecord, plane) == 4);
static_assert(offsetof(SectionCutRecord, reserved6) == 6);
