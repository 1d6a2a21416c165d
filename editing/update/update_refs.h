// What a load or a load set refers to, as Update Database counts it. Deletion releases exactly
// these references, so a recount after a deletion finds every counter as the deletion left it.
#pragma once
#include <cstdint>

#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/property_record.h"

// Called once per reference: the referenced type and ID (0 may be passed: no reference), the
// referring kind whose counter it raises, and whether a missing record is an error.
typedef void (*LoadReferenceVisitor)(void* context, int32_t type, int32_t id, int32_t kind, bool required);

// Every reference of a property: its coordinate system and materials by property type, and the
// functions its values name.
void Model_ForEachPropertyReference(const PropertyRecord& property, LoadReferenceVisitor visit, void* context);

// Every reference of a load (geometryLoad: the head of a geometry load): its functions, its
// coordinate system and the entities its kind names.
void Model_ForEachLoadReference(const LoadRecord& load, bool geometryLoad, LoadReferenceVisitor visit, void* context);

// The function IDs a load set names (counted with the load kind).
constexpr int32_t LOAD_SET_FUNCTIONS = 6;
void Model_LoadSetFunctions(const LoadSetRecord& set, int32_t functions[LOAD_SET_FUNCTIONS]);
