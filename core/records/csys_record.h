// Coordinate-system records (DBT_CSYS, 9): user systems from ID 3 in the main set; 0, 1 and 2
// are built in and have no record. The transforms read origin, angles and kind.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

enum : uint8_t { CSYS_RECT = 0, CSYS_CYL = 1, CSYS_SPH = 2 };

struct CsysRecord {
    static constexpr int32_t DB_TYPE = DBT_CSYS;
    int32_t refCount[7];    // 0: [0] loads, geometric loads and constraints, [1] nodes (and curve,
                            //    surface, volume, element kinds), [2] constraints and equations,
                            //    [3] systems defined in this one, [4] properties, [5] points,
                            //    [6] materials
    int32_t reserved28;     // 28
    int32_t refCsys;        // 32: definition (reference) coordinate system
    uint8_t pad36[4];       // 36
    double origin[3];       // 40: global
    double angles[3];       // 64: rotation angles in degrees, global
    uint8_t kind;           // 88: CSYS_RECT, CSYS_CYL, CSYS_SPH
    uint8_t reserved89[7];  // 89
    double reserved96[9];   // 96
    int32_t layer;          // 168
    uint16_t color;         // 172
    char title[26];         // 174
};

static_assert(sizeof(CsysRecord) == 200);
static_assert(offsetof(CsysRecord, refCount) == 0);
static_assert(offsetof(CsysRecord, refCount) + 4 * 3 == 12);
static_assert(offsetof(CsysRecord, refCount) + 4 * 4 == 16);
static_assert(offsetof(CsysRecord, refCount) + 4 * 5 == 20);
static_assert(offsetof(CsysRecord, refCount) + 4 * 6 == 24);
static_assert(offsetof(CsysRecord, reserved28) == 28);
static_assert(offsetof(CsysRecord, refCsys) == 32);
static_assert(offsetof(CsysRecord, origin) == 40);
static_assert(offsetof(CsysRecord, origin) + 8 == 48);
static_assert(offsetof(CsysRecord, origin) + 16 == 56);
static_assert(offsetof(CsysRecord, angles) == 64);
static_assert(offsetof(CsysRecord, angles) + 8 == 72);
static_assert(offsetof(CsysRecord, angles) + 16 == 80);
static_assert(offsetof(CsysRecord, kind) == 88);
static_assert(offsetof(CsysRecord, reserved89) == 89);
static_assert(offsetof(CsysRecord, reserved96) == 96);
static_assert(offsetof(CsysRecord, layer) == 168);
static_assert(offsetof(CsysRecord, color) == 172);
static_assert(offsetof(CsysRecord, title) == 174);
