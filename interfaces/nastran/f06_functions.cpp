// Functions the printed-output reader makes of curves and histories: a function record under the
// first unused ID and its points keyed 1, 2, ... in the order read.
#include <cstdio>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "interfaces/nastran/f06_internal.h"

int32_t F06_CreateFunction(int32_t funcType, const char* title)
{
    int32_t id = Db_NextId(1, DBT_FUNCTION, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (id <= 0 || Id_IsNone(id)) return 0;
    FunctionRecord f;
    Ent_InitRecord(DBT_FUNCTION, &f);
    std::snprintf(f.title, sizeof f.title, "%s", title != nullptr ? title : "");
    f.funcType = funcType;
    if (!Db_Write(id, &f)) return 0;
    Db_DeleteSet(DBT_FUNCTION_POINT, id);  // points left behind by a function once under this ID
    return id;
}

bool F06_PutFunctionPoint(int32_t funcId, int32_t key, double x, double y)
{
    if (funcId <= 0 || key <= 0) return false;
    FunctionPointRecord p{x, y};
    int32_t id = key;
    if (!Db_Write(id, &p, funcId)) return false;
    if (F06ReaderState* s = F06_State()) s->functionsFilled.insert(funcId);
    return true;
}

bool F06_AppendFunctionTitle(int32_t funcId, const char* text)
{
    FunctionRecord f;
    int32_t id = funcId;
    if (!Db_Read(id, &f)) return false;
    char title[sizeof f.title];
    std::memcpy(title, f.title, sizeof title);
    title[sizeof title - 1] = '\0';
    std::snprintf(f.title, sizeof f.title, "%s%s", title, text);
    return Db_Write(id, &f);
}
