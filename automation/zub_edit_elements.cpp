// zub_Mod* on elements: material orientation, property and type, line-element orientation and
// offsets, reversal and alignment, element order and quad splitting, over the element services.
#include "automation/zub_edit_elements.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "automation/api_lists.h"
#include "automation/api_resolve.h"
#include "automation/zub_edit_common.h"
#include "automation/zub_truth.h"
#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "editing/modify/elem_order.h"
#include "editing/modify/elem_split.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_elements.h"
#include "editing/modify/mod_update_line.h"
#include "entities/elements/elem_beam_orientation.h"
#include "entities/elements/elem_check.h"
#include "entities/elements/elem_closed_surfaces.h"
#include "entities/elements/elem_orientation.h"
#include "entities/elements/elem_reverse.h"

namespace {

// Shifts one element's reference count from one record to another. IDs of 0 or below stand for no
// reference, so going from 0 to 12 only adds one to 12. Call it after the element was written, so
// that the counts follow what is stored.
void MoveElementRef(int32_t type, int32_t from, int32_t to)
{
    if (from == to) return;
    if (from > 0) Db_AdjustRefCounts(type, SET_MAIN, from, from, 1, DBT_ELEMENT, -1);
    if (to > 0) Db_AdjustRefCounts(type, SET_MAIN, to, to, 1, DBT_ELEMENT, 1);
}

// The element types whose orientation Orient may change; it passes over listed elements of any
// other type without a message.
bool Oriented(int32_t type)
{
    return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM || type == ELEM_GAP ||
           type == ELEM_CURVED_TUBE;
}
// A narrower set than Oriented: gap and curved tube elements take an orientation here but no end
// offsets.
bool WithOffsets(int32_t type) { return type == ELEM_BAR || type == ELEM_BEAM || type == ELEM_CURVED_BEAM; }

const char* ElementTitle() { return Shell_EntityTypeName(DBT_ELEMENT); }

// A bit list of its own holding the script list's members; 0 when none is free or a write fails.
int32_t BitsOf(int32_t list)
{
    // The set found belongs to the caller, which has to delete it with Db_DeleteSet once the
    // service has run.
    const int32_t set = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1000);
    if (Id_IsNone(set)) return 0;
    Db_DeleteSet(DBT_ID_BITS, set);
    for (int32_t id : Zub_ListMembers(list))
        if (!IdList_Add(DBT_ID_BITS, set, id)) {
            // A partly filled set is dropped, so a service never works on half of the script's
            // list.
            Db_DeleteSet(DBT_ID_BITS, set);
            return 0;
        }
    return set;
}

// The model's material-orientation setting is borrowed for the call and given back.
const char* MatlAngle(BasArg* a, double* r)
{
    MaterialOrientationSetting saved{}, s{};
    Elem_GetOrientationSetting(&saved);
    // Starting from a copy keeps the fields a mode does not set, and a mode outside 0 to 3 applies
    // the model's own setting unchanged.
    s = saved;
    const double* v = static_cast<const double*>(a[5].ptr);
    switch (a[1].l) {
    case 0: s.mode = ORIENT_NONE; break;
    case 1:
        s.mode = ORIENT_VECTOR;
        // The script's vector array holds the base point in elements 0 to 2 and the direction in 3
        // to 5; only the direction matters here.
        std::memcpy(s.vector, v + 3, sizeof s.vector);
        break;
    case 2:
        s.mode = ORIENT_COORD;
        s.csys = a[2].l;
        s.axis = (int16_t)a[3].l;
        break;
    case 3:
        s.mode = ORIENT_ANGLE;
        s.angle = a[4].f;
        break;
    default: break;
    }
    Elem_SetOrientationSetting(s);
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        ElementRecord e;
        if (!Zub_ReadRecord(DBT_ELEMENT, id, &e)) continue;
        Elem_MaterialOrientation(id, &e, true);
        Zub_WriteRecord(DBT_ELEMENT, id, &e);
    }
    // The loop above has no early return, so this line is reached on every path. Keep it that way,
    // or the model is left with the script's setting.
    Elem_SetOrientationSetting(saved);
    *r = YES;
    return nullptr;
}

// A property that does not exist changes nothing and is refused.
const char* PropID(BasArg* a, double* r)
{
    const std::vector<int32_t> ids = Zub_ListMembers(a[0].l);
    ElementRecord e;
    PropertyRecord p;
    *r = NO;
    // An empty list, an unreadable first element or a missing property ends the call before
    // anything changes. Zub_ReadRecord also fails for IDs below 1, so prop is positive from here
    // on.
    if (ids.empty() || !Zub_ReadRecord(DBT_ELEMENT, ids[0], &e) || !Zub_ReadRecord(DBT_PROPERTY, a[1].l, &p))
        return nullptr;
    const int32_t prop = a[1].l;
    for (int32_t id : ids) {
        if (!Zub_ReadRecord(DBT_ELEMENT, id, &e)) continue;
        // The low byte of propType is the type compared. An element that does not fit is reported
        // and left as it was, while the rest of the list goes on and the call still answers YES.
        if (!Elem_TypesCompatible(p.propType & 0xFF, e.elemType, false, true)) {
            Msg_Print(MSGF_WARNING, MSG_TYPE_MISMATCH, ElementTitle(), (long)id, Shell_EntityTypeName(DBT_PROPERTY),
                      ElementTitle());
            continue;
        }
        if (e.property == prop) continue;
        const int32_t old = e.property;
        e.property = prop;
        // The counts move only after the element is stored; a failed write leaves both properties
        // counted as before. The old ID needs its test because an element may have no property,
        // whereas prop was checked above.
        if (Zub_WriteRecord(DBT_ELEMENT, id, &e)) {
            if (old > 0) Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, old, old, 1, DBT_ELEMENT, -1);
            Db_AdjustRefCounts(DBT_PROPERTY, SET_MAIN, prop, prop, 1, DBT_ELEMENT, 1);
        }
    }
    *r = YES;
    return nullptr;
}

// Orients the listed line elements for ElOrient and ElType. vec is a script vector array, of which
// the direction from element 3 on is used. It answers NO when the list is empty or its first
// element cannot be read, otherwise YES, even if single elements were rejected.
double Orient(const std::vector<int32_t>& ids, int32_t mode, int32_t node, const double* vec)
{
    ElementRecord e;
    if (ids.empty() || !Zub_ReadRecord(DBT_ELEMENT, ids[0], &e)) {
        for (int32_t id : ids)
            if (Zub_ReadRecord(DBT_ELEMENT, id, &e) && Oriented(e.elemType)) Elem_DefaultBeamOrientation(id, &e, true);
        return NO;
    }
    for (int32_t id : ids) {
        if (!Zub_ReadRecord(DBT_ELEMENT, id, &e) || !Oriented(e.elemType)) continue;
        // Remembered before the update, which may put another node into the record; the old one is
        // needed to move or release its reference.
        const int32_t n0 = e.orientNode;
        if (mode < MOD_ORIENT_NODE || mode > MOD_ORIENT_PERPENDICULAR) continue;
        Mod_OrientLineElement(&e, mode, node, vec + 3);
        // The new orientation is tried on the local copy and stored only if the definition check
        // accepts it. The node reference moves after the write, as in PropID.
        if (Elem_CheckDefinition(0, id, &e, true, false, false, true, false, false)) {
            if (Zub_WriteRecord(DBT_ELEMENT, id, &e)) MoveElementRef(DBT_NODE, n0, e.orientNode);
        } else {
            Msg_Print(MSGF_WARNING, MSG_NOT_UPDATED, ElementTitle(), (long)id);
            if (n0 > 0) Db_AdjustRefCounts(DBT_NODE, SET_MAIN, n0, n0, 1, DBT_ELEMENT, -1);
            // Reading again throws away the rejected orientation. The reference to the old node
            // was released just above, so the node is cleared to match before the default
            // orientation is applied.
            Zub_ReadRecord(DBT_ELEMENT, id, &e);
            e.orientNode = 0;
            Elem_DefaultBeamOrientation(id, &e, true);
        }
    }
    return YES;
}

const char* ElOrient(BasArg* a, double* r)
{
    *r = Orient(Zub_ListMembers(a[0].l), a[1].l, a[2].l, static_cast<const double*>(a[3].ptr));
    return nullptr;
}

// Gives the listed elements the property a[1] and the type it describes. Elements that then need
// an orientation are gathered and passed to Orient in one go, and its answer becomes the result;
// if none need one, the answer is YES.
const char* ElType(BasArg* a, double* r)
{
    PropertyRecord p;
    *r = NO;
    if (!Zub_ReadRecord(DBT_PROPERTY, a[1].l, &p)) return nullptr;
    std::vector<int32_t> needOrientation;
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        bool needs = false;
        // An element whose change failed is not gathered, even if the service set the flag.
        if (Mod_SetElementType(id, a[1].l, p.propType & 0xFF, &needs) && needs) needOrientation.push_back(id);
    }
    *r = needOrientation.empty() ? YES
                                 : Orient(needOrientation, MOD_ORIENT_VECTOR, 0, static_cast<const double*>(a[2].ptr));
    return nullptr;
}

// Sets both end offsets of the listed elements. In mode 2 they point from a base point towards the
// nodes; any other mode gives all elements the same two vectors. Elements without offsets are also
// taken out of the script's own list, which the script sees afterwards.
const char* ElOffset(BasArg* a, double* r)
{
    const int32_t list = a[0].l;
    const double* va = static_cast<const double*>(a[2].ptr);
    const double* vb = static_cast<const double*>(a[3].ptr);
    *r = NO;
    int32_t removed = 0;
    // The loop runs over a copy of the members, so removing IDs from the list does not disturb it.
    for (int32_t id : Zub_ListMembers(list)) {
        ElementRecord e;
        if (Zub_ReadRecord(DBT_ELEMENT, id, &e) && !WithOffsets(e.elemType)) {
            IdList_Remove(DBT_SCRIPT_LIST, list, id);
            ++removed;
        }
    }
    if (removed > 0) {
        Msg_Print(MSGF_ERROR, MSG_OFFSETS_REMOVED, (long)removed);
        if (IdList_Count(DBT_SCRIPT_LIST, list, DBT_ELEMENT, true) <= 0) return nullptr;
    }
    // Read again because the pass above may have shortened the list.
    const std::vector<int32_t> ids = Zub_ListMembers(list);
    ElementRecord e;
    if (ids.empty() || !Zub_ReadRecord(DBT_ELEMENT, ids[0], &e)) return nullptr;
    double oA[3] = {va[3], va[4], va[5]}, oB[3] = {vb[3], vb[4], vb[5]};
    Vec_Normalize(&oA[0], &oA[1], &oA[2], true);
    Vec_Normalize(&oB[0], &oB[1], &oB[2], true);
    // An offset is the unit direction times the length in element 6: direction (0, 0, 2) with
    // length 0.5 gives (0, 0, 0.5).
    for (int k = 0; k < 3; ++k) oA[k] *= va[6], oB[k] *= vb[6];
    for (int32_t id : ids) {
        if (!Zub_ReadRecord(DBT_ELEMENT, id, &e) || !WithOffsets(e.elemType)) continue;
        if (a[1].l == 2) {
            // Each end offset points from vecA's base point towards that end's node.
            for (int end = 0; end < 2; ++end) {
                NodeRecord n;
                // An end whose node cannot be read keeps the offset it had, since e was loaded
                // from the stored record.
                if (!Zub_ReadRecord(DBT_NODE, e.node[end], &n)) continue;
                double d[3] = {n.x - va[0], n.y - va[1], n.z - va[2]};
                Vec_Normalize(&d[0], &d[1], &d[2], true);
                double* off = end == 0 ? e.offsetA : e.offsetB;
                // With base point (0, 0, 0), a node at (3, 4, 0) and length 10 the offset is (6,
                // 8, 0). The length comes from vecA for both ends; vecB plays no part in this
                // mode.
                for (int k = 0; k < 3; ++k) off[k] = d[k] * va[6];
            }
        } else {
            std::memcpy(e.offsetA, oA, sizeof oA);
            std::memcpy(e.offsetB, oB, sizeof oB);
        }
        // e is a local copy, so an element that fails the check keeps its stored offsets.
        if (Elem_CheckDefinition(0, id, &e, true, false, false, true, false, false))
            Zub_WriteRecord(DBT_ELEMENT, id, &e);
        else Msg_Print(MSGF_WARNING, MSG_NOT_UPDATED, ElementTitle(), (long)id);
    }
    *r = YES;
    return nullptr;
}

// Modes 0 (reverse), 3 (align with a direction), and 1 and 2: the planar elements of the list
// oriented over the closed surfaces they form, normals out of (1) or into (2) each surface.
const char* ElReverse(BasArg* a, double* r)
{
    const double* v = static_cast<const double*>(a[2].ptr);
    *r = NO;
    if (a[1].l == 1 || a[1].l == 2) {
        // This empties every ID bit set, not just set 1, so no caller may hold a selection in one
        // across this call.
        Db_DeleteAllSets(DBT_ID_BITS);
        const int32_t set = 1;
        long others = 0;
        for (int32_t id : Zub_ListMembers(a[0].l)) {
            ElementRecord e;
            if (!Zub_ReadRecord(DBT_ELEMENT, id, &e)) continue;
            const bool planar = e.topology == TOPO_TRIA3 || e.topology == TOPO_TRIA6 || e.topology == TOPO_QUAD4 ||
                                e.topology == TOPO_QUAD8;
            // Only planar elements enter the set; the others are counted for a single message.
            if (!planar) others++;
            else if (!IdList_Add(DBT_ID_BITS, set, id)) return nullptr;
        }
        if (others > 0) Msg_Print(0x10, MSG_NON_PLANAR_DESELECTED, others);
        uint8_t freeEdges = 0;
        Elem_FindClosedSurfaces(0, set, a[1].l == 1 ? 1 : 0, &freeEdges, 0, 0, 0);
        Db_DeleteAllSets(DBT_ID_BITS);
        *r = YES;
        return nullptr;
    }
    for (int32_t id : Zub_ListMembers(a[0].l)) {
        ElementRecord e;
        if (!Zub_ReadRecord(DBT_ELEMENT, id, &e)) continue;
        // Both services change the record in memory, and the write below stores it. A mode other
        // than 0 or 3 skips the write, so the element stays untouched.
        if (a[1].l == 0) Elem_ReverseNodeOrder(&e, true);
        else if (a[1].l == 3) Elem_AlignFirstEdge(&e, v + 3);
        else continue;
        Zub_WriteRecord(DBT_ELEMENT, id, &e);
    }
    *r = YES;
    return nullptr;
}

// Converts the listed elements between orders, the direction chosen by whether a[1] is zero. The
// service takes a bit list, so the script list is copied into a temporary set that is deleted
// whether or not the conversion succeeds.
const char* ElOrder(BasArg* a, double* r)
{
    const int32_t set = BitsOf(a[0].l);
    *r = NO;
    if (set == 0) return nullptr;
    // An empty list answers YES without calling the converter.
    const bool any = !Id_IsNone(IdList_Next(DBT_ID_BITS, set, -1));
    *r = !any || Elem_ConvertOrder(0, a[1].l != 0, false, 0, set, 0) ? YES : NO;
    Db_DeleteSet(DBT_ID_BITS, set);
    return nullptr;
}

// Works through a temporary set as ElOrder does, but without the test for an empty list: there the
// splitting service's own result decides.
const char* ElSplitQuads(BasArg* a, double* r)
{
    const int32_t set = BitsOf(a[0].l);
    *r = NO;
    if (set == 0) return nullptr;
    *r = Elem_SplitQuads(0, set, 0, false) ? YES : NO;
    Db_DeleteSet(DBT_ID_BITS, set);
    return nullptr;
}

}  // namespace

void Zub_InstallEditElements()
{
    // Each handler reads its arguments by position and by union member (l, f, d or ptr), so it has
    // to agree with the signature listed under this name.
    Api_SetHandler("ModMatlAngle", MatlAngle);
    Api_SetHandler("ModPropID", PropID);
    Api_SetHandler("ModElType", ElType);
    Api_SetHandler("ModElOrient", ElOrient);
    Api_SetHandler("ModElOffset", ElOffset);
    Api_SetHandler("ModElReverse", ElReverse);
    Api_SetHandler("ModElOrder", ElOrder);
    Api_SetHandler("ModElSplitQuads", ElSplitQuads);
}
