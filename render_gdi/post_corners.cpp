// Element-corner values of elemental contours (the view's corner table) and their averaging at
// shared nodes between elements alike by property, material, layer or colour and plate angle.
// The table is built in memory over the visited elements, each element record read once in ID
// order (a batch at a time when every element is visited), the corner nodes' positions for the
// plate normals read once each in ID order, and the table written to the view's set in sorted
// runs at the end. The working arrays are kept between builds (a rebuild after an option change
// allocates nothing where node IDs are dense) until the reset.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "core/group_codes.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "render_gdi/post_view_data.h"
#include "results/post_view_internal.h"
#include "views/view_draw_state.h"

// What two corners must share to be averaged: element type and the break option keys. Outside the
// unnamed namespace, as the table type the header declares holds it.
struct CornerClass {
    int32_t elementType;
    int32_t propertyKey;  // property or material ID by option, else 0
    int32_t layerKey;     // layer or colour by option, else 0
    bool operator==(const CornerClass&) const = default;
};

namespace {

// One corner slot of a visited element at a node, for sparse node IDs: the node in the high word
// of the key, so that the pairs sort by node and then by element.
struct NodePair {
    uint32_t slotElement;  // element index << 3 | corner slot
    int32_t node;
};
static_assert(sizeof(NodePair) == 8);

constexpr size_t CORNER_MAX_ELEMENTS = size_t{1} << 29;
constexpr int32_t CORNER_ELEMENT_BATCH = 1024;  // element records read per batch of the whole-model walk
constexpr int32_t CORNER_NODE_BATCH = 4096;     // node records read per batch for the plate normals

// Whether the node IDs lowNode..highNode are close enough for arrays indexed by node ID over
// slotCount corner slots (else the slots are sorted by node).
bool DenseNodes(int64_t lowNode, int64_t highNode, size_t slotCount)
{
    return slotCount > 0 && static_cast<uint64_t>(highNode - lowNode) < 2 * static_cast<uint64_t>(slotCount) + 1024;
}

}  // namespace

// The visited elements in ascending ID with their corner records, classes and plate normals,
// and their corner slots grouped by node: slots[runEnd[g - 1] .. runEnd[g]) are the slots at one
// node, in element and slot order (empty groups where a node ID has no corner).
struct CornerTable {
    std::vector<int32_t> ids;
    std::vector<CornerValueRecord> values;
    std::vector<uint8_t> present;  // 1 when the element has a corner record
    std::vector<int32_t> classOf;  // index into classes
    std::vector<CornerClass> classes;
    std::vector<float> normals;   // 3 per element with the angle test; zero when not found
    std::vector<uint32_t> slots;  // element index << 3 | corner slot
    std::vector<uint32_t> runEnd;
    // Corner node positions for the plate normals: by node ID from the lowest where IDs are dense,
    // else by the index of the node in nodeIds (ascending); found[k] is 1 when the node exists.
    std::vector<int32_t> nodeIds;
    std::vector<double> positions;
    std::vector<uint8_t> found;
};

struct CornerEntry {
    uint8_t state;  // 1 open, 2 merged into an earlier entry, 0 done
    int32_t index;  // corner 0-7 of the shared node
    CornerValueRecord* value;
    int32_t cls;
    bool planar;
    const float* normal;
};

namespace {

enum : uint8_t { ENTRY_DONE = 0, ENTRY_OPEN = 1, ENTRY_MERGED = 2 };

struct CornerState {
    CornerTable table;
};
CornerState s_corners;

// Angle between two plate normals in degrees. Equal unit normals (neighbours in one flat region)
// are 0 without the arc cosine: normalised again in double, their dot product is 1 within
// rounding, which the angle takes as parallel.
double AngleBetween(const float* a, const float* b)
{
    const double u[3] = {a[0], a[1], a[2]}, w[3] = {b[0], b[1], b[2]};
    if (std::memcmp(a, b, 3 * sizeof(float)) == 0) {
        const double square = u[0] * u[0] + u[1] * u[1] + u[2] * u[2];
        if (square > 0.5 && square < 2.0) return 0.0;
    }
    return Vec_AngleBetween(u, w);
}

uint64_t PairKey(const NodePair& p) { return (uint64_t{static_cast<uint32_t>(p.node)} << 32) | p.slotElement; }

// Class of one element by the view's break options.
struct ClassMaker {
    const ViewRecord* view;
    CornerTable* t;
    std::unordered_map<int32_t, int32_t> materialOf;  // property ID -> material ID
    int32_t lastProperty = 0, lastMaterial = 0;
    int32_t lastClass = -1;

    int32_t Material(int32_t property)
    {
        if (property == lastProperty) return lastMaterial;
        lastProperty = property;
        const auto found = materialOf.find(property);
        if (found != materialOf.end()) return lastMaterial = found->second;
        PropertyRecord p;
        int32_t at = property;
        const int32_t material = Db_Read(at, &p) ? p.material : 0;
        materialOf.emplace(property, material);
        return lastMaterial = material;
    }

    int32_t ClassOf(const ElementRecord& e)
    {
        const ViewRecord* v = view;
        CornerClass c{e.elemType, 0, 0};
        if (v->contour_break_flags[POST_BREAK_PROPERTY] != 0) c.propertyKey = e.property;
        else if (v->contour_break_flags[POST_BREAK_MATERIAL] != 0 && e.property > 0)
            c.propertyKey = Material(e.property);
        if (v->contour_break_flags[POST_BREAK_COLOR] != 0) c.layerKey = e.color;
        else if (v->contour_break_flags[POST_BREAK_LAYER] != 0) c.layerKey = e.layer;
        if (lastClass >= 0 && t->classes[static_cast<size_t>(lastClass)] == c) return lastClass;
        const size_t at = static_cast<size_t>(std::find(t->classes.begin(), t->classes.end(), c) - t->classes.begin());
        if (at == t->classes.size()) t->classes.push_back(c);
        return lastClass = static_cast<int32_t>(at);
    }
};

void ClearTable(CornerTable* t)
{
    t->ids.clear();
    t->values.clear();
    t->present.clear();
    t->classOf.clear();
    t->classes.clear();
    t->normals.clear();
    t->slots.clear();
    t->runEnd.clear();
    t->nodeIds.clear();
    t->positions.clear();
    t->found.clear();
}

// The records of R's type in the main set from fromId on, in ID order, a batch at a time, to visit
// (false from it stops the walk). Past a page that cannot be read the rest go record by record,
// each one that reads, as single reads would give them.
template <class R, class Visit> void WalkRecords(int32_t fromId, int32_t batch, Visit&& visit)
{
    DbBatchWalk<R> walk(SET_MAIN, batch, fromId);
    while (walk.Next())
        if (!visit(walk.Id(), walk.Record())) return;
    if (!walk.Broken()) return;
    for (int32_t id = Db_NextId(0, R::DB_TYPE, DB_SEEK_AT_OR_AFTER, SET_MAIN, walk.ResumeId(), 1); !Id_IsNone(id);
         id = Db_NextId(0, R::DB_TYPE, DB_SEEK_NEXT, SET_MAIN, id, 1)) {
        R r;
        int32_t at = id;
        if (Db_Read(at, &r) && !visit(id, r)) return;
    }
}

// Corner node IDs of an element sit in its record's corner words until the slots are grouped.
int32_t StashedNode(const CornerValueRecord& r, int32_t k)
{
    int32_t node;
    std::memcpy(&node, &r.corner[k], sizeof node);
    return node;
}

// Groups the corner slots stashed in the records by node: a counting pass over the node IDs
// when they are dense, else a sort of (node, slot) pairs.
bool GroupSlots(CornerTable* t, const std::vector<uint8_t>& cornerCount, int64_t lowNode, int64_t highNode,
                size_t slotCount)
{
    const size_t n = t->ids.size();
    if (slotCount > UINT32_MAX) return false;
    t->slots.resize(slotCount);
    if (DenseNodes(lowNode, highNode, slotCount)) {
        std::vector<uint32_t>& end = t->runEnd;
        end.assign(static_cast<size_t>(highNode - lowNode) + 1, 0);
        for (size_t i = 0; i < n; i++)
            for (int32_t k = 0; k < cornerCount[i]; k++) {
                const int32_t node = StashedNode(t->values[i], k);
                if (node != 0) end[static_cast<size_t>(node - lowNode)]++;
            }
        uint32_t sum = 0;
        for (uint32_t& e : end) sum += e, e = sum - e;  // start of each group
        for (size_t i = 0; i < n; i++)
            for (int32_t k = 0; k < cornerCount[i]; k++) {
                const int32_t node = StashedNode(t->values[i], k);
                if (node != 0) t->slots[end[static_cast<size_t>(node - lowNode)]++] = static_cast<uint32_t>(i << 3 | k);
            }
        // Each start has moved on to its group's end.
    } else if (slotCount > 0) {
        std::vector<NodePair> pairs;
        pairs.reserve(slotCount);
        for (size_t i = 0; i < n; i++)
            for (int32_t k = 0; k < cornerCount[i]; k++) {
                const int32_t node = StashedNode(t->values[i], k);
                if (node != 0) pairs.push_back({static_cast<uint32_t>(i << 3 | k), node});
            }
        std::sort(pairs.begin(), pairs.end(),
                  [](const NodePair& a, const NodePair& b) { return Post_CompareNodePairs(&a, &b) < 0; });
        for (size_t p = 0; p < pairs.size(); p++) {
            t->slots[p] = pairs[p].slotElement;
            if (p + 1 == pairs.size() || pairs[p + 1].node != pairs[p].node)
                t->runEnd.push_back(static_cast<uint32_t>(p + 1));
        }
    }
    return true;
}

// The position of node id for a plate normal; false when the node does not exist.
bool CornerPosition(const CornerTable& t, bool dense, int64_t lowNode, int32_t id, double p[3])
{
    size_t k;
    if (dense) {
        k = static_cast<size_t>(id - lowNode);
    } else {
        const auto at = std::lower_bound(t.nodeIds.begin(), t.nodeIds.end(), id);
        if (at == t.nodeIds.end() || *at != id) return false;
        k = static_cast<size_t>(at - t.nodeIds.begin());
    }
    if (t.found[k] == 0) return false;
    std::memcpy(p, &t.positions[k * 3], 3 * sizeof(double));
    return true;
}

// Unit normals (P1 - P0) x (P2 - P0) of the planar elements (four corner slots), kept in floats
// (only their direction is compared, to a break angle); zero when a corner is missing. The corner
// nodes' positions are read once each, in ID order: from the node pages where the IDs are dense,
// else node by node.
void PlateNormals(CornerTable* t, const std::vector<uint8_t>& cornerCount, int64_t lowNode, int64_t highNode,
                  size_t slotCount)
{
    const size_t n = t->ids.size();
    const bool dense = DenseNodes(lowNode, highNode, slotCount);
    if (dense) {
        const size_t span = static_cast<size_t>(highNode - lowNode) + 1;
        t->positions.assign(span * 3, 0.0);
        t->found.assign(span, 0);
        WalkRecords<NodeRecord>(static_cast<int32_t>(std::max<int64_t>(lowNode, ID_MIN)), CORNER_NODE_BATCH,
                                [&](int32_t id, const NodeRecord& r) {
                                    if (id > highNode) return false;
                                    const size_t at = static_cast<size_t>(id - lowNode);
                                    t->positions[at * 3] = r.x, t->positions[at * 3 + 1] = r.y;
                                    t->positions[at * 3 + 2] = r.z;
                                    t->found[at] = 1;
                                    return true;
                                });
    } else {
        for (size_t i = 0; i < n; i++)
            if (cornerCount[i] == 4)
                for (int32_t k = 0; k < 3; k++) {
                    const int32_t node = StashedNode(t->values[i], k);
                    if (node != 0) t->nodeIds.push_back(node);
                }
        std::sort(t->nodeIds.begin(), t->nodeIds.end());
        t->nodeIds.erase(std::unique(t->nodeIds.begin(), t->nodeIds.end()), t->nodeIds.end());
        t->positions.resize(t->nodeIds.size() * 3);
        t->found.resize(t->nodeIds.size());
        for (size_t k = 0; k < t->nodeIds.size(); k++)
            t->found[k] = Post_ReadNodePosition(t->nodeIds[k], &t->positions[k * 3]) ? 1 : 0;
    }
    for (size_t i = 0; i < n; i++) {
        if (cornerCount[i] != 4) continue;
        double p[3][3];
        bool all = true;
        for (int32_t k = 0; k < 3 && all; k++) {
            const int32_t node = StashedNode(t->values[i], k);
            all = node != 0 && CornerPosition(*t, dense, lowNode, node, p[k]);
        }
        if (!all) continue;
        const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
        const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        double nv[3];
        Vec_Cross(a, b, &nv[0], &nv[1], &nv[2]);
        Vec_Normalize(&nv[0], &nv[1], &nv[2], true);
        float* out = &t->normals[i * 3];
        for (int32_t k = 0; k < 3; k++) out[k] = static_cast<float>(nv[k]);
    }
}

// The visited elements: the group's element members when the group is shown, else all (read a
// batch at a time); each element record is read once here for its class and corner nodes, the
// plate normals computed after from the corner nodes' positions.
bool VisitElements(const ViewDrawState* ds, CornerTable* t)
{
    const bool angle = ds->view->contour_break_flags[POST_BREAK_ANGLE] != 0;
    ClassMaker maker{ds->view, t, {}};
    std::vector<uint8_t> cornerCount;
    int64_t lowNode = INT32_MAX, highNode = INT32_MIN;
    size_t slotCount = 0;
    bool ok = true;
    auto add = [&](int32_t id, const ElementRecord& e) {
        if (t->ids.size() >= CORNER_MAX_ELEMENTS) {
            ok = false;
            return;
        }
        t->ids.push_back(id);
        t->classOf.push_back(maker.ClassOf(e));
        CornerValueRecord& r = t->values.emplace_back();
        // Planar elements, and they only, have four corner slots.
        const int32_t corners = !Post_IsCornerType(e.elemType) ? 0 : Post_IsPlanarType(e.elemType) ? 4 : 8;
        cornerCount.push_back(static_cast<uint8_t>(corners));
        std::memcpy(r.corner, e.node, static_cast<size_t>(corners) * sizeof(int32_t));
        for (int32_t k = 0; k < corners; k++)
            if (e.node[k] != 0) {
                lowNode = std::min<int64_t>(lowNode, e.node[k]);
                highNode = std::max<int64_t>(highNode, e.node[k]);
                slotCount++;
            }
    };
    try {
        ClearTable(t);
        if (ds->groupShown != 0 && ds->group != nullptr) {
            const int32_t list = ds->group->listSet[GCAT_ELEMENT];
            if (list != 0)
                for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, -1); ok && !Id_IsNone(id);
                     id = IdList_Next(DBT_GROUP_LIST, list, id)) {
                    ElementRecord e;
                    if (Post_ReadElement(id, &e)) add(id, e);
                }
        } else {
            const size_t count = static_cast<size_t>(std::max(Db_Header()->recordCount[DBT_ELEMENT], 0));
            t->ids.reserve(count);
            t->classOf.reserve(count);
            t->values.reserve(count);
            cornerCount.reserve(count);
            WalkRecords<ElementRecord>(ID_MIN, CORNER_ELEMENT_BATCH, [&](int32_t id, const ElementRecord& e) {
                add(id, e);
                return ok;
            });
        }
        ok = ok && GroupSlots(t, cornerCount, lowNode, highNode, slotCount);
        if (ok && angle) {
            t->normals.assign(t->ids.size() * 3, 0.0f);
            PlateNormals(t, cornerCount, lowNode, highNode, slotCount);
        }
        std::fill(t->values.begin(), t->values.end(), CornerValueRecord{});
        t->present.assign(t->ids.size(), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return ok;
}

// Index of element `id` in the table, -1 when it is not visited. The values of a data set come in
// ascending ID, mostly one visited element after the other: *next, the index after the last one
// found, is tried before a search.
int64_t IndexOf(const CornerTable& t, int32_t id, size_t* next)
{
    const size_t n = t.ids.size();
    if (*next < n && t.ids[*next] == id) return static_cast<int64_t>((*next)++);
    const auto at = std::lower_bound(t.ids.begin(), t.ids.end(), id);
    if (at == t.ids.end() || *at != id) return -1;
    *next = static_cast<size_t>(at - t.ids.begin()) + 1;
    return static_cast<int64_t>(*next - 1);
}

// Pass of a nodal vector: corners from the nodes of all eight slots, sides the mean of the
// corners found.
void NodalPass(CornerTable* t, int32_t dataSet)
{
    for (size_t i = 0; i < t->ids.size(); i++) {
        ElementRecord e;
        if (!Post_ReadElement(t->ids[i], &e) || !Post_IsCornerType(e.elemType)) continue;
        CornerValueRecord& r = t->values[i];
        double sum = 0;
        int32_t found = 0;
        for (int32_t k = 0; k < 8; k++) {
            float value = 0;
            if (e.node[k] == 0) r.corner[k] = r.corner[0];
            else if (Out_GetValue(dataSet, e.node[k], &value)) {
                r.corner[k] = value;
                sum += value;
                found++;
            }
        }
        if (found > 0) r.sideA = static_cast<float>(sum / found);
        r.sideB = r.sideA;
        t->present[i] = 1;
    }
}

// Every value of the data set on a visited element that has a record goes into corner `first`
// and, with `mirror`, also into corner first + 4.
void ComponentPass(CornerTable* t, int32_t dataSet, int32_t first, bool mirror)
{
    int32_t id = 0;
    float value = 0;
    size_t next = 0;
    while (Out_NextValue(dataSet, &id, &value)) {
        const int64_t i = IndexOf(*t, id, &next);
        if (i < 0 || t->present[static_cast<size_t>(i)] == 0) continue;
        CornerValueRecord& r = t->values[static_cast<size_t>(i)];
        r.corner[first] = value;
        if (mirror) r.corner[first + 4] = value;
    }
}

bool UsesCornerData(int32_t method) { return method == 0 || method == 1 || method == 4; }

// Pass of an elemental vector; returns whether a paired vector of the other plate side was found.
bool ElementalPass(const ViewDrawState* ds, CornerTable* t, const OutputVectorRecord& vec, int32_t vectorId)
{
    const ViewRecord* v = ds->view;
    int32_t id = 0;
    float value = 0;
    size_t next = 0;
    while (Out_NextValue(vec.dataSet, &id, &value)) {
        const int64_t i = IndexOf(*t, id, &next);
        if (i < 0) continue;
        CornerValueRecord& r = t->values[static_cast<size_t>(i)];
        r.sideA = r.sideB = value;
        for (float& c : r.corner) c = value;
        t->present[static_cast<size_t>(i)] = 1;
    }
    const bool corners = UsesCornerData(v->item_color_mode[POST_ITEM_CONTOUR_STYLE]);
    if (corners)
        for (int32_t k = 0; k < 8; k++) {
            const int32_t set = Post_DataSetOf(v->output_set, vec.component[k]);
            if (set > 0) ComponentPass(t, set, k, k < 4);
        }
    if (v->item_draw[POST_ITEM_CONTOUR_TYPE] == 0) return false;
    // Top and bottom plate layers pair up: the contour vector keeps its own side, the paired
    // vector fills the other.
    int32_t offset = 0, side = 0;
    if (vectorId >= 7000 && vectorId <= 7199) offset = 400, side = 1;
    else if (vectorId >= 7400 && vectorId <= 7599) offset = -400, side = 0;
    else return false;
    const int32_t paired = Post_DataSetOf(v->output_set, vectorId + offset);
    if (paired == 0) return false;
    id = 0;
    next = 0;
    while (Out_NextValue(paired, &id, &value)) {
        const int64_t i = IndexOf(*t, id, &next);
        if (i < 0 || t->present[static_cast<size_t>(i)] == 0) continue;
        CornerValueRecord& r = t->values[static_cast<size_t>(i)];
        (side == 0 ? r.sideA : r.sideB) = value;
        for (int32_t k = 0; k < 4; k++) r.corner[side * 4 + k] = value;
    }
    if (corners)
        for (int32_t k = 0; k < 4; k++) {
            const int32_t set = vec.component[k] != 0 ? Post_DataSetOf(v->output_set, vec.component[k] + offset) : 0;
            if (set > 0) ComponentPass(t, set, side * 4 + k, false);
        }
    return true;
}

// Range of the corner table into the contour copy.
void CornerRange(const ViewDrawState* ds, const CornerTable& t, OutputVectorRecord* copy)
{
    const bool sides = ds->view->contour_break_flags[POST_BREAK_NO_AVERAGING] != 0;
    PostRange range;
    for (size_t i = 0; i < t.ids.size(); i++) {
        if (t.present[i] == 0) continue;
        const CornerValueRecord& r = t.values[i];
        for (float c : r.corner) range.Add(c, t.ids[i]);
        if (sides) {
            range.Add(r.sideA, t.ids[i]);
            range.Add(r.sideB, t.ids[i]);
        }
    }
    if (range.Found()) range.Store(copy);
}

// The records of the elements that received one, in one sorted write from the table's own arrays
// (moved to its front in ID order; the table is cleared afterwards). Stops at the first page that
// fails, as record-by-record writes would.
void WriteCorners(int32_t viewId, CornerTable* t)
{
    size_t kept = 0;
    for (size_t i = 0; i < t->ids.size(); i++) {
        if (t->present[i] == 0) continue;
        if (kept != i) t->ids[kept] = t->ids[i], t->values[kept] = t->values[i];
        kept++;
    }
    constexpr int32_t size = static_cast<int32_t>(sizeof(CornerValueRecord));
    if (kept > 0 && viewId > 0)
        Db_WriteSorted(DBT_POST_CORNER, viewId, static_cast<int32_t>(kept), t->ids.data(), t->values.data(), size, size);
}

}  // namespace

void Post_CornerDataReset() { s_corners = CornerState{}; }

int Post_CompareNodePairs(const void* a, const void* b)
{
    const uint64_t x = PairKey(*static_cast<const NodePair*>(a)), y = PairKey(*static_cast<const NodePair*>(b));
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool Post_BuildCornerData(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    PostDrawData* pd = Post_DrawData();
    Db_DeleteSet(DBT_POST_CORNER, ds->viewId);
    CornerTable& table = s_corners.table;
    if (!VisitElements(ds, &table)) {
        ClearTable(&table);
        return false;
    }
    bool doubleSided = false;
    const int32_t vectors[2] = {v->contour_vector, v->second_contour_vector};
    for (int32_t pass = 0; pass < 2; pass++) {
        const int32_t vectorId = vectors[pass];
        if (pass == 1 && vectorId == 0) break;
        OutputVectorRecord vec;
        if (pass == 0) vec = pd->contour;
        else if (!Out_ReadVector(v->output_set, vectorId, &vec)) break;
        if (vec.entityKind == DBT_NODE) NodalPass(&table, vec.dataSet);
        else doubleSided = ElementalPass(ds, &table, vec, vectorId) || doubleSided;
    }
    if (v->contour_break_flags[POST_BREAK_NO_AVERAGING] == 0 && !Post_AverageCorners(ds, &table, doubleSided)) {
        ClearTable(&table);
        return false;
    }
    CornerRange(ds, table, &pd->contour);
    WriteCorners(ds->viewId, &table);
    ClearTable(&table);
    return true;
}

bool Post_AverageCorners(ViewDrawState* ds, CornerTable* t, bool doubleSided)
{
    // The entry array holds the longest group of one node, counted.
    size_t longest = 0;
    for (size_t g = 0; g < t->runEnd.size(); g++)
        longest = std::max<size_t>(longest, t->runEnd[g] - (g == 0 ? 0 : t->runEnd[g - 1]));
    std::vector<CornerEntry> entries;
    std::vector<uint8_t> planarClass;
    try {
        entries.resize(longest);
        planarClass.resize(t->classes.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t c = 0; c < t->classes.size(); c++) planarClass[c] = Post_IsPlanarType(t->classes[c].elementType);
    const bool angle = !t->normals.empty();
    for (size_t g = 0; g < t->runEnd.size(); g++) {
        const size_t i = g == 0 ? 0 : t->runEnd[g - 1], j = t->runEnd[g];
        if (j - i < 2) continue;
        // Only elements that received a corner record take part; an element that holds the node
        // in several slots takes part with its first one.
        int32_t count = 0;
        size_t previous = SIZE_MAX;
        for (size_t p = i; p < j; p++) {
            const size_t at = t->slots[p] >> 3;
            if (t->present[at] == 0) continue;
            int32_t slot = static_cast<int32_t>(t->slots[p] & 7);
            if (at == previous) slot = entries[static_cast<size_t>(count - 1)].index;
            previous = at;
            CornerEntry& en = entries[static_cast<size_t>(count++)];
            en.state = ENTRY_OPEN;
            en.index = slot;
            en.value = &t->values[at];
            en.cls = t->classOf[at];
            en.planar = planarClass[static_cast<size_t>(en.cls)] != 0;
            en.normal = angle ? &t->normals[at * 3] : nullptr;
        }
        if (count >= 2) Post_AverageCornerGroup(ds, entries.data(), count, doubleSided);
    }
    return true;
}

void Post_AverageCornerGroup(ViewDrawState* ds, CornerEntry* entries, int32_t count, bool doubleSided)
{
    const ViewRecord* v = ds->view;
    const int32_t method = v->item_color_mode[POST_ITEM_CONTOUR_STYLE];
    for (int32_t i = 0; i + 1 < count; i++) {
        CornerEntry& a = entries[i];
        if (a.state != ENTRY_OPEN) continue;
        const bool planar = a.planar;
        const bool twoSides = planar && doubleSided;
        float& ca = a.value->corner[a.index];
        float* cb = planar ? &a.value->corner[a.index + 4] : nullptr;
        int32_t merged = 0;
        for (int32_t j = i + 1; j < count; j++) {
            CornerEntry& b = entries[j];
            if (b.state != ENTRY_OPEN || a.cls != b.cls) continue;
            if (planar && a.normal != nullptr && AngleBetween(a.normal, b.normal) > v->contour_break_angle) continue;
            const float vb = b.value->corner[b.index];
            const float vbB = b.planar ? b.value->corner[b.index + 4] : vb;
            if (method == 0 || method == 2) {
                ca += vb;
                if (twoSides) *cb += vbB;
                merged++;
            } else {
                const bool largest = method == 1 || method == 3;
                auto better = [&](float mine, float other) {
                    return largest ? std::fabs(mine) < std::fabs(other) : std::fabs(other) < std::fabs(mine);
                };
                if (better(ca, vb)) ca = vb;
                if (twoSides && better(*cb, vbB)) *cb = vbB;
                merged = -1;
            }
            b.state = ENTRY_MERGED;
        }
        if (merged > 0) {
            ca /= static_cast<float>(merged + 1);
            if (twoSides) *cb /= static_cast<float>(merged + 1);
            else if (planar) *cb = ca;
        } else if (merged < 0 && planar && !twoSides) {
            *cb = ca;
        }
        a.state = ENTRY_DONE;
        if (merged == 0) continue;
        for (int32_t j = i + 1; j < count; j++) {
            CornerEntry& b = entries[j];
            if (b.state != ENTRY_MERGED) continue;
            b.value->corner[b.index] = ca;
            if (b.planar) b.value->corner[b.index + 4] = twoSides && cb != nullptr ? *cb : ca;
            b.state = ENTRY_DONE;
        }
    }
}
