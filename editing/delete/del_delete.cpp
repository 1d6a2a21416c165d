// Del_DeleteSelected: the selection, the question, the walk over the IDs with the deletable test,
// the per-type release of references and removal of dependents, and the report.
#include "editing/delete/del_delete.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/contact_record.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/solid_record.h"
#include "core/records/surface_record.h"
#include "core/records/view_record.h"
#include "editing/delete/del_internal.h"
#include "core/group_codes.h"
#include "editing/delete/del_messages.h"
#include "editing/update/update_database.h"
#include "editing/update/update_refs.h"
#include "entities/elements/elem_store.h"
#include "entities/entity_hooks.h"
#include "entities/materials/matl_store.h"
#include "entities/sections/sect_outline.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"
#include "core/display.h"
#include "geometry/geom_hooks.h"
#include "core/link_anchor.h"

namespace {

// Without the commands nothing is selected and no window is open to close.
int32_t NoSelection(int32_t, bool, int32_t) { return 0; }
void NoWindow(int32_t) {}
// Both members can be called without a null test: they start with these defaults, and
// Del_InstallHooks replaces them with non-null functions only.
DelHooks s_hooks{NoSelection, NoWindow};

constexpr int32_t DBT_CURVE_MESH_LOCATIONS = 55;  // custom mesh locations of a curve, same ID

// What became of one entity. DELETED and SKIPPED feed the two numbers of the report, NOT_COUNTED
// feeds neither, and FAILED ends the whole run.
enum Outcome { DELETED, SKIPPED, NOT_COUNTED, FAILED };

void Release(int32_t type, int32_t id, int32_t kind) { Del_Release(type, id, kind); }

bool DeleteEntityRecord(int32_t type, int32_t set, int32_t id) { return Db_Delete(type, id, set); }

// The record is cleared first, so fields the read does not fill are zero, which the releases take
// as no reference. T must be a plain record that may be overwritten with zero bytes.
template <typename T> bool ReadEntityRecord(int32_t type, int32_t set, int32_t id, T* record)
{
    std::memset(record, 0, sizeof *record);
    return Db_ReadBytes(type, id, record, DB_ALL_RECORD, set);
}

// Visits the IDs in use in one set, starting at ID_MIN. The set argument is evaluated again at
// each step, so it must not change inside the loop.
#define FOR_EACH(id, type, set)                                                                                        \
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); !Id_IsNone(id);                         \
         id = Db_NextId(0, type, DB_SEEK_NEXT, set, id, 1))

// ---- releases by type, after the record itself is deleted ----

bool ReleaseCurve(int32_t id, const CurveRecord& c)
{
    // Mesh attributes are counted under a kind of their own, not under DBT_CURVE. The kind must
    // match the one used for counting, or the wrong counter drops.
    Release(DBT_PROPERTY, c.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
    // For a B-spline this array is passed over, and the points are released from the companion
    // record read below.
    if (c.kind != CURVE_BSPLINE)
        for (int32_t p : c.point) Release(DBT_POINT, p, DBT_CURVE);
    std::vector<uint8_t> buffer(sizeof(BsplineRecord));
    BsplineRecord* b = reinterpret_cast<BsplineRecord*>(buffer.data());
    if (ReadEntityRecord(DBT_ENGINE_CURVE, SET_MAIN, id, b)) {
        // Limits the stored count to the array, so a damaged record cannot lead the loop outside
        // it: -3 gives 0, and a count above BSPLINE_MAX_POINTS gives that maximum.
        const int32_t n = b->count < 0 ? 0 : (b->count > BSPLINE_MAX_POINTS ? BSPLINE_MAX_POINTS : b->count);
        for (int32_t s = 0; s < n; ++s) Release(DBT_POINT, b->point[s], DBT_CURVE);
        // A companion that cannot be removed makes DeleteOne report FAILED, which stops the run.
        if (!DeleteEntityRecord(DBT_ENGINE_CURVE, SET_MAIN, id)) return false;
    }
    IdList_DeleteGeomLinks(DBT_CURVE, id);
    // The result is ignored, so a curve without custom mesh locations is no failure.
    DeleteEntityRecord(DBT_CURVE_MESH_LOCATIONS, SET_MAIN, id);
    return true;
}

// Releases the edge curves and the mesh property, then undoes a boundary if the surface has one.
// The surfaces that were combined under it are given back as independent surfaces.
bool ReleaseSurface(int32_t id, const SurfaceRecord& s)
{
    for (int32_t c : s.curve) Release(DBT_CURVE, c, DBT_SURFACE);
    Release(DBT_PROPERTY, s.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
    IdList_DeleteGeomLinks(DBT_SURFACE, id);
    DeleteEntityRecord(DBT_HARD_POINTS, SET_MAIN, id);
    std::vector<uint8_t> buffer(sizeof(BoundaryRecord));
    BoundaryRecord* b = reinterpret_cast<BoundaryRecord*>(buffer.data());
    // Most of the work is done for a surface without a boundary record; this is its normal way
    // out.
    if (!ReadEntityRecord(DBT_BOUNDARY, SET_MAIN, id, b)) return true;
    Release(DBT_SURFACE, b->mappingSurface, DBT_BOUNDARY);
    for (int32_t c : b->curve) Release(DBT_CURVE, c, DBT_BOUNDARY);
    ModelHeader* h = Db_Header();
    // The set number of these entries is the ID of the surface being deleted.
    FOR_EACH(e, DBT_BOUNDARY_SURFACES, id)
    {
        BoundarySurfaceEntry entry;
        if (!ReadEntityRecord(DBT_BOUNDARY_SURFACES, id, e, &entry)) continue;
        Release(DBT_SURFACE, entry.surface, DBT_BOUNDARY);
        SurfaceRecord combined;
        // If the combined surface no longer exists there is nothing to restore, and the other
        // entries are still handled.
        if (!ReadEntityRecord(DBT_SURFACE, SET_MAIN, entry.surface, &combined)) continue;
        // Back to a surface of its own: shown again on the active layer in the default colour.
        combined.underlying = 0;
        combined.color = h->defaultColor[DBT_SURFACE];
        // Without an active layer the surface keeps the layer it has.
        if (h->activeId[DBT_LAYER] > 0) combined.layer = h->activeId[DBT_LAYER];
        int32_t at = entry.surface;
        Db_Write(at, &combined);
    }
    Db_DeleteSet(DBT_BOUNDARY_SURFACES, id);
    return DeleteEntityRecord(DBT_BOUNDARY, SET_MAIN, id);
}

// The mesh property of a volume is held in its DBT_SOLID_VOLUME companion, so it is released only
// when that record exists. The geometry links are filed under the companion's type too.
void ReleaseVolume(int32_t id, const VolumeRecord& v)
{
    for (int32_t s : v.surface) Release(DBT_SURFACE, s, DBT_VOLUME);
    SolidVolumeEntry entry;
    if (ReadEntityRecord(DBT_SOLID_VOLUME, SET_MAIN, id, &entry)) {
        Release(DBT_PROPERTY, entry.meshProperty, DEL_KIND_MESH_ATTRIBUTE);
        DeleteEntityRecord(DBT_SOLID_VOLUME, SET_MAIN, id);
    }
    IdList_DeleteGeomLinks(DBT_SOLID_VOLUME, id);
}

void ReleaseElement(const ElementRecord& e)
{
    // For these three element types the property field is not released, so no property loses a
    // count on their account.
    if (e.elemType != ELEM_PLOT_ONLY && e.elemType != ELEM_RIGID && e.elemType != ELEM_PLOT_PLANAR)
        Release(DBT_PROPERTY, e.property, DBT_ELEMENT);
    Release(DBT_NODE, e.orientNode, DBT_ELEMENT);
    for (int32_t n : e.node) Release(DBT_NODE, n, DBT_ELEMENT);
    for (int32_t list : {e.nodeListA, e.nodeListB}) {
        if (list == 0) continue;
        // Called while the list still exists, since the set is deleted on the next line. List
        // number 0 means that the element has no such list.
        Elem_CheckReferences(list, -1, false, 0);
        Db_DeleteSet(DBT_ID_TABLE, list);
    }
    Release(DBT_CONTACT_SEGMENT, e.masterSegment, DBT_ELEMENT);
    Release(DBT_CONTACT_SEGMENT, e.slaveSegment, DBT_ELEMENT);
}

// Fits Release to the callback form of Model_ForEachPropertyReference; the context and the final
// flag are not needed.
void ReleaseVisitedRef(void*, int32_t type, int32_t id, int32_t kind, bool) { Release(type, id, kind); }

// Removes all temperatures of one type from a load set. Each record is read for its function
// before the set is dropped in one call; the record ID is the node or element ID.
void ReleaseTemperatures(int32_t type, int32_t entityType, int32_t set)
{
    FOR_EACH(id, type, set)
    {
        TemperatureRecord t;
        if (!ReadEntityRecord(type, set, id, &t)) continue;
        Release(entityType, id, type);
        Release(DBT_FUNCTION, t.function, type);
    }
    Db_DeleteSet(type, set);
}

void DeleteLoadSetContents(int32_t id, const LoadSetRecord& s)
{
    int32_t functions[LOAD_SET_FUNCTIONS];
    Model_LoadSetFunctions(s, functions);
    // These are references of the load set itself, counted under DBT_LOAD like those of its loads.
    for (int32_t f : functions) Release(DBT_FUNCTION, f, DBT_LOAD);
    std::vector<uint8_t> buffer(sizeof(GeometryLoadRecord));
    GeometryLoadRecord* g = reinterpret_cast<GeometryLoadRecord*>(buffer.data());
    for (int32_t type : {DBT_LOAD, DBT_GEOM_LOAD}) {
        FOR_EACH(l, type, id)
        {
            // The counters must be lowered before Db_DeleteSet, which removes the records that
            // name the referenced entities.
            if (ReadEntityRecord(type, id, l, g)) Del_ReleaseReferences(&g->load, type == DBT_GEOM_LOAD);
        }
        Db_DeleteSet(type, id);
    }
    ReleaseTemperatures(DBT_ELEM_TEMP, DBT_ELEMENT, id);
    ReleaseTemperatures(DBT_NODAL_TEMP, DBT_NODE, id);
}

// Empties a constraint set type by type, first releasing what the records refer to and then
// dropping the set.
void DeleteConstraintSetContents(int32_t id)
{
    // The ID of a nodal constraint is its node's ID, so the node can be released without reading
    // the record.
    FOR_EACH(c, DBT_CONSTRAINT, id) Release(DBT_NODE, c, DBT_CONSTRAINT);
    Db_DeleteSet(DBT_CONSTRAINT, id);
    FOR_EACH(c, DBT_GEOM_CONSTRAINT, id)
    {
        GeometryConstraintRecord r;
        if (ReadEntityRecord(DBT_GEOM_CONSTRAINT, id, c, &r)) Del_ReleaseGeomConstraintRefs(&r);
    }
    Db_DeleteSet(DBT_GEOM_CONSTRAINT, id);
    std::vector<uint8_t> buffer(sizeof(ConstraintEquationRecord));
    ConstraintEquationRecord* e = reinterpret_cast<ConstraintEquationRecord*>(buffer.data());
    FOR_EACH(c, DBT_CONSTRAINT_EQ, id)
    {
        if (!ReadEntityRecord(DBT_CONSTRAINT_EQ, id, c, e)) continue;
        for (int32_t n : e->node) Release(DBT_NODE, n, DBT_CONSTRAINT_EQ);
    }
    Db_DeleteSet(DBT_CONSTRAINT_EQ, id);
}

void DeleteOutputSetContents(int32_t id)
{
    FOR_EACH(v, DBT_OUTPUT_VECTOR, id)
    {
        OutputVectorRecord r;
        // Results are stored in a separate set whose number is known from the vector alone. The
        // vectors must therefore be read before their own set is deleted, or the results could no
        // longer be found.
        if (ReadEntityRecord(DBT_OUTPUT_VECTOR, id, v, &r) && r.dataSet > 0) Db_DeleteSet(DBT_OUTPUT_DATA, r.dataSet);
    }
    Db_DeleteSet(DBT_OUTPUT_VECTOR, id);
    Display_InvalidateAllCaches(true, true, true, true, true, true);
}

void RemoveLayerFromViews(int32_t layer)
{
    // Goes through the layer lists of all views, where the set number is the view's ID. A returned
    // number above ID_MAX means there are no more lists.
    for (int32_t view = Db_NextSet(0, DBT_VIEW_LAYER_LIST, DB_SEEK_AT_OR_AFTER, 1); view <= ID_MAX;
         view = Db_NextSet(0, DBT_VIEW_LAYER_LIST, DB_SEEK_NEXT, view))
        if (IdList_Contains(DBT_VIEW_LAYER_LIST, view, layer)) IdList_Remove(DBT_VIEW_LAYER_LIST, view, layer);
}

void ReleaseContactSegment(int32_t id, const ContactSegmentRecord& r)
{
    Release(DBT_NODE, r.refNode, DBT_ELEMENT);
    FOR_EACH(e, DBT_CONTACT_ENTRY, id)
    {
        ContactSegmentEntry entry;
        if (!ReadEntityRecord(DBT_CONTACT_ENTRY, id, e, &entry)) continue;
        const bool geometry = entry.entityType == DBT_CURVE || entry.entityType == DBT_SURFACE;
        // Curves and surfaces were counted as mesh attributes and other entries under DBT_ELEMENT,
        // so the release has to make the same distinction.
        Release(entry.entityType, entry.entity, geometry ? DEL_KIND_MESH_ATTRIBUTE : DBT_ELEMENT);
    }
    Db_DeleteSet(DBT_CONTACT_ENTRY, id);
}

// Before the record goes: what must be read through the record's own ID.
void BeforeDelete(int32_t type, int32_t id)
{
    switch (type) {
    case DBT_MATERIAL:
        // The -1 takes back the material's function references. The DBT_MATERIAL_FUNCTIONS
        // companion is removed in AfterDelete, so it is still present here.
        Matl_AdjustFunctionRefs(id, -1);
        Matl_AdjustExtraFunctionRefs(id, -1);
        break;
    case DBT_VIEW: {
        s_hooks.closeViewWindow(id);
        break;
    }
    default: break;
    }
}

// After the record is gone: its releases and dependents. False when a companion record cannot
// be deleted.
bool AfterDelete(int32_t type, int32_t id, const uint8_t* record, int32_t nodeList)
{
    // Works from the copy of the record that DeleteOne took beforehand, as the stored one can no
    // longer be read. The type must match that copy, because the casts below rely on it.
    switch (type) {
    case DBT_POINT: {
        const PointRecord* p = reinterpret_cast<const PointRecord*>(record);
        Release(DBT_CSYS, p->defCsys, DBT_POINT);
        Release(DBT_PROPERTY, p->meshProperty, DEL_KIND_MESH_ATTRIBUTE);
        IdList_DeleteGeomLinks(DBT_POINT, id);
        return true;
    }
    case DBT_CURVE: return ReleaseCurve(id, *reinterpret_cast<const CurveRecord*>(record));
    case DBT_SURFACE: return ReleaseSurface(id, *reinterpret_cast<const SurfaceRecord*>(record));
    case DBT_VOLUME: ReleaseVolume(id, *reinterpret_cast<const VolumeRecord*>(record)); return true;
    case DBT_NODE: {
        const NodeRecord* n = reinterpret_cast<const NodeRecord*>(record);
        Release(DBT_CSYS, n->outCsys, DBT_NODE);
        Release(DBT_CSYS, n->defCsys, DBT_NODE);
        // Deleted nodes are collected here so that AfterLoop can clear the geometry links of all
        // of them in one pass.
        IdList_Add(DBT_ID_BITS, nodeList, id);
        return true;
    }
    case DBT_ELEMENT: ReleaseElement(*reinterpret_cast<const ElementRecord*>(record)); return true;
    case DBT_CSYS:
        // A system may be defined in another one, which is released here. If that one comes later
        // in the same run it can then be deleted as well.
        Release(DBT_CSYS, reinterpret_cast<const CsysRecord*>(record)->refCsys, DBT_CSYS);
        Db_Header()->extentsStale = 1;
        return true;
    case DBT_MATERIAL: DeleteEntityRecord(DBT_MATERIAL_FUNCTIONS, SET_MAIN, id); return true;
    case DBT_PROPERTY:
        Model_ForEachPropertyReference(*reinterpret_cast<const PropertyRecord*>(record), ReleaseVisitedRef, nullptr);
        Sect_DeletePropertyOutline(reinterpret_cast<const PropertyRecord*>(record));
        return true;
    case DBT_LOAD_SET: DeleteLoadSetContents(id, *reinterpret_cast<const LoadSetRecord*>(record)); return true;
    case DBT_CONSTRAINT_SET: DeleteConstraintSetContents(id); return true;
    case DBT_VIEW:
        // Drops the display caches of this view alone and its layer list, which has the view's ID
        // as set number.
        Display_InvalidateCaches(id, true, true, true, true, true, true);
        Db_DeleteSet(DBT_VIEW_LAYER_LIST, id);
        return true;
    case DBT_GROUP: {
        const GroupRecord* g = reinterpret_cast<const GroupRecord*>(record);
        // A group owns its rule and list sets, so they go with it. Zero marks an unused slot and
        // is passed over.
        for (int32_t set : g->ruleSet)
            if (set != 0) Db_DeleteSet(DBT_GROUP_RULE, set);
        for (int32_t set : g->listSet)
            if (set != 0) Db_DeleteSet(DBT_GROUP_LIST, set);
        return true;
    }
    case DBT_OUTPUT_SET: DeleteOutputSetContents(id); return true;
    case DBT_LAYER: RemoveLayerFromViews(id); return true;
    case DBT_FUNCTION: Db_DeleteSet(DBT_FUNCTION_POINT, id); return true;
    case DBT_CONTACT_SEGMENT:
        ReleaseContactSegment(id, *reinterpret_cast<const ContactSegmentRecord*>(record));
        return true;
    default: return true;
    }
}

// A curve that is an edge of a solid body: a wire body goes whole, any other edge stays.
Outcome DeleteSolidEdge(const CurveRecord& c)
{
    Kernel_Select(c.engineIndex);
    const SolidEngine* e = Kernel_Current();
    // The engine or this entry may be absent. The ID is then -1 and the edge is reported as
    // skipped, so e can be used freely after the next test.
    const int32_t solid = e && e->getBodyUsing ? e->getBodyUsing(c.edgeHandle) : -1;
    SolidRecord s;
    if (solid < ID_MIN || !ReadEntityRecord(DBT_SOLID, SET_MAIN, solid, &s)) return SKIPPED;
    if (e->isBodyWire && e->isBodyWire(s.bodyHandle)) {
        // Removes the body, not just the chosen edge, yet counts as one deletion. If other
        // selected curves vanish with it, DeleteOne later finds no record for them and leaves them
        // out of the count.
        Del_DeleteSolid(solid);
        return DELETED;
    }
    return SKIPPED;
}

// A surface that is a face of a solid body: removed from a sheet body, kept on any other.
Outcome DeleteSolidFace(const SurfaceRecord& f)
{
    Kernel_Select(f.engineIndex);
    const SolidEngine* e = Kernel_Current();
    const int32_t solid = e && e->getBodyUsing ? e->getBodyUsing(f.faceHandle) : -1;
    SolidRecord s;
    if (solid < ID_MIN || !ReadEntityRecord(DBT_SOLID, SET_MAIN, solid, &s)) return SKIPPED;
    // The chain stops at the first thing missing or refused: the engine must offer both entries,
    // the body must be a sheet, and the removal must succeed. In any other case the face stays and
    // counts as skipped.
    if (e->isBodySheet && e->isBodySheet(s.bodyHandle) && e->deleteFaceFromSheetBody &&
        e->deleteFaceFromSheetBody(f.faceHandle, 1))
        return DELETED;
    return SKIPPED;
}

// Handles one ID from the reference test to the removal of its dependents. The record buffer
// belongs to the caller and is reused from one ID to the next.
Outcome DeleteOne(int32_t type, int32_t id, int32_t nodeList, std::vector<uint8_t>* record)
{
    // An entity still in use is kept and reported. An ID without a record, perhaps removed
    // together with an earlier one, is passed over without being counted.
    if (!Db_IsUnreferenced(type, SET_MAIN, id)) return Db_RecordExists(type, SET_MAIN, id) ? SKIPPED : NOT_COUNTED;
    const int32_t size = Db_RecordSize(type);
    if (size <= 0) return NOT_COUNTED;
    record->assign(static_cast<size_t>(size), 0);
    int32_t at = id;
    // This copy is what AfterDelete works from, so it has to be taken before the record is
    // deleted.
    if (!Db_ReadBytes(type, at, record->data(), DB_ALL_RECORD)) return NOT_COUNTED;
    if (type == DBT_CURVE) {
        const CurveRecord* c = reinterpret_cast<const CurveRecord*>(record->data());
        // With a handle the edge belongs to a solid body and cannot be removed alone. With handle
        // 0 the curve is deleted like an ordinary one.
        if (c->kind == CURVE_SOLID_EDGE && c->edgeHandle != 0) return DeleteSolidEdge(*c);
    }
    if (type == DBT_SURFACE) {
        const SurfaceRecord* f = reinterpret_cast<const SurfaceRecord*>(record->data());
        if (f->kind == SURF_SOLID_FACE && f->faceHandle != 0) return DeleteSolidFace(*f);
    }
    if (type == DBT_SOLID) {
        Del_DeleteSolid(id);
        return DELETED;
    }
    // The order is fixed: first the steps that need the stored record, then the deletion, then the
    // releases. Releasing earlier would leave counters too low if the deletion failed.
    BeforeDelete(type, id);
    if (!DeleteEntityRecord(type, SET_MAIN, id)) return FAILED;
    return AfterDelete(type, id, record->data(), nodeList) ? DELETED : FAILED;
}

// Steps that need doing once per run rather than once per entity, such as refreshing the display
// and clearing links to the deleted geometry or nodes.
void AfterLoop(int32_t type, int32_t nodeList)
{
    ModelHeader* h = Db_Header();
    switch (type) {
    case DBT_POINT:
        Display_InvalidateAllCaches(true, false, false, false, false, true);
        h->extentsStale = 1;
        break;
    case DBT_CURVE:
    case DBT_SURFACE:
    case DBT_VOLUME:
    case DBT_SOLID: Del_ClearElementGeometryRefs(); break;
    case DBT_NODE:
        // Uses the nodes collected by AfterDelete, so the list must not be deleted before this
        // call.
        IdList_PurgeGeomLinks(DBT_ID_BITS, nodeList, 0);
        Display_InvalidateAllCaches(false, true, true, true, true, true);
        h->extentsStale = 1;
        break;
    case DBT_ELEMENT: Display_InvalidateAllCaches(false, true, true, true, true, true); break;
    default: break;
    }
}

// The answer is merely handed to the selection hook as its second argument; deletion itself treats
// these types like the others.
bool PlainSelection(int32_t type)
{
    switch (type) {
    case DBT_LOAD_SET:
    case DBT_CONSTRAINT_SET:
    case DBT_VIEW:
    case DBT_GROUP:
    case DBT_OUTPUT_SET:
    case DBT_OUTPUT_FORMAT:
    case DBT_LAYER:
    case DBT_FUNCTION: return true;
    default: return false;
    }
}

// Matches the form of the entity store's deleteSelected entry, where the report choice is an
// integer; any nonzero value asks for the report.
int32_t DeleteFromStore(int32_t entityType, int32_t listType, int32_t listSet, int32_t id, bool ask, int32_t report)
{
    return Del_DeleteSelected(entityType, listType, listSet, id, ask, report != 0);
}

}  // namespace

void Del_Release(int32_t type, int32_t id, int32_t kind)
{
    // Zero means that the field refers to nothing, so callers can pass reference fields without
    // testing them.
    if (id == 0) return;
    // A counter already at zero stays there: the checker reports such a model, deletion never
    // makes it worse.
    int32_t counters[7] = {};
    int32_t at = id;
    // A referenced entity that no longer exists has no counter to lower, so the release ends
    // quietly.
    if (!Db_ReadBytes(type, at, counters, static_cast<int32_t>(sizeof counters))) return;
    const int32_t slot = Db_CounterIndex(kind, type);
    // The check applies when the kind's counter is among the seven values read. A counter of 0 is
    // left alone, while 2 goes on to the call below and becomes 1.
    if (slot >= 0 && slot < 7 && counters[slot] <= 0) return;
    Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, kind, -1);
}

// Takes its entities from one of three sources: a list if listSet is at least 1, otherwise the
// single id if that is at least 1, otherwise the selection hook. Returns how many were deleted; 0
// also covers an empty list, an unknown ID, a cancelled selection and a refused question.
int32_t Del_DeleteSelected(int32_t type, int32_t listType, int32_t listSet, int32_t id, bool ask, bool report)
{
    char name[21];
    Entities_TypeName(type, name);
    int32_t selected = 0;
    bool single = false, ownSelection = false;
    if (listSet >= 1) {
        selected = IdList_Count(listType, listSet, type, false);
        if (selected <= 0) return 0;
    } else if (id >= 1) {
        if (!Db_RecordExists(type, SET_MAIN, id)) return 0;
        selected = 1;
        single = true;
    } else {
        listType = DBT_ID_BITS;
        // The hook's selection is expected in set 1, the number Delete Mesh uses for its elements,
        // so a caller's content there does not survive this branch.
        listSet = 1;
        ownSelection = true;
        selected = s_hooks.selectEntities(type, PlainSelection(type), PROMPT_SELECT_TO_DELETE);
        if (selected <= 0) {
            Db_DeleteSet(DBT_ID_BITS, 1);
            Db_DeleteSet(DBT_ID_RANGES, 1);
            return 0;
        }
    }
    auto endSelection = [&]() {
        // Clears just the selection made here. A list passed in by the caller stays filled, and
        // Del_Mesh still reads its lists after such calls.
        if (ownSelection) {
            Db_DeleteSet(DBT_ID_BITS, 1);
            Db_DeleteSet(DBT_ID_RANGES, 1);
        }
    };
    if (ask &&
        Entities_Ask(ENT_ASK_STYLE_YESNO, MSG_ASK_DELETE_SELECTED, static_cast<long>(selected), name) != ENT_ASK_YES) {
        endSelection();
        return 0;
    }

    const int32_t nodeList = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
    int32_t deleted = 0, skipped = 0;
    std::vector<uint8_t> record;
    std::vector<int32_t> ids;
    if (single) {
        ids.push_back(id);
    } else {
        // The IDs are copied out first, so the deletions below cannot disturb the walk through the
        // list.
        for (int32_t m = IdList_Next(listType, listSet, -1); !Id_IsNone(m); m = IdList_Next(listType, listSet, m))
            ids.push_back(m);
    }
    for (int32_t m : ids) {
        // With ten IDs of which seven can be deleted, two are still referenced and one has no
        // record, the report says 7 deleted and 2 skipped.
        switch (DeleteOne(type, m, nodeList, &record)) {
        case DELETED: ++deleted; break;
        case SKIPPED: ++skipped; break;
        case NOT_COUNTED: break;
        case FAILED:
            Db_DeleteSet(DBT_ID_BITS, nodeList);
            endSelection();
            // The remaining IDs are not tried, and the number returned covers those deleted before
            // the failure. Both temporary lists are cleared first.
            return deleted;
        }
    }
    AfterLoop(type, nodeList);
    Db_DeleteSet(DBT_ID_BITS, nodeList);
    endSelection();
    if (report)
        Msg_Print(MSGF_HILITE, MSG_DELETED_SKIPPED, static_cast<long>(deleted), name, static_cast<long>(skipped), name);
    return deleted;
}

// A null member leaves the present function in place, so a caller can install one hook without
// knowing the other.
void Del_InstallHooks(const DelHooks& hooks)
{
    if (hooks.selectEntities) s_hooks.selectEntities = hooks.selectEntities;
    if (hooks.closeViewWindow) s_hooks.closeViewWindow = hooks.closeViewWindow;
}

void Del_InstallStoreHook()
{
    // Reads the present entries, changes one and writes them all back, so that the entries set by
    // others are kept.
    EntNeighbours n = Ent_GetNeighbours();
    n.deleteSelected = DeleteFromStore;
    Ent_SetNeighbours(&n);
    ModelUpdateHooks hooks{};
    hooks.deleteBodyFiles = Del_DeleteBodyFiles;
    hooks.clearElementGeometryRefs = Del_ClearElementGeometryRefs;
    Model_SetUpdateHooks(&hooks);
}

namespace {

// Geometry's constructions delete the entities and curves they replace through these entries.
struct GeomDeleteInstaller {
    // Runs during static initialisation, so Geom_InstallDeleteHooks must not depend on objects
    // that are set up later.
    GeomDeleteInstaller()
    {
        GeomDeleteHooks hooks{};
        // Deletes one entity without question or report and gives 1 if it went, otherwise 0. The
        // id must be at least 1, since a smaller one would lead Del_DeleteSelected to the
        // selection hook.
        hooks.deleteEntity = [](int32_t type, int32_t id) { return Del_DeleteSelected(type, 0, 0, id, false, false); };
        hooks.deleteCurveWithPoints = Del_DeleteCurveWithPoints;
        Geom_InstallDeleteHooks(hooks);
    }
} s_geomDeleteInstaller;

}  // namespace

#undef FOR_EACH

TARKO_LINK_ANCHOR(GeomDeleteHooks)
