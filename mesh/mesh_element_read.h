// Shared inside mesh by the files that look at existing elements: an element's record read by ID
// from the main set.
#pragma once
#include <cstdint>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"

inline bool Mesh_ReadElement(int32_t id, ElementRecord* e)
{
    int32_t key = id;
    return Db_Read(key, e);
}
