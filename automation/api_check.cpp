// zub_ChkCoincNodes and zub_ChkCoincPoint: the automation form of the coincidence check, on the
// script's bit-set list and an optional second list, with its tolerance (negative: 1e-8).
#include "automation/api_check.h"

#include "automation/api_resolve.h"
#include "core/entity_types.h"
#include "editing/merge/merge_coincident.h"
#include "editing/merge/cmd/merge_coincident_cmd.h"

namespace {

const char* Check(int32_t type, BasArg* a, double* result)
{
    Merge_CoincidentNodesCmd(type, true, a[0].l, a[1].l, a[2].d);
    *result = -1;
    return nullptr;
}
const char* CoincidentNodes(BasArg* a, double* result) { return Check(DBT_NODE, a, result); }
const char* CoincidentPoints(BasArg* a, double* result) { return Check(DBT_POINT, a, result); }

}  // namespace

void Api_InstallCheck()
{
    Api_SetHandler("ChkCoincNodes", CoincidentNodes);
    Api_SetHandler("ChkCoincPoint", CoincidentPoints);
}
