// zub_LoadCreateSet ... zub_BCSurface: load and constraint sets, loads of one kind on every entity
// of a script list (into the active load set) and constraints on listed nodes and geometry (into the
// active constraint set). Loads go through the load stores; constraints move their counters here.
#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_model.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/node_record.h"
#include "loads/loads/load_direction.h"
#include "loads/loads/load_store.h"
#include "loads/loads/load_total_shares.h"
#include "loads/loads_hooks.h"

namespace {

// Longest set title kept, in bytes; CreateSet cuts longer text here.
constexpr size_t ZUB_SET_TITLE = 25;
// BCNode gives its constraints this fixed color and layer, whereas BCOn takes both from the model
// header.
constexpr uint16_t ZUB_NODE_BC_COLOR = 120;
constexpr int32_t ZUB_NODE_BC_LAYER = 1;

// The entity type a load call works on. It decides how TranslateKind maps the script's kind and
// which entity type LoadOn accepts.
enum LoadTarget { LT_NODE, LT_POINT, LT_CURVE, LT_SURFACE };

// The script's 7-word value record of node and geometry loads.
struct ZubLoadValues {
    // x, y and z are used when a vector load is given by components. The single value is used for
    // scalar loads, and for vector loads whose direction comes from the direction record.
    float x, y, z, value;
    int32_t function;
    float phase;
    int32_t phaseFunction;
};
// The script's memory is read through a cast pointer, so the layout must match exactly: seven
// words of 4 bytes make 28. Adding or reordering a member would shift what the script sends.
static_assert(sizeof(ZubLoadValues) == 28);

// The 8-word value record of elemental loads.
struct ZubElemValues {
    // value1 and value2 serve the kinds that need two numbers (distributed load, heat flux,
    // convection); pressure, heat generation and temperature read value further down.
    float value1, value2;
    int32_t unused;
    float value;
    int32_t function;
    float phase;
    int32_t function2;
    int32_t flag;  // the low byte
};
static_assert(sizeof(ZubElemValues) == 32);

// The 16-word direction record: base and tip (doubles), a seventh double, a curve and a surface.
struct ZubDirection {
    double base[3];
    double tip[3];
    double unused;
    int32_t curve;
    int32_t surface;
};
// Seven doubles (56 bytes) and two 4-byte IDs make 64, which leaves no padding.
static_assert(sizeof(ZubDirection) == 64);

// Copies a script list into a vector so that callers can go over it more than once, first to check
// the entities and then to store. An invalid list number gives an empty vector, just as an empty
// list does.
std::vector<int32_t> ListIds(int32_t list)
{
    std::vector<int32_t> ids;
    if (!ZubModel_IdOk(list)) return ids;
    for (int32_t id = IdList_Next(DBT_SCRIPT_LIST, list, -1); ZubModel_IdOk(id);
         id = IdList_Next(DBT_SCRIPT_LIST, list, id))
        ids.push_back(id);
    return ids;
}

// Script kind to stored kind for loads on points, curves and surfaces; 0 when the kind is stored
// unchanged.
int32_t TranslateKind(LoadTarget t, int32_t kind)
{
    // The three tables are indexed by kind - LOAD_FORCE, so their eleven entries must keep the
    // order of the nodal kinds from LOAD_FORCE to LOAD_NODAL_HEAT_GEN.
    static const int32_t POINT[] = {LOAD_POINT_FORCE,        LOAD_POINT_MOMENT,           LOAD_POINT_DISPLACEMENT,
                                    LOAD_POINT_ROTATION,     LOAD_POINT_VELOCITY,         LOAD_POINT_ROT_VELOCITY,
                                    LOAD_POINT_ACCELERATION, LOAD_POINT_ROT_ACCELERATION, LOAD_POINT_TEMPERATURE,
                                    LOAD_POINT_HEAT_FLUX,    LOAD_POINT_HEAT_GEN};
    static const int32_t CURVE[] = {LOAD_CURVE_FORCE,        LOAD_CURVE_MOMENT,           LOAD_CURVE_DISPLACEMENT,
                                    LOAD_CURVE_ROTATION,     LOAD_CURVE_VELOCITY,         LOAD_CURVE_ROT_VELOCITY,
                                    LOAD_CURVE_ACCELERATION, LOAD_CURVE_ROT_ACCELERATION, LOAD_CURVE_TEMPERATURE,
                                    LOAD_CURVE_HEAT_FLUX,    LOAD_CURVE_HEAT_GEN};
    static const int32_t SURF[] = {LOAD_SURFACE_FORCE,        LOAD_SURFACE_MOMENT,           LOAD_SURFACE_DISPLACEMENT,
                                   LOAD_SURFACE_ROTATION,     LOAD_SURFACE_VELOCITY,         LOAD_SURFACE_ROT_VELOCITY,
                                   LOAD_SURFACE_ACCELERATION, LOAD_SURFACE_ROT_ACCELERATION, LOAD_SURFACE_TEMPERATURE,
                                   LOAD_SURFACE_HEAT_FLUX,    LOAD_SURFACE_HEAT_GEN};
    // Anything that is neither point nor curve falls to the surface table, so LT_NODE must not be
    // passed in; LoadOn skips the call for nodes.
    const int32_t* table = t == LT_POINT ? POINT : t == LT_CURVE ? CURVE : SURF;
    if (kind >= LOAD_FORCE && kind <= LOAD_NODAL_HEAT_GEN) return table[kind - LOAD_FORCE];
    // Fluid kinds are moved as a block: the distance from the first fluid kind is kept, so the
    // third nodal fluid kind becomes the third one of the target.
    if (kind >= LOAD_FLUID_FIRST && kind <= LOAD_FLUID_LAST)
        return (t == LT_POINT   ? LOAD_POINT_FLUID_FIRST
                : t == LT_CURVE ? LOAD_CURVE_FLUID_FIRST
                                : LOAD_SURFACE_FLUID_FIRST) +
               (kind - LOAD_FLUID_FIRST);
    if (kind >= LOAD_PRESSURE && kind <= LOAD_ELEM_HEAT_GEN && t != LT_POINT)
        return (t == LT_CURVE ? LOAD_CURVE_PRESSURE : LOAD_SURFACE_PRESSURE) + (kind - LOAD_PRESSURE);
    // The script uses the curve codes for per-node loads on surfaces too. On a curve the same
    // codes fall through to 0 and are stored as they are.
    if (t == LT_SURFACE && kind == LOAD_CURVE_FORCE_PER_NODE) return LOAD_SURFACE_FORCE_PER_NODE;
    if (t == LT_SURFACE && kind == LOAD_CURVE_MOMENT_PER_NODE) return LOAD_SURFACE_MOMENT_PER_NODE;
    if (t == LT_SURFACE && kind == LOAD_CURVE_HEAT_FLUX_PER_NODE) return LOAD_SURFACE_HEAT_FLUX_PER_NODE;
    return 0;
}

bool InRange(int32_t k, int32_t lo, int32_t hi) { return k >= lo && k <= hi; }

// True for kinds with three components, in nodal, point, curve or surface form. LoadOn asks after
// translation, so the geometry ranges must be covered as well as the nodal one.
bool VectorKind(int32_t k)
{
    return InRange(k, LOAD_FORCE, LOAD_ROT_ACCELERATION) || InRange(k, LOAD_POINT_FORCE, LOAD_POINT_ROT_ACCELERATION) ||
           InRange(k, LOAD_CURVE_FORCE, LOAD_CURVE_ROT_ACCELERATION) ||
           InRange(k, LOAD_SURFACE_FORCE, LOAD_SURFACE_ROT_ACCELERATION);
}

bool ScalarKind(int32_t k)
{
    return InRange(k, LOAD_NODAL_TEMPERATURE, LOAD_NODAL_HEAT_GEN) || InRange(k, LOAD_FLUID_FIRST, 21) ||
           InRange(k, LOAD_POINT_TEMPERATURE, LOAD_POINT_FLUID_FAN_CURVE) ||
           InRange(k, LOAD_CURVE_TEMPERATURE, LOAD_CURVE_FLUID_FAN_CURVE) ||
           InRange(k, LOAD_SURFACE_TEMPERATURE, LOAD_SURFACE_FLUID_FAN_CURVE);
}

// Temperatures are told apart because LoadOn puts their value in slot 2, while other scalar kinds
// use slot 0.
bool TemperatureKind(int32_t k)
{
    return k == LOAD_NODAL_TEMPERATURE || k == LOAD_POINT_TEMPERATURE || k == LOAD_CURVE_TEMPERATURE ||
           k == LOAD_SURFACE_TEMPERATURE;
}

// Writes a load or constraint set from defaults plus a title and makes it active, so the load or
// constraint calls that follow go into it. An ID already in use is not refused; the record of that
// set is written anew.
const char* CreateSet(int32_t type, BasArg* a, double* result)
{
    *result = 0;
    const int32_t id = a[0].l;
    if (!Api_ModelOpen() || !ZubModel_IdOk(id)) return nullptr;
    char title[160];
    // strncpy adds no terminator when the text fills the buffer, so the line after it sets one;
    // the strlen calls below depend on that.
    std::strncpy(title, a[1].text ? a[1].text : "", sizeof title - 1);
    title[sizeof title - 1] = '\0';
    if (type == DBT_LOAD_SET) {
        LoadSetRecord rec;
        Ent_InitRecord(DBT_LOAD_SET, &rec);
        std::memset(rec.title, 0, sizeof rec.title);
        std::memcpy(rec.title, title, std::min(std::strlen(title), ZUB_SET_TITLE));
        int32_t at = id;
        if (!Db_WriteBytes(type, at, &rec, DB_ALL_RECORD)) return nullptr;
    } else {
        ConstraintSetRecord rec;
        Ent_InitRecord(DBT_CONSTRAINT_SET, &rec);
        std::memset(rec.title, 0, sizeof rec.title);
        std::memcpy(rec.title, title, std::min(std::strlen(title), ZUB_SET_TITLE));
        int32_t at = id;
        if (!Db_WriteBytes(type, at, &rec, DB_ALL_RECORD)) return nullptr;
    }
    // Done only after a successful write, so the header does not come to name a set that could not
    // be stored.
    Db_Header()->activeId[type] = id;
    *result = -1;
    return nullptr;
}

const char* LoadCreateSet(BasArg* a, double* r) { return CreateSet(DBT_LOAD_SET, a, r); }
const char* BCCreateSet(BasArg* a, double* r) { return CreateSet(DBT_CONSTRAINT_SET, a, r); }

// The active set of a kind, or 0 when it names no set.
int32_t ActiveSet(int32_t type)
{
    const int32_t id = Db_Header()->activeId[type];
    // The header may still hold the ID of a set that no longer exists, so the record is checked
    // before anything is stored under it.
    return ZubModel_IdOk(id) && Db_RecordExists(type, SET_MAIN, id) ? id : 0;
}

// Gives both load handlers the same starting record. Whatever they leave unset keeps these
// defaults, including a direction vector along the third axis.
void BlankTemplate(GeometryLoadRecord* g)
{
    Ent_InitRecord(DBT_GEOM_LOAD, g);
    g->dirVector[2] = 1.0;
    std::strcpy(g->idVariable, "i");
    g->midsideAdjust = Loads_Settings().GeomLoadAdjMid ? 1 : 0;
    g->load.expanded = 0;
}

// Reports whether n floats are all free of NaN and infinity. Callers ask before they store
// anything, so a bad number refuses the whole call.
bool Finite(const float* v, int32_t n)
{
    for (int32_t k = 0; k < n; ++k)
        if (!std::isfinite(v[k])) return false;
    return true;
}

// Stores one copy of the template per listed entity; a failed store ends with false (the loads
// stored before stay, as the interactive commands leave them).
bool StoreEach(const GeometryLoadRecord& tmpl, const std::vector<int32_t>& ids, int32_t loadSet, bool nodal,
               bool resolve)
{
    // The kind must already be in stored form here, because it decides the entity type, the
    // sharing of totals and the store that is used.
    const int32_t kind = tmpl.load.kind;
    // A load on a missing entity would be counted on nothing: such a list stores nothing.
    const int32_t onType = Load_KindEntityType(kind);
    for (int32_t id : ids)
        if (!Db_RecordExists(onType, SET_MAIN, id)) return false;
    // A total given on several curves or surfaces is the total over all of them, as the load dialog
    // stores it: each entity takes its part of the whole length or area (where one cannot be
    // measured each takes the whole, as in the dialog).
    std::vector<double> shares;
    // A total of 100 on two curves of length 3 and 1 has shares 0.75 and 0.25, so they get 75 and
    // 25. An empty shares vector means that nothing is scaled, which is also the case for a single
    // entity.
    if (ids.size() > 1 && Load_IsGeometricTotalKind(kind)) Load_TotalShares(onType, ids, &shares);
    for (size_t at = 0; at < ids.size(); ++at) {
        const int32_t id = ids[at];
        // Each entity starts from a fresh copy of the template, so neither the scaling nor a
        // resolved direction carries over to the next one.
        GeometryLoadRecord g = tmpl;
        g.load.entity = id;
        if (!shares.empty())
            for (int32_t i = 0; i < 3; ++i) g.load.value[i] *= shares[at];
        // Nodal and element temperatures have a record type of their own, stored under the
        // entity's ID, so only the value, function, color and layer move across. Both load
        // handlers put the temperature in slot 2, which is where it is read here.
        if (kind == LOAD_NODAL_TEMPERATURE || kind == LOAD_ELEM_TEMPERATURE) {
            TemperatureRecord t;
            std::memset(&t, 0, sizeof t);
            t.temperature = g.load.value[2];
            t.color = g.load.color;
            t.layer = g.load.layer;
            t.function = g.load.function[2];
            if (!Load_StoreTemperature(kind == LOAD_NODAL_TEMPERATURE ? DBT_NODAL_TEMP : DBT_ELEM_TEMP, loadSet, id,
                                       &t))
                return false;
            continue;
        }
        // Decides between the two stores. Loads directly on nodes or elements go through
        // Load_StoreRecord; the rest keep the whole geometry record, with its direction method and
        // entity.
        const bool onMesh = nodal ? (InRange(kind, LOAD_FORCE, LOAD_ROT_ACCELERATION) ||
                                     InRange(kind, LOAD_NODAL_HEAT_FLUX, LOAD_NODAL_HEAT_GEN) ||
                                     InRange(kind, LOAD_FLUID_FIRST, LOAD_FLUID_LAST))
                                  : InRange(kind, LOAD_ELEMENT_FIRST, LOAD_ELEMENT_LAST);
        if (onMesh) {
            // Runs on the copy after its entity is set, because a plain mesh load stores just
            // g.load and not the direction fields around it.
            if (resolve && !Load_ResolveDirection(&g, nullptr, nullptr)) return false;
            // As the load dialog stores them: components given in a system are kept as global ones,
            // the system and the flags saying which of its components the load sets.
            if (!Load_StoreRecord(loadSet, -1, &g.load, true)) return false;
        } else if (!Load_StoreGeometric(loadSet, -1, &g, false)) {
            return false;
        }
    }
    return true;
}

// Shared body of the nodal, point, curve and surface calls. It checks the input, builds one
// template and leaves the storing to StoreEach. An empty list stores nothing and still answers -1.
const char* LoadOn(LoadTarget target, BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t loadSet = ActiveSet(DBT_LOAD_SET);
    if (loadSet == 0) return nullptr;
    const ZubLoadValues* vals = static_cast<const ZubLoadValues*>(a[3].ptr);
    const ZubDirection* dir = static_cast<const ZubDirection*>(a[5].ptr);
    const float fv[] = {vals->x, vals->y, vals->z, vals->value, vals->phase};
    if (!Finite(fv, 5)) return nullptr;
    const int32_t dirmode = a[4].l;
    // The base and tip are read only in mode 1, so only then are they checked. Modes 2 and 4 take
    // just a curve or surface ID from the direction record.
    if (dirmode == 1)
        for (int32_t k = 0; k < 3; ++k)
            if (!std::isfinite(dir->base[k]) || !std::isfinite(dir->tip[k])) return nullptr;

    GeometryLoadRecord g;
    BlankTemplate(&g);
    int32_t kind = a[0].l;
    if (target != LT_NODE) {
        // Zero means that there is nothing to translate, so a kind already given in its stored
        // form passes through; the entity type check below settles whether it fits.
        const int32_t stored = TranslateKind(target, kind);
        if (stored != 0) kind = stored;
    }
    // Loads on points, curves and surfaces must be of their entity's kinds; nodes of nodal kinds.
    const int32_t onType = Load_KindEntityType(kind);
    const int32_t wantType = target == LT_NODE    ? DBT_NODE
                             : target == LT_POINT ? DBT_POINT
                             : target == LT_CURVE ? DBT_CURVE
                                                  : DBT_SURFACE;
    // Refuses a kind that belongs to another entity type, for example a surface kind in a call for
    // curves, before any template is filled.
    if (onType != wantType) return nullptr;
    g.load.kind = kind;
    g.load.csys = a[2].l;
    g.dirMethod = dirmode;
    if (dirmode == 1) {
        for (int32_t k = 0; k < 3; ++k) {
            g.dirBase[k] = dir->base[k];
            g.dirVector[k] = dir->tip[k];
        }
    } else if (dirmode == 2) {
        g.dirEntity = dir->curve;
    } else if (dirmode == 4) {
        g.dirEntity = dir->surface;
    }
    // With a direction from a vector, curve or surface the load is a single magnitude. Without
    // one, a vector load is given by its three components.
    const bool along = dirmode == 1 || dirmode == 2 || dirmode == 4;
    if (VectorKind(kind) && !along) {
        g.load.value[0] = vals->x;
        g.load.value[1] = vals->y;
        g.load.value[2] = vals->z;
        LoadRec_SetAllComponents(g.load, true);
        // The script sends one function for the load, so all three components follow it.
        g.load.function[0] = g.load.function[1] = g.load.function[2] = vals->function;
    } else if (ScalarKind(kind) || VectorKind(kind)) {
        // A force of 50 along a curve goes to slot 0, a nodal temperature of 50 to slot 2.
        const int32_t slot = TemperatureKind(kind) ? 2 : 0;
        g.load.value[slot] = vals->value;
        g.load.function[kind == LOAD_NODAL_TEMPERATURE ? 2 : 0] = vals->function;
    }
    if (ScalarKind(kind) || VectorKind(kind)) {
        g.load.value[4] = vals->phase;
        g.load.function[4] = vals->phaseFunction;
    }
    // Only loads stored directly on nodes need their direction worked out now. Loads on geometry
    // keep the direction method and its entity in their own record.
    const bool resolve =
        target == LT_NODE && along &&
        (InRange(kind, LOAD_FORCE, LOAD_ROT_ACCELERATION) || InRange(kind, LOAD_FLUID_FIRST, LOAD_FLUID_LAST));
    if (!StoreEach(g, ListIds(a[1].l), loadSet, target == LT_NODE, resolve)) return nullptr;
    *result = -1;
    return nullptr;
}

const char* LoadNodal(BasArg* a, double* r) { return LoadOn(LT_NODE, a, r); }
const char* LoadPoint(BasArg* a, double* r) { return LoadOn(LT_POINT, a, r); }
const char* LoadCurve(BasArg* a, double* r) { return LoadOn(LT_CURVE, a, r); }
const char* LoadSurface(BasArg* a, double* r) { return LoadOn(LT_SURFACE, a, r); }

const char* LoadElemental(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t loadSet = ActiveSet(DBT_LOAD_SET);
    const int32_t kind = a[0].l;
    // Element kinds are used as the script gives them, with no translation, so a code outside the
    // element range is refused here.
    if (loadSet == 0 || !InRange(kind, LOAD_ELEMENT_FIRST, LOAD_ELEMENT_LAST)) return nullptr;
    const ZubElemValues* v = static_cast<const ZubElemValues*>(a[3].ptr);
    const float fv[] = {v->value1, v->value2, v->value, v->phase};
    if (!Finite(fv, 4)) return nullptr;
    GeometryLoadRecord g;
    BlankTemplate(&g);
    g.load.kind = kind;
    // The face goes where every writer reads it: the face byte of a face load. A distributed load
    // has no face; its direction code is the flag of vals (the byte the flag was always stored in).
    if (kind == LOAD_DISTRIBUTED) {
        // Only the low byte is a direction code: a flag word of 258 gives code 2.
        LoadRec_SetDirCode(g.load, v->flag & 0xFF);
    } else {
        // The face is kept in one byte, so a number outside 0 to 255 is refused instead of being
        // cut down to a different face.
        if (a[2].l < 0 || a[2].l > 255) return nullptr;
        LoadRec_SetFace(g.load, a[2].l);
    }
    // The slots follow the kind: two-number loads use 0 and 1, convection uses 0 and 2 with a
    // function for each, and temperature uses 2, where StoreEach looks for it.
    switch (kind) {
    case LOAD_DISTRIBUTED:
    case LOAD_ELEM_HEAT_FLUX:
        g.load.value[0] = v->value1;
        g.load.value[1] = v->value2;
        g.load.function[0] = v->function;
        break;
    case LOAD_CONVECTION:
        // The coefficient and the sink temperature, in the slots the load dialog and the writers use.
        g.load.value[0] = v->value1;
        g.load.value[2] = v->value2;
        g.load.function[0] = v->function;
        g.load.function[2] = v->function2;
        break;
    case LOAD_PRESSURE:
    case LOAD_ELEM_HEAT_GEN:
        g.load.value[0] = v->value;
        g.load.function[0] = v->function;
        break;
    case LOAD_ELEM_TEMPERATURE:
        g.load.value[2] = v->value;
        g.load.function[2] = v->function;
        break;
    default: break;
    }
    // The phase goes to slot 4, as in LoadOn, but only for these two kinds; for others it is
    // checked for being finite and then ignored.
    if (kind == LOAD_DISTRIBUTED || kind == LOAD_PRESSURE) g.load.value[4] = v->phase;
    if (!StoreEach(g, ListIds(a[1].l), loadSet, false, false)) return nullptr;
    *result = -1;
    return nullptr;
}

// Constrains the listed nodes in the active set and gives them the named output system. The whole
// list is checked before the first write, but a write that fails later leaves the nodes before it
// changed.
const char* BCNode(BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t set = ActiveSet(DBT_CONSTRAINT_SET);
    const int32_t csys = a[1].l;
    const float* dofs = static_cast<const float*>(a[2].ptr);
    if (set == 0 || !Finite(dofs, 6)) return nullptr;
    // System 0 is accepted without a lookup; any other must exist, as the nodes will refer to it.
    if (csys != 0 && !Db_RecordExists(DBT_CSYS, SET_MAIN, csys)) return nullptr;
    const std::vector<int32_t> ids = ListIds(a[0].l);
    // Only nodes are constrained: a list naming anything else stores nothing.
    for (int32_t id : ids)
        if (!Db_RecordExists(DBT_NODE, SET_MAIN, id)) return nullptr;
    NodalConstraintRecord rec;
    std::memset(&rec, 0, sizeof rec);
    for (int32_t k = 0; k < 6; ++k) {
        int32_t v = 0;
        // Each of the six floats is reduced to a switch: one that converts to a nonzero integer
        // fixes that freedom, and v stays 0 if the conversion stores nothing.
        ZubModel_FloatToInt(dofs[k], &v);
        rec.dof[k] = v != 0 ? 1 : 0;
    }
    rec.color = ZUB_NODE_BC_COLOR;
    rec.layer = ZUB_NODE_BC_LAYER;
    for (int32_t id : ids) {
        // Constraints are stored under the node's ID, so a second call on a node overwrites its
        // record. The reference counter goes up only when there was none before, or the node would
        // be counted twice.
        const bool had = Db_RecordExists(DBT_CONSTRAINT, set, id);
        int32_t at = id;
        NodalConstraintRecord r = rec;
        if (!Db_Write(at, &r, set)) return nullptr;
        if (!had) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, id, 0, 1, DBT_CONSTRAINT, 1);
        NodeRecord n;
        at = id;
        if (!Db_Read(at, &n)) return nullptr;
        // The system belongs to the node, not to the constraint, so this change also affects
        // whatever else uses the node's output system. An unchanged system skips the write and the
        // counters.
        if (n.outCsys != csys) {
            const int32_t old = n.outCsys;
            n.outCsys = csys;
            if (!Db_Write(at, &n)) return nullptr;
            // The two counter changes belong together: the old system loses one node and the new
            // one gains it, and only after the node itself has been written.
            Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, old, 0, 1, DBT_NODE, -1);
            Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, csys, 0, 1, DBT_NODE, 1);
        }
    }
    *result = -1;
    return nullptr;
}

// Shared body of the point, curve and surface constraints. It first removes what the active set
// holds on the listed entities and then adds one new record each, so repeating a call does not
// pile up constraints.
const char* BCOn(int32_t type, BasArg* a, double* result)
{
    *result = 0;
    if (!Api_ModelOpen()) return nullptr;
    const int32_t mode = a[1].l;
    if (mode < 1 || mode > 3) return nullptr;
    const int32_t set = ActiveSet(DBT_CONSTRAINT_SET);
    if (set == 0) return nullptr;
    const std::vector<int32_t> ids = ListIds(a[0].l);
    // This check must come before the removal below, so that a list with a missing entity leaves
    // the existing constraints alone.
    for (int32_t id : ids)
        if (!Db_RecordExists(type, SET_MAIN, id)) return nullptr;
    // The constraints of the set on listed entities of this type are replaced.
    for (int32_t c = Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); ZubModel_IdOk(c);
         c = Db_NextId(0, DBT_GEOM_CONSTRAINT, DB_SEEK_NEXT, set, c, 1)) {
        GeometryConstraintRecord g;
        int32_t at = c;
        if (!Db_Read(at, &g, set)) continue;
        // Only constraints of this entity type are candidates: a curve and a surface may share the
        // same ID, and the ID alone would remove the wrong one.
        if (g.entityType != type || !IdList_Contains(DBT_SCRIPT_LIST, a[0].l, g.entity)) continue;
        at = c;
        if (!Db_Delete(DBT_GEOM_CONSTRAINT, at, set)) return nullptr;
        // Each deletion takes back the reference that was counted when the constraint was stored;
        // the loop below adds one again for each new record.
        Db_AdjustRefCounts(type, SET_MAIN, g.entity, 0, 1, DBT_GEOM_CONSTRAINT, -1);
    }
    GeometryConstraintRecord rec;
    std::memset(&rec, 0, sizeof rec);
    // Mode 1 fixes all six freedoms, mode 2 the first three and mode 3 the last three, so mode 2
    // gives 1 1 1 0 0 0 and mode 3 gives 0 0 0 1 1 1.
    for (int32_t k = 0; k < 6; ++k) rec.dof[k] = (mode == 1 || (mode == 2 && k < 3) || (mode == 3 && k >= 3)) ? 1 : 0;
    rec.color = Db_Header()->defaultColor[DBT_GEOM_CONSTRAINT];
    rec.layer = Db_Header()->activeId[DBT_LAYER];
    rec.entityType = type;
    for (int32_t id : ids) {
        GeometryConstraintRecord r = rec;
        r.entity = id;
        // Unlike nodal constraints, these records do not use the entity's ID. Each takes a free
        // record ID in the set and names its entity in its own fields.
        int32_t at = Db_NextId(1, DBT_GEOM_CONSTRAINT, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1);
        if (!ZubModel_IdOk(at) || !Db_Write(at, &r, set)) return nullptr;
        Db_AdjustRefCounts(type, SET_MAIN, id, 0, 1, DBT_GEOM_CONSTRAINT, 1);
    }
    *result = -1;
    return nullptr;
}

const char* BCPoint(BasArg* a, double* r) { return BCOn(DBT_POINT, a, r); }
const char* BCCurve(BasArg* a, double* r) { return BCOn(DBT_CURVE, a, r); }
const char* BCSurface(BasArg* a, double* r) { return BCOn(DBT_SURFACE, a, r); }

}  // namespace

// Binds the script names to the handlers above. The thin wrappers are registered, not the shared
// bodies, because a handler receives just the arguments and the result, with no entity or set
// type.
void Api_InstallModelLoad()
{
    Api_SetHandler("LoadCreateSet", LoadCreateSet);
    Api_SetHandler("LoadNodal", LoadNodal);
    Api_SetHandler("LoadElemental", LoadElemental);
    Api_SetHandler("LoadPoint", LoadPoint);
    Api_SetHandler("LoadCurve", LoadCurve);
    Api_SetHandler("LoadSurface", LoadSurface);
    Api_SetHandler("BCCreateSet", BCCreateSet);
    Api_SetHandler("BCNode", BCNode);
    Api_SetHandler("BCPoint", BCPoint);
    Api_SetHandler("BCCurve", BCCurve);
    Api_SetHandler("BCSurface", BCSurface);
}
