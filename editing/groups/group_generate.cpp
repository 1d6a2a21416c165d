// Group generation: model segments grown across element edges, one group per element type,
// material or property, the geometry of solids, and peel layers of an element selection; the
// dialogs and the commands that select are in cmd/group_generate_cmd.cpp.
#include "editing/groups/group_generate.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/msg/unattended_answer.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/layer_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "editing/groups/group_commands.h"
#include "editing/groups/group_commands_internal.h"
#include "editing/groups/group_eval.h"
#include "editing/groups/group_generate_internal.h"
#include "editing/groups/group_internal.h"
#include "editing/groups/group_messages.h"
#include "entities/elements/elem_free_tables.h"

namespace {

enum : int32_t {
    MSG_EDGE_LISTS = 10574,
    MSG_FEATURES = 10575,
    MSG_SEGMENTS = 10576,
};

bool IsPlanarElemType(int32_t type) { return (type >= 11 && type <= 24) || type == 32; }
bool IsSolid(int32_t type) { return type == 25 || type == 26; }

// Edges of an element as pairs of node slots.
int32_t ElementEdges(const ElementRecord* e, int32_t edges[12][2])
{
    // Only the low byte of elemType is used as the type number here; the extraction and the
    // by-type generation mask it the same way.
    const int32_t type = e->elemType & 0xFF;
    if (IsPlanarElemType(type)) {
        int32_t corners = 0;
        switch (e->topology) {
        case TOPO_TRIA3:
        case TOPO_TRIA6: corners = 3; break;
        case TOPO_QUAD4:
        case TOPO_QUAD8: corners = 4; break;
        // With no edges the element is never filed under a node pair, so growth can neither reach
        // it nor leave it and it ends up as a segment of its own.
        default: return 0;
        }
        // The last corner joins back to the first: three corners give (0,1), (1,2), (2,0).
        // Mid-side nodes are left out, so a 6-node triangle and a 3-node one share an edge when
        // their corner nodes agree.
        for (int32_t i = 0; i < corners; ++i) edges[i][0] = i, edges[i][1] = (i + 1) % corners;
        return corners;
    }
    static const int32_t kTet[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    // The second triangle of a wedge is read from slots 4 to 6, and slot 3 is not used by this
    // table. Each number is an index into ElementRecord::node, not a running count of corners.
    static const int32_t kWedge[9][2] = {{0, 1}, {1, 2}, {2, 0}, {4, 5}, {5, 6}, {6, 4}, {0, 4}, {1, 5}, {2, 6}};
    static const int32_t kBrick[12][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5}, {5, 6},
                                          {6, 7}, {7, 4}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const int32_t(*table)[2] = nullptr;
    int32_t n = 0;
    switch (e->topology) {
    case TOPO_TETRA4:
    case TOPO_TETRA10: table = kTet, n = 6; break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15: table = kWedge, n = 9; break;
    case TOPO_BRICK8:
    case TOPO_BRICK20: table = kBrick, n = 12; break;
    default: return 0;
    }
    for (int32_t i = 0; i < n; ++i) edges[i][0] = table[i][0], edges[i][1] = table[i][1];
    return n;
}

// False when the node cannot be read, and p is then left as it was.
bool NodePosition(int32_t id, double p[3])
{
    NodeRecord n{};
    int32_t key = id;
    if (!Db_Read(key, &n, 1)) return false;
    p[0] = n.x, p[1] = n.y, p[2] = n.z;
    return true;
}

// Normal of a planar element from its corners (Newell's sum), unit length; false when degenerate.
bool PlaneNormal(const ElementRecord* e, double normal[3])
{
    // Must be called for planar types only. ElementEdges then gives 3 or 4 corners, which is what
    // p has room for; a solid would give 6 to 12. The first slot of edge i is corner i, so the
    // corners can be read straight from e->node[i].
    int32_t edges[12][2];
    const int32_t corners = ElementEdges(e, edges);
    if (corners < 3) return false;
    double p[4][3];
    for (int32_t i = 0; i < corners; ++i)
        if (!NodePosition(e->node[i], p[i])) return false;
    normal[0] = normal[1] = normal[2] = 0;
    // Each side adds its share to the sum, so a warped quad still gets an averaged normal. For the
    // unit square (0,0), (1,0), (1,1), (0,1) at z = 0 only the third side counts: (1-0)*(1+1) = 2,
    // which the division below turns into (0,0,1).
    for (int32_t i = 0; i < corners; ++i) {
        const double* a = p[i];
        const double* b = p[(i + 1) % corners];
        normal[0] += (a[1] - b[1]) * (a[2] + b[2]);
        normal[1] += (a[2] - b[2]) * (a[0] + b[0]);
        normal[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    const double len = Vec_Length(normal[0], normal[1], normal[2]);
    // Written as a negated comparison so that a length that is not a number is refused along with
    // a zero one.
    if (!(len > 1e-15)) return false;
    for (int32_t k = 0; k < 3; ++k) normal[k] /= len;
    return true;
}

// Gives 0 when the property cannot be read.
int32_t PropertyMaterialOf(int32_t property)
{
    GrpRecordBuffer b;
    if (!Grp_ReadEntity(DBT_PROPERTY, property, &b)) return 0;
    return reinterpret_cast<const PropertyRecord*>(b.bytes)->material;
}

// The extraction's working data: edge lists by the smaller node, and the planar normals.
struct SegmentWork {
    // Every element files each of its edges once, under the smaller node number. An edge between
    // nodes 7 and 3 of element 12 is stored as edges[3] -> (7, 12), so neighbours meet in the same
    // bucket whichever way round they list the edge.
    std::unordered_map<int32_t, std::vector<std::pair<int32_t, int32_t>>> edges;  // lo -> (hi, element)
    // Filled only for planar elements, only when an angle break is wanted, and only when the
    // normal could be worked out. A missing entry therefore means that the angle is not tested.
    std::unordered_map<int32_t, std::array<double, 3>> normals;
};
// Points at a local of Grp_ExtractSegments while growth runs and is null at all other times.
SegmentWork* s_work = nullptr;

}  // namespace

// The extraction moves elements from the selection to the frontier and from there to a segment
// with this. Leaving the source list is what keeps an element from being reached twice and lets
// the growth come to an end.
void Grp_MoveListMember(int32_t toType, int32_t toSet, int32_t fromType, int32_t fromSet, int32_t id)
{
    IdList_Remove(fromType, fromSet, id);
    IdList_Add(toType, toSet, id);
}

void Grp_GrowAcrossEdge(const SegmentOptions* o, int32_t selection, int32_t frontier, int32_t seedMaterial,
                        const double normal[3], const ElementRecord* current, int32_t i, int32_t j)
{
    // Outside a running extraction there are no edge lists, so the call does nothing.
    if (s_work == nullptr) return;
    const int32_t a = current->node[i], b = current->node[j];
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    auto it = s_work->edges.find(lo);
    if (it == s_work->edges.end()) return;
    for (const auto& [other, element] : it->second) {
        // The bucket holds all edges that start at lo, so the other end has to match too. It also
        // holds the current element itself, which has already left the selection and is passed
        // over by the second test.
        if (other != hi || !IdList_Contains(DBT_ID_BITS, selection, element)) continue;
        if (o->attributeBreak != 0 || o->checkColors != 0 || o->checkLayers != 0) {
            GrpRecordBuffer buf;
            if (Grp_ReadEntity(DBT_ELEMENT, element, &buf)) {
                const ElementRecord* e = reinterpret_cast<const ElementRecord*>(buf.bytes);
                // Layer, colour and property are compared with the neighbour just left, not with
                // the seed. As the test is for equality, the whole segment still shares one value.
                if (o->checkLayers != 0 && e->layer != current->layer) continue;
                if (o->checkColors != 0 && e->color != current->color) continue;
                if (o->attributeBreak == 1 && e->property != current->property) continue;
                // Material is compared with the seed's, which the caller looked up once for the
                // segment. A neighbour whose property cannot be read is not held back by this
                // test.
                if (o->attributeBreak == 2) {
                    GrpRecordBuffer pb;
                    if (Grp_ReadEntity(DBT_PROPERTY, e->property, &pb) &&
                        reinterpret_cast<const PropertyRecord*>(pb.bytes)->material != seedMaterial)
                        continue;
                }
            }
        }
        if (o->angleBreak == 1 && normal != nullptr) {
            auto n = s_work->normals.find(element);
            if (n != s_work->normals.end()) {
                const double angle = Vec_AngleBetween(normal, n->second.data());
                // Angles near 180 count as flat too, because a neighbour with reversed node order
                // has an opposite normal. With maxAngle 20, an angle of 15 or 170 passes and 90
                // stops. The test is between neighbours, so a gently curved surface may turn far
                // beyond maxAngle in total. From maxAngle 90 upwards nothing is stopped.
                if (o->maxAngle < angle && angle < 180.0 - o->maxAngle) continue;
            }
        }
        Grp_MoveListMember(DBT_ID_BITS, frontier, DBT_ID_BITS, selection, element);
    }
}

// List a holds the elements to split and is used up by the work. List a + 1 is the frontier, and
// the segments go into a + 2, a + 3 and so on, overwriting what those lists held. False means that
// no usable element was left in a.
bool Grp_ExtractSegments(const SegmentOptions* o, int32_t a, int32_t* first, int32_t* last)
{
    SegmentWork work;
    struct Clear {
        // Runs on every way out. It is declared after work and so is destroyed before it, which
        // means s_work never points at a dead object.
        ~Clear() { s_work = nullptr; }
    } clear;
    *first = a + 2;
    *last = a + 1;
    GrpRecordBuffer b;
    std::vector<int32_t> drop;
    for (int32_t id = IdList_Next(DBT_ID_BITS, a, -1); Grp_IdValid(id); id = IdList_Next(DBT_ID_BITS, a, id)) {
        if (!Grp_ReadEntity(DBT_ELEMENT, id, &b)) continue;
        const ElementRecord* e = reinterpret_cast<const ElementRecord*>(b.bytes);
        const int32_t type = e->elemType & 0xFF;
        const bool planar = IsPlanarElemType(type);
        // A run handles one kind only: planar elements when o->planar is set, solids when it is 0.
        // Types that are neither are dropped in both cases.
        if ((planar && o->planar == 0) || (IsSolid(type) && o->planar != 0) || (!planar && !IsSolid(type))) {
            // Removal waits until the walk is over, so the list is not changed while IdList_Next
            // steps through it.
            drop.push_back(id);
            continue;
        }
        if (planar && o->angleBreak != 0) {
            std::array<double, 3> n{};
            if (PlaneNormal(e, n.data())) work.normals[id] = n;
        }
    }
    for (int32_t id : drop) IdList_Remove(DBT_ID_BITS, a, id);
    if (!Grp_IdValid(IdList_Next(DBT_ID_BITS, a, -1))) return false;
    Msg_Print(0, MSG_EDGE_LISTS);
    for (int32_t id = IdList_Next(DBT_ID_BITS, a, -1); Grp_IdValid(id); id = IdList_Next(DBT_ID_BITS, a, id)) {
        if (!Grp_ReadEntity(DBT_ELEMENT, id, &b)) continue;
        const ElementRecord* e = reinterpret_cast<const ElementRecord*>(b.bytes);
        int32_t edges[12][2];
        const int32_t n = ElementEdges(e, edges);
        for (int32_t k = 0; k < n; ++k) {
            const int32_t p = e->node[edges[k][0]], q = e->node[edges[k][1]];
            // A node number of 0 is an empty slot, so such an edge joins nothing.
            if (p == 0 || q == 0) continue;
            // Sorting the two nodes here must match the lo and hi lookup in Grp_GrowAcrossEdge, or
            // shared edges would not be found.
            work.edges[std::min(p, q)].emplace_back(std::max(p, q), id);
        }
    }
    // Set only now, when the edge lists and normals are complete.
    s_work = &work;
    Msg_Print(0, MSG_FEATURES);
    const int32_t frontier = a + 1;
    Db_DeleteSet(DBT_ID_BITS, frontier);
    int32_t segment = a + 2;
    // Without a given seed element, each segment starts from the first element still in a.
    int32_t seed = o->seedElement != 0 ? o->seedElement : IdList_Next(DBT_ID_BITS, a, -1);
    while (Grp_IdValid(seed)) {
        Db_DeleteSet(DBT_ID_BITS, segment);
        Grp_MoveListMember(DBT_ID_BITS, segment, DBT_ID_BITS, a, seed);
        // Looked up only for a material break; in the other modes the value is not used.
        const int32_t seedMaterial = o->attributeBreak == 2 && Grp_ReadEntity(DBT_ELEMENT, seed, &b)
                                         ? PropertyMaterialOf(reinterpret_cast<const ElementRecord*>(b.bytes)->property)
                                         : 0;
        int32_t current = seed;
        for (;;) {
            // e points into b for the whole edge loop. Grp_GrowAcrossEdge reads neighbours into
            // buffers of its own, so it does not overwrite the current element.
            if (Grp_ReadEntity(DBT_ELEMENT, current, &b)) {
                const ElementRecord* e = reinterpret_cast<const ElementRecord*>(b.bytes);
                auto n = work.normals.find(current);
                const double* normal = n == work.normals.end() ? nullptr : n->second.data();
                int32_t edges[12][2];
                const int32_t count = ElementEdges(e, edges);
                for (int32_t k = 0; k < count; ++k)
                    Grp_GrowAcrossEdge(o, a, frontier, seedMaterial, normal, e, edges[k][0], edges[k][1]);
            }
            // The next element comes from the frontier, and its own edges are then followed in
            // turn. When the frontier is empty the segment is closed, which also leaves the
            // frontier empty for the next seed.
            current = IdList_Next(DBT_ID_BITS, frontier, -1);
            if (!Grp_IdValid(current)) break;
            Grp_MoveListMember(DBT_ID_BITS, segment, DBT_ID_BITS, frontier, current);
        }
        segment++;
        // A given seed asks for the one segment around it; the rest of a stays where it is.
        if (o->seedElement != 0) break;
        seed = IdList_Next(DBT_ID_BITS, a, -1);
    }
    *last = segment - 1;
    // For a given seed the range is reported as empty although the segment is in list a + 2. A
    // loop from first to last therefore makes no group, and the caller has to read that list
    // itself.
    if (o->seedElement != 0) *last = a + 1;
    else Msg_Print(MSGF_WARNING, MSG_SEGMENTS, static_cast<long>(segment - (a + 2)));
    return true;
}

// Makes a layer numbered one above the highest in use and moves the list's elements to it. A
// failed write stops the work there, and elements already moved stay on the new layer.
bool Grp_SegmentToNewLayer(int32_t list)
{
    const int32_t highest = Db_NextId(0, DBT_LAYER, DB_SEEK_AT_OR_BEFORE, 1, ID_MAX, 1);
    // A model without layers counts as 0, so the new layer gets number 1.
    const int32_t top = Grp_IdValid(highest) ? highest : 0;
    LayerRecord layer{};
    // The colour follows from the layer number, so layers made one after another differ: a highest
    // layer of 10 gives 74, one of 11 gives 81. The remainder keeps it from 0 to 123.
    layer.color = static_cast<uint16_t>((top * 7 + 4) % 124);
    // Numbered from the list number: list 3 becomes "AutoGenerate 1", which fits segments
    // extracted with a = 1.
    std::snprintf(layer.title, sizeof layer.title, "AutoGenerate %ld", static_cast<long>(list - 2));
    int32_t id = top + 1;
    if (!Db_Write(id, &layer, 1)) return false;
    GrpRecordBuffer b;
    for (int32_t e = IdList_Next(DBT_ID_BITS, list, -1); Grp_IdValid(e); e = IdList_Next(DBT_ID_BITS, list, e)) {
        if (!Grp_ReadEntity(DBT_ELEMENT, e, &b)) continue;
        reinterpret_cast<ElementRecord*>(b.bytes)->layer = top + 1;
        int32_t key = e;
        if (!Db_WriteBytes(DBT_ELEMENT, key, b.bytes, 0, 1)) return false;
    }
    return true;
}

namespace {

// out must have room for 26 bytes. At most 25 characters are copied over the zeros, so the result
// is terminated however long the text is.
void CutTitle(char* out, const char* text)
{
    std::memset(out, 0, 26);
    std::memcpy(out, text, std::min<size_t>(std::strlen(text), 25));
}

// "%s %ld - %s": the entity-type name, the ID and the title ("Untitled" when empty).
void EntityTitle(char* out, int32_t type, int32_t id)
{
    GrpRecordBuffer b;
    const char* title = "";
    // One byte longer than the 26 copied from the record, so a title that fills its field is still
    // terminated.
    char copy[27] = "";
    if (Grp_ReadEntity(type, id, &b)) {
        // Only properties and materials may be passed: any type other than a property is read at
        // the material's title position.
        const size_t at = type == DBT_PROPERTY ? offsetof(PropertyRecord, title) : offsetof(MaterialRecord, title);
        std::memcpy(copy, b.bytes + at, 26);
        title = copy;
    }
    char text[128];
    // An entity that cannot be read also ends as "Untitled". The full text is built first and then
    // cut to 25 characters, so a long entity title loses its end.
    std::snprintf(text, sizeof text, "%s %ld - %s", Shell_EntityTypeName(type), static_cast<long>(id),
                  title[0] != '\0' ? title : "Untitled");
    CutTitle(out, text);
}

int32_t s_lastGroupId = 0;  // generated groups take the next unused ID from here

int32_t NextGroupId()
{
    // The search begins at the last number given out, which saves going through the earlier groups
    // again. A result of 0 means that no number was found; it leaves the start unchanged, and the
    // callers take it as failure.
    const int32_t id = Grp_NextFreeGroupId(s_lastGroupId < 1 ? 1 : s_lastGroupId);
    if (id != 0) s_lastGroupId = id;
    return id;
}

// A group of the elements in bit list 78/list under rule 21, counted as evaluated.
bool WriteElementGroup(int32_t list, const char* title)
{
    GroupRecord g{};
    // The group gets both a rule set and a member list. The list is filled directly from the bits,
    // and for that reason evalFlags stays 0 here, unlike in the groups that carry rules alone.
    g.ruleSet[GRULE_ELEM_ID] = Grp_NewSet(DBT_GROUP_RULE);
    g.listSet[GCAT_ELEMENT] = Grp_NewSet(DBT_GROUP_LIST);
    // Running out of set numbers passes over this group and still reports success, so the caller
    // goes on with the next one.
    if (g.ruleSet[GRULE_ELEM_ID] == 0 || g.listSet[GCAT_ELEMENT] == 0) return true;  // skipped
    IdList_Reserve(DBT_GROUP_LIST, g.listSet[GCAT_ELEMENT]);
    for (int32_t e = IdList_Next(DBT_ID_BITS, list, -1); Grp_IdValid(e); e = IdList_Next(DBT_ID_BITS, list, e))
        if (!IdList_Add(DBT_GROUP_LIST, g.listSet[GCAT_ELEMENT], e)) return false;
    // Writes the same members as ID ranges, so a later evaluation of the rule arrives at the list
    // filled above.
    IdList_ToRanges(DBT_GROUP_LIST, g.listSet[GCAT_ELEMENT], DBT_GROUP_RULE, g.ruleSet[GRULE_ELEM_ID], IDRANGE_ADD);
    CutTitle(g.title, title);
    const int32_t id = NextGroupId();
    return id != 0 && Grp_Write(id, &g);
}

}  // namespace

// Turns lists first to last into one group each and deletes each list once its group is done. The
// first failure returns false and leaves the later lists standing. An empty range is a success.
bool Grp_MakeSegmentGroups(const SegmentOptions* o, int32_t first, int32_t last)
{
    for (int32_t i = first; i <= last; ++i) {
        // Has to come before the list is deleted below, since it walks the same list.
        if (o->addLayers != 0) Grp_SegmentToNewLayer(i);
        char title[128] = "";
        const int32_t e = IdList_Next(DBT_ID_BITS, i, -1);
        GrpRecordBuffer b;
        // The first element can speak for the whole segment: with a property or material break,
        // growth only joined elements that passed that comparison. er may be used only when read
        // is true.
        const bool read = Grp_IdValid(e) && Grp_ReadEntity(DBT_ELEMENT, e, &b);
        const ElementRecord* er = reinterpret_cast<const ElementRecord*>(b.bytes);
        if (o->attributeBreak == 1) {
            if (read) EntityTitle(title, DBT_PROPERTY, er->property);
        } else if (o->attributeBreak == 2) {
            if (read) EntityTitle(title, DBT_MATERIAL, PropertyMaterialOf(er->property));
        } else {
            // Counts from 1 whatever the list number is: with first = 3, list 4 becomes "Generated
            // Group 2".
            std::snprintf(title, sizeof title, "Generated Group %ld", static_cast<long>(i - first + 1));
        }
        const bool ok = WriteElementGroup(i, title);
        Db_DeleteSet(DBT_ID_BITS, i);
        if (!ok) return false;
    }
    return true;
}

// The next generated group again looks for a free number from 1.
void Grp_GenerateReset() { s_lastGroupId = 0; }

namespace {

// Callers read the picked IDs from bit list 1 and take a result of 0 or less as nothing to do.
int32_t SelectInto78(int32_t category, int32_t type, int32_t prompt)
{
    GroupSelectRequest req{17, GRULE_NONE, category, type, prompt, DBT_ID_RANGES, 1, DBT_ID_BITS, 1, true, true, 1};
    return Grp_Select(&req);
}

}  // namespace

// Expects the picked IDs in bit list 1 and an empty bit list 2. Each group gets a single rule
// value and no member list, and is marked as pending so that evaluation finds the members.
bool Grp_GenerateByType(int32_t entityType)
{
    const int32_t rule = entityType == DBT_ELEMENT    ? GRULE_ELEM_TYPE
                         : entityType == DBT_MATERIAL ? GRULE_ELEM_MATERIAL
                                                      : GRULE_ELEM_PROPERTY;
    GrpRecordBuffer b;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); Grp_IdValid(id); id = IdList_Next(DBT_ID_BITS, 1, id)) {
        GroupRecord g{};
        g.evalFlags = GRP_EVAL_PENDING;
        int32_t value = id;
        char title[128] = "";
        if (entityType == DBT_ELEMENT) {
            if (!Grp_ReadEntity(DBT_ELEMENT, id, &b)) continue;
            value = reinterpret_cast<const ElementRecord*>(b.bytes)->elemType & 0xFF;
            // Bit list 2 remembers the element types already handled. If elements 5 and 6 have
            // type 17 and element 9 has type 25, element 6 is passed over and two groups result.
            if (IdList_Contains(DBT_ID_BITS, 2, value)) continue;
            IdList_Add(DBT_ID_BITS, 2, value);
            const GroupUiHooks* hooks = Grp_UiHooks();
            const char* name = hooks->elementTypeName != nullptr ? hooks->elementTypeName(value) : nullptr;
            // Declared outside the test below because name may point at it until the title is
            // printed. Without a name from the hook, type 17 gives "Type 17 Elements".
            char code[16];
            if (name == nullptr) {
                std::snprintf(code, sizeof code, "Type %ld", static_cast<long>(value));
                name = code;
            }
            std::snprintf(title, sizeof title, "%s Elements", name);
        } else {
            EntityTitle(title, entityType, id);
        }
        CutTitle(g.title, title);
        g.ruleSet[rule] = Grp_NewSet(DBT_GROUP_RULE);
        const int32_t groupId = NextGroupId();
        if (g.ruleSet[rule] == 0 || groupId == 0 || !Grp_Write(groupId, &g)) return false;
        // A range end of 0 stands for the single value: value 17 gives from 17, to 0, step 1.
        IdRangeRecord rec{value, 0, 1, IDRANGE_ADD, 0};
        int32_t at = 1;
        if (!IdList_Append(DBT_GROUP_RULE, g.ruleSet[rule], &at, &rec)) return false;
    }
    return true;
}

bool Grp_GenerateByElemTypeCmd(int32_t entityType)
{
    // Clears all bit lists, since Grp_GenerateByType relies on list 2 starting empty.
    Db_DeleteAllSets(DBT_ID_BITS);
    const int32_t prompt = entityType == DBT_ELEMENT ? 22043 : 21794;
    // Picking nothing ends the command without an error.
    if (SelectInto78(Grp_TypeToCategory(entityType), entityType, prompt) <= 0) return true;
    const bool ok = Grp_GenerateByType(entityType);
    Db_DeleteAllSets(DBT_ID_BITS);
    return ok;
}

// Makes one group for the whole selection. The bit lists gather the parts: 2 and 3 the solids and
// volumes, 4 their surfaces, 5 their curves and 6 the curves' points. Each list that is not empty
// then becomes an ID rule.
bool Grp_GenerateBySolidCmd()
{
    Db_DeleteAllSets(DBT_ID_BITS);
    const int32_t count = SelectInto78(GCAT_SOLID, DBT_SOLID_VOLUME, 22448);
    if (count <= 0) return true;
    const GroupUiHooks* ui = Grp_UiHooks();
    (void)ui;
    int32_t selected = 0, only = 0;
    std::vector<int32_t> ids(800);
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); Grp_IdValid(id); id = IdList_Next(DBT_ID_BITS, 1, id)) {
        SolidVolumeEntry entry{};
        int32_t key = id;
        // Counted before the record is read, so the title depends on what was picked and not on
        // what could be read.
        selected++, only = id;
        if (!Db_Read(key, &entry, 1)) continue;
        IdList_Add(DBT_ID_BITS, entry.ownerType == DBT_SOLID ? 2 : 3, id);
        const int32_t surfaces = Grp_SolidTopology(false, entry.ownerType, id, ids.data(), 800);
        for (int32_t k = 0; k < surfaces; ++k) IdList_Add(DBT_ID_BITS, 4, ids[k]);
        const int32_t curves = Grp_SolidTopology(true, entry.ownerType, id, ids.data(), 800);
        std::vector<int32_t> curveIds(ids.begin(), ids.begin() + curves);
        for (int32_t c : curveIds) {
            IdList_Add(DBT_ID_BITS, 5, c);
            GrpRecordBuffer b;
            if (!Grp_ReadEntity(DBT_CURVE, c, &b)) continue;
            const CurveRecord* cr = reinterpret_cast<const CurveRecord*>(b.bytes);
            for (int32_t p : cr->point)
                if (p != 0) IdList_Add(DBT_ID_BITS, 6, p);
        }
    }
    GroupRecord g{};
    g.evalFlags = GRP_EVAL_PENDING;
    char title[128];
    if (selected == 1)
        std::snprintf(title, sizeof title, "%s %ld", Shell_EntityTypeName(DBT_SOLID_VOLUME), static_cast<long>(only));
    else std::snprintf(title, sizeof title, "Geometry On Solids");
    CutTitle(g.title, title);
    // Paired with rules by position: list 6 feeds the point rule, list 5 the curve rule, and so
    // on. A change in one array needs the same change in the other.
    const int32_t lists[] = {6, 5, 4, 2, 3};
    const int32_t rules[] = {GRULE_POINT_ID, GRULE_CURVE_ID, GRULE_SURFACE_ID, GRULE_SOLID_ID, GRULE_VOLUME_ID};
    for (int32_t i = 0; i < 5; ++i) {
        if (!Grp_IdValid(IdList_Next(DBT_ID_BITS, lists[i], -1))) continue;
        g.ruleSet[rules[i]] = Grp_NewSet(DBT_GROUP_RULE);
        // If the ranges cannot be written, the rule is left out of the group and the other rules
        // are kept.
        if (g.ruleSet[rules[i]] != 0 &&
            !IdList_ToRanges(DBT_ID_BITS, lists[i], DBT_GROUP_RULE, g.ruleSet[rules[i]], IDRANGE_ADD))
            g.ruleSet[rules[i]] = 0;
    }
    // Looks from 1 each time and does not move the starting number that the other generators
    // share.
    const int32_t id = Grp_NextFreeGroupId(1);
    const bool ok = id != 0 && Grp_Write(id, &g);
    Db_DeleteAllSets(DBT_ID_BITS);
    return ok;
}

// The scratch set of the free-face table a peel pass builds and deletes.
constexpr int32_t GRP_PEEL_FACE_SET = 99999999;

// Adds the elements that own a free face of the elements in set to bit list ownersSet. That list
// is not cleared first, so the caller must empty it if it wants only the new owners.
bool Grp_FreeFaceOwners(int32_t set, int32_t ownersSet)
{
    // Removes whatever an earlier pass left behind, such as one that ended early on a failed
    // build.
    Db_DeleteSet(DBT_FREE_FACE, GRP_PEEL_FACE_SET);
    const int32_t faces = ElemFree_BuildFaces(set, GRP_PEEL_FACE_SET);
    if (faces < 0) return false;
    for (int32_t f : Db_Ids(DBT_FREE_FACE, GRP_PEEL_FACE_SET)) {
        FreeFaceRecord face{};
        int32_t at = f;
        // An element with several free faces comes up once for each of them; what counts is only
        // that it is in the list.
        if (Db_Read(at, &face, GRP_PEEL_FACE_SET)) IdList_Add(DBT_ID_BITS, ownersSet, face.element);
    }
    Db_DeleteSet(DBT_FREE_FACE, GRP_PEEL_FACE_SET);
    return true;
}

// Works on bit list 1, which shrinks with each pass, and uses list 2 for the layer being taken
// off. A block of 5 by 5 by 5 bricks loses 98 elements in the first pass and 26 in the second,
// which leaves a core of 1. With layers at 0 the core is the whole selection.
bool Grp_Peel(int32_t layers, bool outer, bool core)
{
    const GroupUiHooks* ui = Grp_UiHooks();
    for (int32_t i = 1; i <= layers; ++i) {
        Msg_Print(MSGF_HILITE, MSG_PEEL_LAYER, static_cast<long>(i));
        Db_DeleteSet(DBT_ID_BITS, 2);
        // Asked again in each pass, because taking off one layer exposes the faces of the next. A
        // missing hook, a failure or no owners ends the peeling early, and the core group below is
        // still made from what remains.
        if (ui->freeFaceOwners == nullptr || !ui->freeFaceOwners(1, 2) || !Grp_IdValid(IdList_Next(DBT_ID_BITS, 2, -1)))
            break;
        for (int32_t e = IdList_Next(DBT_ID_BITS, 2, -1); Grp_IdValid(e); e = IdList_Next(DBT_ID_BITS, 2, e))
            IdList_Remove(DBT_ID_BITS, 1, e);
        // Without outer the layer's elements are still taken out of list 1, but no group records
        // them.
        if (outer) {
            char title[32];
            std::snprintf(title, sizeof title, "Peel %ld Elements", static_cast<long>(i));
            if (!WriteElementGroup(2, title)) return false;
        }
    }
    Db_DeleteSet(DBT_ID_BITS, 2);
    // Nothing is written when the layers have used up the whole selection, and that still counts
    // as success.
    if (core && Grp_IdValid(IdList_Next(DBT_ID_BITS, 1, -1))) return WriteElementGroup(1, "Peel Core Elements");
    return true;
}
