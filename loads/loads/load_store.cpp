// Load and temperature stores with their reference counting.
#include "loads/loads/load_store.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/util/csys_transform.h"
#include "loads/kind_range.h"
#include "loads/loads_hooks.h"

namespace {

// Writes load and temperature records and keeps the reference counters of what they name in step.
// The single stores of loads run through StoreLoad, which picks an ID, reads the record being
// replaced, writes, and only then moves the counters. Load_StoreRecords writes many new loads
// together and falls back on the single store when its conditions do not hold. Load_AdjustRefs
// decides what a load names both for counting and for releasing, so the two stay equal and
// opposite.
constexpr int32_t REF_PROPERTY = DBT_PROPERTY;  // a material named by a load counts as a property reference

void Adjust(int32_t type, int32_t id, int32_t refKind, int32_t delta)
{
    // ID 0 means nothing is named. The counted entities are sought in SET_MAIN, whatever load set
    // the load is in.
    if (id != 0) Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, refKind, delta);
}

// The entities named by the kind: byte 0, byte 4 and byte 8 with their types and referencing kinds.
void AdjustEntities(const LoadRecord& r, int32_t refKind, int32_t delta)
{
    // The meaning of entity2 depends on the kind: a second node or point for heat flux and
    // generation, a material for convection and radiation. A kind that matches no branch counts no
    // entity.
    const int32_t k = r.kind;
    if (KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || KindIn(k, LOAD_FLUID_FIRST, LOAD_FLUID_LAST)) {
        Adjust(DBT_NODE, r.entity, refKind, delta);
    } else if (k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN) {
        Adjust(DBT_NODE, r.entity, refKind, delta);
        Adjust(DBT_NODE, r.entity2, refKind, delta);
    } else if (k == LOAD_NONLINEAR_FORCE) {
        Adjust(DBT_NODE, r.entity, refKind, delta);
        Adjust(DBT_NODE, r.entity2, refKind, delta);
        Adjust(DBT_NODE, r.entity3, refKind, delta);
    } else if (k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE) {
        Adjust(DBT_ELEMENT, r.entity, refKind, delta);
    } else if (k == LOAD_ELEM_HEAT_FLUX || k == LOAD_ELEM_HEAT_GEN) {
        Adjust(DBT_ELEMENT, r.entity, refKind, delta);
        Adjust(DBT_NODE, r.entity2, refKind, delta);
    } else if (k == LOAD_CONVECTION || k == LOAD_RADIATION) {
        Adjust(DBT_ELEMENT, r.entity, refKind, delta);
        Adjust(DBT_MATERIAL, r.entity2, REF_PROPERTY, delta);
    } else if (KindIn(k, LOAD_POINT_FORCE, LOAD_POINT_TEMPERATURE) ||
               KindIn(k, LOAD_POINT_FLUID_FIRST, LOAD_POINT_FLUID_LAST)) {
        Adjust(DBT_POINT, r.entity, refKind, delta);
    } else if (k == LOAD_POINT_HEAT_FLUX || k == LOAD_POINT_HEAT_GEN) {
        Adjust(DBT_POINT, r.entity, refKind, delta);
        Adjust(DBT_POINT, r.entity2, refKind, delta);
    } else if (KindIn(k, LOAD_CURVE_FIRST, LOAD_CURVE_LAST) || KindIn(k, LOAD_SURFACE_FIRST, LOAD_SURFACE_LAST)) {
        // curve kinds and their surface twins are 40 apart
        const bool onSurface = k >= LOAD_SURFACE_FIRST;
        // Folds a surface kind onto its curve twin so that the tests below need to name curve
        // kinds only. The entity type still comes from onSurface, not from the folded code.
        const int32_t c = k - (onSurface ? LOAD_SURFACE_FIRST : LOAD_CURVE_FIRST) + LOAD_CURVE_FIRST;
        Adjust(onSurface ? DBT_SURFACE : DBT_CURVE, r.entity, refKind, delta);
        if (KindIn(c, LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_NODE) || c == LOAD_CURVE_ELEM_HEAT_FLUX ||
            c == LOAD_CURVE_ELEM_HEAT_GEN)
            Adjust(DBT_POINT, r.entity2, refKind, delta);
        if (c == LOAD_CURVE_CONVECTION || c == LOAD_CURVE_RADIATION)
            Adjust(DBT_MATERIAL, r.entity2, REF_PROPERTY, delta);
    }
}

template <typename T> bool ReadOld(int32_t type, int32_t set, int32_t id, T* out)
{
    int32_t at = id;
    return Db_ReadAs(type, at, out, set);
}

// ID below 1: one more than the highest ID of the set, or the lowest free ID after the last ID.
int32_t NewId(int32_t type, int32_t set)
{
    // IDs 1, 2 and 9 give 10; the gap at 3 is used only once ID_MAX itself is taken.
    const int32_t highest = Db_NextId(0, type, DB_SEEK_AT_OR_BEFORE, set, ID_MAX, 1);
    if (Id_IsNone(highest)) return ID_MIN;
    if (highest < ID_MAX) return highest + 1;
    return Db_NextId(1, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
}

// rec is what gets written, and load is the part of it whose references are counted. An ID chosen
// here is not handed back to the caller.
template <typename T> bool StoreLoad(int32_t type, int32_t set, int32_t id, T* rec, const LoadRecord& load)
{
    if (id < ID_MIN) {
        id = NewId(type, set);
        if (Id_IsNone(id)) return false;
    }
    T old;
    // The old record must be read before the write replaces it, or its references could no longer
    // be released.
    const bool hadOld = ReadOld(type, set, id, &old);
    if (!Loads_WriteRecord(type, set, id, rec)) return false;
    // The cast reads the old record from its first byte, so T must be a LoadRecord or begin with
    // one. An entity named by both old and new records gets -1 and +1 and ends unchanged.
    if (hadOld) Load_AdjustRefs(reinterpret_cast<const LoadRecord*>(&old), type, -1);
    Load_AdjustRefs(&load, type, 1);
    return true;
}

// Global rectangular components need no conversion and no read of the node.
void ToGlobal(bool toGlobal, LoadRecord* rec)
{
    // The node goes along because the axes of a cylindrical or spherical system depend on
    // position.
    if (toGlobal && rec->csys != CSYS_GLOBAL_RECT && KindIn(rec->kind, LOAD_FORCE, LOAD_ROT_ACCELERATION))
        Csys_NodeVectorToGlobal(rec->csys, rec->entity, rec->value);
}

// Whether the load's only reference is the node of its first entity field (its counting by
// Load_AdjustRefs is then that node's alone).
bool NamesOnlyNode(const LoadRecord& r)
{
    // This test must mirror Load_AdjustRefs. A reference field added there has to be excluded here
    // too, or the batch store would leave it uncounted.
    const int32_t k = r.kind;
    if (!(KindIn(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || KindIn(k, LOAD_FLUID_FIRST, LOAD_FLUID_LAST)) || r.csys != 0)
        return false;
    for (int32_t f : r.function)
        if (f != 0) return false;
    for (int32_t f : r.function2)
        if (f != 0) return false;
    return true;
}

}  // namespace

int32_t Load_KindEntityType(int32_t kind)
{
    if (KindIn(kind, LOAD_NODE_FIRST, LOAD_NODE_LAST)) return DBT_NODE;
    if (KindIn(kind, LOAD_ELEMENT_FIRST, LOAD_ELEMENT_LAST)) return DBT_ELEMENT;
    if (KindIn(kind, LOAD_POINT_FIRST, LOAD_POINT_LAST)) return DBT_POINT;
    if (KindIn(kind, LOAD_CURVE_FIRST, LOAD_CURVE_LAST)) return DBT_CURVE;
    if (KindIn(kind, LOAD_SURFACE_FIRST, LOAD_SURFACE_LAST)) return DBT_SURFACE;
    return 0;
}

// To release a load, pass the record as it was when counted; a changed one would lower the
// counters of other entities.
void Load_AdjustRefs(const LoadRecord* r, int32_t refKind, int32_t delta)
{
    for (int32_t f : r->function) Adjust(DBT_FUNCTION, f, refKind, delta);
    for (int32_t f : r->function2) Adjust(DBT_FUNCTION, f, refKind, delta);
    Adjust(DBT_CSYS, r->csys, refKind, delta);
    AdjustEntities(*r, refKind, delta);
}

void Load_AdjustTemperatureRefs(int32_t type, int32_t entityId, const TemperatureRecord* r, int32_t delta)
{
    Adjust(DBT_FUNCTION, r->function, type, delta);
    // The entity is the record's key, not a field, so it comes as an argument. Any type but
    // DBT_NODAL_TEMP is taken as an element temperature.
    Adjust(type == DBT_NODAL_TEMP ? DBT_NODE : DBT_ELEMENT, entityId, type, delta);
}

bool Load_StoreRecord(int32_t loadSet, int32_t id, const LoadRecord* record, bool toGlobal)
{
    // Works on a copy, so the caller's components stay in their own system.
    LoadRecord rec;
    std::memcpy(&rec, record, sizeof rec);
    ToGlobal(toGlobal, &rec);
    return StoreLoad(DBT_LOAD, loadSet, id, &rec, rec);
}

bool Load_StoreRecords(int32_t loadSet, int32_t count, const int32_t* ids, LoadRecord* records, bool toGlobal)
{
    if (count <= 0) return true;
    const int32_t highest = Db_NextId(0, DBT_LOAD, DB_SEEK_AT_OR_BEFORE, loadSet, ID_MAX, 1);
    // With strictly ascending IDs, testing the first and last covers them all. If the highest
    // stored ID is 20, then 21, 22, 25 go together, while 21, 21, 22 or 19, 21 are stored one by
    // one.
    bool together = !Loads_HasWriteHook() && ids[0] >= ID_MIN && ids[count - 1] <= ID_MAX &&
                    (Id_IsNone(highest) || ids[0] > highest);
    for (int32_t i = 1; together && i < count; ++i) together = ids[i] > ids[i - 1];
    if (!together) {
        for (int32_t i = 0; i < count; ++i)
            if (!Load_StoreRecord(loadSet, ids[i], &records[i], toGlobal)) return false;
        return true;
    }
    // Turned only after the batch path is chosen: the single store turns its own copy, so doing
    // this earlier would turn the components twice.
    for (int32_t i = 0; i < count; ++i) ToGlobal(toGlobal, &records[i]);
    const bool written =
        Db_WriteSorted(DBT_LOAD, loadSet, count, ids, records, static_cast<int32_t>(sizeof(LoadRecord)), 0);
    // A failed write keeps the pages before the one that failed: those loads are counted.
    int32_t stored = count;
    // The IDs were free before, so a record that exists now was written by this call. If the third
    // of five is the first one missing, stored is 2.
    if (!written)
        for (stored = 0; stored < count && Db_RecordExists(DBT_LOAD, loadSet, ids[stored]);) ++stored;
    // No load was replaced (every ID was above the highest). A load that names a node and nothing
    // else has that node counted with the others; any other load counts its references itself.
    std::vector<int32_t> nodes;
    nodes.reserve(static_cast<size_t>(stored));
    for (int32_t i = 0; i < stored; ++i) {
        const LoadRecord& r = records[i];
        if (NamesOnlyNode(r)) {
            // A node named by three loads is listed three times, once for each reference.
            if (r.entity != 0) nodes.push_back(r.entity);
        } else {
            Load_AdjustRefs(&r, DBT_LOAD, 1);
        }
    }
    Db_AddToRefCounts(DBT_NODE, SET_MAIN, DBT_LOAD, static_cast<int32_t>(nodes.size()), nodes.data(), nullptr, nullptr);
    // A failure is reported only after the loads that did reach the database have been counted.
    return written;
}

bool Load_StoreGeometric(int32_t loadSet, int32_t id, const GeometryLoadRecord* record, bool flag)
{
    (void)flag;
    GeometryLoadRecord rec;
    std::memcpy(&rec, record, sizeof rec);
    // No turning to global takes place here; the embedded load is passed only for its references.
    return StoreLoad(DBT_GEOM_LOAD, loadSet, id, &rec, rec.load);
}

bool Load_StoreTemperature(int32_t type, int32_t loadSet, int32_t entityId, const TemperatureRecord* record)
{
    // Other types must stop here, because the reference counting would treat them as element
    // temperatures.
    if (type != DBT_NODAL_TEMP && type != DBT_ELEM_TEMP) return false;
    TemperatureRecord old;
    // The entity ID is the record ID, so a second store replaces the first. Changing the function
    // from 3 to 4 takes one reference from 3 and gives one to 4.
    const bool hadOld = ReadOld(type, loadSet, entityId, &old);
    if (!Loads_WriteRecord(type, loadSet, entityId, record)) return false;
    if (hadOld) Load_AdjustTemperatureRefs(type, entityId, &old, -1);
    Load_AdjustTemperatureRefs(type, entityId, record, 1);
    return true;
}
