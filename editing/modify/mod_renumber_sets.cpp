// Fix-ups of renumbering for coordinate systems, properties and the set-like types (load sets,
// constraint sets, output sets, groups): every field that names a renumbered ID is rewritten, and
// the records that live in the set numbered by a renumbered set move to the new number.
#include <cstddef>
#include <initializer_list>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list_records.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/records/element_record.h"
#include "core/records/view_record.h"
#include "editing/modify/mod_renumber.h"

namespace {

constexpr int32_t ALL_SETS = 0;
constexpr int32_t NO_SELECTOR = -1;

struct MapEntry {
    int32_t oldId;
    int32_t newId;
};

std::vector<MapEntry> MapEntries()
{
    std::vector<MapEntry> out;
    for (int32_t id : Db_Ids(DBT_ID_ORDER, RENUM_MAP_SET)) {
        IdOrderRecord r{};
        int32_t key = id;
        if (Db_Read(key, &r, RENUM_MAP_SET)) out.push_back({id, r.entry});
    }
    return out;
}

void MapViewFields(int32_t field, int32_t count)
{
    Renum_MapIdFields(DBT_VIEW, SET_MAIN, SET_MAIN, field, count, NO_SELECTOR, 0, 0);
}

bool SetHasRecords(int32_t type, int32_t set)
{
    return !Id_IsNone(Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1));
}

// Moves the child records of every renumbered set to its new number in two passes, through
// temporary numbers that are free for the set type and hold no child records, so that old and
// new numbers may overlap (sets 1 and 2 swapping).
void MoveChildSets(int32_t setType, std::initializer_list<int32_t> children)
{
    const std::vector<MapEntry> map = MapEntries();
    std::vector<int32_t> temp(map.size(), 0);
    int32_t last = 0;
    for (size_t i = 0; i < map.size(); ++i) {
        int32_t t = last + 1;
        for (; t <= ID_MAX; ++t) {
            if (Db_RecordExists(setType, SET_MAIN, t)) continue;
            bool used = false;
            for (int32_t c : children) used = used || SetHasRecords(c, t);
            if (!used) break;
        }
        if (t > ID_MAX) return;
        temp[i] = last = t;
        for (int32_t c : children) {
            if (!SetHasRecords(c, map[i].oldId)) continue;
            if (Db_CopySet(c, map[i].oldId, c, t)) Db_DeleteSet(c, map[i].oldId);
        }
    }
    for (size_t i = 0; i < map.size(); ++i)
        for (int32_t c : children) {
            if (!SetHasRecords(c, temp[i])) continue;
            if (Db_CopySet(c, temp[i], c, map[i].newId)) Db_DeleteSet(c, temp[i]);
        }
}

}  // namespace

void Renum_FixCsysRefs()
{
    Renum_MapIdFields(DBT_CSYS, SET_MAIN, SET_MAIN, offsetof(CsysRecord, refCsys), 1, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_POINT, SET_MAIN, SET_MAIN, offsetof(PointRecord, defCsys), 1, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_NODE, SET_MAIN, SET_MAIN, offsetof(NodeRecord, outCsys), 2, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_PROPERTY, SET_MAIN, SET_MAIN, offsetof(PropertyRecord, csys), 1, NO_SELECTOR, 0, 0);
    // Loads on nodes, elements and geometry all name the system they were defined in.
    Renum_MapIdFields(DBT_LOAD, ALL_SETS, ALL_SETS, offsetof(LoadRecord, csys), 1, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_GEOM_LOAD, ALL_SETS, ALL_SETS, offsetof(LoadRecord, csys), 1, NO_SELECTOR, 0, 0);
    MapViewFields(offsetof(ViewRecord, xy_csys), 1);
    MapViewFields(offsetof(ViewRecord, freebody_component_csys), 1);
    Renum_FixGroupRules(DBT_CSYS);
}

void Renum_FixPropertyRefs()
{
    Renum_MapIdFields(DBT_POINT, SET_MAIN, SET_MAIN, offsetof(PointRecord, meshProperty), 1, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_CURVE, SET_MAIN, SET_MAIN, offsetof(CurveRecord, meshProperty), 1, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_SURFACE, SET_MAIN, SET_MAIN, offsetof(SurfaceRecord, meshProperty), 1, NO_SELECTOR, 0, 0);
    Renum_MapIdFields(DBT_SOLID_VOLUME, SET_MAIN, SET_MAIN, offsetof(SolidVolumeEntry, meshProperty), 1, NO_SELECTOR, 0,
                      0);
    Renum_MapIdFields(DBT_ELEMENT, SET_MAIN, SET_MAIN, offsetof(ElementRecord, property), 1, NO_SELECTOR, 0, 0);
    Renum_FixGroupRules(DBT_PROPERTY);
}

void Renum_FixLoadSetRefs()
{
    MapViewFields(offsetof(ViewRecord, load_set), 1);
    MoveChildSets(DBT_LOAD_SET, {DBT_LOAD, DBT_GEOM_LOAD, DBT_NODAL_TEMP, DBT_ELEM_TEMP});
}

void Renum_FixConstraintSetRefs()
{
    MapViewFields(offsetof(ViewRecord, constraint_set), 1);
    MoveChildSets(DBT_CONSTRAINT_SET, {DBT_CONSTRAINT, DBT_GEOM_CONSTRAINT, DBT_CONSTRAINT_EQ});
}

void Renum_FixOutputSetRefs()
{
    // The displayed set, the final set of an animation, and the set of each XY curve.
    MapViewFields(offsetof(ViewRecord, output_set), 2);
    MapViewFields(offsetof(ViewRecord, xy_output_set), VIEW_XY_CURVES);
    MoveChildSets(DBT_OUTPUT_SET, {DBT_OUTPUT_VECTOR});
}

void Renum_FixGroupRefs()
{
    MapViewFields(offsetof(ViewRecord, group), 1);
    MapViewFields(offsetof(ViewRecord, freebody_group), 1);
}
