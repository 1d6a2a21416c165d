// Registers the record size of every entity type the database stores (types 0..111) once at
// start-up before any model is opened. Types 112..127 hold no records.
#include "core/db/db_internal.h"
#include "core/db/db_record_sizes.h"

void Db_RegisterAllRecordSizes()
{
    for (int32_t type = 0; type < 112; type++)
        if (DB_RECORD_SIZES[type] > 0) Db_SetRecordSize(type, DB_RECORD_SIZES[type], nullptr);
}
