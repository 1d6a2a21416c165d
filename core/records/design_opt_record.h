// Design optimization records (DBT_DESIGN_OPT, 45): the goal, the design variables and the design
// constraints of one sizing optimization. Main set, any ID.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int32_t DBT_DESIGN_OPT = 45;

enum : int32_t { OPT_KIND_GOAL = 1, OPT_KIND_VARIABLE = 2, OPT_KIND_CONSTRAINT = 3 };

struct DesignOptRecord {
    static constexpr int32_t DB_TYPE = DBT_DESIGN_OPT;
    int32_t kind;           // 0: OPT_KIND_*
    int32_t objective;      // 4: goal: 1 minimize weight, 0 none
    int32_t attribute;      // 8: variable: attribute code 1-7
    int32_t response;       // 12: constraint: response code 1-28
    int32_t maxCycles;      // 16: goal
    int32_t varEntityType;  // 20: variable: 11 (property)
    int32_t varProperty;    // 24
    int32_t reserved28;     // 28
    uint8_t percent;        // 32: variable bounds in percent
    uint8_t reserved33[7];  // 33
    double varMin;          // 40
    double varMax;          // 48
    double varChange;       // 56: largest change per design cycle
    int32_t conEntityType;  // 64: 7 (node) for responses 1-6, 11 (property) otherwise
    int32_t conEntity;      // 68
    double conMin;          // 72
    double conMax;          // 80
};

static_assert(sizeof(DesignOptRecord) == 88);
static_assert(offsetof(DesignOptRecord, objective) == 4);
static_assert(offsetof(DesignOptRecord, attribute) == 8);
static_assert(offsetof(DesignOptRecord, response) == 12);
static_assert(offsetof(DesignOptRecord, maxCycles) == 16);
static_assert(offsetof(DesignOptRecord, varEntityType) == 20);
static_assert(offsetof(DesignOptRecord, varProperty) == 24);
static_assert(offsetof(DesignOptRecord, percent) == 32);
static_assert(offsetof(DesignOptRecord, varMin) == 40);
static_assert(offsetof(DesignOptRecord, varMax) == 48);
static_assert(offsetof(DesignOptRecord, varChange) == 56);
static_assert(offsetof(DesignOptRecord, conEntityType) == 64);
static_assert(offsetof(DesignOptRecord, conEntity) == 68);
static_assert(offsetof(DesignOptRecord, conMin) == 72);
static_assert(offsetof(DesignOptRecord, conMax) == 80);
