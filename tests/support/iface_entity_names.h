// The entity names the interface tests give the shell for its messages ("1 Node(s) Translated."),
// one table for every reader's and writer's fixture.
#pragma once
#include <cstdint>

#include "core/entity_types.h"

inline const char* IfaceTest_EntityTypeName(int32_t type)
{
    switch (type) {
    case DBT_NODE: return "Node";
    case DBT_CSYS: return "Coordinate System";
    case DBT_ELEMENT: return "Element";
    case DBT_PROPERTY: return "Property";
    case DBT_MATERIAL: return "Material";
    case DBT_LOAD_SET: return "Load Set";
    case DBT_CONSTRAINT_SET: return "Constraint Set";
    case DBT_CONSTRAINT: return "Constraint";
    case DBT_CONSTRAINT_EQ: return "Constraint Equation";
    case DBT_FUNCTION: return "Function";
    default: return "Entity";
    }
}
