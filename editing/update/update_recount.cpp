// Update Database: clearing the reference counters and counting every reference again, type by type.
#include <algorithm>
#include <map>
#include <string>
#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/db_unchanged_write.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/msg/msg_common.h"
#include "editing/update/update_database.h"
#include "editing/update/update_internal.h"
#include "editing/update/update_refs.h"
#include "editing/edit_hooks.h"
#include "core/model_header.h"
#include "core/util/vec_math.h"
#include "core/records/csys_record.h"
#include "core/records/element_record.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_store.h"
#include "entities/elements/elem_types.h"
#include "entities/materials/matl_store.h"
#include "entities/properties/prop_store.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "core/records/solid_record.h"

namespace {

constexpr int32_t MSG_TYPES_DISAGREE = 10076;
constexpr int32_t MSG_BAD_CONTACT_ENTRY = 11249;
constexpr int32_t REF_RECOUNT_MESH_ATTRIBUTE = 74;  // referring kind of a mesh property named by geometry

#define FOR_EACH(id, type, set)                                                                                        \
    for (int32_t id = Update_First(type, set); !Id_IsNone(id); id = Update_Next(type, set, id))

// Clears the leading counters of one record through its stored bytes (record: size bytes).
void ClearLeadingOf(int32_t type, int32_t id, std::vector<uint8_t>* record, int32_t counters)
{
    const int32_t size = static_cast<int32_t>(record->size());
    if (!Db_ReadBytes(type, id, record->data(), size)) return;
    std::memset(record->data(), 0, static_cast<size_t>(counters) * 4);
    Db_WriteBytesUnlessSame(type, SET_MAIN, id, record->data(), size);
}

// Leading counters of the referable types that the update clears.
void ClearLeading(int32_t type, int32_t counters, int32_t from)
{
    const int32_t size = Db_RecordSize(type);
    if (size < counters * 4) return;
    std::vector<uint8_t> record(static_cast<size_t>(size));
    for (int32_t id = Update_First(type, SET_MAIN, from); !Id_IsNone(id); id = Update_Next(type, SET_MAIN, id))
        ClearLeadingOf(type, id, &record, counters);
}

// Reads a record of a walk and, outside the consistency check, clears its leading counters in the
// same visit: the nodes and elements are most of a model, and a pass of their own to clear them
// would read and write the whole model once more. Nothing counts a node or an element before its
// own walk reaches it, so the counters end as they would after a separate clearing pass.
template <typename T> bool UpdateRecount_ReadCleared(int32_t type, int32_t id, T* record, int32_t counters)
{
    if (Update_Checking()) return Update_Read(type, SET_MAIN, id, record);
    const int32_t size = Db_RecordSize(type);
    if (size != static_cast<int32_t>(sizeof *record) || size < counters * 4) {
        // A layout other than the record's own: clear through the stored bytes, then read.
        if (size >= counters * 4) {
            std::vector<uint8_t> bytes(static_cast<size_t>(size));
            ClearLeadingOf(type, id, &bytes, counters);
        }
        return Update_Read(type, SET_MAIN, id, record);
    }
    return Db_ReadClearingCounters(type, SET_MAIN, id, record, size, counters * 4);
}

// The walks that clear their own records' counters.
bool UpdateRecount_ClearedInWalk(int32_t type) { return type == DBT_NODE || type == DBT_ELEMENT; }

int32_t UpdateRecount_Counters(int32_t type)
{
    for (const UpdateCounted& c : UPDATE_COUNTED)
        if (c.type == type) return c.counters;
    return 0;
}

void EnsureLayer(int32_t layer)
{
    if (!Update_Checking()) Db_EnsureLayer(layer);
}

// EnsureLayer for a walk whose records mostly share a layer: *last is the layer the walk last made
// exist (0 none); nothing deletes a layer during a walk.
void EnsureLayerOnce(int32_t layer, int32_t* last)
{
    if (layer == *last && layer != 0) return;
    if (Update_Checking()) return;
    *last = Db_EnsureLayer(layer) ? layer : 0;
}

// Records handed out a batch at a time by the node and element walks.
constexpr int32_t UPDATE_WALK_BATCH = 512;

// Hands every record of the type in the main set, in ID order, to visit(id, record), its leading
// counters cleared in the model first outside the consistency check (UpdateRecount_ReadCleared).
// Records are read a batch at a time, with one page lookup a batch instead of an ID search and a
// lookup a record; nothing the walks do between batches adds or removes a record of the type or
// changes one but through its counters, which no walk raises on its own type. A layout other than
// the record's own, or a page that cannot be read, goes on record by record.
template <typename T, typename Visit> void UpdateRecount_Walk(int32_t type, int32_t counters, Visit visit)
{
    int32_t from = ID_MIN;
    if (Db_RecordSize(type) == static_cast<int32_t>(sizeof(T)) && Db_RecordSize(type) >= counters * 4) {
        std::vector<T> records(UPDATE_WALK_BATCH);
        std::vector<int32_t> ids(UPDATE_WALK_BATCH);
        DbBatchCursor cursor;
        Db_StartBatch(&cursor, type, SET_MAIN, ID_MIN);
        for (;;) {
            const int32_t n = Update_Checking()
                                  ? Db_ReadBatch(&cursor, ids.data(), records.data(), UPDATE_WALK_BATCH)
                                  : Db_ReadBatchClearing(&cursor, ids.data(), records.data(), UPDATE_WALK_BATCH,
                                                         counters * 4);
            for (int32_t i = 0; i < n; ++i) visit(ids[static_cast<size_t>(i)], records[static_cast<size_t>(i)]);
            if (n == 0) return;
            if (n < 0) break;
        }
        from = cursor.nextId;
    }
    for (int32_t id = Update_First(type, SET_MAIN, from); !Id_IsNone(id); id = Update_Next(type, SET_MAIN, id)) {
        T r;
        if (UpdateRecount_ReadCleared(type, id, &r, counters)) visit(id, r);
    }
}

// The last point slot (from 0) a curve kind must fill: line 1, arc and spline 3, circle 4; -1 for
// B-splines, whose points are elsewhere, and solid edges, whose end points are optional.
int32_t LastPointSlot(int32_t kind)
{
    switch (kind) {
    case CURVE_LINE: return 1;
    case CURVE_ARC:
    case CURVE_SPLINE: return 3;
    case CURVE_BSPLINE:
    case CURVE_SOLID_EDGE: return -1;
    default: return 4;
    }
}

bool HasLineAxes(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}

// True when a node named by the node list does not exist.
bool NodeListHasMissing(int32_t listSet)
{
    FOR_EACH(e, DBT_ID_TABLE, listSet)
    {
        IdTableRecord row;
        if (Update_Read(DBT_ID_TABLE, listSet, e, &row) && !Db_RecordExists(DBT_NODE, SET_MAIN, row.node)) return true;
    }
    return false;
}

void CountNodeList(int32_t listSet, int32_t elemId)
{
    const bool missing = NodeListHasMissing(listSet);
    // The list's own walk prints each missing node; the update must still end with errors then.
    if (Elem_CheckReferences(listSet, 1, true, elemId) == 0)
        Model_ReportDanglingRef(DBT_NODE, 0, DBT_ELEMENT, SET_MAIN, elemId);
    if (missing) Update_MarkError();
}

// Counts one reference of a record through a reference visitor.
struct CountContext {
    int32_t ownerType, set, id;
};

void CountLoadRef(void* context, int32_t type, int32_t entity, int32_t refKind, bool report)
{
    const CountContext* c = static_cast<const CountContext*>(context);
    Update_Count(type, entity, refKind, c->ownerType, c->set, c->id, report);
}

}  // namespace

void Model_ForEachPropertyReference(const PropertyRecord& property, LoadReferenceVisitor visit, void* context)
{
    const PropertyRecord* p = &property;
    const int32_t type = p->propType;
    switch (type) {
    case 9:
    case 25:
    case 26:
    case 27:
    case 28:
    case 33: visit(context, DBT_CSYS, p->csys, DBT_PROPERTY, true); break;
    default: break;
    }
    switch (type) {
    case 6:
    case 7:
    case 9:
    case 10:
    case 28:
    case 29:
    case 30:
    case 32:
    case 33: break;
    case 17:
    case 18:
        for (int32_t s = 0; s < PROP_MATERIAL_SLOTS; ++s)
            if (p->materialSlot[s] > 0) visit(context, DBT_MATERIAL, p->materialSlot[s], DBT_PROPERTY, true);
        visit(context, DBT_MATERIAL, p->material, DBT_PROPERTY, true);
        break;
    case 21:
    case 22:
        if (Prop_PlyShift(*p)) visit(context, DBT_MATERIAL, p->material, DBT_PROPERTY, true);
        [[fallthrough]];
    case 4:
    case 27:
    case 34:
        for (int32_t s = 0; s < PROP_MATERIAL_SLOTS; ++s)
            visit(context, DBT_MATERIAL, p->materialSlot[s], DBT_PROPERTY, true);
        break;
    default: visit(context, DBT_MATERIAL, p->material, DBT_PROPERTY, true); break;
    }
    // Function references kept as real values: counted, never reported.
    static const int32_t kContactPair[] = {46, 53, 104, 105, 106, 107};
    auto function = [&](int32_t value) {
        visit(context, DBT_FUNCTION, Vec_Round(p->value[value]), DBT_PROPERTY, false);
    };
    if (type == 34)
        for (int32_t v : kContactPair) function(v);
    else if (type == 4) function(41);
    else if (type == 27) function(20);
}

const UpdateCounted UPDATE_COUNTED[11] = {
    {DBT_POINT, 4, ID_MIN},
    {DBT_CURVE, 4, ID_MIN},
    {DBT_SURFACE, 4, ID_MIN},
    {DBT_VOLUME, 4, ID_MIN},
    {DBT_NODE, 3, ID_MIN},
    {DBT_ELEMENT, 2, ID_MIN},
    {DBT_MATERIAL, 1, ID_MIN},
    {DBT_PROPERTY, 2, ID_MIN},
    {DBT_FUNCTION, 3, ID_MIN},
    {DBT_CSYS, 7, CSYS_FIRST_USER},
    {DBT_CONTACT_SEGMENT, 2, ID_MIN},
};

void Update_ClearCounters()
{
    for (const UpdateCounted& c : UPDATE_COUNTED)
        if (!UpdateRecount_ClearedInWalk(c.type)) ClearLeading(c.type, c.counters, c.firstId);

    int32_t layers = 0;
    FOR_EACH(id, DBT_LAYER, SET_MAIN)++ layers;
    Db_Header()->recordCount[DBT_LAYER] = layers;
}

void Update_CountPoints()
{
    int32_t n = 0;
    FOR_EACH(id, DBT_POINT, SET_MAIN)
    {
        PointRecord r;
        if (!Update_Read(DBT_POINT, SET_MAIN, id, &r)) continue;
        ++n;
        EnsureLayer(r.layer);
        Update_Count(DBT_CSYS, r.defCsys, DBT_POINT, DBT_POINT, SET_MAIN, id);
        Update_Count(DBT_PROPERTY, r.meshProperty, REF_RECOUNT_MESH_ATTRIBUTE, DBT_POINT, SET_MAIN, id);
    }
    Db_Header()->recordCount[DBT_POINT] = n;
}

void Update_CountCurves()
{
    if (!Update_Checking()) Db_DeleteAllSets(DBT_EDGE_POLYLINE);  // rebuilt on demand
    int32_t n = 0;
    FOR_EACH(id, DBT_CURVE, SET_MAIN)
    {
        CurveRecord r;
        if (!Update_Read(DBT_CURVE, SET_MAIN, id, &r)) continue;
        ++n;
        EnsureLayer(r.layer);
        Update_Count(DBT_PROPERTY, r.meshProperty, REF_RECOUNT_MESH_ATTRIBUTE, DBT_CURVE, SET_MAIN, id);
        if (r.kind == CURVE_BSPLINE) {
            BsplineRecord b;
            if (!Update_Read(DBT_ENGINE_CURVE, SET_MAIN, id, &b)) {
                Model_ReportDanglingRef(DBT_CURVE, id, DBT_CURVE, SET_MAIN, id);
                continue;
            }
            for (int32_t s = 0; s < BSPLINE_MAX_POINTS; ++s) {
                if (b.point[s] == 0 && s < b.count) Model_ReportDanglingRef(DBT_POINT, 0, DBT_CURVE, SET_MAIN, id);
                else Update_Count(DBT_POINT, b.point[s], DBT_CURVE, DBT_CURVE, SET_MAIN, id);
            }
        } else {
            // A solid edge's slots may hold its end points; the curve store counts them, so the
            // recount does too (no slot is required of it).
            const int32_t last = LastPointSlot(r.kind);
            for (int32_t s = 0; s < CURVE_POINT_SLOTS; ++s) {
                if (r.point[s] == 0 && s <= last) Model_ReportDanglingRef(DBT_POINT, 0, DBT_CURVE, SET_MAIN, id);
                else Update_Count(DBT_POINT, r.point[s], DBT_CURVE, DBT_CURVE, SET_MAIN, id);
            }
        }
    }
    Db_Header()->recordCount[DBT_CURVE] = n;
}

void Update_CountSurfaces()
{
    int32_t n = 0, boundaries = 0;
    FOR_EACH(id, DBT_SURFACE, SET_MAIN)
    {
        SurfaceRecord r;
        if (!Update_Read(DBT_SURFACE, SET_MAIN, id, &r)) continue;
        ++n;
        EnsureLayer(r.layer);
        Update_Count(DBT_PROPERTY, r.meshProperty, REF_RECOUNT_MESH_ATTRIBUTE, DBT_SURFACE, SET_MAIN, id);
        if (r.kind == SURF_BOUNDARY) {
            std::vector<uint8_t> buffer(sizeof(BoundaryRecord));
            BoundaryRecord* b = reinterpret_cast<BoundaryRecord*>(buffer.data());
            if (!Update_Read(DBT_BOUNDARY, SET_MAIN, id, b)) {
                Model_ReportDanglingRef(DBT_BOUNDARY, id, DBT_SURFACE, SET_MAIN, id);
                continue;
            }
            ++boundaries;
            Update_Count(DBT_SURFACE, b->mappingSurface, DBT_BOUNDARY, DBT_BOUNDARY, SET_MAIN, id);
            for (int32_t c = 0; c < BOUNDARY_MAX_CURVES; ++c)
                Update_Count(DBT_CURVE, b->curve[c], DBT_BOUNDARY, DBT_BOUNDARY, SET_MAIN, id);
            FOR_EACH(e, DBT_BOUNDARY_SURFACES, id)
            {
                BoundarySurfaceEntry entry;
                if (Update_Read(DBT_BOUNDARY_SURFACES, id, e, &entry))
                    Update_Count(DBT_SURFACE, entry.surface, DBT_BOUNDARY, DBT_BOUNDARY, SET_MAIN, id);
            }
        } else if (r.kind >= SURF_BILINEAR && r.kind <= SURF_BEZIER) {
            const int32_t required = r.kind == SURF_BEZIER ? 6 : 3;
            for (int32_t s = 0; s < 6; ++s) {
                if (r.curve[s] == 0 && s < required) Model_ReportDanglingRef(DBT_CURVE, 0, DBT_SURFACE, SET_MAIN, id);
                else Update_Count(DBT_CURVE, r.curve[s], DBT_SURFACE, DBT_SURFACE, SET_MAIN, id);
            }
        }
    }
    Db_Header()->recordCount[DBT_SURFACE] = n;
    Db_Header()->recordCount[DBT_BOUNDARY] = boundaries;
}

void Update_CountVolumes()
{
    FOR_EACH(id, DBT_VOLUME, SET_MAIN)
    {
        VolumeRecord r;
        if (!Update_Read(DBT_VOLUME, SET_MAIN, id, &r)) continue;
        EnsureLayer(r.layer);
        const int32_t required = r.kind == VOL_BRICK ? 6 : (r.kind == VOL_WEDGE || r.kind == VOL_PYRAMID) ? 5 : 4;
        for (int32_t s = 0; s < 6; ++s) {
            if (r.surface[s] == 0 && s < required) Model_ReportDanglingRef(DBT_SURFACE, 0, DBT_VOLUME, SET_MAIN, id);
            else Update_Count(DBT_SURFACE, r.surface[s], DBT_VOLUME, DBT_VOLUME, SET_MAIN, id);
        }
    }
}

void Update_CountSolidVolumes()
{
    int32_t n = 0;
    FOR_EACH(id, DBT_SOLID_VOLUME, SET_MAIN)
    {
        SolidVolumeEntry r;
        if (!Update_Read(DBT_SOLID_VOLUME, SET_MAIN, id, &r)) continue;
        ++n;
        Update_Count(DBT_PROPERTY, r.meshProperty, REF_RECOUNT_MESH_ATTRIBUTE, DBT_SOLID_VOLUME, SET_MAIN, id);
    }
    Db_Header()->recordCount[DBT_SOLID_VOLUME] = n;
}

namespace {

// Node IDs below this limit are tallied in a table indexed by ID (a model's IDs are mostly dense);
// others in a map.
constexpr int32_t UPDATE_TALLY_DENSE_IDS = 1 << 22;

// The node walk notes which of those IDs exist, so that the element walk after it learns whether a
// node it names exists without reading that node's page again. Nothing adds or removes a node
// between the two walks.
struct UpdateNodesSeen {
    bool valid = false;
    std::vector<uint8_t> exists;  // by node ID
};
UpdateNodesSeen g_updateNodesSeen;

void UpdateNodesSeen_Note(int32_t id)
{
    if (id <= 0 || id >= UPDATE_TALLY_DENSE_IDS) return;
    std::vector<uint8_t>& e = g_updateNodesSeen.exists;
    if (static_cast<size_t>(id) >= e.size()) {
        size_t grown = e.size() < 1024 ? 1024 : e.size() * 2;
        if (grown <= static_cast<size_t>(id)) grown = static_cast<size_t>(id) + 1;
        if (grown > static_cast<size_t>(UPDATE_TALLY_DENSE_IDS)) grown = UPDATE_TALLY_DENSE_IDS;
        e.resize(grown, 0);
    }
    e[static_cast<size_t>(id)] = 1;
}

// The lowest free ID of the nodes and of the elements, learned as their walks pass the IDs in
// order: the ID statistics after the recount then need not read every full page again to find it.
// Nothing adds or removes a node or an element between the walks and the statistics.
struct UpdateFreeId {
    bool valid = false, gap = false;
    int32_t next = ID_MIN;  // the lowest ID not yet passed, or the first gap
};
UpdateFreeId g_updateFreeNode, g_updateFreeElement;

void UpdateFreeId_Note(UpdateFreeId* f, int32_t id)
{
    if (f->gap) return;
    if (id == f->next) f->next = id + 1;
    else f->gap = true;
}

bool UpdateNodesSeen_Exists(int32_t id)
{
    if (!g_updateNodesSeen.valid || id <= 0 || id >= UPDATE_TALLY_DENSE_IDS)
        return Db_RecordExists(DBT_NODE, SET_MAIN, id);
    const std::vector<uint8_t>& e = g_updateNodesSeen.exists;
    return static_cast<size_t>(id) < e.size() && e[static_cast<size_t>(id)] != 0;
}

}  // namespace

void Update_CountNodes()
{
    int32_t n = 0, layer = 0;
    g_updateNodesSeen = UpdateNodesSeen{};
    g_updateFreeNode = UpdateFreeId{};
    UpdateRecount_Walk<NodeRecord>(DBT_NODE, UpdateRecount_Counters(DBT_NODE), [&](int32_t id, const NodeRecord& r) {
        UpdateNodesSeen_Note(id);
        UpdateFreeId_Note(&g_updateFreeNode, id);
        ++n;
        EnsureLayerOnce(r.layer, &layer);
        Update_Count(DBT_CSYS, r.defCsys, DBT_NODE, DBT_NODE, SET_MAIN, id);
        // A node placed in and giving its output in one missing system is said once (a check's
        // sink still hears both references).
        Update_Count(DBT_CSYS, r.outCsys, DBT_NODE, DBT_NODE, SET_MAIN, id,
                     r.outCsys != r.defCsys || Update_HasDanglingSink());
    });
    Db_Header()->recordCount[DBT_NODE] = n;
    g_updateNodesSeen.valid = true;
    g_updateFreeNode.valid = true;
}

// The elements' node slots are tallied over the whole walk and each node's counter is then changed
// once, in ID order, instead of a read and a write of the node per element node: a node is shared by
// many elements, and its record is rarely still in the processor cache when the next one names it.
// A missing node is still reported at the element that names it, as the walk reaches it.
namespace {

// Per node: 0 not yet seen, -1 missing from the model, else the element slots that name it.
struct UpdateNodeTally {
    std::vector<int32_t> dense;
    std::unordered_map<int32_t, int32_t> uses;
    std::unordered_set<int32_t> missing;
};

// The tally of node nodeId: whether the node exists and its uses go to *count.
bool UpdateTally_Find(UpdateNodeTally* tally, int32_t nodeId, int32_t** count)
{
    if (nodeId > 0 && nodeId < UPDATE_TALLY_DENSE_IDS) {
        std::vector<int32_t>& d = tally->dense;
        if (static_cast<size_t>(nodeId) >= d.size()) {
            size_t grown = d.size() < 1024 ? 1024 : d.size() * 2;
            if (grown <= static_cast<size_t>(nodeId)) grown = static_cast<size_t>(nodeId) + 1;
            if (grown > static_cast<size_t>(UPDATE_TALLY_DENSE_IDS)) grown = UPDATE_TALLY_DENSE_IDS;
            d.resize(grown, 0);
        }
        int32_t& slot = d[static_cast<size_t>(nodeId)];
        if (slot == 0) slot = UpdateNodesSeen_Exists(nodeId) ? 0 : -1;
        *count = &slot;
        return slot >= 0;
    }
    const auto at = tally->uses.find(nodeId);
    if (at != tally->uses.end()) {
        *count = &at->second;
        return true;
    }
    if (tally->missing.count(nodeId) == 0) {
        if (Db_RecordExists(DBT_NODE, SET_MAIN, nodeId)) {
            *count = &tally->uses.emplace(nodeId, 0).first->second;
            return true;
        }
        tally->missing.insert(nodeId);
    }
    return false;
}

void UpdateTally_NodeSlot(UpdateNodeTally* tally, int32_t nodeId, int32_t elemId)
{
    if (nodeId == 0) return;
    int32_t* count = nullptr;
    if (UpdateTally_Find(tally, nodeId, &count)) {
        ++*count;
        return;
    }
    Model_ReportDanglingRef(DBT_NODE, nodeId, DBT_ELEMENT, SET_MAIN, elemId);
}

// Each tallied node's counter changes once, in ID order: the table's IDs (in order already), then
// those of the map, which are all above the table's end (a node ID below 1 never exists). The
// changes go to the database together, so that it takes the node pages a run at a time; a look for
// missing records, whose counter changes go nowhere, hands on none.
void UpdateTally_Apply(const UpdateNodeTally& tally)
{
    if (Update_CountsDropped()) return;
    std::vector<int32_t> ids, uses;
    // Room for every change at once: a model's nodes are millions, and growing by doubling would
    // copy them and take fresh memory several times over.
    size_t named = 0;
    for (size_t id = 1; id < tally.dense.size(); ++id) named += tally.dense[id] > 0 ? 1 : 0;
    for (const auto& [nodeId, n] : tally.uses) named += n > 0 ? 1 : 0;
    ids.reserve(named);
    uses.reserve(named);
    for (size_t id = 1; id < tally.dense.size(); ++id)
        if (tally.dense[id] > 0) {
            ids.push_back(static_cast<int32_t>(id));
            uses.push_back(tally.dense[id]);
        }
    std::vector<std::pair<int32_t, int32_t>> counts(tally.uses.begin(), tally.uses.end());
    std::sort(counts.begin(), counts.end());
    for (const auto& [nodeId, n] : counts)
        if (n > 0) {
            ids.push_back(nodeId);
            uses.push_back(n);
        }
    Db_AddToRefCounts(DBT_NODE, SET_MAIN, DBT_ELEMENT, static_cast<int32_t>(ids.size()), ids.data(), uses.data(),
                      nullptr);
}

// The elements that name one property the model does not hold: how many, and the first few.
struct MissingPropertyUse {
    int32_t count = 0;
    int32_t first[3] = {};
};

void NoteElementOfMissingProperty(std::map<int32_t, MissingPropertyUse>* missing, int32_t property, int32_t element)
{
    MissingPropertyUse& use = (*missing)[property];
    if (use.count < 3) use.first[use.count] = element;
    ++use.count;
}

// One line a property (a deck that never gives the property its elements name makes thousands of
// such elements): the one element as ever, or the count with the first few.
void NameMissingProperties(const std::map<int32_t, MissingPropertyUse>& missing)
{
    for (const auto& [property, use] : missing) {
        if (use.count == 1) {
            Model_ReportDanglingRef(DBT_PROPERTY, property, DBT_ELEMENT, SET_MAIN, use.first[0]);
            continue;
        }
        std::string named;
        for (int32_t i = 0; i < use.count && i < 3; ++i) named += (i ? ", " : "") + std::to_string(use.first[i]);
        if (use.count > 3) named += ", ...";
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Property %ld Does Not Exist. Referenced by %ld Elements (%s).",
                      static_cast<long>(property), static_cast<long>(use.count), named.c_str());
        Update_MarkError();
    }
}

}  // namespace

void Update_CountElements()
{
    int32_t n = 0;
    ModelHeader* h = Db_Header();
    UpdateNodeTally tally;
    int32_t lastProperty = 0, lastPropertyType = 0, propertyUses = 0;
    bool lastPropertyFound = false;
    std::map<int32_t, MissingPropertyUse> missingProperties;
    int32_t layer = 0;
    g_updateFreeElement = UpdateFreeId{};
    UpdateRecount_Walk<ElementRecord>(DBT_ELEMENT, UpdateRecount_Counters(DBT_ELEMENT), [&](int32_t id,
                                                                                          const ElementRecord& r) {
        UpdateFreeId_Note(&g_updateFreeElement, id);
        ++n;
        EnsureLayerOnce(r.layer, &layer);
        uint8_t gap = 0;
        const int32_t corners = Elem_CornerSlots(r.topology, &gap);
        for (int32_t s = 0; s < ELEM_NODE_SLOTS; ++s) {
            if (r.node[s] != 0) UpdateTally_NodeSlot(&tally, r.node[s], id);
            else if (s < corners && !(gap && s == 3) && !(s == 1 && r.elemType == ELEM_DOF_SPRING))
                Model_ReportDanglingRef(DBT_NODE, 0, DBT_ELEMENT, SET_MAIN, id);  // a DOF spring may be grounded
        }
        if ((r.topology == TOPO_RIGID || r.topology == TOPO_MASTER_SLAVE) && r.nodeListA == 0)
            Model_ReportDanglingRef(DBT_NODE, 0, DBT_ELEMENT, SET_MAIN, id);
        if (r.topology == TOPO_MASTER_SLAVE && r.nodeListB == 0)
            Model_ReportDanglingRef(DBT_NODE, 0, DBT_ELEMENT, SET_MAIN, id);
        if (r.nodeListA != 0) CountNodeList(r.nodeListA, id);
        if (r.nodeListB != 0) CountNodeList(r.nodeListB, id);
        if (r.topology == TOPO_CONTACT) {
            Update_Require(DBT_CONTACT_SEGMENT, r.masterSegment, DBT_ELEMENT, DBT_ELEMENT, SET_MAIN, id);
            Update_Require(DBT_CONTACT_SEGMENT, r.slaveSegment, DBT_ELEMENT, DBT_ELEMENT, SET_MAIN, id);
        } else {
            // The element store counts these for every element; so does the recount.
            Update_Count(DBT_CONTACT_SEGMENT, r.masterSegment, DBT_ELEMENT, DBT_ELEMENT, SET_MAIN, id);
            Update_Count(DBT_CONTACT_SEGMENT, r.slaveSegment, DBT_ELEMENT, DBT_ELEMENT, SET_MAIN, id);
        }
        if (r.elemType != ELEM_PLOT_ONLY && r.elemType != ELEM_RIGID && r.elemType != ELEM_PLOT_PLANAR) {
            // Elements come in runs of one property: its type is read once a run (the walk changes
            // only the properties' counters), and its counter is raised once a run by the run's
            // length. A missing property is reported at each element that names it, as it is met.
            if (r.property != 0 && r.property != lastProperty) {
                if (propertyUses > 0)
                    Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, lastProperty, 0, 1, DBT_ELEMENT, propertyUses);
                propertyUses = 0;
                PropertyRecord p;
                lastProperty = r.property;
                lastPropertyFound = Update_Read(DBT_PROPERTY, SET_MAIN, r.property, &p);
                lastPropertyType = p.propType;
            }
            if (r.property == 0 || !lastPropertyFound) {
                if (Update_Checking()) Model_ReportDanglingRef(DBT_PROPERTY, r.property, DBT_ELEMENT, SET_MAIN, id);
                else NoteElementOfMissingProperty(&missingProperties, r.property, id);
            } else ++propertyUses;
            if (r.property != 0 && lastPropertyFound &&
                !Elem_TypesCompatible(lastPropertyType, r.elemType, false, true)) {
                if (!Update_Checking()) Msg_Print(MSGF_ERROR, MSG_TYPES_DISAGREE, static_cast<long>(id));
                Update_MarkError();
            }
        }
        Update_Count(DBT_NODE, r.orientNode, DBT_ELEMENT, DBT_ELEMENT, SET_MAIN, id);
        if (HasLineAxes(r.elemType) && r.orientNode == 0 && r.orient[0] == 0.0 && r.orient[1] == 0.0 &&
            r.orient[2] == 0.0) {
            if (!Update_Checking()) Msg_Print(MSGF_ERROR, MSG_NO_ORIENTATION, static_cast<long>(id));
            Update_MarkError();
        }
        if (r.elemType == ELEM_BAR || r.elemType == ELEM_BEAM || r.elemType == ELEM_CURVED_BEAM) {
            for (int k = 0; k < 3; ++k)
                if (r.offsetA[k] != 0.0 || r.offsetB[k] != 0.0) h->elementOffsetMark = 1;
        }
    });
    if (propertyUses > 0) Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, lastProperty, 0, 1, DBT_ELEMENT, propertyUses);
    NameMissingProperties(missingProperties);
    UpdateTally_Apply(tally);
    g_updateNodesSeen = UpdateNodesSeen{};
    g_updateFreeElement.valid = true;
    h->recordCount[DBT_ELEMENT] = n;
}

void Update_CountProperties()
{
    int32_t n = 0;
    std::vector<uint8_t> buffer(sizeof(PropertyRecord));
    PropertyRecord* p = reinterpret_cast<PropertyRecord*>(buffer.data());
    FOR_EACH(id, DBT_PROPERTY, SET_MAIN)
    {
        if (!Update_Read(DBT_PROPERTY, SET_MAIN, id, p)) continue;
        ++n;
        EnsureLayer(p->layer);
        CountContext context{DBT_PROPERTY, SET_MAIN, id};
        Model_ForEachPropertyReference(*p, CountLoadRef, &context);
    }
    Db_Header()->recordCount[DBT_PROPERTY] = n;
}

void Update_CountMaterials()
{
    FOR_EACH(id, DBT_MATERIAL, SET_MAIN)
    {
        Matl_AdjustFunctionRefs(id, 1);
        Matl_AdjustExtraFunctionRefs(id, 1);
    }
}

void Update_CountCsys()
{
    int32_t n = 0;
    for (int32_t id = Update_First(DBT_CSYS, SET_MAIN, CSYS_FIRST_USER); !Id_IsNone(id);
         id = Update_Next(DBT_CSYS, SET_MAIN, id)) {
        CsysRecord r;
        if (!Update_Read(DBT_CSYS, SET_MAIN, id, &r)) continue;
        ++n;
        EnsureLayer(r.layer);
        Update_Count(DBT_CSYS, r.refCsys, DBT_CSYS, DBT_CSYS, SET_MAIN, id);
    }
    Db_Header()->recordCount[DBT_CSYS] = n;
}

namespace {

// The load's flag byte (offset 53): non-zero when the second entity is in use; 0x02 names a material.
uint8_t LoadFlag(const LoadRecord& r) { return r.option[2]; }
constexpr uint8_t LOAD_FLAG_MATERIAL = 0x02;

void CountLoads(int32_t type, int32_t ls)
{
    std::vector<uint8_t> buffer(sizeof(GeometryLoadRecord));
    GeometryLoadRecord* g = reinterpret_cast<GeometryLoadRecord*>(buffer.data());
    FOR_EACH(id, type, ls)
    {
        if (!Update_Read(type, ls, id, g)) continue;
        EnsureLayer(g->load.layer);
        CountContext context{type, ls, id};
        Model_ForEachLoadReference(g->load, type == DBT_GEOM_LOAD, CountLoadRef, &context);
    }
}

void CountTemperatures(int32_t type, int32_t entityType, int32_t ls)
{
    FOR_EACH(id, type, ls)
    {
        TemperatureRecord r;
        if (!Update_Read(type, ls, id, &r)) continue;
        EnsureLayer(r.layer);
        Update_Count(entityType, id, type, type, ls, id);
        Update_Count(DBT_FUNCTION, r.function, type, type, ls, id);
    }
}

void CountConstraints(int32_t cs)
{
    FOR_EACH(id, DBT_CONSTRAINT, cs)
    {
        NodalConstraintRecord r;
        if (!Update_Read(DBT_CONSTRAINT, cs, id, &r)) continue;
        EnsureLayer(r.layer);
        Update_Count(DBT_NODE, id, DBT_CONSTRAINT, DBT_CONSTRAINT, cs, id);
    }
    FOR_EACH(id, DBT_GEOM_CONSTRAINT, cs)
    {
        GeometryConstraintRecord r;
        if (!Update_Read(DBT_GEOM_CONSTRAINT, cs, id, &r)) continue;
        if (r.entityType >= DBT_POINT && r.entityType <= DBT_SURFACE)
            Update_Count(r.entityType, r.entity, DBT_GEOM_CONSTRAINT, DBT_GEOM_CONSTRAINT, cs, id);
    }
    std::vector<uint8_t> buffer(sizeof(ConstraintEquationRecord));
    ConstraintEquationRecord* e = reinterpret_cast<ConstraintEquationRecord*>(buffer.data());
    FOR_EACH(id, DBT_CONSTRAINT_EQ, cs)
    {
        if (!Update_Read(DBT_CONSTRAINT_EQ, cs, id, e)) continue;
        EnsureLayer(e->layer);
        for (int32_t t = 0; t < CONSTRAINT_EQ_TERMS; ++t)
            Update_Count(DBT_NODE, e->node[t], DBT_CONSTRAINT_EQ, DBT_CONSTRAINT_EQ, cs, id);
    }
}

}  // namespace

void Model_ForEachLoadReference(const LoadRecord& r, bool geometryLoad, LoadReferenceVisitor visit, void* context)
{
    const int32_t kind = geometryLoad ? DBT_GEOM_LOAD : DBT_LOAD;
    for (int32_t f : r.function) visit(context, DBT_FUNCTION, f, kind, true);
    for (int32_t f : r.function2) visit(context, DBT_FUNCTION, f, kind, true);
    visit(context, DBT_CSYS, r.csys, kind, true);
    const int32_t k = r.kind;
    const bool second = LoadFlag(r) != 0;
    if (!geometryLoad) {
        if ((k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION) || (k >= LOAD_FLUID_FIRST && k <= LOAD_FLUID_LAST)) {
            visit(context, DBT_NODE, r.entity, DBT_LOAD, true);
        } else if (k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN) {
            // The loaded node counts as the load stores count it, as well as the sensor node.
            visit(context, DBT_NODE, r.entity, DBT_LOAD, true);
            visit(context, DBT_NODE, r.entity2, DBT_LOAD, second);
        } else if (k == LOAD_NONLINEAR_FORCE) {
            visit(context, DBT_NODE, r.entity, DBT_LOAD, true);
            visit(context, DBT_NODE, r.entity2, DBT_LOAD, true);
            visit(context, DBT_NODE, r.entity3, DBT_LOAD, r.relationship == 1);
        } else if (k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE ||
                   (k >= LOAD_ELEM_HEAT_FLUX && k <= LOAD_ELEM_HEAT_GEN)) {
            visit(context, DBT_ELEMENT, r.entity, DBT_LOAD, true);
            if (k == LOAD_ELEM_HEAT_FLUX || k == LOAD_ELEM_HEAT_GEN)
                visit(context, DBT_NODE, r.entity2, DBT_LOAD, second);
            if (k == LOAD_CONVECTION || k == LOAD_RADIATION)
                visit(context, DBT_MATERIAL, r.entity2, DBT_PROPERTY, (LoadFlag(r) & LOAD_FLAG_MATERIAL) != 0);
        }
        return;
    }
    if (k >= LOAD_POINT_FIRST && k <= LOAD_POINT_LAST) {
        if (k == LOAD_POINT_HEAT_FLUX || k == LOAD_POINT_HEAT_GEN)
            visit(context, DBT_POINT, r.entity2, DBT_GEOM_LOAD, second);
        visit(context, DBT_POINT, r.entity, DBT_GEOM_LOAD, true);
    } else if (k >= LOAD_CURVE_FIRST && k <= LOAD_CURVE_LAST) {
        visit(context, DBT_CURVE, r.entity, DBT_GEOM_LOAD, true);
        if (k == LOAD_CURVE_HEAT_FLUX || k == LOAD_CURVE_HEAT_FLUX_PER_LENGTH || k == LOAD_CURVE_HEAT_FLUX_PER_NODE ||
            k == LOAD_CURVE_ELEM_HEAT_FLUX || k == LOAD_CURVE_ELEM_HEAT_GEN)
            visit(context, DBT_POINT, r.entity2, DBT_GEOM_LOAD, second);
        if (k == LOAD_CURVE_CONVECTION || k == LOAD_CURVE_RADIATION)
            visit(context, DBT_MATERIAL, r.entity2, DBT_PROPERTY, second);
    } else if (k >= LOAD_SURFACE_FIRST && k <= LOAD_SURFACE_LAST) {
        visit(context, DBT_SURFACE, r.entity, DBT_GEOM_LOAD, true);
        if (k == LOAD_SURFACE_HEAT_FLUX || k == LOAD_SURFACE_HEAT_FLUX_PER_AREA ||
            k == LOAD_SURFACE_HEAT_FLUX_PER_NODE || k == LOAD_SURFACE_ELEM_HEAT_FLUX || k == LOAD_SURFACE_ELEM_HEAT_GEN)
            visit(context, DBT_POINT, r.entity2, DBT_GEOM_LOAD, second);
        if (k == LOAD_SURFACE_CONVECTION || k == LOAD_SURFACE_RADIATION)
            visit(context, DBT_MATERIAL, r.entity2, DBT_PROPERTY, second);
    }
}

void Model_LoadSetFunctions(const LoadSetRecord& s, int32_t functions[LOAD_SET_FUNCTIONS])
{
    // The functions a load set names, as Load_SetFunctionRefs counts them.
    const int32_t named[LOAD_SET_FUNCTIONS] = {s.psdFunction,       s.conductivityFunction, s.specificHeatFunction,
                                               s.viscosityFunction, s.freqFunction,         s.modalDampingFunction};
    for (int32_t i = 0; i < LOAD_SET_FUNCTIONS; ++i) functions[i] = named[i];
}

void Update_CountLoadsAndConstraints()
{
    FOR_EACH(ls, DBT_LOAD_SET, SET_MAIN)
    {
        std::vector<uint8_t> buffer(sizeof(LoadSetRecord));
        LoadSetRecord* s = reinterpret_cast<LoadSetRecord*>(buffer.data());
        if (Update_Read(DBT_LOAD_SET, SET_MAIN, ls, s)) {
            int32_t functions[LOAD_SET_FUNCTIONS];
            Model_LoadSetFunctions(*s, functions);
            for (int32_t f : functions) Update_Count(DBT_FUNCTION, f, DBT_LOAD, DBT_LOAD_SET, SET_MAIN, ls, false);
        }
        CountLoads(DBT_LOAD, ls);
        CountLoads(DBT_GEOM_LOAD, ls);
        CountTemperatures(DBT_NODAL_TEMP, DBT_NODE, ls);
        CountTemperatures(DBT_ELEM_TEMP, DBT_ELEMENT, ls);
    }
    FOR_EACH(cs, DBT_CONSTRAINT_SET, SET_MAIN) CountConstraints(cs);
}

void Update_CountContactSegments()
{
    FOR_EACH(id, DBT_CONTACT_SEGMENT, SET_MAIN)
    {
        ContactSegmentRecord r;
        if (!Update_Read(DBT_CONTACT_SEGMENT, SET_MAIN, id, &r)) continue;
        Update_Count(DBT_NODE, r.refNode, DBT_ELEMENT, DBT_CONTACT_SEGMENT, SET_MAIN, id);
        FOR_EACH(e, DBT_CONTACT_ENTRY, id)
        {
            ContactSegmentEntry entry;
            if (!Update_Read(DBT_CONTACT_ENTRY, id, e, &entry)) continue;
            switch (entry.entityType) {
            case DBT_CURVE:
            case DBT_SURFACE:
                Update_Count(entry.entityType, entry.entity, REF_RECOUNT_MESH_ATTRIBUTE, DBT_CONTACT_SEGMENT, SET_MAIN,
                             id);
                break;
            case DBT_NODE:
            case DBT_ELEMENT:
            case DBT_PROPERTY:
                Update_Count(entry.entityType, entry.entity, DBT_ELEMENT, DBT_CONTACT_SEGMENT, SET_MAIN, id);
                break;
            default:
                if (!Update_Checking()) Msg_Print(MSGF_ERROR, MSG_BAD_CONTACT_ENTRY, static_cast<long>(id), static_cast<long>(e));
                break;
            }
        }
    }
}

void Update_RecomputeIdStatistics()
{
    ModelHeader* h = Db_Header();
    for (int32_t t = DBT_POINT; t <= DBT_LAST_REGISTERED; ++t) {
        if (Db_RecordSize(t) <= 0) continue;
        const int32_t from = t == DBT_CSYS ? CSYS_FIRST_USER : ID_MIN;
        h->highestId[t] = Db_NextId(0, t, DB_SEEK_AT_OR_BEFORE, SET_MAIN, ID_MAX, 1);
        h->lowestId[t] = Db_NextId(0, t, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
        UpdateFreeId* learned = t == DBT_NODE ? &g_updateFreeNode : t == DBT_ELEMENT ? &g_updateFreeElement : nullptr;
        if (learned && learned->valid && learned->next <= ID_MAX) h->nextFreeId[t] = learned->next;
        else h->nextFreeId[t] = Db_NextId(1, t, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, 1);
    }
    g_updateFreeNode = UpdateFreeId{};
    g_updateFreeElement = UpdateFreeId{};
}

void Update_FinishOutput()
{
    int32_t highest = 0;
    std::vector<uint8_t> buffer(sizeof(OutputVectorRecord));
    OutputVectorRecord* v = reinterpret_cast<OutputVectorRecord*>(buffer.data());
    FOR_EACH(os, DBT_OUTPUT_SET, SET_MAIN)
    {
        FOR_EACH(id, DBT_OUTPUT_VECTOR, os)
        {
            if (!Update_Read(DBT_OUTPUT_VECTOR, os, id, v)) continue;
            if (v->dataSet > highest) highest = v->dataSet;
            Edit_FinishOutputVector(os, id, true, v);
        }
    }
    Db_Header()->highestOutputSet = highest;
}

void Update_CountReferences()
{
    Update_CountPoints();
    Update_CountCurves();
    Update_CountSurfaces();
    Update_CountVolumes();
    Update_CountSolidVolumes();
    Update_CountNodes();
    Update_CountElements();
    Update_CountProperties();
    Update_CountMaterials();
    Update_CountCsys();
    Update_CountLoadsAndConstraints();
    Update_CountContactSegments();
}

#undef FOR_EACH
