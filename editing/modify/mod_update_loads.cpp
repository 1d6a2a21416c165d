// Load phase, load scaling and load function updates.
#include "editing/modify/mod_update_loads.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/load_record.h"
#include "core/util/csys_transform.h"
#include "editing/delete/del_commands.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/edit_hooks.h"
#include "core/msg/message_ask.h"
#include "platform/win/win.h"

namespace {

// Changes the loads and temperatures of the active load set in place: values are scaled, functions
// replaced or phases set. ForEachLoad and ForEachTemperature read candidate records into a local
// copy, filter them and hand them to a callback, which edits the copy and writes it back under the
// same ID. The set number is taken from the model header again for each walk and each write, so
// the active set must not change during a command. MOD_SELECTION decides which entities count and
// has to be filled first.
int32_t ActiveLoadSet() { return Db_Header()->activeId[DBT_LOAD_SET]; }

bool IsGeometry(int32_t entityType) { return entityType >= DBT_POINT && entityType <= DBT_SURFACE; }

void AdjustLoadRefCount(int32_t type, int32_t id, int32_t kind, int32_t delta)
{
    if (Id_IsValid(id)) Db_AdjustRefCounts(type, SET_MAIN, id, id, 1, kind, delta);
}

// The loads of the record type whose entity is selected and whose kind is of the category.
template <typename Visit> bool ForEachLoad(int32_t categoryKind, int32_t entityType, Visit visit)
{
    const int32_t set = ActiveLoadSet();
    const int32_t type = IsGeometry(entityType) ? DBT_GEOM_LOAD : DBT_LOAD;
    for (int32_t id : Db_Ids(type, set)) {
        GeometryLoadRecord g{};
        int32_t key = id;
        // Both load types are read into the same buffer: a plain load fills just the leading load
        // member, which therefore has to stay first in GeometryLoadRecord. WriteLoad relies on the
        // same layout.
        const int32_t size = type == DBT_GEOM_LOAD ? sizeof g : sizeof g.load;
        if (!Db_ReadBytes(type, key, &g, size, set)) continue;
        if (!Edit_LoadKindMatches(g.load.kind, categoryKind, entityType)) continue;
        if (!IdList_Contains(DBT_ID_BITS, MOD_SELECTION, g.load.entity)) continue;
        // A plain load leaves g.expanded at its initial zero, so the flag has to come from the
        // member that belongs to the record type.
        const bool expanded = type == DBT_GEOM_LOAD ? g.expanded != 0 : g.load.expanded != 0;
        if (!visit(type, id, &g, expanded)) return false;
    }
    return true;
}

bool WriteLoad(int32_t type, int32_t id, GeometryLoadRecord* g)
{
    int32_t key = id;
    const int32_t size = type == DBT_GEOM_LOAD ? sizeof *g : sizeof g->load;
    return Db_WriteBytes(type, key, g, size, ActiveLoadSet());
}

// Temperatures of the selected nodes or elements.
template <typename Visit> bool ForEachTemperature(int32_t entityType, Visit visit)
{
    const int32_t set = ActiveLoadSet();
    const int32_t type = entityType == DBT_NODE ? DBT_NODAL_TEMP : DBT_ELEM_TEMP;
    // Temperatures are keyed by the node or element ID itself, so the walk runs over the
    // selection, and an entity without a temperature in this set drops out when the read fails.
    for (int32_t id : Mod_ListMembers(MOD_SELECTION)) {
        TemperatureRecord t;
        int32_t key = id;
        if (!Db_ReadAs(type, key, &t, set)) continue;
        if (!visit(type, id, &t)) return false;
    }
    return true;
}

bool WriteTemperature(int32_t type, int32_t id, TemperatureRecord* t)
{
    int32_t key = id;
    return Db_WriteAs(type, key, t, ActiveLoadSet());
}

bool TemperatureCategory(int32_t kind, int32_t entityType)
{
    return (kind == LOAD_NODAL_TEMPERATURE && entityType == DBT_NODE) ||
           (kind == LOAD_ELEM_TEMPERATURE && entityType == DBT_ELEMENT);
}

// Kinds whose phase may be set: dynamic loads, thermal ones only in thermal mode.
bool PhaseKind(int32_t k, int32_t entityType, bool thermal)
{
    switch (entityType) {
    case DBT_NODE:
        // The range tests depend on the kinds of one group being numbered consecutively, so a kind
        // inserted inside a range would also accept a phase.
        return (k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION) ||
               (thermal && (k == LOAD_NODAL_HEAT_FLUX || k == LOAD_NODAL_HEAT_GEN));
    case DBT_ELEMENT: return k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE;
    case DBT_POINT:
        return (k >= LOAD_POINT_FORCE && k <= LOAD_POINT_ROT_ACCELERATION) ||
               (thermal && (k == LOAD_POINT_HEAT_FLUX || k == LOAD_POINT_HEAT_GEN));
    case DBT_CURVE:
        return (k >= LOAD_CURVE_FORCE && k <= LOAD_CURVE_ROT_ACCELERATION) || k == LOAD_CURVE_PRESSURE ||
               (thermal && ((k >= LOAD_CURVE_HEAT_FLUX && k <= LOAD_CURVE_HEAT_GEN) ||
                            (k >= LOAD_CURVE_ELEM_HEAT_FLUX && k <= LOAD_CURVE_ELEM_HEAT_GEN)));
    case DBT_SURFACE:
        return (k >= LOAD_SURFACE_FORCE && k <= LOAD_SURFACE_ROT_ACCELERATION) || k == LOAD_SURFACE_PRESSURE ||
               (thermal && ((k >= LOAD_SURFACE_HEAT_FLUX && k <= LOAD_SURFACE_HEAT_GEN) ||
                            (k >= LOAD_SURFACE_ELEM_HEAT_FLUX && k <= LOAD_SURFACE_ELEM_HEAT_GEN)));
    default: return false;
    }
}

// Scales the length of a vector load along its unchanged direction, in its own system at its node;
// components it does not load stay zero.
void ScaleVector(GeometryLoadRecord* g, bool transform, double m, double a)
{
    LoadRecord& l = g->load;
    double v[3] = {l.value[0], l.value[1], l.value[2]};
    // The component flags refer to the load's own system, so the vector is turned into it before
    // they are applied and turned back afterwards.
    if (transform) Csys_NodeVectorFromGlobal(l.csys, l.entity, v);
    for (int i = 0; i < 3; ++i)
        if (!LoadRec_ComponentOn(l, i)) v[i] = 0;
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (len > 0) {
        // The new length is len * m + a. For (3, 4, 0) with m = 2 and a = 5 the length goes from 5
        // to 15, f is 3 and the result is (9, 12, 0). A negative new length reverses the vector; a
        // zero vector has no direction and stays zero whatever a is.
        const double f = (len * m + a) / len;
        for (double& c : v) c *= f;
    }
    if (transform) Csys_NodeVectorToGlobal(l.csys, l.entity, v);
    for (int i = 0; i < 3; ++i) l.value[i] = v[i];
}

}  // namespace

int32_t Mod_LoadKindFamily(int32_t kind)
{
    if (kind == LOAD_MOMENT) return LOAD_FORCE;
    if (kind == LOAD_ROTATION || kind == LOAD_ROT_VELOCITY || kind == LOAD_ROT_ACCELERATION) return kind - 1;
    return kind;
}

// skipped is set here but not cleared, so the caller has to start it at false.
bool Mod_ScaleLoads(int32_t kind, int32_t entityType, int32_t valueIndex, double m, double a, bool* skipped)
{
    if (TemperatureCategory(kind, entityType))
        return ForEachTemperature(entityType, [&](int32_t type, int32_t id, TemperatureRecord* t) {
            if (t->expanded) {
                *skipped = true;
                return true;
            }
            t->temperature = t->temperature * m + a;
            return WriteTemperature(type, id, t);
        });
    return ForEachLoad(kind, entityType, [&](int32_t type, int32_t id, GeometryLoadRecord* g, bool expanded) {
        if (expanded) {
            *skipped = true;
            return true;
        }
        double* v = g->load.value;
        // The branch is picked by the category kind passed in, not by the kind in the record, so
        // kind must describe the value layout of the loads it matches.
        const int32_t f = Mod_LoadKindFamily(kind);
        if (f == 9 || f == 43) {
            v[2] = v[2] * m + a;
        } else if (f == 41) {
            v[0] = v[0] * m + a;
            v[1] = v[1] * m + a;
        } else if (f >= 44 && f <= 46) {
            if (valueIndex >= 0 && valueIndex < 4) v[valueIndex] = v[valueIndex] * m + a;
        } else if (f == 1 || f == 3 || f == 5 || f == 7) {
            if (type == DBT_GEOM_LOAD && g->dirMethod != 0) v[0] = v[0] * m + a;
            else ScaleVector(g, type == DBT_LOAD, m, a);
        } else {
            v[0] = v[0] * m + a;
        }
        return WriteLoad(type, id, g);
    });
}

bool Mod_SetLoadFunctions(int32_t kind, int32_t entityType, int32_t slot, int32_t function, bool* skipped)
{
    if (TemperatureCategory(kind, entityType))
        return ForEachTemperature(entityType, [&](int32_t type, int32_t id, TemperatureRecord* t) {
            if (t->expanded) {
                *skipped = true;
                return true;
            }
            // The old function loses a reference and the new one gains it; if both are the same,
            // the two steps cancel. slot plays no part for temperatures, which hold one function.
            AdjustLoadRefCount(DBT_FUNCTION, t->function, type, -1);
            AdjustLoadRefCount(DBT_FUNCTION, function, type, 1);
            t->function = function;
            return WriteTemperature(type, id, t);
        });
    return ForEachLoad(kind, entityType, [&](int32_t type, int32_t id, GeometryLoadRecord* g, bool expanded) {
        if (expanded) {
            *skipped = true;
            return true;
        }
        // f refers into the local copy, so the old ID has to be released before the assignment
        // replaces it. slot must be a valid index of the load's function array.
        int32_t& f = g->load.function[slot];
        AdjustLoadRefCount(DBT_FUNCTION, f, type, -1);
        AdjustLoadRefCount(DBT_FUNCTION, function, type, 1);
        f = function;
        return WriteLoad(type, id, g);
    });
}

bool Mod_SetLoadPhase(int32_t entityType, double phase, bool thermal)
{
    bool skipped = false;
    const int32_t set = ActiveLoadSet();
    const int32_t type = IsGeometry(entityType) ? DBT_GEOM_LOAD : DBT_LOAD;
    for (int32_t id : Db_Ids(type, set)) {
        GeometryLoadRecord g{};
        int32_t key = id;
        const int32_t size = type == DBT_GEOM_LOAD ? sizeof g : sizeof g.load;
        if (!Db_ReadBytes(type, key, &g, size, set)) continue;
        if (type == DBT_GEOM_LOAD ? g.expanded != 0 : g.load.expanded != 0) {
            skipped = true;
            continue;
        }
        if (!IdList_Contains(DBT_ID_BITS, MOD_SELECTION, g.load.entity)) continue;
        if (!PhaseKind(g.load.kind, entityType, thermal)) continue;
        // The phase replaces the old one. value[4] lies outside the slots 0 to 3 that
        // Mod_ScaleLoads changes, so scaling leaves it alone.
        g.load.value[4] = phase;
        WriteLoad(type, id, &g);
    }
    return skipped;
}
