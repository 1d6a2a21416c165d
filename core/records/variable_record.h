// Variables (DBT_VARIABLE, 27): named numbers offered by the expression evaluator. Set 1; the ID
// is derived from the name (its first five letters and digits read in base 36).
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

constexpr int32_t VARIABLE_NAME_CHARS = 20;
constexpr int32_t VARIABLE_DEFINITION_CHARS = 160;

struct VariableRecord {
    static constexpr int32_t DB_TYPE = DBT_VARIABLE;
    double value;                                // 0: what the definition gave when stored
    char name[VARIABLE_NAME_CHARS];              // 8: as entered, blanks removed, at most 19 characters
    char definition[VARIABLE_DEFINITION_CHARS];  // 28: number or expression, NUL-terminated
    uint8_t pad188[4];                           // 188
};

static_assert(sizeof(VariableRecord) == 192);
static_assert(offsetof(VariableRecord, value) == 0);
static_assert(offsetof(VariableRecord, name) == 8);
static_assert(offsetof(VariableRecord, definition) == 28);
static_assert(offsetof(VariableRecord, pad188) == 188);
