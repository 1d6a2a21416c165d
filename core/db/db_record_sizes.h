// The record size in bytes of every entity type the database stores (types 0..111); zero for a
// type that holds no records. Known at compile time, so typed access can check a record struct.
#pragma once
#include <cstdint>

inline constexpr int32_t DB_RECORD_SIZES[112] = {
    1,    1,    1,    80,   168, 120, 68,   72,    // 0..7
    232,  200,  1960, 1944, 576, 144, 528,  32,    // 8..15
    32,   40,   16,   24,   920, 336, 1536, 4,     // 16..23
    856,  16,   4,    192,  304, 144, 4,    968,   // 24..31
    3840, 36,   280,  56,   16,  24,  1880, 44,    // 32..39
    1964, 664,  48,   16,   72,  88,  16,   16,    // 40..47
    4,    20,   140,  140,  140, 8,   1964, 1920,  // 48..55
    600,  1928, 104,  16,   104, 24,  24,   28,    // 56..63
    104,  12,   8,    1,    16,  56,  4,    48,    // 64..71
    16,   224,  32,   8,    16,  16,  4,    28,    // 72..79
    64,   480,  16,   4,    40,  144, 8,    60,    // 80..87
    8,    4,    4,    88,   20,  164, 4,    4,     // 88..95
    4,    8,    240,  24,   48,  4,   32,   16,    // 96..103
    16,   16,   16,   1320, 984, 200, 496,  176,   // 104..111
};

constexpr int32_t Db_RecordSizeOf(int32_t type) { return type >= 0 && type < 112 ? DB_RECORD_SIZES[type] : 0; }
