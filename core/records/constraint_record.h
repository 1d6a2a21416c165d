// Constraint sets (DBT_CONSTRAINT_SET, 17, main set) and their members, which live in the set
// numbered by the constraint set: nodal constraints (18, keyed by node), constraints on geometry (19)
// and constraint equations (20).
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

struct ConstraintSetRecord {
    static constexpr int32_t DB_TYPE = DBT_CONSTRAINT_SET;
    uint8_t reserved0[8];   // 0
    char title[26];         // 8
    uint8_t reserved34[6];  // 34
};
static_assert(sizeof(ConstraintSetRecord) == 40);
static_assert(offsetof(ConstraintSetRecord, title) == 8);
static_assert(offsetof(ConstraintSetRecord, reserved34) == 34);

struct NodalConstraintRecord {
    static constexpr int32_t DB_TYPE = DBT_CONSTRAINT;
    uint8_t dof[6];         // 0: TX, TY, TZ, RX, RY, RZ; non-zero = fixed
    uint8_t expansionMark;  // 6: 0 entered; 1 expanded; 1 plus bits 0x02..0x40 for a merged record
    uint8_t reserved7;      // 7
    uint16_t color;         // 8
    uint8_t reserved10[2];  // 10
    int32_t layer;          // 12
};
static_assert(sizeof(NodalConstraintRecord) == 16);
static_assert(offsetof(NodalConstraintRecord, expansionMark) == 6);
static_assert(offsetof(NodalConstraintRecord, color) == 8);
static_assert(offsetof(NodalConstraintRecord, layer) == 12);

struct GeometryConstraintRecord {
    static constexpr int32_t DB_TYPE = DBT_GEOM_CONSTRAINT;
    uint8_t dof[6];         // 0
    uint8_t expanded;       // 6: set while expanded for a deck writer
    uint8_t reserved7;      // 7
    uint16_t color;         // 8
    uint8_t reserved10[2];  // 10
    int32_t layer;          // 12
    int32_t entity;         // 16
    int32_t entityType;     // 20: 3 point, 4 curve, 5 surface
};
static_assert(sizeof(GeometryConstraintRecord) == 24);
static_assert(offsetof(GeometryConstraintRecord, expanded) == 6);
static_assert(offsetof(GeometryConstraintRecord, color) == 8);
static_assert(offsetof(GeometryConstraintRecord, layer) == 12);
static_assert(offsetof(GeometryConstraintRecord, entity) == 16);
static_assert(offsetof(GeometryConstraintRecord, entityType) == 20);

constexpr int32_t CONSTRAINT_EQ_TERMS = 70;

struct ConstraintEquationRecord {
    static constexpr int32_t DB_TYPE = DBT_CONSTRAINT_EQ;
    double coefficient[CONSTRAINT_EQ_TERMS];  // 0
    int32_t node[CONSTRAINT_EQ_TERMS];        // 560: 0 ends the term list
    uint8_t dof[CONSTRAINT_EQ_TERMS];         // 840: 1 TX .. 6 RZ
    uint16_t color;                           // 910
    int32_t layer;                            // 912
    uint8_t reserved916[4];                   // 916
};
static_assert(sizeof(ConstraintEquationRecord) == 920);
static_assert(offsetof(ConstraintEquationRecord, node) == 560);
static_assert(offsetof(ConstraintEquationRecord, dof) == 840);
static_assert(offsetof(ConstraintEquationRecord, color) == 910);
static_assert(offsetof(ConstraintEquationRecord, layer) == 912);
static_assert(offsetof(ConstraintEquationRecord, reserved916) == 916);
