// Update Database: the driver, the dangling-reference report and the purge of orphaned solid geometry.
#include "editing/update/update_database.h"

#include <vector>

#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/settings.h"
#include "core/db/db.h"
#include "core/db/db_write_failure.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "editing/update/update_internal.h"
#include "core/model_header.h"
#include "entities/entity_hooks.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/solid_record.h"
#include "solids/binding/solid_bodies.h"
#include "solids/binding/engine_table.h"

namespace {

constexpr int32_t MSG_MISSING_IN_SET = 10071;
constexpr int32_t MSG_UPDATE_BEGIN = 10073;
constexpr int32_t MSG_UPDATE_CLEAN = 10074;
constexpr int32_t MSG_UPDATE_ERRORS = 10075;
constexpr int32_t MSG_CORRUPTED = 10078;
constexpr int32_t ASK_PURGE_SOLID_GEOMETRY = 15192;

// Engine records of solid edges and faces, and the facet caches of faces (sets named by the surface).
constexpr int32_t DBT_EDGE_ENGINE = 55;
constexpr int32_t DBT_FACE_ENGINE = 56;
constexpr int32_t DBT_UPDATE_FACE_FACETS_A = 42;
constexpr int32_t DBT_UPDATE_FACE_FACETS_B = 43;

// One shared instance. clean drops to false on an error and goes back to true only when the next
// update starts or the state is reset, so one error anywhere in a run decides its result. The sink
// and countsDropped stay as set until the caller takes them back.
struct UpdateState {
    bool clean = true;
    ModelUpdateHooks hooks{};
    UpdateDanglingSink danglingSink = nullptr;  // set while the consistency check recounts
    bool countsDropped = false;                // the counter changes go nowhere
};
UpdateState g_update;

// Records of these types are stored per load or constraint set, so the ID alone does not say which
// record is meant and a report must name the set too. For other owners the set is passed on as 0,
// which the texts of the consistency check read as no set.
bool KeptInParentSet(int32_t type)
{
    switch (type) {
    case DBT_LOAD:
    case DBT_GEOM_LOAD:
    case DBT_NODAL_TEMP:
    case DBT_ELEM_TEMP:
    case DBT_CONSTRAINT:
    case DBT_GEOM_CONSTRAINT:
    case DBT_CONSTRAINT_EQ: return true;
    default: return false;
    }
}

void InvalidateViews()
{
    if (g_update.hooks.invalidateViewCaches) g_update.hooks.invalidateViewCaches();
}

void WaitCursor(bool wait)
{
    if (g_update.hooks.setWaitCursor) g_update.hooks.setWaitCursor(wait);
}

}  // namespace

// The hooks are copied, so the caller's struct may go away after the call. Null empties all of
// them, and each use tests its hook first.
void Model_SetUpdateHooks(const ModelUpdateHooks* hooks) { g_update.hooks = hooks ? *hooks : ModelUpdateHooks{}; }

// Drops the hooks, the sink and the dropped-counts flag together; hooks that are still wanted must
// be set again afterwards.
void Model_ResetUpdate() { g_update = UpdateState{}; }

void Update_MarkError() { g_update.clean = false; }

bool Update_Checking() { return g_update.danglingSink != nullptr; }

// Must be set back to null after the recount, as the checks do. A sink left in place would swallow
// the dangling-reference messages of the next real update.
void Update_SetDanglingSink(UpdateDanglingSink sink) { g_update.danglingSink = sink; }

bool Update_HasDanglingSink() { return g_update.danglingSink != nullptr; }

void Update_SetCountsDropped(bool dropped) { g_update.countsDropped = dropped; }

bool Update_CountsDropped() { return g_update.countsDropped; }

// With a sink set nothing is printed: an element 3 naming a missing node 7 arrives there as (node
// type, 7, element type, 0, 3), whatever set was given. Both ways mark the run as not clean.
void Model_ReportDanglingRef(int32_t missingType, int32_t missingId, int32_t ownerType, int32_t set, int32_t ownerId)
{
    if (g_update.danglingSink) {
        g_update.danglingSink(missingType, missingId, ownerType, KeptInParentSet(ownerType) ? set : 0, ownerId);
        g_update.clean = false;
        return;
    }
    char missing[21], owner[21];
    Entities_TypeName(missingType, missing);
    Entities_TypeName(ownerType, owner);
    if (KeptInParentSet(ownerType))
        Msg_Print(MSGF_ERROR, MSG_MISSING_IN_SET, missing, static_cast<long>(missingId), owner,
                  static_cast<long>(ownerId), static_cast<long>(set));
    else
        Msg_Print(MSGF_ERROR, MSG_MISSING_REFERENCED, missing, static_cast<long>(missingId), owner,
                  static_cast<long>(ownerId));
    g_update.clean = false;
}

// Adds one reference to the counter chosen by kind. ID 0 means no reference and passes silently;
// an adjustment that fails is taken as a missing record and reported, unless report is false.
void Update_Count(int32_t type, int32_t id, int32_t kind, int32_t ownerType, int32_t set, int32_t ownerId, bool report)
{
    if (id == 0) return;
    if (!Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, kind, 1) && report)
        Model_ReportDanglingRef(type, id, ownerType, set, ownerId);
}

// For references that must be there: ID 0, which Update_Count lets pass, is itself reported as a
// missing record 0. Any other ID is counted as usual.
void Update_Require(int32_t type, int32_t id, int32_t kind, int32_t ownerType, int32_t set, int32_t ownerId)
{
    if (id == 0) Model_ReportDanglingRef(type, 0, ownerType, set, ownerId);
    else Update_Count(type, id, kind, ownerType, set, ownerId);
}

// Answers true only when compaction, if asked for, succeeded and no error was marked on the way.
// The early return comes before any setting is changed, so it has nothing to restore.
bool Model_UpdateDatabase(bool compact, bool announceClean)
{
    // After a failed write of the scratch file nothing more reaches the model: an update would
    // count and rewrite what the failed command left for nothing, and then call it clean.
    if (Db_ScratchWriteFailed()) {
        Msg_Print(MSGF_ERROR, MSG_UPDATE_ERRORS);
        return false;
    }
    CoreSettings& prefs = Core_Settings();
    // Kept so that the end of the function can put back both the preference and the database's own
    // flag; every path below this point must reach that end.
    const bool autoPlot = prefs.AutoPlotOn;
    prefs.AutoPlotOn = false;
    Db_SetAutoPlot(false);
    g_update.clean = true;
    ModelHeader* h = Db_Header();
    // Set before the work starts and cleared only after a clean recount, so a failed compaction or
    // a dangling reference leaves the model marked as not rebuilt.
    h->notRebuilt = 1;
    Msg_Print(MSGF_WARNING, MSG_UPDATE_BEGIN);
    WaitCursor(true);

    bool compacted = true;
    if (compact) {
        InvalidateViews();
        // A hook replaces Db_Compact entirely; it does not run in addition to it.
        compacted = g_update.hooks.compact ? g_update.hooks.compact() : Db_Compact();
        // A failed compaction skips the purge and the recount, since counters rebuilt from a
        // corrupted model would mean nothing. The settings and the cursor are still restored
        // below.
        if (!compacted) {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_CORRUPTED);
            g_update.clean = false;
        }
        h = Db_Header();  // compaction may rebuild the database state
    }

    if (compacted) {
        Db_SetTracking(false, false);
        // Comes before the count, so that references held by purged records are not counted. Its
        // answer is ignored: if the user declines, the orphans stay and are counted like other
        // records.
        Model_PurgeOrphanSolidGeometry();
        // Update_Count only adds, so the counters must start from zero: a stored 4 with 3
        // references would otherwise end as 7.
        Update_ClearCounters();
        Update_CountReferences();
        Db_SetTracking(true, true);
        Update_RecomputeIdStatistics();
        Update_FinishOutput();
        h->extentsStale = 1;
        InvalidateViews();
        if (g_update.clean) {
            h->notRebuilt = 0;
            // "No Errors" only where the command said none: after a named loss it would be false.
            if (announceClean && !Msg_ErrorOccurred()) Msg_PrintUnlessErrors(MSGF_WARNING, MSG_UPDATE_CLEAN);
        } else {
            Msg_Print(MSGF_ERROR | MSGF_BOX, MSG_UPDATE_ERRORS);
        }
    }

    Db_EnsureLayer(h->activeId[DBT_LAYER]);
    prefs.AutoPlotOn = autoPlot;
    Db_SetAutoPlot(autoPlot);
    WaitCursor(false);
    return g_update.clean;
}

// ---- orphaned solid geometry ----

namespace {

// The IDs are collected first and deleted later, so that the user can be asked before anything
// changes.
struct Orphans {
    std::vector<int32_t> points, curves, surfaces, solids;
    bool Empty() const { return points.empty() && curves.empty() && surfaces.empty() && solids.empty(); }
};

// Solid geometry with no engine handle is orphaned only when its engine is loaded: while an engine
// is not loaded (missing library, refused start) none of its bodies is in memory, so every handle
// is 0 and the geometry must stay as it is. Points carry no engine index; they are judged only when
// the engines of all solids are loaded. A solid whose body could not be loaded this session (no
// engine, or a damaged stream) keeps every record: its faces, edges and vertices cannot be told
// apart from those of other solids, so while one is unavailable no solid geometry is purged.
void FindOrphans(Orphans* o)
{
    const bool unavailable = Kernel_AnySolidUnavailable();
    bool allLoaded = !unavailable;
    // This walk must come first: it settles allLoaded, which the walk over the points depends on.
    for (int32_t id = Update_First(DBT_SOLID, SET_MAIN); !Id_IsNone(id); id = Update_Next(DBT_SOLID, SET_MAIN, id)) {
        SolidRecord r;
        if (!Update_Read(DBT_SOLID, SET_MAIN, id, &r)) continue;
        if (!Kernel_EngineLoaded(r.engineIndex) || Kernel_SolidUnavailable(id)) {
            allLoaded = false;
            continue;
        }
        if (r.bodyHandle == 0) o->solids.push_back(id);
    }
    // allLoaded stands in the loop condition, so a single solid that is not loaded skips the
    // points altogether. Curves and surfaces below are judged by the engine each of them names.
    for (int32_t id = Update_First(DBT_POINT, SET_MAIN); allLoaded && !Id_IsNone(id);
         id = Update_Next(DBT_POINT, SET_MAIN, id)) {
        PointRecord r;
        if (Update_Read(DBT_POINT, SET_MAIN, id, &r) && r.pointKind == POINT_SOLID_VERTEX && r.vertexHandle == 0)
            o->points.push_back(id);
    }
    for (int32_t id = Update_First(DBT_CURVE, SET_MAIN); !Id_IsNone(id); id = Update_Next(DBT_CURVE, SET_MAIN, id)) {
        CurveRecord r;
        if (Update_Read(DBT_CURVE, SET_MAIN, id, &r) && r.kind == CURVE_SOLID_EDGE && r.edgeHandle == 0 &&
            !unavailable && Kernel_EngineLoaded(r.engineIndex))
            o->curves.push_back(id);
    }
    for (int32_t id = Update_First(DBT_SURFACE, SET_MAIN); !Id_IsNone(id);
         id = Update_Next(DBT_SURFACE, SET_MAIN, id)) {
        SurfaceRecord r;
        if (Update_Read(DBT_SURFACE, SET_MAIN, id, &r) && r.kind == SURF_SOLID_FACE && r.faceHandle == 0 &&
            !unavailable && Kernel_EngineLoaded(r.engineIndex))
            o->surfaces.push_back(id);
    }
}

bool DeleteUpdatedRecord(int32_t type, int32_t set, int32_t id) { return Db_Delete(type, id, set); }

// These values index the four scratch lists that the purge sets up, so their order and count must
// match the arrays of 4.
enum { LIST_UPD_POINTS, LIST_UPD_CURVES, LIST_UPD_SURFACES, LIST_SOLIDS };

// The list of a constraint's entity type, or of a geometric load's kind range; -1 for none.
int32_t ListOfEntityType(int32_t type)
{
    switch (type) {
    case DBT_POINT: return LIST_UPD_POINTS;
    case DBT_CURVE: return LIST_UPD_CURVES;
    case DBT_SURFACE: return LIST_UPD_SURFACES;
    default: return LIST_SOLIDS;
    }
}
int32_t UpdateListOfLoadKind(int32_t kind)
{
    if (kind >= LOAD_POINT_FIRST && kind <= LOAD_POINT_LAST) return LIST_UPD_POINTS;
    if (kind >= LOAD_CURVE_FIRST && kind <= LOAD_CURVE_LAST) return LIST_UPD_CURVES;
    if (kind >= LOAD_SURFACE_FIRST && kind <= LOAD_SURFACE_LAST) return LIST_UPD_SURFACES;
    // A kind outside the three ranges has no list; the caller tests for this before indexing, and
    // such a load is kept.
    return -1;
}

// Deletes the constraints and loads placed on purged geometry, in every constraint set and load
// set. The lists must be filled before the call. Records are deleted during the walk, so
// Update_Next has to go on from an ID that may just have gone.
void DeleteConditionsOn(const int32_t lists[4])
{
    for (int32_t cs = Update_First(DBT_CONSTRAINT_SET, SET_MAIN); !Id_IsNone(cs);
         cs = Update_Next(DBT_CONSTRAINT_SET, SET_MAIN, cs)) {
        for (int32_t id = Update_First(DBT_GEOM_CONSTRAINT, cs); !Id_IsNone(id);
             id = Update_Next(DBT_GEOM_CONSTRAINT, cs, id)) {
            GeometryConstraintRecord r;
            if (!Update_Read(DBT_GEOM_CONSTRAINT, cs, id, &r)) continue;
            if (IdList_Contains(DBT_ID_BITS, lists[ListOfEntityType(r.entityType)], r.entity))
                DeleteUpdatedRecord(DBT_GEOM_CONSTRAINT, cs, id);
        }
    }
    for (int32_t ls = Update_First(DBT_LOAD_SET, SET_MAIN); !Id_IsNone(ls);
         ls = Update_Next(DBT_LOAD_SET, SET_MAIN, ls)) {
        for (int32_t id = Update_First(DBT_GEOM_LOAD, ls); !Id_IsNone(id); id = Update_Next(DBT_GEOM_LOAD, ls, id)) {
            GeometryLoadRecord r;
            if (!Update_Read(DBT_GEOM_LOAD, ls, id, &r)) continue;
            const int32_t list = UpdateListOfLoadKind(r.load.kind);
            if (list >= 0 && IdList_Contains(DBT_ID_BITS, lists[list], r.load.entity))
                DeleteUpdatedRecord(DBT_GEOM_LOAD, ls, id);
        }
    }
}

}  // namespace

// Answers false only when the user declines; having nothing to purge counts as success.
bool Model_PurgeOrphanSolidGeometry()
{
    if (Id_IsNone(Update_First(DBT_SOLID, SET_MAIN))) return true;
    int32_t lists[4];
    lists[0] = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, SET_MAIN);
    // Each search starts past the number just taken, so the four lists differ even though nothing
    // is stored in them yet. They are filled only after the question, so the earlier returns have
    // no list to delete.
    for (int k = 1; k < 4; ++k) lists[k] = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, lists[k - 1]);

    Orphans o;
    FindOrphans(&o);
    if (o.Empty()) return true;
    if (Entities_Ask(ENT_ASK_STYLE_YESNO, ASK_PURGE_SOLID_GEOMETRY) != ENT_ASK_YES) return false;

    for (int32_t id : o.points) {
        DeleteUpdatedRecord(DBT_POINT, SET_MAIN, id);
        IdList_Add(DBT_ID_BITS, lists[LIST_UPD_POINTS], id);
    }
    for (int32_t id : o.curves) {
        DeleteUpdatedRecord(DBT_CURVE, SET_MAIN, id);
        DeleteUpdatedRecord(DBT_EDGE_ENGINE, SET_MAIN, id);
        // Here the curve's ID is a record ID that may occur in many sets, whereas the facet caches
        // of a face below are whole sets numbered by the surface's ID.
        Db_DeleteFromAllSets(DBT_EDGE_POLYLINE, id);
        IdList_Add(DBT_ID_BITS, lists[LIST_UPD_CURVES], id);
    }
    for (int32_t id : o.surfaces) {
        DeleteUpdatedRecord(DBT_SURFACE, SET_MAIN, id);
        DeleteUpdatedRecord(DBT_FACE_ENGINE, SET_MAIN, id);
        Db_DeleteSet(DBT_UPDATE_FACE_FACETS_A, id);
        Db_DeleteSet(DBT_UPDATE_FACE_FACETS_B, id);
        IdList_Add(DBT_ID_BITS, lists[LIST_UPD_SURFACES], id);
    }
    for (int32_t id : o.solids) {
        DeleteUpdatedRecord(DBT_SOLID, SET_MAIN, id);
        DeleteUpdatedRecord(DBT_SOLID_VOLUME, SET_MAIN, id);
        if (g_update.hooks.deleteBodyFiles) g_update.hooks.deleteBodyFiles(id);
        IdList_Add(DBT_ID_BITS, lists[LIST_SOLIDS], id);
    }

    // Runs once all four lists are complete, so one pass over the conditions serves every purged
    // entity.
    DeleteConditionsOn(lists);

    for (int32_t id : o.points) IdList_DeleteGeomLinks(DBT_POINT, id);
    for (int32_t id : o.curves) IdList_DeleteGeomLinks(DBT_CURVE, id);
    for (int32_t id : o.surfaces) IdList_DeleteGeomLinks(DBT_SURFACE, id);
    // The links of a solid are removed under the solid volume type, not under DBT_SOLID as its
    // record was.
    for (int32_t id : o.solids) IdList_DeleteGeomLinks(DBT_SOLID_VOLUME, id);
    if (g_update.hooks.clearElementGeometryRefs) g_update.hooks.clearElementGeometryRefs();
    // A list left here would be named by the consistency check as a scratch list left behind.
    for (int32_t list : lists) Db_DeleteSet(DBT_ID_BITS, list);
    return true;
}
