// The deletions behind the Delete menu commands for loads and constraints by kind, output vector
// categories and Delete Mesh: they remove the records of the lists the commands filled, with every
// counter their references hold.
#include "editing/delete/del_commands.h"

#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/constraint_record.h"
#include "core/records/load_record.h"
#include "core/records/load_set_record.h"
#include "core/records/output_record.h"
#include "editing/delete/del_delete.h"
#include "editing/delete/del_internal.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "entities/entity_hooks.h"

namespace {

// Turns a kind mask or an element list, plus ID lists held as DBT_ID_BITS sets in the model
// database, into record deletions. The load and constraint forms scan the active set, match each
// record's kind and entity against mask and list, release what the record refers to and then
// delete it. Del_Mesh builds its own node and coordinate system lists and works through all load,
// constraint and output sets. Referring records go before the entities they refer to, because
// Del_DeleteSelected keeps whatever is still counted as referenced. The commands reuse the same
// list numbers for different entity types, so one must finish before another fills its lists.
constexpr int32_t RULE_DEL_ELEMENT_NODES = 20;

// An inclusive span of load kinds that share one LoadTypeMask bit. A single kind is written with
// first equal to last.
struct KindRange {
    int16_t first, last;
    uint32_t bit;
};
// Searched from the top, and the first span that contains the kind decides. Several rows share a
// bit because the same load has separate kinds for nodes or elements, points, curves and surfaces.
// No row carries 0x1 or 0x8, so those two options select nothing through this table.
constexpr KindRange KIND_BITS[] = {
    {LOAD_NODAL_HEAT_GEN, LOAD_NODAL_HEAT_GEN, 0x2},
    {LOAD_POINT_HEAT_GEN, LOAD_POINT_HEAT_GEN, 0x2},
    {LOAD_CURVE_HEAT_GEN, LOAD_CURVE_HEAT_GEN, 0x2},
    {LOAD_SURFACE_HEAT_GEN, LOAD_SURFACE_HEAT_GEN, 0x2},
    {LOAD_NODAL_HEAT_FLUX, LOAD_NODAL_HEAT_FLUX, 0x4},
    {LOAD_POINT_HEAT_FLUX, LOAD_POINT_HEAT_FLUX, 0x4},
    {LOAD_CURVE_HEAT_FLUX, LOAD_CURVE_HEAT_FLUX_PER_NODE, 0x4},
    {LOAD_SURFACE_HEAT_FLUX, LOAD_SURFACE_HEAT_FLUX_PER_NODE, 0x4},
    {LOAD_FORCE, LOAD_MOMENT, 0x10},
    {LOAD_POINT_FORCE, LOAD_POINT_MOMENT, 0x10},
    {LOAD_CURVE_FORCE, LOAD_CURVE_MOMENT_PER_NODE, 0x10},
    {LOAD_SURFACE_FORCE, LOAD_SURFACE_MOMENT_PER_NODE, 0x10},
    {LOAD_DISPLACEMENT, LOAD_ROTATION, 0x20},
    {LOAD_POINT_DISPLACEMENT, LOAD_POINT_ROTATION, 0x20},
    {LOAD_CURVE_DISPLACEMENT, LOAD_CURVE_ROTATION, 0x20},
    {LOAD_SURFACE_DISPLACEMENT, LOAD_SURFACE_ROTATION, 0x20},
    {LOAD_ACCELERATION, LOAD_ROT_ACCELERATION, 0x40},
    {LOAD_POINT_ACCELERATION, LOAD_POINT_ROT_ACCELERATION, 0x40},
    {LOAD_CURVE_ACCELERATION, LOAD_CURVE_ROT_ACCELERATION, 0x40},
    {LOAD_SURFACE_ACCELERATION, LOAD_SURFACE_ROT_ACCELERATION, 0x40},
    {LOAD_DISTRIBUTED, LOAD_DISTRIBUTED, 0x80},
    {LOAD_PRESSURE, LOAD_PRESSURE, 0x100},
    {LOAD_CURVE_PRESSURE, LOAD_CURVE_PRESSURE, 0x100},
    {LOAD_SURFACE_PRESSURE, LOAD_SURFACE_PRESSURE, 0x100},
    {LOAD_ELEM_HEAT_GEN, LOAD_ELEM_HEAT_GEN, 0x200},
    {LOAD_CURVE_ELEM_HEAT_GEN, LOAD_CURVE_ELEM_HEAT_GEN, 0x200},
    {LOAD_SURFACE_ELEM_HEAT_GEN, LOAD_SURFACE_ELEM_HEAT_GEN, 0x200},
    {LOAD_ELEM_HEAT_FLUX, LOAD_ELEM_HEAT_FLUX, 0x400},
    {LOAD_CURVE_ELEM_HEAT_FLUX, LOAD_CURVE_ELEM_HEAT_FLUX, 0x400},
    {LOAD_SURFACE_ELEM_HEAT_FLUX, LOAD_SURFACE_ELEM_HEAT_FLUX, 0x400},
    {LOAD_VELOCITY, LOAD_ROT_VELOCITY, 0x800},
    {LOAD_POINT_VELOCITY, LOAD_POINT_ROT_VELOCITY, 0x800},
    {LOAD_CURVE_VELOCITY, LOAD_CURVE_ROT_VELOCITY, 0x800},
    {LOAD_SURFACE_VELOCITY, LOAD_SURFACE_ROT_VELOCITY, 0x800},
    {LOAD_NODAL_TEMPERATURE, LOAD_NODAL_TEMPERATURE, 0x1000},
    {LOAD_POINT_TEMPERATURE, LOAD_POINT_TEMPERATURE, 0x1000},
    {LOAD_CURVE_TEMPERATURE, LOAD_CURVE_TEMPERATURE, 0x1000},
    {LOAD_SURFACE_TEMPERATURE, LOAD_SURFACE_TEMPERATURE, 0x1000},
    {LOAD_ELEM_TEMPERATURE, LOAD_ELEM_TEMPERATURE, 0x2000},
    {LOAD_CURVE_ELEM_TEMPERATURE, LOAD_CURVE_ELEM_TEMPERATURE, 0x2000},
    {LOAD_SURFACE_ELEM_TEMPERATURE, LOAD_SURFACE_ELEM_TEMPERATURE, 0x2000},
    {LOAD_CONVECTION, LOAD_CONVECTION, 0x4000},
    {LOAD_CURVE_CONVECTION, LOAD_CURVE_CONVECTION, 0x4000},
    {LOAD_SURFACE_CONVECTION, LOAD_SURFACE_CONVECTION, 0x4000},
    {LOAD_RADIATION, LOAD_RADIATION, 0x8000},
    {LOAD_CURVE_RADIATION, LOAD_CURVE_RADIATION, 0x8000},
    {LOAD_SURFACE_RADIATION, LOAD_SURFACE_RADIATION, 0x8000},
    {LOAD_NONLINEAR_FORCE, LOAD_NONLINEAR_FORCE, 0x10000},
    {LOAD_FLUID_STATIC_PRESSURE, LOAD_FLUID_TOTAL_PRESSURE, 0x20000},
    {LOAD_POINT_FLUID_STATIC_PRESSURE, LOAD_POINT_FLUID_TOTAL_PRESSURE, 0x20000},
    {LOAD_CURVE_FLUID_STATIC_PRESSURE, LOAD_CURVE_FLUID_TOTAL_PRESSURE, 0x20000},
    {LOAD_SURFACE_FLUID_STATIC_PRESSURE, LOAD_SURFACE_FLUID_TOTAL_PRESSURE, 0x20000},
    {LOAD_FLUID_SCALAR, LOAD_FLUID_HEIGHT, 0x40000},
    {LOAD_POINT_FLUID_SCALAR, LOAD_POINT_FLUID_HEIGHT, 0x40000},
    {LOAD_CURVE_FLUID_SCALAR, LOAD_CURVE_FLUID_HEIGHT, 0x40000},
    {LOAD_SURFACE_FLUID_SCALAR, LOAD_SURFACE_FLUID_HEIGHT, 0x40000},
    {LOAD_FLUID_UNKNOWN, LOAD_FLUID_UNKNOWN, 0x80000},
    {LOAD_POINT_FLUID_UNKNOWN, LOAD_POINT_FLUID_UNKNOWN, 0x80000},
    {LOAD_CURVE_FLUID_UNKNOWN, LOAD_CURVE_FLUID_UNKNOWN, 0x80000},
    {LOAD_SURFACE_FLUID_UNKNOWN, LOAD_SURFACE_FLUID_UNKNOWN, 0x80000},
    {LOAD_FLUID_SLIP_WALL, LOAD_FLUID_SLIP_WALL, 0x100000},
    {LOAD_POINT_FLUID_SLIP_WALL, LOAD_POINT_FLUID_SLIP_WALL, 0x100000},
    {LOAD_CURVE_FLUID_SLIP_WALL, LOAD_CURVE_FLUID_SLIP_WALL, 0x100000},
    {LOAD_SURFACE_FLUID_SLIP_WALL, LOAD_SURFACE_FLUID_SLIP_WALL, 0x100000},
    {LOAD_FLUID_FAN_CURVE, LOAD_FLUID_FAN_CURVE, 0x200000},
    {LOAD_POINT_FLUID_FAN_CURVE, LOAD_POINT_FLUID_FAN_CURVE, 0x200000},
    {LOAD_CURVE_FLUID_FAN_CURVE, LOAD_CURVE_FLUID_FAN_CURVE, 0x200000},
    {LOAD_SURFACE_FLUID_FAN_CURVE, LOAD_SURFACE_FLUID_FAN_CURVE, 0x200000},
    {LOAD_FLUID_PERIODIC, LOAD_FLUID_PERIODIC, 0x400000},
    {LOAD_POINT_FLUID_PERIODIC, LOAD_POINT_FLUID_PERIODIC, 0x400000},
    {LOAD_CURVE_FLUID_PERIODIC, LOAD_CURVE_FLUID_PERIODIC, 0x400000},
    {LOAD_SURFACE_FLUID_PERIODIC, LOAD_SURFACE_FLUID_PERIODIC, 0x400000},
};

// The list holding the entities a load kind may be applied to; 0 for none.
int32_t DeleteListOfLoadKind(int32_t k)
{
    // These spans test the kind's numeric value, so they depend on the numbering of the load
    // kinds. A kind inserted inside a span is treated as a load on that entity type without any
    // change here.
    if ((k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION) || (k >= LOAD_NODAL_HEAT_FLUX && k <= LOAD_FLUID_LAST))
        return DEL_LOADS_LIST_NODES;
    if (k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE || (k >= LOAD_ELEM_HEAT_FLUX && k <= LOAD_ELEM_HEAT_GEN))
        return DEL_LOADS_LIST_ELEMENTS;
    if (k >= LOAD_POINT_FIRST && k <= LOAD_POINT_LAST) return DEL_LOADS_LIST_POINTS;
    if (k >= LOAD_CURVE_FIRST && k <= LOAD_CURVE_LAST) return DEL_LOADS_LIST_CURVES;
    if (k >= LOAD_SURFACE_FIRST && k <= LOAD_SURFACE_LAST) return DEL_LOADS_LIST_SURFACES;
    // Zero is not a list number here. Del_LoadsByType tests for it and leaves such a record alone.
    return 0;
}

// Both ends of a pair are included, and an empty list of pairs gives false.
bool InRanges(int32_t m, std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    for (const auto& r : ranges)
        if (m >= r.first && m <= r.second) return true;
    return false;
}

// The continuation of the component test for the ranges of element results.
bool ComponentContinuation(int32_t m)
{
    // The upper bound matters for the caller that passes a shifted number: 150000 - 93000 = 57000
    // arrives here and is rejected before the folding.
    if (m < 7000 || m > 49999) return false;
    while (m > 7200) m -= 200;
    // The pattern repeats every 200 numbers, so the loop above folds m down to 7200 or less. For
    // example 7426 becomes 7226, then 7026, which lies in the first pair and gives true; 7200
    // itself is not folded.
    return InRanges(m, {{7026, 7028}, {7030, 7033}, {7056, 7062}, {7071, 7077}, {7083, 7087}, {7099, 7099}});
}

// The references are released from the copy in g, so the caller must have read g from this same
// record. The flag tells Del_ReleaseReferences whether the load lies on geometry or on nodes and
// elements.
void DeleteLoadRecord(int32_t type, int32_t set, int32_t id, const GeometryLoadRecord& g)
{
    Del_ReleaseReferences(&g.load, type == DBT_GEOM_LOAD);
    Del_DeleteRecord(type, set, id);
}

// A temperature record has the ID of its node or element, so id serves both as the record to
// delete and as the entity to release. Without a record the function returns before any release,
// which lets callers pass every ID of a list. A function ID of 0 is ignored by Del_Release.
void DeleteTemperature(int32_t type, int32_t entityType, int32_t set, int32_t id)
{
    TemperatureRecord t;
    if (!Del_ReadRecord(type, set, id, &t)) return;
    Del_Release(entityType, id, type);
    Del_Release(DBT_FUNCTION, t.function, type);
    Del_DeleteRecord(type, set, id);
}

// An equation is removed whole as soon as one of its nodes is in the list, because it cannot keep
// its meaning with a term missing. The nodes outside the list must then be released too.
void DeleteEquationsUsing(int32_t set, int32_t nodeList)
{
    std::vector<uint8_t> buffer(sizeof(ConstraintEquationRecord));
    ConstraintEquationRecord* e = reinterpret_cast<ConstraintEquationRecord*>(buffer.data());
    std::vector<int32_t> doomed;
    DEL_FOR_EACH(id, DBT_CONSTRAINT_EQ, set)
    {
        if (!Del_ReadRecord(DBT_CONSTRAINT_EQ, set, id, e)) continue;
        bool uses = false;
        // Zero marks an unused node slot and is never looked up in the list.
        for (int32_t n : e->node) uses = uses || (n != 0 && IdList_Contains(DBT_ID_BITS, nodeList, n));
        if (!uses) continue;
        // Goes through all slots, not just the listed nodes: with nodes 5, 8 and 9 and only 8 in
        // the list, all three lose one count.
        for (int32_t n : e->node) Del_Release(DBT_NODE, n, DBT_CONSTRAINT_EQ);
        doomed.push_back(id);
    }
    // Deleting waits until the walk has ended, so the walk never has to continue from a record
    // that is already gone.
    for (int32_t id : doomed) Del_DeleteRecord(DBT_CONSTRAINT_EQ, set, id);
}

}  // namespace

// Both ends are included. The bit set and the range set of the same number are dropped together,
// so neither form of a selection is left for the next command that uses the number.
void Del_ClearLists(int32_t first, int32_t last)
{
    for (int32_t set = first; set <= last; ++set) {
        Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_RANGES, set);
    }
}

// Note the argument order: callers here pass set before id, while Db_Delete takes id before set.
bool Del_DeleteRecord(int32_t type, int32_t set, int32_t id) { return Db_Delete(type, id, set); }

LoadTypeMask Del_LoadKindBit(int32_t kind)
{
    for (const KindRange& r : KIND_BITS)
        if (kind >= r.first && kind <= r.last) return r.bit;
    // A kind outside the table gets no bit, so testing it against any mask fails and its load is
    // kept.
    return 0;
}

bool Del_IsNonComponentVector(int32_t n)
{
    // Tested on the full number, before the millions are dropped; below this limit the millions
    // digit has no influence. For example 1006019 is judged as 6019 and gives true.
    if (n >= 4000000) return true;
    int32_t m = n % 1000000;
    if (m >= 6000 && m <= 59999) {
        if (InRanges(m, {{6019, 6020}, {6022, 6023}, {6032, 6040}, {6078, 6078}, {6080, 6081}})) return true;
        // For 6000 to 6999 and for 50000 to 59999 the continuation gives false, so there the pairs
        // above alone decide.
        return ComponentContinuation(m);
    }
    if (m >= 100000 && m <= 299999) {
        while (m > 150000) m -= 50000;
        // The loop above folds blocks of 50000 onto the first one, and subtracting 93000 then
        // lines the rest up with the element pattern. For example 200026 becomes 150026, then
        // 100026, then 7026, which gives true.
        if (InRanges(m, {{100000, 100003}, {100014, 100017}})) return true;
        return ComponentContinuation(m - 93000);
    }
    if (m >= 60000 && m <= 79999) {
        if (m >= 70000) {
            while (m > 70200) m -= 200;
            // Moves the 70000 block onto the pairs written for 60000. For example 70416 becomes
            // 70216, 70016 and then 60016, which gives true. Numbers from 60000 to 69999 are
            // compared as they are, without folding.
            m -= 10000;
        }
        return InRanges(m, {{60016, 60018}, {60028, 60032}, {60056, 60061}, {60071, 60071}});
    }
    // A number in none of the three blocks counts as a non-component, for example 300 or 85000.
    return true;
}

void Del_LoadsByType(LoadTypeMask mask, LoadDefinedOnMask definedOn)
{
    // Works on the active load set alone. With no active set nothing is deleted, but the lists are
    // still cleared at the end.
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    const bool nodeElem = (definedOn & DEFINED_ON_NODE_ELEM) != 0;
    // One geometry pass serves points, curves and surfaces. Which of their loads go is decided by
    // the list that belongs to the load's kind, so an empty list protects that entity type.
    const bool geometry = (definedOn & (DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE)) != 0;
    std::vector<uint8_t> buffer(sizeof(GeometryLoadRecord));
    // The buffer has the size of the geometry load, which contains the plain load as its member,
    // so the same pass can read both record types.
    GeometryLoadRecord* g = reinterpret_cast<GeometryLoadRecord*>(buffer.data());
    auto pass = [&](int32_t type) {
        std::vector<int32_t> doomed;
        DEL_FOR_EACH(id, type, set)
        {
            if (!Del_ReadRecord(type, set, id, g)) continue;
            const int32_t list = DeleteListOfLoadKind(g->load.kind);
            // A load must pass three tests: its kind's bit is in the mask, the kind has a list,
            // and its entity is in that list.
            if ((Del_LoadKindBit(g->load.kind) & mask) == 0 || list == 0) continue;
            if (IdList_Contains(DBT_ID_BITS, list, g->load.entity)) doomed.push_back(id);
        }
        // The record is read again because g holds whatever the walk read last, and the releases
        // need the fields of this record.
        for (int32_t id : doomed)
            if (Del_ReadRecord(type, set, id, g)) DeleteLoadRecord(type, set, id, *g);
    };
    if (set > 0) {
        // The masked-out bits are those without a table row and the two temperature options, which
        // have record types of their own below. With mask 0x1000 this pass is not run, while the
        // geometry pass is, since temperatures on points, curves and surfaces are geometry loads.
        if (nodeElem && (mask & ~(0x1u | 0x8u | 0x1000u | 0x2000u)) != 0) pass(DBT_LOAD);
        if (geometry && (mask & ~(0x1u | 0x8u)) != 0) pass(DBT_GEOM_LOAD);
        // Steps through the list rather than the stored temperatures, as the node ID is the record
        // ID. Only the temperature records change, so the list stays valid during the walk.
        if (nodeElem && (mask & 0x1000u))
            for (int32_t n = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_NODES, -1); !Id_IsNone(n);
                 n = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_NODES, n))
                DeleteTemperature(DBT_NODAL_TEMP, DBT_NODE, set, n);
        if (nodeElem && (mask & 0x2000u))
            for (int32_t e = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_ELEMENTS, -1); !Id_IsNone(e);
                 e = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_ELEMENTS, e))
                DeleteTemperature(DBT_ELEM_TEMP, DBT_ELEMENT, set, e);
    }
    // Runs on all paths, including the one without an active set, so the command's selection is
    // used once.
    Del_ClearLists(DEL_LOADS_LIST_NODES, DEL_LOADS_LIST_SURFACES);
}

void Del_ConstraintsByType(ConstraintTypeMask mask)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    if (set > 0 && (mask & CONSTRAINT_MASK_NODAL)) {
        for (int32_t n = IdList_Next(DBT_ID_BITS, DEL_CONSTRAINTS_LIST_NODES, -1); !Id_IsNone(n);
             n = IdList_Next(DBT_ID_BITS, DEL_CONSTRAINTS_LIST_NODES, n)) {
            // A listed node need not be constrained. Without this test its counter would drop for
            // a constraint that does not exist.
            if (!Db_RecordExists(DBT_CONSTRAINT, set, n)) continue;
            Del_Release(DBT_NODE, n, DBT_CONSTRAINT);
            Del_DeleteRecord(DBT_CONSTRAINT, set, n);
        }
    }
    // Equations are picked through the same node list as the nodal constraints, so that list must
    // be filled even if only equations were chosen.
    if (set > 0 && (mask & CONSTRAINT_MASK_EQUATION)) DeleteEquationsUsing(set, DEL_CONSTRAINTS_LIST_NODES);
    if (set > 0 && (mask & (CONSTRAINT_MASK_POINT | CONSTRAINT_MASK_CURVE | CONSTRAINT_MASK_SURFACE))) {
        std::vector<int32_t> doomed;
        DEL_FOR_EACH(id, DBT_GEOM_CONSTRAINT, set)
        {
            GeometryConstraintRecord r;
            if (!Del_ReadRecord(DBT_GEOM_CONSTRAINT, set, id, &r)) continue;
            // Stays 0 when the constraint's entity type was not chosen in the mask, and the record
            // is then passed over.
            int32_t list = 0;
            if (r.entityType == DBT_POINT && (mask & CONSTRAINT_MASK_POINT)) list = DEL_CONSTRAINTS_LIST_POINTS;
            if (r.entityType == DBT_CURVE && (mask & CONSTRAINT_MASK_CURVE)) list = DEL_CONSTRAINTS_LIST_CURVES;
            if (r.entityType == DBT_SURFACE && (mask & CONSTRAINT_MASK_SURFACE)) list = DEL_CONSTRAINTS_LIST_SURFACES;
            if (list == 0 || !IdList_Contains(DBT_ID_BITS, list, r.entity)) continue;
            // The references are released while r still holds this record; the record itself goes
            // after the walk.
            Del_ReleaseGeomConstraintRefs(&r);
            doomed.push_back(id);
        }
        for (int32_t id : doomed) Del_DeleteRecord(DBT_GEOM_CONSTRAINT, set, id);
    }
    Del_ClearLists(DEL_CONSTRAINTS_LIST_NODES, DEL_CONSTRAINTS_LIST_SURFACES);
}

void Del_Mesh(int32_t elements, bool propertiesAndMaterials)
{
    const int32_t nodes = DEL_MESH_LIST_NODES, csys = DEL_MESH_LIST_CSYS;
    // Stale IDs in these two lists would widen the deletion. The caller's element list must
    // therefore not be list 2 or 3, or it would be emptied here.
    Db_DeleteSet(DBT_ID_BITS, nodes);
    Db_DeleteSet(DBT_ID_BITS, csys);
    // A temporary range set, needed because Grp_CollectRelated is given the elements as ranges
    // while the list holds bits. It is deleted whether or not the collection succeeds.
    const int32_t ranges = Db_NextSet(1, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, 1);
    const bool collected =
        IdList_ToRanges(DBT_ID_BITS, elements, DBT_ID_RANGES, ranges, 1) &&
        Grp_CollectRelated(nullptr, DBT_ELEMENT, DBT_ID_RANGES, ranges, DBT_ID_BITS, nodes, RULE_DEL_ELEMENT_NODES);
    Db_DeleteSet(DBT_ID_RANGES, ranges);
    // A failed collection ends the command before any model record has been touched. The element
    // list is left to the caller.
    if (!collected) {
        Db_DeleteSet(DBT_ID_BITS, nodes);
        return;
    }
    // Must run while the node records still exist. It gathers systems from all nodes of the model,
    // and Del_DeleteSelected later keeps those that something still refers to.
    DEL_FOR_EACH(n, DBT_NODE, SET_MAIN)
    {
        int32_t head[7] = {};
        int32_t at = n;
        if (!Db_ReadBytes(DBT_NODE, at, head, sizeof head)) continue;
        // IDs up to 2 are never collected, so those systems are not offered for deletion.
        for (int32_t c : {head[5], head[6]})  // output and definition systems
            if (c > 2) IdList_Add(DBT_ID_BITS, csys, c);
    }
    std::vector<uint8_t> buffer(sizeof(GeometryLoadRecord));
    GeometryLoadRecord* g = reinterpret_cast<GeometryLoadRecord*>(buffer.data());
    // Unlike Del_LoadsByType this covers all load sets, since a load in an inactive set holds
    // counters on the mesh as well.
    DEL_FOR_EACH(ls, DBT_LOAD_SET, SET_MAIN)
    {
        std::vector<int32_t> doomed;
        DEL_FOR_EACH(id, DBT_LOAD, ls)
        {
            if (!Del_ReadRecord(DBT_LOAD, ls, id, g)) continue;
            const int32_t k = g->load.kind;
            const bool onNode = (k >= LOAD_FORCE && k <= LOAD_ROT_ACCELERATION) || k == LOAD_NODAL_HEAT_FLUX ||
                                k == LOAD_NODAL_HEAT_GEN || (k >= LOAD_FLUID_FIRST && k <= LOAD_FLUID_LAST);
            const bool onElement =
                k == LOAD_DISTRIBUTED || k == LOAD_PRESSURE || (k >= LOAD_ELEM_HEAT_FLUX && k <= LOAD_ELEM_HEAT_GEN);
            // The kind decides which list the entity ID is looked up in. Node 12 and element 12
            // are different entities, so a lookup in the wrong list would delete unrelated loads.
            if ((onNode && IdList_Contains(DBT_ID_BITS, nodes, g->load.entity)) ||
                (onElement && IdList_Contains(DBT_ID_BITS, elements, g->load.entity)))
                doomed.push_back(id);
        }
        for (int32_t id : doomed)
            if (Del_ReadRecord(DBT_LOAD, ls, id, g)) DeleteLoadRecord(DBT_LOAD, ls, id, *g);
        for (int32_t n = IdList_Next(DBT_ID_BITS, nodes, -1); !Id_IsNone(n); n = IdList_Next(DBT_ID_BITS, nodes, n))
            DeleteTemperature(DBT_NODAL_TEMP, DBT_NODE, ls, n);
        for (int32_t e = IdList_Next(DBT_ID_BITS, elements, -1); !Id_IsNone(e);
             e = IdList_Next(DBT_ID_BITS, elements, e))
            DeleteTemperature(DBT_ELEM_TEMP, DBT_ELEMENT, ls, e);
    }
    DEL_FOR_EACH(cs, DBT_CONSTRAINT_SET, SET_MAIN)
    {
        for (int32_t n = IdList_Next(DBT_ID_BITS, nodes, -1); !Id_IsNone(n); n = IdList_Next(DBT_ID_BITS, nodes, n)) {
            if (!Db_RecordExists(DBT_CONSTRAINT, cs, n)) continue;
            Del_Release(DBT_NODE, n, DBT_CONSTRAINT);
            Del_DeleteRecord(DBT_CONSTRAINT, cs, n);
        }
        DeleteEquationsUsing(cs, nodes);
    }
    // Placed after the loads and constraints, whose counts would otherwise still stand on the
    // nodes and elements.
    Del_DeleteElementsWithDependents(elements, true, propertiesAndMaterials, propertiesAndMaterials);
    // Follows the removal of the mesh because nodes hold counters on their coordinate systems. It
    // asks no question and prints no report.
    Del_DeleteSelected(DBT_CSYS, DBT_ID_BITS, csys, 0, false, false);
    DEL_FOR_EACH(os, DBT_OUTPUT_SET, SET_MAIN)
    {
        DEL_FOR_EACH(v, DBT_OUTPUT_VECTOR, os)
        {
            OutputVectorRecord r;
            if (!Del_ReadRecord(DBT_OUTPUT_VECTOR, os, v, &r) || r.dataSet <= 0) continue;
            // Results are stored under the ID of their node or element in the vector's own data
            // set, so the element and node lists must still be filled at this point. The vector
            // record itself stays.
            const int32_t list = r.entityKind == DBT_NODE ? nodes : elements;
            for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id);
                 id = IdList_Next(DBT_ID_BITS, list, id))
                if (Db_RecordExists(DBT_OUTPUT_DATA, r.dataSet, id)) Del_DeleteRecord(DBT_OUTPUT_DATA, r.dataSet, id);
        }
    }
    Db_DeleteSet(DBT_ID_BITS, nodes);
    Db_DeleteSet(DBT_ID_BITS, csys);
}
