// The options of one Brantor model write; reset at the start of every write and by tests.
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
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
}
