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

constexpr int32_t RULE_DEL_ELEMENT_NODES = 20;

struct KindRange {
    int16_t first, last;
    uint32_t bit;
};
constexpr KindRange KIND_BITS[] = {
    {11, 11, 0x2},        {91, 91, 0x2},        {137, 137, 0x2},      {177, 177, 0x2},      {10, 10, 0x4},
    {90, 90, 0x4},        {134, 136, 0x4},      {174, 176, 0x4},      {1, 2, 0x10},         {81, 82, 0x10},
    {121, 126, 0x10},     {161, 166, 0x10},     {3, 4, 0x20},         {83, 84, 0x20},       {127, 128, 0x20},
    {167, 168, 0x20},     {7, 8, 0x40},         {87, 88, 0x40},       {131, 132, 0x40},     {171, 172, 0x40},
    {41, 41, 0x80},       {42, 42, 0x100},      {138, 138, 0x100},    {178, 178, 0x100},    {47, 47, 0x200},
    {143, 143, 0x200},    {183, 183, 0x200},    {44, 44, 0x400},      {140, 140, 0x400},    {180, 180, 0x400},
    {5, 6, 0x800},        {85, 86, 0x800},      {129, 130, 0x800},    {169, 170, 0x800},    {9, 9, 0x1000},
    {89, 89, 0x1000},     {133, 133, 0x1000},   {173, 173, 0x1000},   {43, 43, 0x2000},     {139, 139, 0x2000},
    {179, 179, 0x2000},   {45, 45, 0x4000},     {141, 141, 0x4000},   {181, 181, 0x4000},   {46, 46, 0x8000},
    {142, 142, 0x8000},   {182, 182, 0x8000},   {12, 12, 0x10000},    {13, 14, 0x20000},    {92, 93, 0x20000},
    {144, 145, 0x20000},  {184, 185, 0x20000},  {15, 18, 0x40000},    {94, 97, 0x40000},    {146, 149, 0x40000},
    {186, 189, 0x40000},  {19, 19, 0x80000},    {98, 98, 0x80000},    {150, 150, 0x80000},  {190, 190, 0x80000},
    {20, 20, 0x100000},   {99, 99, 0x100000},   {151, 151, 0x100000}, {191, 191, 0x100000}, {21, 21, 0x200000},
    {100, 100, 0x200000}, {152, 152, 0x200000}, {192, 192, 0x200000}, {22, 22, 0x400000},   {101, 101, 0x400000},
    {153, 153, 0x400000}, {193, 193, 0x400000},
};

// The list holding the entities a load kind may be applied to; 0 for none.
int32_t DeleteListOfLoadKind(int32_t k)
{
    if ((k >= 1 && k <= 8) || (k >= 10 && k <= 22)) return DEL_LOADS_LIST_NODES;
    if (k == 41 || k == 42 || (k >= 44 && k <= 47)) return DEL_LOADS_LIST_ELEMENTS;
    if (k >= 81 && k <= 101) return DEL_LOADS_LIST_POINTS;
    if (k >= 121 && k <= 153) return DEL_LOADS_LIST_CURVES;
    if (k >= 161 && k <= 193) return DEL_LOADS_LIST_SURFACES;
    return 0;
}

bool InRanges(int32_t m, std::initializer_list<std::pair<int32_t, int32_t>> ranges)
{
    for (const auto& r : ranges)
        if (m >= r.first && m <= r.second) return true;
    return false;
}

// The continuation of the component test for the ranges of element results.
bool ComponentContinuation(int32_t m)
{
    if (m < 7000 || m > 49999) return false;
    while (m > 7200) m -= 200;
    return InRanges(m, {{7026, 7028}, {7030, 7033}, {7056, 7062}, {7071, 7077}, {7083, 7087}, {7099, 7099}});
}

void DeleteLoadRecord(int32_t type, int32_t set, int32_t id, const GeometryLoadRecord& g)
{
    Del_ReleaseReferences(&g.load, type == DBT_GEOM_LOAD);
    Del_DeleteRecord(type, set, id);
}

void DeleteTemperature(int32_t type, int32_t entityType, int32_t set, int32_t id)
{
    TemperatureRecord t;
    if (!Del_ReadRecord(type, set, id, &t)) return;
    Del_Release(entityType, id, type);
    Del_Release(DBT_FUNCTION, t.function, type);
    Del_DeleteRecord(type, set, id);
}

void DeleteEquationsUsing(int32_t set, int32_t nodeList)
{
    std::vector<uint8_t> buffer(sizeof(ConstraintEquationRecord));
    ConstraintEquationRecord* e = reinterpret_cast<ConstraintEquationRecord*>(buffer.data());
    std::vector<int32_t> doomed;
    DEL_FOR_EACH(id, DBT_CONSTRAINT_EQ, set)
    {
        if (!Del_ReadRecord(DBT_CONSTRAINT_EQ, set, id, e)) continue;
        bool uses = false;
        for (int32_t n : e->node) uses = uses || (n != 0 && IdList_Contains(DBT_ID_BITS, nodeList, n));
        if (!uses) continue;
        for (int32_t n : e->node) Del_Release(DBT_NODE, n, DBT_CONSTRAINT_EQ);
        doomed.push_back(id);
    }
    for (int32_t id : doomed) Del_DeleteRecord(DBT_CONSTRAINT_EQ, set, id);
}

}  // namespace

void Del_ClearLists(int32_t first, int32_t last)
{
    for (int32_t set = first; set <= last; ++set) {
        Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_RANGES, set);
    }
}

bool Del_DeleteRecord(int32_t type, int32_t set, int32_t id) { return Db_Delete(type, id, set); }

LoadTypeMask Del_LoadKindBit(int32_t kind)
{
    for (const KindRange& r : KIND_BITS)
        if (kind >= r.first && kind <= r.last) return r.bit;
    return 0;
}

bool Del_IsNonComponentVector(int32_t n)
{
    if (n >= 4000000) return true;
    int32_t m = n % 1000000;
    if (m >= 6000 && m <= 59999) {
        if (InRanges(m, {{6019, 6020}, {6022, 6023}, {6032, 6040}, {6078, 6078}, {6080, 6081}})) return true;
        return ComponentContinuation(m);
    }
    if (m >= 100000 && m <= 299999) {
        while (m > 150000) m -= 50000;
        if (InRanges(m, {{100000, 100003}, {100014, 100017}})) return true;
        return ComponentContinuation(m - 93000);
    }
    if (m >= 60000 && m <= 79999) {
        if (m >= 70000) {
            while (m > 70200) m -= 200;
            m -= 10000;
        }
        return InRanges(m, {{60016, 60018}, {60028, 60032}, {60056, 60061}, {60071, 60071}});
    }
    return true;
}

void Del_LoadsByType(LoadTypeMask mask, LoadDefinedOnMask definedOn)
{
    const int32_t set = Db_Header()->activeId[DBT_LOAD_SET];
    const bool nodeElem = (definedOn & DEFINED_ON_NODE_ELEM) != 0;
    const bool geometry = (definedOn & (DEFINED_ON_POINT | DEFINED_ON_CURVE | DEFINED_ON_SURFACE)) != 0;
    std::vector<uint8_t> buffer(sizeof(GeometryLoadRecord));
    GeometryLoadRecord* g = reinterpret_cast<GeometryLoadRecord*>(buffer.data());
    auto pass = [&](int32_t type) {
        std::vector<int32_t> doomed;
        DEL_FOR_EACH(id, type, set)
        {
            if (!Del_ReadRecord(type, set, id, g)) continue;
            const int32_t list = DeleteListOfLoadKind(g->load.kind);
            if ((Del_LoadKindBit(g->load.kind) & mask) == 0 || list == 0) continue;
            if (IdList_Contains(DBT_ID_BITS, list, g->load.entity)) doomed.push_back(id);
        }
        for (int32_t id : doomed)
            if (Del_ReadRecord(type, set, id, g)) DeleteLoadRecord(type, set, id, *g);
    };
    if (set > 0) {
        if (nodeElem && (mask & ~(0x1u | 0x8u | 0x1000u | 0x2000u)) != 0) pass(DBT_LOAD);
        if (geometry && (mask & ~(0x1u | 0x8u)) != 0) pass(DBT_GEOM_LOAD);
        if (nodeElem && (mask & 0x1000u))
            for (int32_t n = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_NODES, -1); !Id_IsNone(n);
                 n = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_NODES, n))
                DeleteTemperature(DBT_NODAL_TEMP, DBT_NODE, set, n);
        if (nodeElem && (mask & 0x2000u))
            for (int32_t e = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_ELEMENTS, -1); !Id_IsNone(e);
                 e = IdList_Next(DBT_ID_BITS, DEL_LOADS_LIST_ELEMENTS, e))
                DeleteTemperature(DBT_ELEM_TEMP, DBT_ELEMENT, set, e);
    }
    Del_ClearLists(DEL_LOADS_LIST_NODES, DEL_LOADS_LIST_SURFACES);
}

void Del_ConstraintsByType(ConstraintTypeMask mask)
{
    const int32_t set = Db_Header()->activeId[DBT_CONSTRAINT_SET];
    if (set > 0 && (mask & CONSTRAINT_MASK_NODAL)) {
        for (int32_t n = IdList_Next(DBT_ID_BITS, DEL_CONSTRAINTS_LIST_NODES, -1); !Id_IsNone(n);
             n = IdList_Next(DBT_ID_BITS, DEL_CONSTRAINTS_LIST_NODES, n)) {
            if (!Db_RecordExists(DBT_CONSTRAINT, set, n)) continue;
            Del_Release(DBT_NODE, n, DBT_CONSTRAINT);
            Del_DeleteRecord(DBT_CONSTRAINT, set, n);
        }
    }
    if (set > 0 && (mask & CONSTRAINT_MASK_EQUATION)) DeleteEquationsUsing(set, DEL_CONSTRAINTS_LIST_NODES);
    if (set > 0 && (mask & (CONSTRAINT_MASK_POINT | CONSTRAINT_MASK_CURVE | CONSTRAINT_MASK_SURFACE))) {
        std::vector<int32_t> doomed;
        DEL_FOR_EACH(id, DBT_GEOM_CONSTRAINT, set)
        {
            GeometryConstraintRecord r;
            if (!Del_ReadRecord(DBT_GEOM_CONSTRAINT, set, id, &r)) continue;
            int32_t list = 0;
            if (r.entityType == DBT_POINT && (mask & CONSTRAINT_MASK_POINT)) list = DEL_CONSTRAINTS_LIST_POINTS;
            if (r.entityType == DBT_CURVE && (mask & CONSTRAINT_MASK_CURVE)) list = DEL_CONSTRAINTS_LIST_CURVES;
            if (r.entityType == DBT_SURFACE && (mask & CONSTRAINT_MASK_SURFACE)) list = DEL_CONSTRAINTS_LIST_SURFACES;
            if (list == 0 || !IdList_Contains(DBT_ID_BITS, list, r.entity)) continue;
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
    Db_DeleteSet(DBT_ID_BITS, nodes);
    Db_DeleteSet(DBT_ID_BITS, csys);
    const int32_t ranges = Db_NextSet(1, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, 1);
    const bool collected =
        IdList_ToRanges(DBT_ID_BITS, elements, DBT_ID_RANGES, ranges, 1) &&
        Grp_CollectRelated(nullptr, DBT_ELEMENT, DBT_ID_RANGES, ranges, DBT_ID_BITS, nodes, RULE_DEL_ELEMENT_NODES);
    Db_DeleteSet(DBT_ID_RANGES, ranges);
    if (!collected) {
        Db_DeleteSet(DBT_ID_BITS, nodes);
        return;
    }
    DEL_FOR_EACH(n, DBT_NODE, SET_MAIN)
    {
        int32_t head[7] = {};
        int32_t at = n;
        if (!Db_ReadBytes(DBT_NODE, at, head, sizeof head)) continue;
        for (int32_t c : {head[5], head[6]})  // output and definition systems
            if (c > 2) IdList_Add(DBT_ID_BITS, csys, c);
    }
    std::vector<uint8_t> buffer(sizeof(GeometryLoadRecord));
    GeometryLoadRecord* g = reinterpret_cast<GeometryLoadRecord*>(buffer.data());
    DEL_FOR_EACH(ls, DBT_LOAD_SET, SET_MAIN)
    {
        std::vector<int32_t> doomed;
        DEL_FOR_EACH(id, DBT_LOAD, ls)
        {
            if (!Del_ReadRecord(DBT_LOAD, ls, id, g)) continue;
            const int32_t k = g->load.kind;
            const bool onNode = (k >= 1 && k <= 8) || k == 10 || k == 11 || (k >= 13 && k <= 22);
            const bool onElement = k == 41 || k == 42 || (k >= 44 && k <= 47);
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
    Del_DeleteElementsWithDependents(elements, true, propertiesAndMaterials, propertiesAndMaterials);
    Del_DeleteSelected(DBT_CSYS, DBT_ID_BITS, csys, 0, false, false);
    DEL_FOR_EACH(os, DBT_OUTPUT_SET, SET_MAIN)
    {
        DEL_FOR_EACH(v, DBT_OUTPUT_VECTOR, os)
        {
            OutputVectorRecord r;
            if (!Del_ReadRecord(DBT_OUTPUT_VECTOR, os, v, &r) || r.dataSet <= 0) continue;
            const int32_t list = r.entityKind == DBT_NODE ? nodes : elements;
            for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); !Id_IsNone(id);
                 id = IdList_Next(DBT_ID_BITS, list, id))
                if (Db_RecordExists(DBT_OUTPUT_DATA, r.dataSet, id)) Del_DeleteRecord(DBT_OUTPUT_DATA, r.dataSet, id);
        }
    }
    Db_DeleteSet(DBT_ID_BITS, nodes);
    Db_DeleteSet(DBT_ID_BITS, csys);
}
