// Solid edges of wire bodies made program curves again after curves were made from surfaces.
#include "solids/solid_cmd_helpers.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/solid_record.h"
#include "editing/delete/del_delete.h"
#include "engines/common/solid_engine.h"
#include "geometry/engine_curves.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"

namespace {

// Turns the first engine's edge curves on wire bodies into program curves, then deletes the wire
// solids they came from. One pass over the curves finds each edge's solid and collects it in an id
// set, and the deletion runs on that set afterwards. The set is emptied before and after use, so
// ids kept in it by a caller are lost.
typedef int32_t (*BodyUsingFn)(int32_t handle);

}  // namespace

int32_t Kernel_ConvertWireEdges()
{
    constexpr int32_t WIRE_LIST = SET_MAIN;
    Db_DeleteSet(DBT_ID_BITS, WIRE_LIST);
    // The entries below come from the selected engine and must match the engine 0 edges the loop
    // accepts. Engine 0 stays selected on return.
    Kernel_Select(0);
    auto usingOf = KernelEntry<BodyUsingFn>(SOLID_ORD_GET_BODY_USING);
    auto isWire = KernelEntry<SolidBodyTestFn>(SOLID_ORD_IS_BODY_WIRE);
    if (usingOf == nullptr || isWire == nullptr) return 0;
    bool any = false;
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord c;
        int32_t key = id;
        if (!Db_Read(key, &c) || c.kind != CURVE_SOLID_EDGE || c.edgeHandle == 0 || c.engineIndex != 0) continue;
        const int32_t solid = usingOf(c.edgeHandle);
        SolidRecord r;
        key = solid;
        if (solid <= 0 || !Db_Read(key, &r) || !isWire(r.bodyHandle)) continue;
        // A solid is listed only after one of its edges was converted. Deleting waits for the end
        // of the loop because later edges of the same body still need its record.
        if (Kernel_EdgeToCurve(0, c.edgeHandle) && IdList_Add(DBT_ID_BITS, WIRE_LIST, solid)) any = true;
    }
    const int32_t deleted = any ? Del_DeleteSelected(DBT_SOLID, DBT_ID_BITS, WIRE_LIST, 0, false, false) : 0;
    Db_DeleteSet(DBT_ID_BITS, WIRE_LIST);
    return deleted;
}
