// Records of a model of version 7.0 that differ from this version's: the record-size table and
// the layouts of the view, boundary, material function reference and thermal data records.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/db/db_record_sizes.h"

constexpr double CONV70_VERSION = 7.0;
constexpr int32_t CONV70_BOUNDARY_CURVES = 150;
constexpr int32_t CONV70_MATERIAL_FUNCTIONS = 60;
constexpr int32_t CONV70_DBT_THERMAL = 46;  // 7.0: thermal data (this version: another record)

// View (type 22): the first 1480 bytes of this version's record; the flag and the two vectors
// from 1480 on are newer.
struct ViewRecord70 {
    uint8_t bytes[1480];
};
static_assert(sizeof(ViewRecord70) == 1480);

// Boundary (type 32): 150 curve slots where this version has 750; the 82 bytes from 758 are this
// version's from 3758, the mapping kind first.
struct BoundaryRecord70 {
    int32_t mappingSurface;                      // 0
    int32_t reserved4;                           // 4
    int32_t curve[CONV70_BOUNDARY_CURVES];       // 8
    uint8_t curveFlags[CONV70_BOUNDARY_CURVES];  // 608
    uint8_t tail[82];                            // 758: mapping kind, pad, plane vectors, offset
};
static_assert(sizeof(BoundaryRecord70) == 840);
static_assert(offsetof(BoundaryRecord70, curve) == 8);
static_assert(offsetof(BoundaryRecord70, curveFlags) == 608);
static_assert(offsetof(BoundaryRecord70, tail) == 758);

// Material function references (type 34): the first 60 of this version's 70 slots.
struct MaterialFunctionRecord70 {
    int32_t function[CONV70_MATERIAL_FUNCTIONS];  // 0
};
static_assert(sizeof(MaterialFunctionRecord70) == 240);

// Thermal data (type 46 in 7.0): the values of neutral block 734 in its 7.0 layout.
struct ThermalRecord70 {
    int32_t integer[80];  // 0
    double real[80];      // 320
    uint8_t flag[80];     // 960
    int8_t small[272];    // 1040
};
static_assert(sizeof(ThermalRecord70) == 1312);
static_assert(offsetof(ThermalRecord70, real) == 320);
static_assert(offsetof(ThermalRecord70, flag) == 960);
static_assert(offsetof(ThermalRecord70, small) == 1040);

// The record size of a type in a 7.0 model.
constexpr int32_t Conv70_RecordSize(int32_t type)
{
    switch (type) {
    case 22: return static_cast<int32_t>(sizeof(ViewRecord70));
    case 32: return static_cast<int32_t>(sizeof(BoundaryRecord70));
    case 34: return static_cast<int32_t>(sizeof(MaterialFunctionRecord70));
    case CONV70_DBT_THERMAL: return static_cast<int32_t>(sizeof(ThermalRecord70));
    case 48:
    case 107:
    case 108:
    case 109:
    case 110:
    case 111: return 16;  // registered, never used
    default: return Db_RecordSizeOf(type);
    }
}
