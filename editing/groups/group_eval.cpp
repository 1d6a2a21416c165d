// Group evaluation: member lists rebuilt from clipping and rules in a fixed order, and the rule
// appliers by kind.
#include "editing/groups/group_eval.h"

#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/records/csys_record.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/group_codes.h"
#include "editing/groups/group_generate_internal.h"
#include "editing/groups/group_internal.h"

namespace {

struct EvalState {
    GroupTopologyHooks hooks;
};
EvalState s_eval;

constexpr int32_t MAX_REFS = 800;

// The fixed order of evaluation: rule codes, each followed by its category.
struct RuleStep {
    int8_t rule;
    int8_t category;
};
constexpr RuleStep kOrder[] = {
    {0, 0},   {58, 0},  {69, 0},  {1, 0},   {2, 0},   {88, 0},  {87, 0},  {3, 1},   {53, 1},  {64, 1},  {79, 1},
    {4, 1},   {5, 1},   {6, 2},   {54, 2},  {65, 2},  {80, 2},  {7, 2},   {8, 2},   {77, 2},  {9, 3},   {55, 3},
    {66, 3},  {81, 3},  {10, 3},  {11, 3},  {78, 3},  {74, 21}, {57, 21}, {68, 21}, {83, 21}, {75, 21}, {76, 21},
    {12, 4},  {56, 4},  {67, 4},  {82, 4},  {13, 4},  {14, 5},  {52, 5},  {63, 5},  {17, 7},  {59, 7},  {70, 7},
    {18, 7},  {19, 7},  {20, 7},  {38, 7},  {39, 7},  {40, 7},  {41, 7},  {21, 8},  {60, 8},  {71, 8},  {22, 8},
    {23, 8},  {24, 8},  {89, 8},  {25, 8},  {42, 8},  {43, 8},  {44, 8},  {45, 8},  {26, 9},  {62, 9},  {73, 9},
    {27, 9},  {28, 9},  {29, 9},  {30, 10}, {61, 10}, {72, 10}, {31, 10}, {32, 10}, {33, 10}, {34, 11}, {35, 12},
    {46, 15}, {47, 16}, {48, 17}, {36, 13}, {37, 14}, {49, 18}, {50, 19}, {51, 20}, {84, 22}, {85, 22}, {86, 22},
};

bool InSet(int32_t rule, std::initializer_list<int32_t> codes)
{
    for (int32_t c : codes)
        if (c == rule) return true;
    return false;
}

bool IsIdRule(int32_t r)
{
    return InSet(r, {0, 3, 6, 9, 12, 14, 17, 21, 26, 30, 34, 35, 36, 37, 46, 47, 48, 49, 50, 51, 74, 84});
}
bool IsReferenceRule(int32_t r) { return InSet(r, {1, 4, 7, 10, 13, 18, 19, 23, 25, 32, 75, 76, 79, 80, 81, 82, 83}); }
bool IsTypeRule(int32_t r) { return InSet(r, {2, 24, 29, 33, 89}); }
bool IsRelatedRule(int32_t r) { return InSet(r, {5, 8, 11, 20, 27, 28, 31, 77, 78, 87, 88}); }
bool IsMatchRule(int32_t r) { return (r >= 52 && r <= 73) || r == 85 || r == 86; }
bool IsColorRule(int32_t r) { return (r >= 52 && r <= 62) || r == 85; }

// IDs the rule's input type is not looked up for: the values are taken as they are.
bool NotLookedUp(int32_t type)
{
    return type == 0 || (type >= 13 && type <= 16) || (type >= 18 && type <= 20) || type == 25 || type == 26 ||
           (type >= 28 && type <= 30);
}

int32_t Slots(const int32_t* slots, int32_t n, int32_t* ids, int32_t capacity)
{
    int32_t count = 0;
    for (int32_t i = 0; i < n && count < capacity; ++i)
        if (slots[i] != 0) ids[count++] = slots[i];
    return count;
}

int32_t CurvePoints(int32_t curveId, const CurveRecord* curve, int32_t* ids, int32_t capacity)
{
    if (s_eval.hooks.curvePoints != nullptr) {
        const int32_t n = s_eval.hooks.curvePoints(curveId, ids, capacity);
        if (n >= 0) return n;
    }
    return Slots(curve->point, CURVE_POINT_SLOTS, ids, capacity);
}

int32_t SurfaceCurves(int32_t surfaceId, const SurfaceRecord* surface, int32_t* ids, int32_t capacity)
{
    if (s_eval.hooks.surfaceCurves != nullptr) {
        const int32_t n = s_eval.hooks.surfaceCurves(surfaceId, ids, capacity);
        if (n >= 0) return n;
    }
    if (surface->kind == SURF_SOLID_FACE) return 0;
    return Slots(surface->curve, 6, ids, capacity);
}

int32_t SolidList(bool curves, int32_t solidId, int32_t* ids, int32_t capacity)
{
    int32_t (*hook)(int32_t, int32_t*, int32_t) = curves ? s_eval.hooks.solidCurves : s_eval.hooks.solidSurfaces;
    if (hook == nullptr) return 0;
    const int32_t n = hook(solidId, ids, capacity);
    return n < 0 ? 0 : (n > capacity ? capacity : n);
}

// Node IDs of an element: its slots, then the nonzero nodes of its two node-list tables.
int32_t ElementNodes(const ElementRecord* e, int32_t* ids, int32_t capacity)
{
    int32_t count = Slots(e->node, ELEM_NODE_SLOTS, ids, capacity);
    for (int32_t table : {e->nodeListA, e->nodeListB}) {
        if (!Grp_IdValid(table)) continue;
        for (int32_t r = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, table, ID_MIN, 1);
             Grp_IdValid(r) && count < capacity; r = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_NEXT, table, r, 1)) {
            IdTableRecord row{};
            int32_t key = r;
            if (Db_Read(key, &row, table) && row.node != 0) ids[count++] = row.node;
        }
    }
    return count;
}

// The IDs an entity of the rule's output type references, for the reference rules.
int32_t ReferencedIds(int32_t rule, int32_t id, const GrpRecordBuffer* b, int32_t* ids, int32_t capacity, bool* skip)
{
    *skip = false;
    const uint8_t* p = b->bytes;
    switch (rule) {
    case 1: ids[0] = reinterpret_cast<const CsysRecord*>(p)->refCsys; return 1;
    case 4: ids[0] = reinterpret_cast<const PointRecord*>(p)->defCsys; return 1;
    case 18: ids[0] = reinterpret_cast<const NodeRecord*>(p)->defCsys; return 1;
    case 19: ids[0] = reinterpret_cast<const NodeRecord*>(p)->outCsys; return 1;
    case 7: {
        const CurveRecord* c = reinterpret_cast<const CurveRecord*>(p);
        int32_t n = Slots(c->point, CURVE_POINT_SLOTS, ids, capacity);
        GrpRecordBuffer spline;
        int32_t key = id;
        if (Db_RecordSize(DBT_BSPLINE_RECORD) <= GRP_RECORD_BUFFER &&
            Db_ReadBytes(DBT_BSPLINE_RECORD, key, spline.bytes, 0, 1)) {
            const BsplineRecord* s = reinterpret_cast<const BsplineRecord*>(spline.bytes);
            const int32_t count = s->count < 0 ? 0 : (s->count > BSPLINE_MAX_POINTS ? BSPLINE_MAX_POINTS : s->count);
            n += Slots(s->point, count, ids + n, capacity - n);
        }
        return n;
    }
    case 10: {
        const SurfaceRecord* s = reinterpret_cast<const SurfaceRecord*>(p);
        if (s->kind == SURF_SOLID_FACE) {
            if (s_eval.hooks.surfaceCurves == nullptr) return 0;
            const int32_t n = s_eval.hooks.surfaceCurves(id, ids, capacity);
            return n < 0 ? 0 : n;
        }
        if (s->kind == SURF_BOUNDARY) {
            GrpRecordBuffer boundary;
            int32_t key = id;
            if (Db_RecordSize(DBT_BOUNDARY) > GRP_RECORD_BUFFER ||
                !Db_ReadBytes(DBT_BOUNDARY, key, boundary.bytes, 0, 1))
                return 0;
            const BoundaryRecord* br = reinterpret_cast<const BoundaryRecord*>(boundary.bytes);
            int32_t n = 0;
            for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && br->curve[i] != 0 && n < capacity; ++i)
                ids[n++] = br->curve[i];
            return n;
        }
        return Slots(s->curve, 6, ids, capacity);
    }
    case 13: return Slots(reinterpret_cast<const VolumeRecord*>(p)->surface, 6, ids, capacity);
    case 23: {
        const ElementRecord* e = reinterpret_cast<const ElementRecord*>(p);
        const int32_t t = e->elemType & 0xFF;
        if (t == ELEM_PLOT_ONLY || t == ELEM_RIGID || t == ELEM_PLOT_PLANAR) {
            *skip = true;
            return 0;
        }
        ids[0] = e->property;
        return 1;
    }
    case 25: return ElementNodes(reinterpret_cast<const ElementRecord*>(p), ids, capacity);
    case 32: {
        const PropertyRecord* pr = reinterpret_cast<const PropertyRecord*>(p);
        if (Grp_TypeHasNoMaterial(pr->propType)) {
            *skip = true;
            return 0;
        }
        ids[0] = pr->material;
        return 1;
    }
    case 75:
    case 76: return SolidList(rule == 75, id, ids, capacity);
    case 79: ids[0] = reinterpret_cast<const PointRecord*>(p)->meshProperty; return 1;
    case 80: ids[0] = reinterpret_cast<const CurveRecord*>(p)->meshProperty; return 1;
    case 81: ids[0] = reinterpret_cast<const SurfaceRecord*>(p)->meshProperty; return 1;
    case 82:
    case 83: {
        SolidVolumeEntry entry{};
        int32_t key = id;
        if (!Db_Read(key, &entry, 1)) return 0;
        ids[0] = entry.meshProperty;
        return 1;
    }
    default: return 0;
    }
}

// Material of a property, 0 when it has none or cannot be read.
int32_t PropertyMaterial(int32_t propertyId)
{
    GrpRecordBuffer b;
    if (!Grp_ReadEntity(DBT_PROPERTY, propertyId, &b)) return 0;
    const PropertyRecord* p = reinterpret_cast<const PropertyRecord*>(b.bytes);
    return Grp_TypeHasNoMaterial(p->propType) ? 0 : p->material;
}

// Layer test of an entity whose record is at hand.
bool LayerOk(const GroupRecord* group, int32_t type, const GrpRecordBuffer* b)
{
    if (group == nullptr || group->layerMode == 0) return true;
    int32_t layer = 0;
    if (!Grp_EntityLayer(type, b, &layer)) return true;
    return Grp_LayerAllowed(group, type, 0, layer);
}

}  // namespace

void Grp_SetTopologyHooks(const GroupTopologyHooks* hooks)
{
    s_eval.hooks = hooks != nullptr ? *hooks : GroupTopologyHooks{};
}
void Grp_EvalReset() { s_eval = EvalState{}; }

bool Grp_Read(int32_t groupId, GroupRecord* group)
{
    std::memset(group, 0, sizeof *group);
    if (!Grp_IdValid(groupId)) return false;
    return Db_Read(groupId, group, 1);
}

bool Grp_Write(int32_t groupId, GroupRecord* group)
{
    if (!Grp_IdValid(groupId)) return false;
    return Db_Write(groupId, group, 1);
}

int32_t Grp_ActiveGroup()
{
    const ModelHeader* h = Db_Header();
    return h == nullptr ? 0 : h->activeId[DBT_GROUP];
}

bool Grp_LayerAllowed(const GroupRecord* group, int32_t entityType, int32_t id, int32_t layer)
{
    if (group == nullptr || group->layerMode == 0) return true;
    if (layer < 0) {
        switch (entityType) {
        case DBT_POINT:
        case DBT_CURVE:
        case DBT_SURFACE:
        case DBT_VOLUME:
        case DBT_NODE:
        case DBT_ELEMENT:
        case DBT_CSYS:
        case DBT_MATERIAL:
        case DBT_PROPERTY:
        case DBT_TEXT:
        case DBT_CONTACT_SEGMENT: break;
        default: return true;
        }
        GrpRecordBuffer b;
        if (!Grp_ReadEntity(entityType, id, &b) || !Grp_EntityLayer(entityType, &b, &layer)) return false;
    }
    const int32_t lo = group->layerMin, hi = group->layerMax;
    switch (group->layerMode) {
    case 1: return layer >= hi;
    case 2: return layer <= lo;
    case 3: return layer >= lo && layer <= hi;
    case 4: return layer < lo || layer > hi;
    case 5: return layer == lo;
    default: return false;
    }
}

bool Grp_ApplyIdToList(const GroupRecord* group, int32_t entityType, int32_t mode, int32_t outType, int32_t outSet,
                       int32_t id)
{
    if (!Grp_LayerAllowed(group, entityType, id, -1)) return true;
    return Grp_ApplyMode(outType, outSet, mode, id);
}

bool Grp_ApplyIdRangeRule(const GroupRecord* group, int32_t inputType, int32_t rangeType, int32_t rangeSet,
                          int32_t outType, int32_t outSet, int32_t rule)
{
    if (!Grp_IdValid(rangeSet)) return false;
    const int32_t layerType = Grp_RuleOutputType(rule);
    for (int32_t r = Db_NextId(0, rangeType, DB_SEEK_AT_OR_AFTER, rangeSet, ID_MIN, 1); Grp_IdValid(r);
         r = Db_NextId(0, rangeType, DB_SEEK_NEXT, rangeSet, r, 1)) {
        IdRangeRecord rec{};
        int32_t key = r;
        if (!Db_ReadAs(rangeType, key, &rec, rangeSet)) continue;
        const int32_t to = rec.to == 0 ? rec.from : rec.to;
        const int32_t step = rec.step < 1 ? 1 : rec.step;
        if (rec.from < 0 || to < rec.from) continue;
        const int32_t mode = rec.mode;
        if (NotLookedUp(inputType)) {
            for (int64_t v = rec.from; v <= to; v += step)
                if (!Grp_ApplyIdToList(group, layerType, mode, outType, outSet, static_cast<int32_t>(v))) return false;
            continue;
        }
        int64_t v = rec.from;
        if (inputType == DBT_CSYS) {  // the built-in systems have no records
            for (; v <= 2 && v <= to; v += step)
                if (!Grp_ApplyIdToList(group, layerType, mode, outType, outSet, static_cast<int32_t>(v))) return false;
        }
        if (v > to) continue;
        if (v < ID_MIN) v += step * ((ID_MIN - v + step - 1) / step);
        for (int32_t id = Db_NextId(0, inputType, DB_SEEK_AT_OR_AFTER, 1, static_cast<int32_t>(v), step);
             Grp_IdValid(id) && id <= to; id = Db_NextId(0, inputType, DB_SEEK_NEXT, 1, id, step))
            if (!Grp_ApplyIdToList(group, layerType, mode, outType, outSet, id)) return false;
    }
    return true;
}

bool Grp_ApplyAttributeRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType,
                            int32_t outSet, int32_t rule)
{
    if (!IsReferenceRule(rule)) return false;
    GrpSelection sel;
    if (!Grp_EvalSelection(Grp_RuleInputType(rule), rangeType, rangeSet, &sel)) return false;
    if (sel.state.empty()) return true;
    const int32_t walkType = Grp_RuleOutputType(rule);
    const bool csysRef = Grp_RuleInputType(rule) == DBT_CSYS;
    GrpRecordBuffer b;
    int32_t refs[MAX_REFS];
    GrpBitsBatch out(outType, outSet);
    // Elements are read only up to their layer: the fields these rules look at.
    const int32_t length = walkType == DBT_ELEMENT ? static_cast<int32_t>(offsetof(ElementRecord, layer) + 4) : 0;
    for (int32_t id = 0; Grp_ReadNextEntity(walkType, &id, &b, length);) {
        if (!LayerOk(group, walkType, &b)) continue;
        bool skip = false;
        const int32_t n = ReferencedIds(rule, id, &b, refs, MAX_REFS, &skip);
        if (skip) continue;
        // An excluded reference wins over any added one, whatever their order.
        int32_t result = -1;
        for (int32_t i = 0; i < n && result != 0; ++i) {
            if (refs[i] == 0 && !csysRef) continue;
            const int32_t state = sel.Find(refs[i]);
            if (state >= 0) result = state;
        }
        if (result >= 0 && !out.Apply(result == 1 ? IDRANGE_ADD : IDRANGE_EXCLUDE, id)) return false;
    }
    return out.Flush();
}

bool Grp_ApplyElementMaterialRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType,
                                  int32_t outSet, int32_t rule)
{
    if (rule != GRULE_ELEM_MATERIAL) return false;
    GrpSelection sel;
    if (!Grp_EvalSelection(DBT_MATERIAL, rangeType, rangeSet, &sel)) return false;
    if (sel.state.empty()) return true;
    GrpRecordBuffer b;
    GrpBitsBatch out(outType, outSet);
    for (int32_t id = 0; Grp_ReadNextEntity(DBT_ELEMENT, &id, &b);) {
        if (!LayerOk(group, DBT_ELEMENT, &b)) continue;
        const ElementRecord* e = reinterpret_cast<const ElementRecord*>(b.bytes);
        if (Grp_TypeHasNoMaterial(e->elemType)) continue;
        GrpRecordBuffer pb;
        if (!Grp_ReadEntity(DBT_PROPERTY, e->property, &pb)) continue;
        const int32_t state = sel.Find(reinterpret_cast<const PropertyRecord*>(pb.bytes)->material);
        if (state < 0) continue;
        if (!out.Apply(state == 1 ? IDRANGE_ADD : IDRANGE_EXCLUDE, id)) return false;
    }
    return out.Flush();
}

bool Grp_ApplyTypeRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType, int32_t outSet,
                       int32_t rule)
{
    if (!IsTypeRule(rule)) return false;
    GrpSelection sel;
    if (!Grp_EvalSelection(0, rangeType, rangeSet, &sel)) return false;
    if (sel.state.empty()) return true;
    const int32_t walkType = Grp_RuleOutputType(rule);
    GrpRecordBuffer b;
    GrpBitsBatch out(outType, outSet);
    for (int32_t id = 0; Grp_ReadNextEntity(walkType, &id, &b);) {
        if (!LayerOk(group, walkType, &b)) continue;
        int32_t value = 0;
        switch (rule) {
        case 2: value = reinterpret_cast<const CsysRecord*>(b.bytes)->kind + 1; break;
        case 24: value = reinterpret_cast<const ElementRecord*>(b.bytes)->elemType & 0xFF; break;
        case 29: value = reinterpret_cast<const MaterialRecord*>(b.bytes)->matlType + 1; break;
        case 33: value = reinterpret_cast<const PropertyRecord*>(b.bytes)->propType & 0xFF; break;
        default: value = reinterpret_cast<const ElementRecord*>(b.bytes)->topology + 1; break;
        }
        const int32_t state = sel.Find(value);
        if (state < 0) continue;
        if (!out.Apply(state == 1 ? IDRANGE_ADD : IDRANGE_EXCLUDE, id)) return false;
    }
    return out.Flush();
}

bool Grp_ApplyMatchRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType, int32_t outSet,
                        int32_t rule)
{
    if (!IsMatchRule(rule)) return false;
    const int32_t type = Grp_RuleInputType(rule);
    const bool color = IsColorRule(rule);
    GrpSelection sel;
    if (!Grp_EvalSelection(type, rangeType, rangeSet, &sel)) return false;
    if (sel.state.empty()) return true;
    // The colours (layers) the selected entities carry; excluded as soon as one excluded entity has it.
    GrpSelection values;
    GrpRecordBuffer b;
    for (const auto& [id, state] : sel.state) {
        if (!Grp_ReadEntity(type, id, &b)) continue;
        int32_t v = 0;
        if (!(color ? Grp_EntityColor(type, &b, &v) : Grp_EntityLayer(type, &b, &v))) continue;
        auto it = values.state.find(v);
        if (it == values.state.end()) values.state.emplace(v, state);
        else if (it->second != 0) it->second = state;
    }
    GrpBitsBatch out(outType, outSet);
    for (int32_t id = 0; Grp_ReadNextEntity(type, &id, &b);) {
        if (!LayerOk(group, type, &b)) continue;
        int32_t v = 0;
        if (!(color ? Grp_EntityColor(type, &b, &v) : Grp_EntityLayer(type, &b, &v))) continue;
        const int32_t state = values.Find(v);
        if (state < 0) continue;
        if (!out.Apply(state == 1 ? IDRANGE_ADD : IDRANGE_EXCLUDE, id)) return false;
    }
    return out.Flush();
}

bool Grp_ApplyGeometryMeshRule(const GroupRecord* group, int32_t rangeType, int32_t rangeSet, int32_t outType,
                               int32_t outSet, int32_t rule)
{
    if (rule < GRULE_NODE_ON_POINT || rule > GRULE_ELEM_IN_SOLID) return false;
    const int32_t geomType = Grp_RuleInputType(rule);
    const bool nodes = rule <= GRULE_NODE_IN_SOLID;
    const int32_t memberType = nodes ? DBT_NODE : DBT_ELEMENT;
    GrpSelection sel;
    if (!Grp_EvalSelection(geomType, rangeType, rangeSet, &sel)) return false;
    if (sel.state.empty()) return true;
    GrpScratchSets scratch;
    const int32_t bits = scratch.Take(outType, outSet + 1);
    if (bits == 0) return false;
    for (const auto& [geomId, state] : sel.state) {
        Db_DeleteSet(outType, bits);
        IdList_Reserve(outType, bits);
        if (nodes) IdList_CollectGeomLinks(geomType, geomId, outType, bits, true, true, false);
        else IdList_CollectGeomElements(geomType, geomId, outType, bits, true, true, true);
        for (int32_t m = IdList_Next(outType, bits, -1); Grp_IdValid(m); m = IdList_Next(outType, bits, m)) {
            if (!Grp_ApplyIdToList(group, memberType, state == 1 ? IDRANGE_ADD : IDRANGE_EXCLUDE, outType, outSet, m))
                return false;
        }
    }
    return true;
}

bool Grp_CollectRelated(const GroupRecord* group, int32_t inputType, int32_t rangeType, int32_t rangeSet,
                        int32_t outType, int32_t outSet, int32_t rule)
{
    GrpSelection sel;
    if (!Grp_EvalSelection(inputType, rangeType, rangeSet, &sel)) return false;
    if (sel.state.empty()) return true;
    if (!IsRelatedRule(rule)) return false;
    IdList_Reserve(outType, outSet);
    GrpRecordBuffer b;
    int32_t ids[MAX_REFS];
    for (const auto& [id, state] : sel.state) {
        if (!Grp_ReadEntity(inputType, id, &b)) continue;
        int32_t n = 0, relatedType = DBT_NODE;
        const uint8_t* p = b.bytes;
        switch (rule) {
        case 5:
            n = CurvePoints(id, reinterpret_cast<const CurveRecord*>(p), ids, MAX_REFS);
            relatedType = DBT_POINT;
            break;
        case 8:
            n = SurfaceCurves(id, reinterpret_cast<const SurfaceRecord*>(p), ids, MAX_REFS);
            relatedType = DBT_CURVE;
            break;
        case 11:
            n = Slots(reinterpret_cast<const VolumeRecord*>(p)->surface, 6, ids, MAX_REFS);
            relatedType = DBT_SURFACE;
            break;
        case 20:
            n = ElementNodes(reinterpret_cast<const ElementRecord*>(p), ids, MAX_REFS);
            relatedType = DBT_NODE;
            break;
        case 27: {
            const PropertyRecord* pr = reinterpret_cast<const PropertyRecord*>(p);
            if (!Grp_TypeHasNoMaterial(pr->propType) && pr->material != 0) ids[n++] = pr->material;
            relatedType = DBT_MATERIAL;
            break;
        }
        case 28:
        case 31: {
            const ElementRecord* e = reinterpret_cast<const ElementRecord*>(p);
            const int32_t t = e->elemType & 0xFF;
            relatedType = rule == 28 ? DBT_MATERIAL : DBT_PROPERTY;
            if (t == ELEM_PLOT_ONLY || t == ELEM_RIGID || t == ELEM_PLOT_PLANAR) break;
            if (rule == 31) {
                if (e->property != 0) ids[n++] = e->property;
            } else {
                const int32_t m = PropertyMaterial(e->property);
                if (m != 0) ids[n++] = m;
            }
            break;
        }
        case 77:
            n = SolidList(true, id, ids, MAX_REFS);
            relatedType = DBT_CURVE;
            break;
        case 78:
            n = SolidList(false, id, ids, MAX_REFS);
            relatedType = DBT_SURFACE;
            break;
        case 87: {
            const NodeRecord* nd = reinterpret_cast<const NodeRecord*>(p);
            if (nd->outCsys > 2) ids[n++] = nd->outCsys;
            if (nd->defCsys > 2) ids[n++] = nd->defCsys;
            relatedType = DBT_CSYS;
            break;
        }
        case 88: {
            const PointRecord* pt = reinterpret_cast<const PointRecord*>(p);
            if (pt->defCsys >= 3) ids[n++] = pt->defCsys;
            relatedType = DBT_CSYS;
            break;
        }
        default: break;
        }
        for (int32_t i = 0; i < n; ++i) {
            if (!Grp_ApplyIdToList(group, relatedType, state == 1 ? IDRANGE_ADD : IDRANGE_EXCLUDE, outType, outSet,
                                   ids[i]))
                return false;
        }
    }
    return true;
}

bool Grp_ApplyRule(const GroupRecord* group, int32_t rule, int32_t rangeType, int32_t rangeSet, int32_t outType,
                   int32_t outSet)
{
    if (rule < 0 || rule >= GRULE_NONE || rule == GRULE_UNUSED_15 || rule == GRULE_UNUSED_16) return true;
    if (IsIdRule(rule))
        return Grp_ApplyIdRangeRule(group, Grp_RuleInputType(rule), rangeType, rangeSet, outType, outSet, rule);
    if (IsReferenceRule(rule)) return Grp_ApplyAttributeRule(group, rangeType, rangeSet, outType, outSet, rule);
    if (IsTypeRule(rule)) return Grp_ApplyTypeRule(group, rangeType, rangeSet, outType, outSet, rule);
    if (IsRelatedRule(rule))
        return Grp_CollectRelated(group, Grp_RuleInputType(rule), rangeType, rangeSet, outType, outSet, rule);
    if (rule == GRULE_ELEM_MATERIAL)
        return Grp_ApplyElementMaterialRule(group, rangeType, rangeSet, outType, outSet, rule);
    if (rule >= GRULE_NODE_ON_POINT && rule <= GRULE_ELEM_IN_SOLID)
        return Grp_ApplyGeometryMeshRule(group, rangeType, rangeSet, outType, outSet, rule);
    if (IsMatchRule(rule)) return Grp_ApplyMatchRule(group, rangeType, rangeSet, outType, outSet, rule);
    return true;
}

bool Grp_EvaluateRule(int32_t rule, int32_t category, GroupRecord* group, int32_t listType)
{
    if (rule < 0 || rule >= GROUP_RULES) return true;
    if (category < 0 || category >= GROUP_CATEGORIES) return false;
    if (group->ruleSet[rule] == 0) return true;
    if (group->listSet[category] == 0) {
        const int32_t set = Db_NextSet(1, listType, DB_SEEK_AT_OR_AFTER, ID_MIN);
        if (!Grp_IdValid(set)) return false;
        group->listSet[category] = set;
    }
    IdList_Reserve(listType, group->listSet[category]);
    return Grp_ApplyRule(group, rule, DBT_GROUP_RULE, group->ruleSet[rule], listType, group->listSet[category]);
}

bool Grp_CheckGroup(int32_t groupId, const GroupRecord* g)
{
    for (int32_t k = 0; k < GROUP_RULES; ++k) {
        const int32_t set = g->ruleSet[k];
        if (set == 0) continue;
        if (!Grp_IdValid(set)) {
            Msg_Print(MSGF_ERROR, MSG_GRP_BAD_SET, static_cast<long>(groupId), static_cast<long>(set));
            return false;
        }
        if (k == GRULE_UNUSED_15 || k == GRULE_UNUSED_16) continue;
        for (int32_t r = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_AT_OR_AFTER, set, ID_MIN, 1); Grp_IdValid(r);
             r = Db_NextId(0, DBT_GROUP_RULE, DB_SEEK_NEXT, set, r, 1)) {
            IdRangeRecord rec{};
            int32_t key = r;
            if (!Db_Read(key, &rec, set)) continue;
            const bool ok = rec.from >= 0 && rec.from <= ID_MAX && rec.to >= 0 && rec.to <= ID_MAX &&
                            (rec.to == 0 || rec.to >= rec.from) && rec.step >= 1 && rec.mode >= -1 && rec.mode <= 1;
            if (!ok) {
                Msg_Print(MSGF_ERROR, MSG_GRP_BAD_RULE, static_cast<long>(groupId), static_cast<long>(k),
                          static_cast<long>(r));
                return false;
            }
        }
    }
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        if (g->listSet[c] != 0 && !Grp_IdValid(g->listSet[c])) {
            Msg_Print(MSGF_ERROR, MSG_GRP_BAD_SET, static_cast<long>(groupId), static_cast<long>(g->listSet[c]));
            return false;
        }
    }
    for (int32_t i = 0; i < 6; ++i) {
        if (g->planeOn[i] == 0) continue;
        const double* p = g->planePoint[i];
        const double* n = g->planeNormal[i];
        bool finite = true;
        for (int32_t k = 0; k < 3; ++k) finite = finite && std::isfinite(p[k]) && std::isfinite(n[k]);
        if (!finite || !(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]) > 1e-15)) {
            Msg_Print(MSGF_ERROR, MSG_GRP_BAD_PLANE, static_cast<long>(groupId), static_cast<long>(i + 1));
            return false;
        }
    }
    if (g->coordClipOn != 0 && (!std::isfinite(g->clipMin) || !std::isfinite(g->clipMax))) {
        Msg_Print(MSGF_ERROR, MSG_GRP_BAD_PLANE, static_cast<long>(groupId), 0L);
        return false;
    }
    return true;
}

namespace {

// Whether two lists hold the same records (a set of 0 holds none).
bool Grp_SameList(int32_t typeA, int32_t setA, int32_t typeB, int32_t setB)
{
    std::vector<std::pair<int32_t, IdBitsRecord>> a;
    if (setA != 0) {
        for (int32_t id : Db_Ids(typeA, setA)) {
            IdBitsRecord r{};
            int32_t key = id;
            if (Db_ReadAs(typeA, key, &r, setA)) a.push_back({id, r});
        }
    }
    size_t n = 0;
    if (setB != 0) {
        for (int32_t id : Db_Ids(typeB, setB)) {
            IdBitsRecord r{};
            int32_t key = id;
            if (!Db_ReadAs(typeB, key, &r, setB)) continue;
            if (n >= a.size() || a[n].first != id || a[n].second.member != r.member || a[n].second.exclude != r.exclude)
                return false;
            n++;
        }
    }
    return n == a.size();
}

// The scratch bit lists of an evaluation, deleted when it ends.
struct EvalScratch {
    GroupRecord* g;
    ~EvalScratch()
    {
        for (int32_t c = 0; c < GROUP_CATEGORIES; ++c)
            if (g->listSet[c] != 0) Db_DeleteSet(DBT_ID_BITS, g->listSet[c]);
    }
};

}  // namespace

bool Grp_Evaluate(int32_t groupId, uint8_t force, uint8_t* evaluated)
{
    uint8_t dummy = 0;
    if (evaluated == nullptr) evaluated = &dummy;
    *evaluated = 0;
    GroupRecord g;
    if (!Grp_Read(groupId, &g)) return true;
    if (g.evalFlags == 0 && force == 0) return true;
    // Everything evaluation reads is checked first, so a bad record leaves the group as it was.
    if (!Grp_CheckGroup(groupId, &g)) return false;
    Msg_Print(MSGF_HILITE, MSG_GRP_EVALUATING, Shell_EntityTypeName(DBT_GROUP), static_cast<long>(groupId));
    *evaluated = 1;
    // The members are found into scratch bit lists first; the group's own lists are written only
    // where they differ, so that an evaluation that finds what the group holds changes nothing in
    // the model (and leaves no step for Undo).
    GroupRecord s = g;
    for (int32_t& set : s.listSet) set = 0;
    const EvalScratch scratch{&s};
    if (!Grp_ApplyClipping(&s, DBT_ID_BITS)) {
        // The lists cannot be trusted: the record names none, and the next use evaluates again.
        for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
            if (g.listSet[c] != 0) Db_DeleteSet(DBT_GROUP_LIST, g.listSet[c]);
            g.listSet[c] = 0;
        }
        g.evalFlags = static_cast<uint8_t>((g.evalFlags & GRP_EVAL_ALWAYS) | GRP_EVAL_PENDING);
        Grp_Write(groupId, &g);
        return false;
    }
    bool rulesOk = true;
    for (const RuleStep& step : kOrder) {
        if (!Grp_EvaluateRule(step.rule, step.category, &s, DBT_ID_BITS)) {
            rulesOk = false;
            break;
        }
    }
    const GroupRecord before = g;
    for (int32_t c = 0; c < GROUP_CATEGORIES; ++c) {
        if (s.listSet[c] != 0 && IdList_Count(DBT_ID_BITS, s.listSet[c], Grp_CategoryToType(c), false) <= 0) {
            Db_DeleteSet(DBT_ID_BITS, s.listSet[c]);
            s.listSet[c] = 0;
        }
        if (Grp_SameList(DBT_GROUP_LIST, g.listSet[c], DBT_ID_BITS, s.listSet[c])) continue;
        if (g.listSet[c] != 0) Db_DeleteSet(DBT_GROUP_LIST, g.listSet[c]);
        if (s.listSet[c] == 0) {
            g.listSet[c] = 0;
            continue;
        }
        if (g.listSet[c] == 0) g.listSet[c] = Db_NextSet(1, DBT_GROUP_LIST, DB_SEEK_AT_OR_AFTER, ID_MIN);
        if (!Grp_IdValid(g.listSet[c]) || !Db_CopySet(DBT_ID_BITS, s.listSet[c], DBT_GROUP_LIST, g.listSet[c])) {
            g.listSet[c] = 0;
            rulesOk = false;
        }
    }
    // A rule that failed part way leaves the group to be evaluated again.
    g.evalFlags = static_cast<uint8_t>(g.evalFlags & GRP_EVAL_ALWAYS);
    if (!rulesOk) g.evalFlags |= GRP_EVAL_PENDING;
    const bool written = std::memcmp(&before, &g, sizeof g) == 0 || Grp_Write(groupId, &g);
    return written && rulesOk;
}

int32_t Grp_SolidTopology(bool curves, int32_t ownerType, int32_t id, int32_t* ids, int32_t capacity)
{
    if (ownerType == DBT_SOLID) return SolidList(curves, id, ids, capacity);
    GrpRecordBuffer b;
    if (!Grp_ReadEntity(DBT_VOLUME, id, &b)) return 0;
    int32_t surfaces[6];
    const int32_t n = Slots(reinterpret_cast<const VolumeRecord*>(b.bytes)->surface, 6, surfaces, 6);
    if (!curves) {
        const int32_t count = n < capacity ? n : capacity;
        for (int32_t i = 0; i < count; ++i) ids[i] = surfaces[i];
        return count;
    }
    int32_t count = 0;
    for (int32_t i = 0; i < n; ++i) {
        GrpRecordBuffer sb;
        if (!Grp_ReadEntity(DBT_SURFACE, surfaces[i], &sb)) continue;
        int32_t found[MAX_REFS];
        const int32_t m = SurfaceCurves(surfaces[i], reinterpret_cast<const SurfaceRecord*>(sb.bytes), found, MAX_REFS);
        for (int32_t k = 0; k < m && count < capacity; ++k) {
            bool seen = false;
            for (int32_t j = 0; j < count && !seen; ++j) seen = ids[j] == found[k];
            if (!seen) ids[count++] = found[k];
        }
    }
    return count;
}
