// Delete All and the two composite deletions other commands use: elements with the nodes,
// properties and materials only they used, and a curve with the points only it used.
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "editing/delete/del_delete.h"
#include "editing/groups/group_eval.h"
#include "editing/update/update_database.h"
#include "entities/entity_hooks.h"
#include "solids/binding/solid_bodies.h"
#include "core/display.h"

namespace {

// Delete All walks the range of entity type codes and clears whole types according to the part
// PartOf assigns them, then repairs geometry that named deleted properties. The two composite
// deletions instead note what the elements or the curve refer to, delete those first and then try
// the things they referred to. That order matters in both: the references can be read only while
// their owner exists, and the owner must be gone before what it used is tried.
constexpr int32_t ASK_DELETE_GEOMETRY = 15141;
constexpr int32_t ASK_DELETE_MODEL = 15142;
constexpr int32_t ASK_DELETE_BOTH = 15143;
constexpr int32_t FIRST_DELETED_TYPE = 3;
constexpr int32_t LAST_DELETED_TYPE = 59;
constexpr int32_t RULE_ELEMENT_NODES = 20;
constexpr int32_t RULE_ELEMENT_MATERIALS = 28;
constexpr int32_t RULE_ELEMENT_PROPERTIES = 31;
constexpr int32_t CURVE_MESH_ATTRIBUTE_BYTES = 96;  // property, orientation and offsets
constexpr int32_t SURFACE_MESH_ATTRIBUTE_BYTES = 16;

// Coordinate systems have a part of their own because their deletion depends on whether the model
// has points.
enum Part { PART_GEOMETRY, PART_NEVER, PART_CSYS, PART_MODEL };

Part PartOf(int32_t type)
{
    switch (type) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 32:
    case 38:
    case 39:
    case 40:
    case 41:
    case 42:
    case 43:
    case 44:
    case 53:
    case 55:
    case 56: return PART_GEOMETRY;
    // These types survive Delete All whatever is chosen. Layers (33), views (22) and groups (24)
    // are among them and go only through other commands, such as their own menu rows.
    case 21:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 27:
    case 31:
    case 33:
    case 46:
    case 47:
    case 48:
    case 54: return PART_NEVER;
    case DBT_CSYS: return PART_CSYS;
    // A type code without a case above counts as model data, so a new type that should be kept
    // needs a case.
    default: return PART_MODEL;
    }
}

// Runs change on every record of a type and writes back only those for which it returns true.
template <typename T, typename F> void RewriteEach(int32_t type, F change)
{
    for (int32_t id : Db_Ids(type)) {
        T r;
        std::memset(&r, 0, sizeof r);
        int32_t at = id;
        if (!Db_ReadBytes(type, at, &r, DB_ALL_RECORD) || !change(&r)) continue;
        // Set again so that the write goes to this record whatever the read left in the variable.
        at = id;
        Db_WriteBytes(type, at, &r, DB_ALL_RECORD);
    }
}

// After the model alone went: geometry no longer names the deleted properties.
void ClearGeometryProperties()
{
    RewriteEach<PointRecord>(DBT_POINT, [](PointRecord* p) {
        if (p->meshProperty == 0) return false;
        p->meshProperty = 0;
        return true;
    });
    RewriteEach<CurveRecord>(DBT_CURVE, [](CurveRecord* c) {
        if (c->meshProperty == 0) return false;
        // Clears the property together with the attributes stored behind it. This relies on those
        // 96 bytes lying together from meshProperty onward in CurveRecord.
        std::memset(reinterpret_cast<uint8_t*>(c) + offsetof(CurveRecord, meshProperty), 0, CURVE_MESH_ATTRIBUTE_BYTES);
        return true;
    });
    RewriteEach<SurfaceRecord>(DBT_SURFACE, [](SurfaceRecord* s) {
        if (s->meshProperty == 0) return false;
        std::memset(reinterpret_cast<uint8_t*>(s) + offsetof(SurfaceRecord, meshProperty), 0,
                    SURFACE_MESH_ATTRIBUTE_BYTES);
        return true;
    });
    RewriteEach<SolidVolumeEntry>(DBT_SOLID_VOLUME, [](SolidVolumeEntry* e) {
        if (e->meshProperty == 0) return false;
        e->meshProperty = 0;
        return true;
    });
}

// Finds the next set number after the given one for use as a scratch list.
int32_t FreeBitsSetAfter(int32_t set) { return Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, set); }

}  // namespace

void Del_DeleteAllCmd(bool geometry, bool model, bool quiet)
{
    if (!geometry && !model) return;
    if (!quiet) {
        const int32_t question = geometry && model ? ASK_DELETE_BOTH
                                 : geometry        ? ASK_DELETE_GEOMETRY
                                                   : ASK_DELETE_MODEL;
        if (Entities_Ask(ENT_ASK_STYLE_YESNO, question) != ENT_ASK_YES) return;
        // Reached only after a Yes; a quiet call skips both the question and this unload.
        if (geometry) Kernel_UnloadAll(false, true, false);
    }
    ModelHeader* h = Db_Header();
    const bool modelHasPoints = !Id_IsNone(Db_NextId(0, DBT_POINT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1));
    // Coordinate systems go when both parts go, or when the model goes and there are no points.
    // They stay when only geometry is deleted, or when points remain.
    const bool csys = (geometry && model) || (model && !modelHasPoints);
    for (int32_t type = FIRST_DELETED_TYPE; type <= LAST_DELETED_TYPE; ++type) {
        const Part part = PartOf(type);
        const bool chosen =
            (part == PART_GEOMETRY && geometry) || (part == PART_MODEL && model) || (part == PART_CSYS && csys);
        if (!chosen || Db_RecordSize(type) <= 0) continue;
        Db_DeleteAllSets(type);
        // With the whole type empty, numbering starts again at 1.
        h->nextFreeId[type] = 1;
    }
    // If geometry went as well, there would be no records left to repair.
    if (model && !geometry) ClearGeometryProperties();
    Display_InvalidateAllCaches(geometry, model, model, model, model, true);
    if (!csys) Model_UpdateDatabase(false);
}

void Del_DeleteElementsWithDependents(int32_t elementListSet, bool nodes, bool properties, bool materials)
{
    // Each search starts after the previous result; three searches from the same start would all
    // give the same set, as nothing has been stored in it yet.
    const int32_t nodeList = FreeBitsSetAfter(elementListSet);
    const int32_t propertyList = FreeBitsSetAfter(nodeList);
    const int32_t materialList = FreeBitsSetAfter(propertyList);
    const int32_t ranges = Db_NextSet(1, DBT_ID_RANGES, DB_SEEK_AT_OR_AFTER, 1);
    auto cleanUp = [&]() {
        for (int32_t set : {nodeList, propertyList, materialList}) Db_DeleteSet(DBT_ID_BITS, set);
        Db_DeleteSet(DBT_ID_RANGES, ranges);
    };
    // The collecting calls below take their elements as ranges, so the bit list is converted once
    // for all of them.
    bool ok = IdList_ToRanges(DBT_ID_BITS, elementListSet, DBT_ID_RANGES, ranges, 1);
    if (ok && nodes)
        ok = Grp_CollectRelated(nullptr, DBT_ELEMENT, DBT_ID_RANGES, ranges, DBT_ID_BITS, nodeList, RULE_ELEMENT_NODES);
    if (ok && properties)
        ok = Grp_CollectRelated(nullptr, DBT_ELEMENT, DBT_ID_RANGES, ranges, DBT_ID_BITS, propertyList,
                                RULE_ELEMENT_PROPERTIES);
    // Materials are handled only along with properties; the materials flag alone has no effect.
    if (ok && properties && materials)
        ok = Grp_CollectRelated(nullptr, DBT_ELEMENT, DBT_ID_RANGES, ranges, DBT_ID_BITS, materialList,
                                RULE_ELEMENT_MATERIALS);
    // Everything is collected before the first deletion, so a failure here leaves the model
    // unchanged.
    if (!ok) {
        cleanUp();
        return;
    }
    // Users go before what they use: elements, then nodes and properties, then materials.
    Del_DeleteSelected(DBT_ELEMENT, DBT_ID_BITS, elementListSet, 0, false, false);
    if (nodes) Del_DeleteSelected(DBT_NODE, DBT_ID_BITS, nodeList, 0, false, false);
    if (properties) Del_DeleteSelected(DBT_PROPERTY, DBT_ID_BITS, propertyList, 0, false, false);
    if (properties && materials) Del_DeleteSelected(DBT_MATERIAL, DBT_ID_BITS, materialList, 0, false, false);
    cleanUp();
}

void Del_DeleteCurveWithPoints(int32_t curveId)
{
    CurveRecord c;
    std::memset(&c, 0, sizeof c);
    int32_t at = curveId;
    if (!Db_Read(at, &c)) return;
    std::vector<uint8_t> buffer(sizeof(BsplineRecord), 0);
    BsplineRecord* b = reinterpret_cast<BsplineRecord*>(buffer.data());
    at = curveId;
    // A curve without B-spline data leaves this record zeroed, so the second loop below finds no
    // points.
    if (!Db_Read(at, b)) std::memset(b, 0, sizeof *b);
    // Both records were read first because they hold the point IDs. A 0 in the point arrays is an
    // unused place.
    Del_DeleteSelected(DBT_CURVE, 0, 0, curveId, false, false);
    for (int32_t p : c.point)
        if (p != 0) Del_DeleteSelected(DBT_POINT, 0, 0, p, false, false);
    for (int32_t p : b->point)
        if (p != 0) Del_DeleteSelected(DBT_POINT, 0, 0, p, false, false);
}
