// Functions (DBT_FUNCTION, 35, main set): tables of (x, y) points named by loads, materials,
// properties and load sets. The points are records of type 36 in the set numbered by the function;
// the function dialog edits a working list of type 71.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_FUNCTION_POINT = 36;
constexpr int32_t DBT_POINT_LIST = 71;

struct FunctionRecord {
    static constexpr int32_t DB_TYPE = DBT_FUNCTION;
    int32_t refCount[3];     // 0: [0] loads and temperatures (kinds 13-16), [1] materials (10),
                             //    [2] properties (11)
    uint8_t reserved12[12];  // 12
    char title[26];          // 24
    uint8_t reserved50[2];   // 50
    int32_t funcType;        // 52: FUNC_TYPE 0 to 16
};
static_assert(sizeof(FunctionRecord) == 56);
static_assert(offsetof(FunctionRecord, refCount) == 0);
static_assert(offsetof(FunctionRecord, reserved12) == 12);
static_assert(offsetof(FunctionRecord, title) == 24);
static_assert(offsetof(FunctionRecord, reserved50) == 50);
static_assert(offsetof(FunctionRecord, funcType) == 52);

struct FunctionPointRecord {
    static constexpr int32_t DB_TYPE = DBT_FUNCTION_POINT;
    double x;  // 0
    double y;  // 8
};
static_assert(sizeof(FunctionPointRecord) == 16);
static_assert(offsetof(FunctionPointRecord, y) == 8);

// One point of a working list (type 71): the function dialog's points, or the X, Y, Z of a point list.
struct PointListRecord {
    static constexpr int32_t DB_TYPE = DBT_POINT_LIST;
    double x;              // 0
    double y;              // 8
    double z;              // 16
    uint8_t unused24[24];  // 24
};
static_assert(sizeof(PointListRecord) == 48);
static_assert(offsetof(PointListRecord, y) == 8);
static_assert(offsetof(PointListRecord, z) == 16);

// Function types (FunctionRecord::funcType). Types 5, 10 and 15 hold function IDs as y; type 16
// holds function IDs as x.
enum : int32_t {
    FUNC_DIMENSIONLESS = 0,
    FUNC_VS_TIME = 1,
    FUNC_VS_TEMPERATURE = 2,
    FUNC_VS_FREQUENCY = 3,
    FUNC_VS_STRESS = 4,
    FUNC_FUNCTION_VS_TEMP = 5,
    FUNC_STRUCT_DAMP_VS_FREQ = 6,
    FUNC_CRIT_DAMP_VS_FREQ = 7,
    FUNC_Q_DAMP_VS_FREQ = 8,
    FUNC_VS_STRAIN_RATE = 9,
    FUNC_FUNCTION_VS_STRAIN_RATE = 10,
    FUNC_VS_CURVE_LENGTH = 11,
    FUNC_VS_CURVE_PARAM = 12,
    FUNC_STRESS_VS_STRAIN = 13,
    FUNC_STRESS_VS_PLASTIC_STRAIN = 14,
    FUNC_FUNCTION_VS_VALUE = 15,
    FUNC_FUNCTION_VS_CRIT_DAMP = 16,
};
constexpr int32_t FUNC_TYPE_COUNT = 17;
