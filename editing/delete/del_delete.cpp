// Deletion of one unreferenced point or curve.
#include "editing/delete/del_delete.h"

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"

namespace {

constexpr int32_t REF_MESH_ATTRIBUTE = 74;   // referring kind of a mesh property named by geometry

bool DeletePoint(int32_t id)
{
    PointRecord p;
    if (!Db_AccessRecord(DB_OP_READ, DBT_POINT, DB_SEEK_NONE, SET_MAIN, &id, &p, DB_ALL_RECORD)) return false;
    if (!Db_AccessRecord(DB_OP_DELETE, DBT_POINT, DB_SEEK_NONE, SET_MAIN, &id, nullptr, DB_ALL_RECORD)) return false;
    Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, p.defCsys, 0, 1, DBT_POINT, -1);
    Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, p.meshProperty, 0, 1, REF_MESH_ATTRIBUTE, -1);
    return true;
}

bool DeleteCurve(int32_t id)
{
    CurveRecord c;
    if (!Db_AccessRecord(DB_OP_READ, DBT_CURVE, DB_SEEK_NONE, SET_MAIN, &id, &c, DB_ALL_RECORD)) return false;
    if (!Db_AccessRecord(DB_OP_DELETE, DBT_CURVE, DB_SEEK_NONE, SET_MAIN, &id, nullptr, DB_ALL_RECORD)) return false;
    if (c.kind == CURVE_BSPLINE) {
        static BsplineRecord b;
        int32_t bid = id;
        if (Db_AccessRecord(DB_OP_READ, DBT_ENGINE_CURVE, DB_SEEK_NONE, SET_MAIN, &bid, &b, DB_ALL_RECORD)) {
            Db_AccessRecord(DB_OP_DELETE, DBT_ENGINE_CURVE, DB_SEEK_NONE, SET_MAIN, &bid, nullptr, DB_ALL_RECORD);
            const int32_t n = b.count < 0 ? 0 : (b.count > BSPLINE_MAX_POINTS ? BSPLINE_MAX_POINTS : b.count);
            Ent_ReleaseCurveRefs(n, b.point, 0, true);
        }
        Ent_ReleaseCurveRefs(0, nullptr, c.meshProperty, false);
    } else {
        Ent_ReleaseCurveRefs(CURVE_POINT_SLOTS, c.point, c.meshProperty, true);
    }
    return true;
}

int32_t DeleteFromStore(int32_t entityType, int32_t listType, int32_t listSet, int32_t id, bool ask, int32_t zero)
{
    return Del_DeleteSelected(entityType, listType, listSet, id, ask, zero);
}

}  // namespace

int32_t Del_DeleteSelected(int32_t entityType, int32_t listType, int32_t, int32_t id, bool, int32_t)
{
    if (listType != 0 || Id_IsNone(id)) return 0;
    if (!Db_IsUnreferenced(entityType, SET_MAIN, id)) return 0;
    if (entityType == DBT_POINT) return DeletePoint(id) ? 1 : 0;
    if (entityType == DBT_CURVE) return DeleteCurve(id) ? 1 : 0;
    return 0;
}

void Del_InstallStoreHook()
{
    EntNeighbours n{};
    n.deleteSelected = DeleteFromStore;
    Ent_SetNeighbours(&n);
}
