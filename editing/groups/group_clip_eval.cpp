// The clipping step of group evaluation: nodes, points, coordinate systems and model texts kept by
// the coordinate range and the planes, and the categories derived from them.
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/records/csys_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/text_record.h"
#include "core/util/csys_transform.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_internal.h"

namespace {

// Adds to a group what its coordinate range and planes let through, then what hangs on it.
// Grp_ApplyClipping first tests entities that have a position of their own, then turns each
// resulting member list into scratch ranges that feed the next category through
// Grp_FillDerivedCategory. Points lead to curves, surfaces and volumes, nodes lead to elements,
// and these lead to materials, properties, loads and constraints. The order therefore matters: a
// range list must be made after its category is filled. Results gather in the listSet fields of
// the group record passed in.
constexpr double PLANE_TOLERANCE = 1e-8;

bool EnsureList(GroupRecord* g, int32_t category, int32_t listType)
{
    // A category that already has a list keeps it, so clipping adds to earlier members. Set 0
    // stands for no list.
    if (g->listSet[category] == 0) {
        const int32_t set = Db_NextSet(1, listType, DB_SEEK_AT_OR_AFTER, ID_MIN);
        if (!Grp_IdValid(set)) return false;
        g->listSet[category] = set;
    }
    return IdList_Reserve(listType, g->listSet[category]);
}

// The type must be the one the buffer was read as, since the bytes are reinterpreted without a
// check.
bool Position(int32_t type, const GrpRecordBuffer* b, double* x, double* y, double* z)
{
    switch (type) {
    case DBT_NODE: {
        const NodeRecord* n = reinterpret_cast<const NodeRecord*>(b->bytes);
        *x = n->x, *y = n->y, *z = n->z;
        return true;
    }
    case DBT_POINT: {
        const PointRecord* p = reinterpret_cast<const PointRecord*>(b->bytes);
        *x = p->x, *y = p->y, *z = p->z;
        return true;
    }
    case DBT_CSYS: {
        const CsysRecord* c = reinterpret_cast<const CsysRecord*>(b->bytes);
        *x = c->origin[0], *y = c->origin[1], *z = c->origin[2];
        return true;
    }
    case DBT_TEXT: {
        const TextRecord* t = reinterpret_cast<const TextRecord*>(b->bytes);
        // Only texts marked as model text have a place in the model to clip by; others are passed
        // over.
        if (t->modelText == 0) return false;
        *x = t->origin[0], *y = t->origin[1], *z = t->origin[2];
        return true;
    }
    default: return false;
    }
}

// Adds every entity of the type that lies in the clipped region to the category's list.
bool ClipPositions(GroupRecord* g, int32_t type, int32_t category, int32_t firstId, int32_t listType)
{
    GrpRecordBuffer b;
    for (int32_t id = Db_NextId(0, type, DB_SEEK_AT_OR_AFTER, 1, firstId, 1); Grp_IdValid(id);
         id = Grp_NextEntity(type, id)) {
        // Entities that cannot be read or placed are skipped; only trouble with the member list
        // ends the scan as a failure.
        if (!Grp_ReadEntity(type, id, &b)) continue;
        double x = 0, y = 0, z = 0;
        if (!Position(type, &b, &x, &y, &z)) continue;
        // The list is made before the filters run, so a category whose entities are all turned
        // away can end with an empty list.
        if (!EnsureList(g, category, listType)) return false;
        int32_t layer = 0;
        if (!Grp_EntityLayer(type, &b, &layer) || !Grp_LayerAllowed(g, type, id, layer)) continue;
        // Both clips must let the position through; one that is switched off lets everything
        // through.
        if (!Grp_CoordClipAllows(g, x, y, z) || !Grp_PlaneClipAllows(g, x, y, z)) continue;
        if (!IdList_Add(listType, g->listSet[category], id)) return false;
    }
    return true;
}

// The members of a category as a scratch range list; 0 when it has none.
int32_t RangesOf(GroupRecord* g, int32_t category, GrpScratchSets* scratch, int32_t listType)
{
    // A result of 0 also covers a scratch set that could not be had or filled.
    // Grp_FillDerivedCategory takes 0 as nothing to derive from.
    if (g->listSet[category] == 0) return 0;
    const int32_t set = scratch->Take(DBT_ID_RANGES);
    if (set == 0) return 0;
    if (!IdList_ToRanges(listType, g->listSet[category], DBT_ID_RANGES, set, IDRANGE_ADD)) {
        scratch->Release(DBT_ID_RANGES, set);
        return 0;
    }
    return set;
}

}  // namespace

bool Grp_CoordClipAllows(const GroupRecord* g, double x, double y, double z)
{
    if (g->coordClipOn == 0) return true;
    // The coordinates are parameters by value, so the change into the clipping system stays local.
    // System 0 means the global coordinates are used as they are.
    if (g->clipCsys > 0) Csys_PointFromGlobal(g->clipCsys, &x, &y, &z);
    double v;
    switch (g->clipAxis) {
    case 0: v = x; break;
    case 1: v = y; break;
    case 2: v = z; break;
    default: return false;
    }
    // Limits count as allowed in every mode. With limits 2 and 5, the value 3 fails only mode 2,
    // and 6 fails modes 0 and 3. An unknown mode allows everything, whereas an unknown axis above
    // allows nothing.
    switch (g->clipMode) {
    case 0: return v <= g->clipMax;
    case 1: return v >= g->clipMin;
    case 2: return v <= g->clipMin || v >= g->clipMax;
    case 3: return v >= g->clipMin && v <= g->clipMax;
    default: return true;
    }
}

bool Grp_PlaneClipAllows(const GroupRecord* g, double x, double y, double z)
{
    bool any = false;
    for (int32_t i = 0; i < 6; ++i) {
        if (g->planeOn[i] == 0) continue;
        any = true;
        double v[3] = {x - g->planePoint[i][0], y - g->planePoint[i][1], z - g->planePoint[i][2]};
        // Normalizing makes the test depend on direction, not distance: for a plane through the
        // origin with normal (1, 0, 0), the point (3, 4, 0) becomes (0.6, 0.8, 0) and d is 0.6, so
        // side 0 fails.
        Vec_Normalize(&v[0], &v[1], &v[2], true);
        const double d = Vec_Dot(v, g->planeNormal[i]);
        const bool fails = g->planeSide[i] == 0 ? d > PLANE_TOLERANCE : d < -PLANE_TOLERANCE;
        // One failed plane settles the answer: the point lies outside the region, which is wanted
        // only when planeClipOutside is set.
        if (fails) return g->planeClipOutside != 0;
    }
    // Here no active plane has failed, so the point is inside all of them and is kept unless the
    // outside is wanted. Without active planes everything is kept.
    return !any || g->planeClipOutside == 0;
}

bool Grp_FillDerivedCategory(GroupRecord* g, int32_t category, int32_t rangeType, int32_t rangeSet, int32_t rule,
                             bool reference, bool related, int32_t listType)
{
    // An absent or empty input is no error, and it leaves the category's list untouched.
    if (rangeSet == 0 || !Grp_IdValid(Db_NextId(0, rangeType, DB_SEEK_AT_OR_AFTER, rangeSet, ID_MIN, 1))) return true;
    if (category < 0 || category >= GROUP_CATEGORIES) return false;
    if (!EnsureList(g, category, listType)) return false;
    const int32_t out = g->listSet[category];
    bool ok;
    // The reference flag takes precedence over related; with neither set, the input IDs go through
    // the plain ID range rule.
    if (reference) ok = Grp_ApplyAttributeRule(g, rangeType, rangeSet, listType, out, rule);
    else if (related) ok = Grp_CollectRelated(g, Grp_RuleInputType(rule), rangeType, rangeSet, listType, out, rule);
    else ok = Grp_ApplyIdRangeRule(g, Grp_RuleInputType(rule), rangeType, rangeSet, listType, out, rule);
    // An empty list is deleted and its field cleared, so that 0 goes on meaning no members. This
    // happens even if the rule failed, and the failure is still returned.
    if (IdList_Count(listType, out, Grp_CategoryToType(category), false) <= 0) {
        Db_DeleteSet(listType, out);
        g->listSet[category] = 0;
    }
    return ok;
}

bool Grp_ApplyClipping(GroupRecord* g, int32_t listType)
{
    bool planes = false;
    for (uint8_t on : g->planeOn) planes = planes || on != 0;
    // With neither kind of clipping active the group stays as it was, instead of taking in the
    // whole model.
    if (g->coordClipOn == 0 && !planes) return true;
    // Coordinate systems are scanned from ID 3, so those with IDs 1 and 2 are never added by this
    // step.
    if (!ClipPositions(g, DBT_NODE, GCAT_NODE, ID_MIN, listType) ||
        !ClipPositions(g, DBT_POINT, GCAT_POINT, ID_MIN, listType) || !ClipPositions(g, DBT_CSYS, GCAT_CSYS, 3, listType) ||
        !ClipPositions(g, DBT_TEXT, GCAT_TEXT, ID_MIN, listType))
        return false;
    GrpScratchSets scratch;
    // Ranges are taken from the whole list, so members that were there before clipping lead to
    // derived entities too.
    const int32_t points = RangesOf(g, GCAT_POINT, &scratch, listType);
    if (!Grp_FillDerivedCategory(g, GCAT_CURVE, DBT_ID_RANGES, points, GRULE_CURVE_USING_POINT, true, false, listType))
        return false;
    const int32_t curves = RangesOf(g, GCAT_CURVE, &scratch, listType);
    if (!Grp_FillDerivedCategory(g, GCAT_SURFACE, DBT_ID_RANGES, curves, GRULE_SURFACE_USING_CURVE, true, false, listType))
        return false;
    const int32_t surfaces = RangesOf(g, GCAT_SURFACE, &scratch, listType);
    if (!Grp_FillDerivedCategory(g, GCAT_VOLUME, DBT_ID_RANGES, surfaces, GRULE_VOLUME_USING_SURFACE, true, false, listType))
        return false;
    const int32_t nodes = RangesOf(g, GCAT_NODE, &scratch, listType);
    if (!Grp_FillDerivedCategory(g, GCAT_ELEMENT, DBT_ID_RANGES, nodes, GRULE_ELEM_USING_NODE, true, false, listType))
        return false;
    const int32_t elements = RangesOf(g, GCAT_ELEMENT, &scratch, listType);
    struct Derived {
        int32_t category, ranges, rule;
        bool related;
    };
    // By now all the range lists exist, so these rows do not depend on one another. Materials and
    // properties are collected as related to the elements; the other rows pass their ranges on as
    // ID rules.
    const Derived steps[] = {
        {GCAT_MATERIAL, elements, GRULE_MATL_ON_ELEMENT, true},
        {GCAT_PROPERTY, elements, GRULE_PROP_ON_ELEMENT, true},
        {GCAT_NODAL_LOAD, nodes, GRULE_LOAD_NODAL, false},
        {GCAT_ELEM_LOAD, elements, GRULE_LOAD_ELEMENTAL, false},
        {GCAT_POINT_LOAD, points, GRULE_LOAD_POINT, false},
        {GCAT_CURVE_LOAD, curves, GRULE_LOAD_CURVE, false},
        {GCAT_SURFACE_LOAD, surfaces, GRULE_LOAD_SURFACE, false},
        {GCAT_NODAL_CONSTRAINT, nodes, GRULE_CONSTRAINT_NODAL, false},
        {GCAT_CONSTRAINT_EQ, nodes, GRULE_CONSTRAINT_EQ, false},
        {GCAT_POINT_CONSTRAINT, points, GRULE_CONSTRAINT_POINT, false},
        {GCAT_CURVE_CONSTRAINT, curves, GRULE_CONSTRAINT_CURVE, false},
        {GCAT_SURFACE_CONSTRAINT, surfaces, GRULE_CONSTRAINT_SURFACE, false},
    };
    for (const Derived& d : steps)
        if (!Grp_FillDerivedCategory(g, d.category, DBT_ID_RANGES, d.ranges, d.rule, false, d.related, listType))
            return false;
    return true;
}
