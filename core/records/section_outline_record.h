// Beam cross-section outlines: the SectionPoint of every outline in memory and on disk, and the
// SectionOutlineRecord (DBT_SECTION_OUTLINE, 57) that keeps a general section's outline in chunks
// of 80 points (set = the property's outline set, ID = chunk number from 1).
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_SECTION_OUTLINE = 57;
constexpr int32_t SECT_CHUNK_POINTS = 80;

enum : uint8_t { SPT_UNUSED = 0, SPT_VERTEX = 1, SPT_LOOP_START = 2, SPT_LOOP_END = 3, SPT_EXTRA = 4 };

struct SectionPoint {
    double x;             // 0: sketch plane, to the right
    double y;             // 8: sketch plane, up
    uint8_t kind;         // 16: SPT_*
    uint8_t reserved[7];  // 17: zero
};
static_assert(sizeof(SectionPoint) == 24);
static_assert(offsetof(SectionPoint, x) == 0);
static_assert(offsetof(SectionPoint, y) == 8);
static_assert(offsetof(SectionPoint, kind) == 16);
static_assert(offsetof(SectionPoint, reserved) == 17);

struct SectionOutlineRecord {
    static constexpr int32_t DB_TYPE = DBT_SECTION_OUTLINE;
    int32_t count;                           // 0: points of the whole outline, same in every chunk
    int32_t reserved;                        // 4: zero
    SectionPoint points[SECT_CHUNK_POINTS];  // 8: points 80(k-1)+1 .. 80k of chunk k
};
static_assert(sizeof(SectionOutlineRecord) == 1928);
static_assert(offsetof(SectionOutlineRecord, count) == 0);
static_assert(offsetof(SectionOutlineRecord, reserved) == 4);
static_assert(offsetof(SectionOutlineRecord, points) == 8);
