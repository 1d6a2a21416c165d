// The address of a model record (entity type, set, ID) and the limits and "none" conventions
// every caller of the database shares.
#pragma once
#include <cstdint>

// IDs and set numbers run from 1 to 99999999. A record does not hold its own ID.
constexpr int32_t ID_MIN = 1;
constexpr int32_t ID_MAX = 99999999;

// What a search returns when it finds nothing: upward searches give ID_NONE_UP, downward ID_NONE_DOWN.
// Callers treat any value above ID_MAX or below ID_MIN as none.
constexpr int32_t ID_NONE_UP = 2147483647;
constexpr int32_t ID_NONE_DOWN = 0;

// The entities of the model live in set 1; sets 99999994..99999998 serve as scratch lists.
constexpr int32_t SET_MAIN = 1;
constexpr int32_t SET_SCRATCH_FIRST = 99999994;
constexpr int32_t SET_SCRATCH_LAST = 99999998;

// Coordinate systems 0, 1 and 2 (global rectangular, cylindrical, spherical) always exist and have no record.
constexpr int32_t CSYS_GLOBAL_RECT = 0;
constexpr int32_t CSYS_GLOBAL_CYL = 1;
constexpr int32_t CSYS_GLOBAL_SPH = 2;
constexpr int32_t CSYS_FIRST_USER = 3;

constexpr bool Id_IsNone(int32_t id) { return id < ID_MIN || id > ID_MAX; }
constexpr bool Id_IsValid(int32_t id) { return !Id_IsNone(id); }

struct RecordAddress {
    int32_t type;
    int32_t set;
    int32_t id;
};
static_assert(sizeof(RecordAddress) == 12);
