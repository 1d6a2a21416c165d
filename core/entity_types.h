// Entity types of the model database: one small integer per kind of record.
// Types 0..111 are registered with the database; 112..127 are never registered.
#pragma once
#include <cstdint>

enum : int32_t {
    DBT_POINT = 3,
    DBT_CURVE = 4,
    DBT_SURFACE = 5,
    DBT_VOLUME = 6,
    DBT_NODE = 7,
    DBT_ELEMENT = 8,
    DBT_CSYS = 9,
    DBT_MATERIAL = 10,
    DBT_PROPERTY = 11,
    DBT_LOAD_SET = 12,
    DBT_LOAD = 13,
    DBT_GEOM_LOAD = 14,
    DBT_NODAL_TEMP = 15,
    DBT_ELEM_TEMP = 16,
    DBT_CONSTRAINT_SET = 17,
    DBT_CONSTRAINT = 18,
    DBT_GEOM_CONSTRAINT = 19,
    DBT_CONSTRAINT_EQ = 20,
    DBT_TEXT = 21,
    DBT_VIEW = 22,
    DBT_GROUP = 24,
    DBT_GROUP_RULE = 25,
    DBT_GROUP_LIST = 26,
    DBT_VARIABLE = 27,
    DBT_OUTPUT_SET = 28,
    DBT_OUTPUT_VECTOR = 29,
    DBT_OUTPUT_DATA = 30,
    DBT_OUTPUT_FORMAT = 31,
    DBT_BOUNDARY = 32,
    DBT_LAYER = 33,
    DBT_FUNCTION = 35,
    DBT_SOLID = 39,
    DBT_SOLID_VOLUME = 53,
    DBT_CONTACT_SEGMENT = 58,
};

// Number of type slots in the database's type table and in the model header's per-type arrays.
constexpr int32_t DBT_TABLE_SIZE = 128;  // types 0..127 addressable
constexpr int32_t DBT_REGISTERED = 112;  // types 0..111 may be registered
constexpr int32_t DBT_LAST_REGISTERED = 111;

constexpr bool Dbt_IsValid(int32_t type) { return type >= 0 && type < DBT_TABLE_SIZE; }
