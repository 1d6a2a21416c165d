// The record callback of the engines: the program records that stand for kernel entities are
// created, updated and deleted here, in the set the engine names; the engines never write the
// model database themselves.
#include <cstring>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "solids/binding/engine_binding.h"

namespace {

// Carries out the engines' requests on the model database: the callback at the end settles the ID,
// then passes the request on to be stored, removed or answered as a query, according to the entity
// kind. Storing lays the engine's handle and payload over the record already there, so its other
// fields survive an update. The one piece of shared state is the open batch: curves stored after a
// batch-open query are listed, and the next query closes the batch. Closing it with the curve kind
// renews the references those curves hold.
constexpr int32_t REF_MESH_ATTRIBUTE = 74;
constexpr int32_t DBT_FACET_VERTEX = SOLID_KIND_FACET_VERTEX;
constexpr int32_t DBT_FACET = SOLID_KIND_FACET;

struct KernelRecordState {
    int32_t batchList = 0;  // set of the type-78 list of curves stored in an open batch, 0 none
};
KernelRecordState s_records;

bool Read(int32_t type, int32_t set, int32_t id, void* record)
{
    int32_t at = id;
    return Db_ReadBytes(type, at, record, 0, set);
}
bool Write(int32_t type, int32_t set, int32_t id, const void* record)
{
    int32_t at = id;
    return Db_WriteBytes(type, at, const_cast<void*>(record), 0, set);
}
bool Delete(int32_t type, int32_t set, int32_t id)
{
    int32_t at = id;
    return Db_Delete(type, at, set);
}

// Any selection other than 1 is recorded as engine 0.
int32_t EngineIndex() { return Kernel_Selected() == 1 ? 1 : 0; }

// A new ID: solids share the ID space of the solid/volume entries; facets and facet vertices
// number on from the highest in their set; everything else takes the header's next free ID.
int32_t NewId(int32_t kind, int32_t set)
{
    if (kind == SOLID_KIND_FACET || kind == SOLID_KIND_FACET_VERTEX) {
        // Seeks backwards from ID_MAX to find the highest ID: a highest of 7 gives 8, an empty set
        // gives 1.
        const int32_t top = Db_NextId(0, kind, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
        return Id_IsNone(top) ? 1 : top + 1;
    }
    const int32_t type = kind == SOLID_KIND_SOLID ? DBT_SOLID_VOLUME : kind;
    // The type indexes the header's array, so kinds outside it get ID_MIN instead of a read past
    // its end.
    if (type < 0 || type >= MODEL_HEADER_TYPES) return ID_MIN;
    const int32_t next = Db_Header()->nextFreeId[type];
    return Id_IsNone(next) ? ID_MIN : next;
}

// Must run while the record still holds its old points and property, so before it is changed,
// stored again or deleted.
void ReleaseCurve(const CurveRecord& c) { Ent_ReleaseCurveRefs(CURVE_POINT_SLOTS, c.point, c.meshProperty, false); }

bool CloseBatch(int32_t kind)
{
    const int32_t list = s_records.batchList;
    // Cleared first, so the batch counts as closed whichever kind closes it.
    s_records.batchList = 0;
    // Other kinds only drop the list, which is also what happens when a batch is opened while
    // another is still open.
    if (kind == SOLID_KIND_CURVE) {
        // The batch's curves are counted again now that the engine has settled their points.
        for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id); id = IdList_Next(DBT_ID_BITS, list, id)) {
            CurveRecord c;
            // Curves deleted since they were listed, or left without an edge, are passed over.
            if (!Read(DBT_CURVE, SOLID_MODEL_SET, id, &c) || c.edgeHandle == 0) continue;
            ReleaseCurve(c);
            Ent_StoreCurve(id, &c, nullptr, false);
        }
    }
    Db_DeleteSet(DBT_ID_BITS, list);
    return true;
}

bool Query(int32_t kind, int32_t handle, int32_t* id)
{
    if (kind == SOLID_KIND_BATCH_OPEN) {
        if (s_records.batchList != 0) CloseBatch(kind);
        s_records.batchList = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
        return true;
    }
    // With a batch open, any query but another open closes it and returns without writing *id, so
    // a face handle can be asked for only when no batch is open.
    if (s_records.batchList != 0) return CloseBatch(kind);
    if (kind == SOLID_KIND_SURFACE) {
        SurfaceRecord r;
        // Here the roles are swapped: handle carries the surface ID, and *id receives the engine's
        // face handle.
        if (!Read(DBT_SURFACE, SOLID_MODEL_SET, handle, &r)) return false;
        *id = r.faceHandle;
        return true;
    }
    return false;
}

bool Store(int32_t kind, int32_t handle, int32_t set, int32_t id, const void* data)
{
    const uint8_t engine = static_cast<uint8_t>(EngineIndex());
    switch (kind) {
    case SOLID_KIND_POINT: {
        PointRecord r;
        Ent_InitRecord(DBT_POINT, &r);
        // Set before the read, so that an existing record keeps its own kind and only a new point
        // gets this one.
        r.pointKind = POINT_SOLID_VERTEX;
        Read(DBT_POINT, set, id, &r);
        r.vertexHandle = handle;
        // Without a payload the point keeps its coordinates and only the handle changes.
        if (data != nullptr) {
            const auto* p = static_cast<const SolidPointPayload*>(data);
            r.x = p->xyz[0];
            r.y = p->xyz[1];
            r.z = p->xyz[2];
        }
        Display_GrowModelExtents(r.x, r.y, r.z);
        return Write(DBT_POINT, set, id, &r);
    }
    case SOLID_KIND_CURVE: {
        CurveRecord r;
        if (Read(DBT_CURVE, set, id, &r)) {
            // The old references are released before the end points are overwritten, since
            // afterwards the old points could no longer be found. The stored polyline belongs to
            // the old shape and goes as well.
            ReleaseCurve(r);
            Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, id);
        } else {
            Ent_InitCurve(&r, CURVE_SOLID_EDGE, 0, 0, 0, 0, 0);
        }
        r.edgeHandle = handle;
        r.engineIndex = engine;
        if (data != nullptr) {
            const auto* c = static_cast<const SolidCurvePayload*>(data);
            r.point[0] = c->points[0];
            r.point[1] = c->points[1];
        }
        // Listed so that CloseBatch can find the curve again by its ID.
        if (s_records.batchList != 0) IdList_Add(DBT_ID_BITS, s_records.batchList, id);
        return Ent_StoreCurve(id, &r, nullptr, false);
    }
    case SOLID_KIND_SURFACE: {
        SurfaceRecord r;
        Ent_InitRecord(DBT_SURFACE, &r);
        r.kind = SURF_SOLID_FACE;
        // Defaults for a new face only; the read below brings back the divisions of an existing
        // surface.
        r.divisionsS = ModelHeader_HatchCount(Db_Header(), 0);
        r.divisionsT = ModelHeader_HatchCount(Db_Header(), 1);
        Read(DBT_SURFACE, set, id, &r);
        r.faceHandle = handle;
        r.engineIndex = engine;
        return Write(DBT_SURFACE, set, id, &r);
    }
    case SOLID_KIND_SOLID: {
        SolidVolumeEntry v;
        Ent_InitRecord(DBT_SOLID_VOLUME, &v);
        Read(DBT_SOLID_VOLUME, set, id, &v);
        // A solid takes two records under one ID. The volume entry is written first, and the solid
        // record is not attempted when that fails.
        v.ownerType = DBT_SOLID;
        if (!Write(DBT_SOLID_VOLUME, set, id, &v)) return false;
        SolidRecord r;
        Ent_InitRecord(DBT_SOLID, &r);
        Read(DBT_SOLID, set, id, &r);
        r.bodyHandle = handle;
        r.engineIndex = engine;
        if (data != nullptr) {
            // Clearing the whole field and copying at most one character less than its size keeps
            // the title terminated, even when it is cut short. A null payload leaves the old
            // title.
            std::memset(r.title, 0, sizeof r.title);
            std::strncpy(r.title, static_cast<const char*>(data), sizeof r.title - 1);
        }
        return Write(DBT_SOLID, set, id, &r);
    }
    case SOLID_KIND_FACET_VERTEX: {
        if (data == nullptr) return false;
        const auto* v = static_cast<const SolidFacetVertexPayload*>(data);
        Display_GrowModelExtents(v->xyz[0], v->xyz[1], v->xyz[2]);
        // The payload is written as the record itself, unlike points, whose payload is copied
        // field by field.
        return Write(DBT_FACET_VERTEX, set, id, v);
    }
    case SOLID_KIND_FACET: return data != nullptr && Write(DBT_FACET, set, id, data);
    default: {
        // Any other kind gets a record of zeros. The upper limit is the size of the static buffer,
        // and a size of zero or less is refused.
        const int32_t size = Db_RecordSize(kind);
        if (size <= 0 || size > 65536) return false;
        static uint8_t empty[65536];
        std::memset(empty, 0, static_cast<size_t>(size));
        return Write(kind, set, id, empty);
    }
    }
}

bool Remove(int32_t kind, int32_t set, int32_t id)
{
    switch (kind) {
    case SOLID_KIND_POINT: {
        IdList_DeleteGeomLinks(DBT_POINT, id);
        PointRecord r;
        // Read before deletion, because the record names the coordinate system and property whose
        // use counts drop by one.
        if (Read(DBT_POINT, set, id, &r)) {
            Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, r.defCsys, 0, 1, DBT_POINT, -1);
            Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, r.meshProperty, 0, 1, REF_MESH_ATTRIBUTE, -1);
        }
        return Delete(DBT_POINT, set, id);
    }
    case SOLID_KIND_CURVE: {
        CurveRecord r;
        if (Read(DBT_CURVE, set, id, &r)) ReleaseCurve(r);
        IdList_DeleteGeomLinks(DBT_CURVE, id);
        Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, id);
        return Delete(DBT_CURVE, set, id);
    }
    case SOLID_KIND_SURFACE:
        IdList_DeleteGeomLinks(DBT_SURFACE, id);
        // A face's facets and vertices lie in sets numbered by the surface ID, so dropping both
        // sets removes the whole mesh.
        Db_DeleteSet(DBT_FACET, id);
        Db_DeleteSet(DBT_FACET_VERTEX, id);
        return Delete(DBT_SURFACE, set, id);
    case SOLID_KIND_SOLID:
        IdList_DeleteGeomLinks(DBT_SOLID_VOLUME, id);
        Delete(DBT_SOLID_VOLUME, set, id);
        Del_DeleteBodyFiles(id);
        // The result is that of the solid record alone; a missing volume entry does not make the
        // removal fail.
        return Delete(DBT_SOLID, set, id);
    case SOLID_KIND_FACET:
    case SOLID_KIND_FACET_VERTEX:
        // For facets id names the set, not a single facet: either kind clears both sets, and the
        // set argument is not used.
        Db_DeleteSet(DBT_FACET, id);
        Db_DeleteSet(DBT_FACET_VERTEX, id);
        return true;
    case SOLID_KIND_SOLID_VOLUME: Del_DeleteSolid(id); return true;
    default: return Delete(kind, set, id);
    }
}

}  // namespace

bool Kernel_RecordCallback(int32_t op, int32_t kind, int32_t handle, int32_t set, int32_t* id, void* data)
{
    if (id == nullptr) return false;
    if (op == SOLID_OP_QUERY) return Query(kind, handle, id);
    if (op != SOLID_OP_STORE && op != SOLID_OP_DELETE) return false;
    // A new ID makes sense only for storing. It is written to *id before the store runs, which is
    // how the engine learns it, so *id has changed even when the store then fails.
    if (*id == SOLID_NEW_ID) {
        if (op == SOLID_OP_DELETE) return false;
        *id = NewId(kind, set);
    }
    return op == SOLID_OP_STORE ? Store(kind, handle, set, *id, data) : Remove(kind, set, *id);
}
