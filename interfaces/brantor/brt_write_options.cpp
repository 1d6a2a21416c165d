// The options of one Brantor model write; reset at the start of every write and by tests.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "interfaces/brantor/brantor.h"

BrtWriteOptions g_BrtWrite;

void BrtWriteOptions_Reset(int32_t analysisType)
{
    std::memset(&g_BrtWrite, 0, sizeof g_BrtWrite);
    BrtWriteOptions& o = g_BrtWrite;
    o.analysisType = analysisType;
    o.ok = 1;
    const int32_t last = Db_NextId(0, DBT_NODE, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
    o.lastNodeId = Id_IsNone(last) ? 0 : last;
    o.nextElement = 1;
    o.nextProperty = 1;
    o.trianglePlate = 1;
    o.quadPlate = 1;
    o.gravity = BRT_DEFAULT_GRAVITY;
    for (uint8_t& f : o.output) f = 1;
    for (int32_t k = 0; k < 5; ++k) o.post[k] = 1;
    std::strcpy(o.terminator, "END\n");
    // As dialog 106 opens: the active constraint set (or the first) is the restraint set.
    const ModelHeader* h = Db_Header();
    int32_t active = h != nullptr ? h->activeId[DBT_CONSTRAINT_SET] : 0;
    if (!Db_RecordExists(DBT_CONSTRAINT_SET, SET_MAIN, active))
        active = Db_NextId(0, DBT_CONSTRAINT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (!Id_IsNone(active)) {
        o.dofSetChosen[0] = 1;
        o.dofSet[0] = active;
    }
}
