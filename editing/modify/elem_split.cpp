// Quad splitting.
#include "editing/modify/elem_split.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"
#include "core/util/vec_math.h"
#include "editing/modify/mod_update_frame.h"
#include "editing/update/update_refs.h"
#include "entities/elements/elem_quad_shape.h"
#include "entities/elements/elem_store.h"
#include "core/msg/message_ask.h"

namespace {

// Cuts quads into two triangles and then moves their temperatures and loads to the right triangle.
// SplitOne keeps the quad's id for the first triangle, stores the second under a new id and
// records the pair in DBT_QUAD_SPLIT under the quad's id. That table is the only link to
// CarryLoads, which runs after the element loop. Elem_SplitQuads therefore empties it at the
// start.
constexpr int32_t TITLE_SPLIT = 21396, ASK_SPLIT = 15113;

int32_t NextFree(int32_t type)
{
    ModelHeader* h = Db_Header();
    // An increment that is not positive counts as 1, and an invalid starting id falls back to
    // ID_MIN, so the search always gets usable values.
    const int32_t step = h->idIncrement[type] > 0 ? h->idIncrement[type] : 1;
    const int32_t from = Id_IsValid(h->nextFreeId[type]) ? h->nextFreeId[type] : ID_MIN;
    return Db_NextIdStep(1, type, DB_SEEK_AT_OR_AFTER, SET_MAIN, from, step);
}

void Count(int32_t type, int32_t id, int32_t kind, int32_t delta)
{
    // Coordinate systems below CSYS_FIRST_USER are not counted, and invalid ids are ignored, so
    // callers may pass references without testing them.
    if (type == DBT_CSYS && id < CSYS_FIRST_USER) return;
    if (Id_IsValid(id)) Db_AdjustRefCounts(type, SET_MAIN, id, id, 1, kind, delta);
}

void CountNodes(const ElementRecord& e, int32_t delta)
{
    for (int32_t k = 0; k < 8; ++k) Count(DBT_NODE, e.node[k], DBT_ELEMENT, delta);
}

// Callback for Model_ForEachLoadReference: adds one reference for each entity a copied load names.
void RaiseLoadRefs(void*, int32_t type, int32_t id, int32_t kind, bool) { Count(type, id, kind, 1); }

// Splits one quad; false when a node or record cannot be read or written.
bool SplitOne(int32_t id, ElementRecord* quad, int32_t newElementList)
{
    // Taken before the quad changes, so the second triangle inherits its property, attachment and
    // other settings.
    ElementRecord copy = *quad;
    NodeRecord corner[4];
    // All corners are read before anything is written; a missing one leaves the model unchanged.
    for (int32_t k = 0; k < 4; ++k) {
        int32_t n = quad->node[k];
        if (Id_IsNone(n) || !Db_Read(n, &corner[k])) return false;
    }
    double angles[4];
    Elem_CornerAngles(4, corner, angles);
    const bool parabolic = quad->topology == TOPO_QUAD8;
    int32_t centre = 0;
    if (parabolic) {
        NodeRecord c;
        Ent_InitNewRecord(DBT_NODE, &c);
        // The centre node is the mean of the four corners: x values 0, 2, 2, 0 give 1. It becomes
        // the midside node of the edge both triangles share.
        c.x = (corner[0].x + corner[1].x + corner[2].x + corner[3].x) / 4;
        c.y = (corner[0].y + corner[1].y + corner[2].y + corner[3].y) / 4;
        c.z = (corner[0].z + corner[1].z + corner[2].z + corner[3].z) / 4;
        centre = NextFree(DBT_NODE);
        if (Id_IsNone(centre) || !Ent_StoreNode(centre, &c, false)) return false;
        if (quad->attachTo != 0) IdList_AddGeomLink(DBT_SURFACE, quad->attachTo, centre);
    }
    quad->topology = copy.topology = parabolic ? TOPO_TRIA6 : TOPO_TRIA3;
    // Must run while the record still holds the quad's nodes; the first triangle's nodes are
    // counted again once they are in place.
    CountNodes(*quad, -1);
    const int32_t diagonal = Elem_ChooseQuadDiagonal(corner);
    // Points into the quad's own node array, so both triangles are assembled in separate arrays
    // before that array is overwritten.
    const int32_t* n = quad->node;
    int32_t first[8] = {0}, second[8] = {0};
    if (diagonal == 1) {
        // Cut from corner 1 to corner 3, giving triangles 0-1-3 and 1-2-3. The centre lies on the
        // second edge of the first triangle (slot 5) and the third edge of the second (slot 6).
        const int32_t a[8] = {n[0], n[1], n[3], 0, n[4], centre, n[7], 0};
        const int32_t b[8] = {n[1], n[2], n[3], 0, n[5], n[6], centre, 0};
        std::memcpy(first, a, sizeof a);
        std::memcpy(second, b, sizeof b);
        // The second triangle's first edge is 1-2 instead of 0-1, so the angle is corrected by the
        // turn at corner 1, converted from radians to degrees. In a square, 30 becomes 30 + 90 -
        // 180 = -60.
        if (copy.materialAngleSet) copy.orient[0] = quad->orient[0] + angles[1] * 57.29577951308232 - 180;
    } else {
        // Cut from corner 0 to corner 2, giving triangles 0-1-2 and 0-2-3. The first keeps edge
        // 0-1 and with it the material angle.
        const int32_t a[8] = {n[0], n[1], n[2], 0, n[4], n[5], centre, 0};
        const int32_t b[8] = {n[0], n[2], n[3], 0, centre, n[6], n[7], 0};
        std::memcpy(first, a, sizeof a);
        std::memcpy(second, b, sizeof b);
        if (copy.materialAngleSet) {
            double d10[3] = {corner[1].x - corner[0].x, corner[1].y - corner[0].y, corner[1].z - corner[0].z};
            double d20[3] = {corner[2].x - corner[0].x, corner[2].y - corner[0].y, corner[2].z - corner[0].z};
            // The second triangle starts along the diagonal, so the angle between edge 0-1 and the
            // diagonal is subtracted: in a square, 30 becomes -15.
            copy.orient[0] -= Vec_AngleBetween(d10, d20);
        }
    }
    if (!parabolic) first[4] = first[5] = first[6] = second[4] = second[5] = second[6] = 0;
    std::memcpy(quad->node, first, sizeof first);
    std::memcpy(copy.node, second, sizeof second);
    CountNodes(*quad, 1);
    if (!Mod_WriteRecord(DBT_ELEMENT, id, quad, sizeof *quad)) return false;
    const int32_t newId = NextFree(DBT_ELEMENT);
    // Nothing refers to the new element yet; the counts copied from the quad belong to the first
    // triangle.
    copy.refCount[0] = copy.refCount[1] = 0;
    if (Id_IsNone(newId) || !Elem_Store(newId, &copy, false, false)) return false;
    if (newElementList != 0) IdList_Add(DBT_ID_BITS, newElementList, newId);
    QuadSplitRecord r{diagonal, newId, {0, 0}};
    int32_t key = id;
    return Db_Write(key, &r);
}

// Temperatures and face-bound loads of the split quads follow their faces onto the triangles.
bool CarryLoads()
{
    for (int32_t ls : Db_Ids(DBT_LOAD_SET)) {
        for (int32_t q : Db_Ids(DBT_QUAD_SPLIT)) {
            QuadSplitRecord s;
            TemperatureRecord t;
            int32_t key = q;
            // Quads without a temperature in this load set are skipped. Otherwise the new triangle
            // gets the same record, and the element and function it names gain a reference each.
            if (!Db_Read(q, &s) || !Db_ReadAs(DBT_ELEM_TEMP, key, &t, ls)) continue;
            key = s.newElement;
            if (!Db_WriteAs(DBT_ELEM_TEMP, key, &t, ls)) return false;
            Count(DBT_ELEMENT, s.newElement, DBT_ELEM_TEMP, 1);
            Count(DBT_FUNCTION, t.function, DBT_ELEM_TEMP, 1);
        }
        // The ids are collected first because the loop adds loads to the same set, and the copies
        // must not be processed again.
        std::vector<int32_t> loads;
        for (int32_t id : Db_Ids(DBT_LOAD, ls)) loads.push_back(id);
        int32_t copyId = 0;
        for (int32_t id : loads) {
            LoadRecord load;
            int32_t key = id;
            if (!Db_Read(key, &load, ls)) continue;
            if (load.kind < LOAD_DISTRIBUTED || load.kind > LOAD_ELEM_HEAT_GEN || load.kind == LOAD_ELEM_TEMPERATURE)
                continue;
            QuadSplitRecord s;
            // The split table is keyed by the old quad id, so a load on any other element finds no
            // record and is left alone.
            if (!Db_Read(load.entity, &s)) continue;
            const int32_t face = LoadRec_Face(load);
            // A load on the whole face applies to both triangles: the original stays with the
            // first and a copy goes to the second.
            if (face <= 2) {
                LoadRecord c = load;
                c.entity = s.newElement;
                copyId = Db_NextId(1, DBT_LOAD, DB_SEEK_AT_OR_AFTER, ls, copyId + 1, 1);
                key = copyId;
                if (Id_IsNone(copyId) || !Db_Write(key, &c, ls)) return false;
                Model_ForEachLoadReference(c, false, RaiseLoadRefs, nullptr);
                continue;
            }
            // Faces 3 to 6 are the quad's edges 0-1, 1-2, 2-3 and 3-0; a triangle has only 3 to 5.
            // With diagonal 0, edge 2-3 (face 5) is the second edge of triangle 0-2-3 and so
            // becomes face 4 there.
            int32_t moveTo = 0;
            if (s.diagonal == 0 && face == 5) moveTo = 4;
            if (s.diagonal == 0 && face == 6) moveTo = 5;
            if (s.diagonal == 1 && face == 4) moveTo = 3;
            if (s.diagonal == 1 && face == 5) moveTo = 4;
            if (s.diagonal == 1 && face == 6) {
                LoadRec_SetFace(load, 5);  // the edge 3-0 is the first triangle's third edge now
                key = id;
                Db_Write(key, &load, ls);
                continue;
            }
            // The edge stayed with the first triangle under the same number, so neither load nor
            // counts change.
            if (moveTo == 0) continue;
            // The load changes owner, so one reference moves from the old element to the new one;
            // this has to happen before load.entity is replaced.
            Count(DBT_ELEMENT, load.entity, DBT_LOAD, -1);
            Count(DBT_ELEMENT, s.newElement, DBT_LOAD, 1);
            load.entity = s.newElement;
            LoadRec_SetFace(load, moveTo);
            key = id;
            Db_Write(key, &load, ls);
        }
    }
    return true;
}

}  // namespace

bool Elem_SplitQuads(HWND window, int32_t elementList, int32_t newElementList, bool ask)
{
    // Records left from an earlier run would make CarryLoads move loads for quads not split now.
    Db_DeleteSet(DBT_QUAD_SPLIT, SET_MAIN);
    int32_t list = elementList;
    if (list == 0) {
        if (Mod_SelectThroughHook(window, DBT_ELEMENT, TITLE_SPLIT).empty()) {
            Mod_EndUpdate();
            return true;
        }
        list = MOD_SELECTION;
    }
    bool ok = true, asked = false;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); ok && Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, list, id)) {
        ElementRecord e;
        if (!Mod_ReadRecord(DBT_ELEMENT, id, &e, sizeof e)) continue;
        if (e.topology != TOPO_QUAD4 && e.topology != TOPO_QUAD8) continue;
        // The question waits for the first real quad, so a list without quads never asks, and
        // declining leaves nothing half done.
        if (ask && !asked) {
            asked = true;
            if (Msg_Ask(MB_YESNO | MB_ICONQUESTION, ASK_SPLIT) != 1) {
                if (elementList == 0) Mod_EndUpdate();
                return false;
            }
        }
        ok = SplitOne(id, &e, newElementList);
    }
    // The loads of every quad split so far follow it, also after a failure part way.
    if (Db_NextId(0, DBT_QUAD_SPLIT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1) <= ID_MAX && !CarryLoads()) ok = false;
    if (elementList == 0) Mod_EndUpdate();
    return ok;
}
