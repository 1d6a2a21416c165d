// The curve copy worker and the points a curve carries with it.
#include "editing/copy/copy_curves.h"

#include <algorithm>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_mesh_segments_record.h"
#include "core/records/curve_record.h"
#include "editing/copy/copy_workers.h"

namespace {

bool ReadBspline(int32_t curveId, BsplineRecord* b)
{
    std::memset(b, 0, sizeof *b);
    int32_t key = curveId;
    return Db_AccessRecord(DB_OP_READ, DBT_ENGINE_CURVE, 0, SET_MAIN, &key, b, sizeof *b);
}

}  // namespace

bool Copy_AddCurvePoints(int32_t curveId, int32_t pointList)
{
    CurveRecord c{};
    int32_t key = curveId;
    if (!Db_AccessRecord(DB_OP_READ, DBT_CURVE, 0, SET_MAIN, &key, &c, sizeof c)) return true;
    for (int32_t p : c.point)
        if (p > 0 && !IdList_Add(DBT_ID_BITS, pointList, p)) return false;
    BsplineRecord b;
    if (c.kind == CURVE_BSPLINE && ReadBspline(curveId, &b)) {
        const int32_t n = std::clamp(b.count, 0, BSPLINE_MAX_POINTS);
        for (int32_t i = 0; i < n; ++i)
            if (b.point[i] > 0 && !IdList_Add(DBT_ID_BITS, pointList, b.point[i])) return false;
    }
    return true;
}

bool Copy_CopyCurves(int32_t list, int32_t pointMapSet, bool useCurrent, int32_t curveMapSet)
{
    if (curveMapSet > 0) Db_DeleteSet(DBT_ID_ORDER, curveMapSet);
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
        CurveRecord c{};
        int32_t key = id;
        if (!Db_AccessRecord(DB_OP_READ, DBT_CURVE, 0, SET_MAIN, &key, &c, sizeof c)) continue;
        for (int32_t& p : c.point)
            if (p != 0) p = Copy_MapLookup(pointMapSet, p);
        BsplineRecord b;
        if (ReadBspline(id, &b))
            for (int32_t& p : b.point)
                if (p != 0) p = Copy_MapLookup(pointMapSet, p);
        if (useCurrent) {
            const ModelHeader* h = Db_Header();
            c.layer = h->activeId[DBT_LAYER];
            c.color = h->defaultColor[DBT_CURVE];
            c.meshDivisions = 0;
            c.meshBias = 0;
        }
        std::memset(c.refCount, 0, sizeof c.refCount);
        const int32_t newId = Copy_NewId(DBT_CURVE);
        if (newId <= 0 || !Ent_StoreCurve(newId, &c, &b, false)) return false;
        CurveMeshSegmentsRecord segments{};
        key = id;
        if (Db_AccessRecord(DB_OP_READ, DBT_CURVE_MESH_SEGMENTS, 0, SET_MAIN, &key, &segments, sizeof segments)) {
            key = newId;
            if (!Db_AccessRecord(DB_OP_WRITE, DBT_CURVE_MESH_SEGMENTS, 0, SET_MAIN, &key, &segments, 0)) return false;
        }
        if (curveMapSet > 0 && !Copy_MapWrite(curveMapSet, id, newId)) return false;
    }
    return true;
}
