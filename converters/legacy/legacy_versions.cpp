// The four old file versions as data: header layout, block geometry, record sizes, statistics
// range and change log. The 5.0, 4.5 and 4.4 tables are built from their differences.
#include <array>

#include "converters/legacy/legacy_db.h"

namespace Legacy {
namespace {

using LdbSizes = std::array<uint16_t, DB_MAX_TYPES>;

// Indexed by record type, the size in bytes of each type's record. Slots from 112 up to
// DB_MAX_TYPES stay 0 through the empty initialiser, and DB_MAX_TYPES must be at least 112 for the
// copy to fit.
LdbSizes LdbSizes60()
{
    static const uint16_t known[112] = {
        0,    0,   16,   80,   168, 104, 68, 72,  232, 200, 1960, 1944, 576, 144, 528, 32,  32,   40,   16,
        24,   920, 336,  1480, 4,   840, 16, 4,   192, 304, 160,  8,    968, 840, 36,  240, 56,   16,   24,
        1880, 44,  1964, 664,  48,  16,  72, 88,  16,  16,  16,   20,   140, 140, 140, 8,   1964, 1920, 600,
        1928, 104, 16,   104,  24,  24,  28, 104, 12,  8,   1,    16,   56,  4,   48,  16,  224,  32,   8,
        16,   16,  4,    28,   64,  436, 32, 8,   80,  160, 16,   60,   8,   4,   4,   88,  20,   164,  56,
        4,    4,   8,    240,  24,  96,  4,  64,  16,  16,  16,   16,   16,  16,  16,  16,  16};
    LdbSizes s{};
    for (int32_t t = 0; t < 112; ++t) s[t] = known[t];
    return s;
}

LdbSizes LdbSizes50()
{
    const LdbSizes six = LdbSizes60();
    LdbSizes s{};
    for (int32_t t = 0; t <= 56; ++t) s[t] = six[t];
    // These sizes differ from 6.0 under the same type number, so they must follow the copy above,
    // which would otherwise put back 168 for type 4 instead of 64.
    s[4] = 64, s[5] = 68, s[8] = 224, s[10] = 976, s[12] = 544, s[22] = 1352, s[24] = 808, s[34] = 228;
    s[53] = 4, s[55] = 600;
    // From here on the type numbers shift: 5.0 type 57 takes the size of 6.0 type 60 (104 bytes).
    // The next loop shifts by one more, so type 80 takes 83 and type 81 takes 85, leaving out 84.
    for (int32_t t = 57; t <= 80; ++t) s[t] = six[t + 3];
    for (int32_t t = 81; t <= 95; ++t) s[t] = six[t + 4];
    s[96] = 32, s[97] = 4;
    for (int32_t t = 98; t <= 107; ++t) s[t] = 16;
    return s;
}

LdbSizes LdbSizes45()
{
    static const uint16_t known[90] = {0,   0,   16,  72,  60,  64,   68,   72,  224,  200,  920, 992, 544, 176, 32,
                                       32,  40,  12,  920, 336, 1304, 4,    720, 16,   4,    192, 304, 160, 8,   968,
                                       848, 36,  228, 56,  16,  24,   1864, 44,  1964, 1928, 104, 24,  24,  28,  104,
                                       12,  8,   1,   16,  56,  48,   16,   224, 32,   8,    16,  16,  4,   28,  64,
                                       608, 32,  8,   160, 16,  60,   8,    4,   4,    88,   20,  164, 56,  4,   4,
                                       8,   232, 24,  32,  4,   16,   16,   16,  16,   16,   16,  16,  16,  16,  16};
    LdbSizes s{};
    for (int32_t t = 0; t < 90; ++t) s[t] = known[t];
    return s;
}

// Types 36 to 74 take the 4.5 sizes four places on, so type 36 gets the 104 bytes of 4.5 type 40.
// The overrides touch only types up to 35, the part copied without a shift.
LdbSizes LdbSizes44()
{
    const LdbSizes five = LdbSizes45();
    LdbSizes s{};
    for (int32_t t = 0; t <= 35; ++t) s[t] = five[t];
    s[3] = 64, s[4] = 156, s[5] = 60, s[10] = 888, s[18] = 168, s[35] = 4;
    for (int32_t t = 36; t <= 74; ++t) s[t] = five[t + 4];
    for (int32_t t = 75; t <= 89; ++t) s[t] = 16;
    return s;
}

bool LdbLogged60(int32_t t) { return (t >= 3 && t <= 21) || t == 32 || t == 39 || t == 58; }
bool LdbLogged50(int32_t t) { return (t >= 3 && t <= 21) || t == 32 || t == 39; }
bool LdbLogged4x(int32_t t) { return (t >= 3 && t <= 19) || t == 30; }

// Kept at namespace scope because the version rows hold bare pointers into these arrays, which
// must outlive every use of a DbVersion.
const LdbSizes g_ldbSizes60 = LdbSizes60();
const LdbSizes g_ldbSizes50 = LdbSizes50();
const LdbSizes g_ldbSizes45 = LdbSizes45();
const LdbSizes g_ldbSizes44 = LdbSizes44();

// Rows are filled by position, so their order must follow the members of DbVersion. The run of six
// offsets from 508 to 2748 advances by 448, four bytes for each of the 112 types; 5.0 advances by
// 432 for 108 types and 4.5 by 360 for 90. A changed type count therefore moves these offsets too.
const DbVersion g_ldbVersions[] = {
    {"6.0",       6.0, 60, 3, 4816, 112, 456, 464, 508, 956, 1404, 1852, 2300, 2748, 4428, 59, 72, g_ldbSizes60.data(),
     LdbLogged60, 48},
    {"5.0",       5.0, 50, 3, 4528, 108, 440, 448, 492, 924, 1356, 1788, 2220, 2652, 4292, 56, 69, g_ldbSizes50.data(),
     LdbLogged50, 15},
    {"4.5",       4.5, 45, 2, 3728, 90, 368, 376, 420, 780, 1140, 1500, 1860, 2220, 3468, 39, 51, g_ldbSizes45.data(),
     LdbLogged4x, 15},
    {"4.4",       4.4, 44, 2, 3720, 90, 368, 376, 420, 780, 1140, 1500, 1860, 2220, 3468, 35, 47, g_ldbSizes44.data(),
     LdbLogged4x, 15},
};

}  // namespace

const DbVersion* Db_Version(int32_t program)
{
    for (const DbVersion& v : g_ldbVersions) {
        if (v.program == program) return &v;
    }
    return nullptr;
}

}  // namespace Legacy
