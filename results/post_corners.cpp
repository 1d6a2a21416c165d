// Element-corner values of elemental contours (the view's corner table) and their averaging at
// shared nodes between elements alike by property, material, layer or colour and plate angle.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/property_record.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "results/output_store.h"
#include "results/post_tables.h"
#include "results/post_view_data.h"
#include "results/post_view_internal.h"
#include "views/view_draw_state.h"

// Fills a view's corner table from up to two contour vectors, then merges the corners at shared
// nodes. Post_BuildCornerData empties the table, runs a nodal or elemental pass for each vector,
// averages unless that is turned off, and takes the contour's range last, from the finished
// corners. Averaging loads the table into memory, sorts element corners by node and hands each
// node's elements to Post_AverageCornerGroup as an array of these entries. An entry works on a
// copy of the element's record and stores it back home before the next node is handled.
struct CornerEntry {
    uint8_t state;  // 1 open, 2 merged into an earlier entry, 0 changed and to be written back
    int32_t elementId;
    int32_t index;  // corner 0-7 of the shared node
    CornerValueRecord value;
    CornerKeyRecord key;
    CornerValueRecord* home;  // the element's record held by the caller; null: write to the table
    uint8_t* dirty;
};

namespace {

enum : uint8_t { ENTRY_CHANGED = 0, ENTRY_OPEN = 1, ENTRY_MERGED = 2 };

struct NodePair {
    int32_t node;
    int32_t element;  // index of the element in the averaging's arrays
};

// On failure the record is zeroed as well, so NodalPass can ignore the result and build on zeros,
// while the other callers skip an element without a record.
bool ReadCorner(int32_t viewId, int32_t elementId, CornerValueRecord* r)
{
    if (Post_ReadTable(DBT_POST_CORNER, viewId, elementId, r, sizeof *r)) return true;
    std::memset(r, 0, sizeof *r);
    return false;
}

// Pass of a nodal vector: corners from the nodes, sides the mean of the corners found.
void NodalPass(const ViewDrawState* ds, int32_t dataSet)
{
    std::vector<int32_t> ids;
    Post_VisitedElements(ds, &ids);
    for (int32_t id : ids) {
        ElementRecord e;
        if (!Post_ReadElement(id, &e) || !Post_IsCornerType(e.elemType)) continue;
        CornerValueRecord r;
        ReadCorner(ds->viewId, id, &r);
        double sum = 0;
        int32_t found = 0;
        for (int32_t k = 0; k < 8; k++) {
            float value = 0;
            // A slot without a node repeats corner 0, which is why slot 0 has to be read first,
            // and stays out of the mean: node values 10, 20 and 30 with an empty fourth slot give
            // sides of 20 and a fourth corner of 10.
            if (e.node[k] == 0)
                r.corner[k] = r.corner[0];
            else if (Out_GetValue(dataSet, e.node[k], &value)) {
                r.corner[k] = value;
                sum += value;
                found++;
            }
        }
        if (found > 0) r.sideA = static_cast<float>(sum / found);
        r.sideB = r.sideA;
        if (!Post_WriteTable(DBT_POST_CORNER, ds->viewId, id, &r, sizeof r)) return;
    }
}

// The binary search needs the IDs in ascending order, so Post_VisitedElements has to deliver them
// that way.
bool InVisited(const std::vector<int32_t>& sorted, int32_t id)
{
    return std::binary_search(sorted.begin(), sorted.end(), id);
}

// Corner i (and i + 4 for the first four) from component vector data sets.
void CornerComponents(int32_t viewId, const std::vector<int32_t>& visited, const int32_t* componentSets, int32_t count)
{
    // Sets run in ascending order so that a solid's own values for corners 4-7 land after the
    // copies made from corners 0-3; a plate without such components keeps the copies as its side
    // B.
    for (int32_t i = 0; i < count; i++) {
        const int32_t set = componentSets[i];
        if (set <= 0) continue;
        int32_t id = 0;
        float value = 0;
        while (Out_NextValue(set, &id, &value)) {
            if (!InVisited(visited, id)) continue;
            CornerValueRecord r;
            // Only elements that already have a record are refined, so the caller has to write the
            // uniform records first.
            if (!ReadCorner(viewId, id, &r)) continue;
            r.corner[i] = value;
            if (i < 4) r.corner[i + 4] = value;
            if (!Post_WriteTable(DBT_POST_CORNER, viewId, id, &r, sizeof r)) return;
        }
    }
}

// Methods 0, 1 and 4 take corner components; the others leave the element's one value on its
// corners. Post_AverageCornerGroup reads the same code: 0 and 2 average, 1 and 3 keep the largest
// magnitude, and other codes keep the smallest.
bool UsesCornerData(int32_t method) { return method == 0 || method == 1 || method == 4; }

// Pass of an elemental vector; returns whether a paired vector of the other plate side was found.
bool ElementalPass(const ViewDrawState* ds, const OutputVectorRecord& vec, int32_t vectorId)
{
    const ViewRecord* v = ds->view;
    std::vector<int32_t> visited;
    Post_VisitedElements(ds, &visited);
    int32_t id = 0;
    float value = 0;
    while (Out_NextValue(vec.dataSet, &id, &value)) {
        if (!InVisited(visited, id)) continue;
        CornerValueRecord r;
        r.sideA = r.sideB = value;
        for (float& c : r.corner) c = value;
        if (!Post_WriteTable(DBT_POST_CORNER, ds->viewId, id, &r, sizeof r)) break;
    }
    const int32_t method = v->item_color_mode[POST_ITEM_CONTOUR_STYLE];
    const bool corners = UsesCornerData(method);
    if (corners) {
        int32_t sets[8];
        for (int32_t i = 0; i < 8; i++) sets[i] = Post_DataSetOf(v->output_set, vec.component[i]);
        CornerComponents(ds->viewId, visited, sets, 8);
    }
    if (v->item_draw[POST_ITEM_CONTOUR_TYPE] == 0) return false;
    // Top and bottom plate layers pair up: the contour vector keeps its own side, the paired
    // vector fills the other.
    int32_t offset = 0, side = 0;
    // Vector 7033, for example, keeps side A and pairs with 7433 for side B; 7433 is paired the
    // other way, with 7033 filling side A. IDs outside both ranges have no partner here.
    if (vectorId >= 7000 && vectorId <= 7199)
        offset = 400, side = 1;
    else if (vectorId >= 7400 && vectorId <= 7599)
        offset = -400, side = 0;
    else
        return false;
    const int32_t paired = Post_DataSetOf(v->output_set, vectorId + offset);
    if (paired == 0) return false;
    id = 0;
    while (Out_NextValue(paired, &id, &value)) {
        if (!InVisited(visited, id)) continue;
        CornerValueRecord r;
        if (!ReadCorner(ds->viewId, id, &r)) continue;
        (side == 0 ? r.sideA : r.sideB) = value;
        for (int32_t k = 0; k < 4; k++) r.corner[side * 4 + k] = value;
        if (!Post_WriteTable(DBT_POST_CORNER, ds->viewId, id, &r, sizeof r)) break;
    }
    if (corners) {
        int32_t sets[4];
        // Component 0 means none and is tested before the offset is added; otherwise 0 + 400 would
        // look up vector 400.
        for (int32_t i = 0; i < 4; i++)
            sets[i] = vec.component[i] != 0 ? Post_DataSetOf(v->output_set, vec.component[i] + offset) : 0;
        for (int32_t i = 0; i < 4; i++) {
            if (sets[i] == 0) continue;
            int32_t e = 0;
            float c = 0;
            while (Out_NextValue(sets[i], &e, &c)) {
                if (!InVisited(visited, e)) continue;
                CornerValueRecord r;
                if (!ReadCorner(ds->viewId, e, &r)) continue;
                r.corner[side * 4 + i] = c;
                if (!Post_WriteTable(DBT_POST_CORNER, ds->viewId, e, &r, sizeof r)) break;
            }
        }
    }
    return true;
}

void FillKey(const ViewDrawState* ds, const ElementRecord& e, CornerKeyRecord* key)
{
    const ViewRecord* v = ds->view;
    // SameKey compares the four leading fields, so whatever the options leave unset must be zero.
    // A normal that cannot be worked out stays zero too.
    std::memset(key, 0, sizeof *key);
    key->elementType = e.elemType;
    if (v->contour_break_flags[POST_BREAK_PROPERTY] != 0) {
        key->propertyKey = e.property;
    } else if (v->contour_break_flags[POST_BREAK_MATERIAL] != 0) {
        PropertyRecord p;
        int32_t at = e.property;
        if (e.property > 0 && Db_AccessRecord(DB_OP_READ, DBT_PROPERTY, DB_SEEK_NONE, SET_MAIN, &at, &p, DB_ALL_RECORD))
            key->propertyKey = p.material;
    }
    if (v->contour_break_flags[POST_BREAK_COLOR] != 0)
        key->layerKey = e.color;
    else if (v->contour_break_flags[POST_BREAK_LAYER] != 0)
        key->layerKey = e.layer;
    const bool planar = Post_IsPlanarType(e.elemType);
    const int32_t corners = planar ? 4 : 8;
    for (int32_t k = 0; k < 4; k++) key->node[k] = e.node[k];
    if (!planar)
        for (int32_t k = 4; k < corners; k++) key->upperNode[k - 4] = e.node[k];
    // normal and upperNode share storage, so only plates, which leave upperNode unused, may store
    // a normal. It comes from the first three corners alone.
    if (planar && v->contour_break_flags[POST_BREAK_ANGLE] != 0 && e.node[0] != 0 && e.node[1] != 0 &&
        e.node[2] != 0) {
        double p[3][3];
        bool ok = true;
        for (int32_t k = 0; k < 3; k++) ok = ok && Post_ReadNodePosition(e.node[k], p[k]);
        if (ok) {
            const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
            const double b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
            double n[3];
            Vec_Cross(a, b, &n[0], &n[1], &n[2]);
            Vec_Normalize(&n[0], &n[1], &n[2], true);
            std::memcpy(key->normal, n, sizeof n);
        }
    }
}

// Equal element types mean that merged entries are all plates or all solids. The angle is left out
// because it is a tolerance rather than an equality; the group averaging checks it against the
// seed entry.
bool SameKey(const CornerKeyRecord& a, const CornerKeyRecord& b)
{
    return a.elementType == b.elementType && a.propertyKey == b.propertyKey && a.layerKey == b.layerKey &&
           a.reserved12 == b.reserved12;
}

// Range of the view's corner table into the contour copy.
void CornerRange(const ViewDrawState* ds, OutputVectorRecord* copy)
{
    // With averaging on, the side values are left out: averaging changes corners alone, and the
    // raw sides could widen the range beyond the averaged corners.
    const bool sides = ds->view->contour_break_flags[POST_BREAK_NO_AVERAGING] != 0;
    PostRange range;
    for (int32_t id = Db_NextId(0, DBT_POST_CORNER, DB_SEEK_AT_OR_AFTER, ds->viewId, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_POST_CORNER, DB_SEEK_NEXT, ds->viewId, id, 1)) {
        CornerValueRecord r;
        if (!ReadCorner(ds->viewId, id, &r)) continue;
        for (float c : r.corner) range.Add(c, id);
        if (sides) {
            range.Add(r.sideA, id);
            range.Add(r.sideB, id);
        }
    }
    if (range.Found()) range.Store(copy);
}

}  // namespace

int Post_CompareNodePairs(const void* a, const void* b)
{
    const int32_t x = static_cast<const NodePair*>(a)->node, y = static_cast<const NodePair*>(b)->node;
    return x < y ? -1 : (x > y ? 1 : 0);
}

bool Post_BuildCornerData(ViewDrawState* ds)
{
    const ViewRecord* v = ds->view;
    PostDrawData* pd = Post_DrawData();
    // Old records must go first: NodalPass builds on stored records, and both the averaging and
    // the range walk the whole set.
    Db_DeleteSet(DBT_POST_CORNER, ds->viewId);
    bool doubleSided = false;
    const int32_t vectors[2] = {v->contour_vector, v->second_contour_vector};
    for (int32_t pass = 0; pass < 2; pass++) {
        const int32_t vectorId = vectors[pass];
        if (pass == 1 && vectorId == 0) break;
        OutputVectorRecord vec;
        if (pass == 0)
            vec = pd->contour;
        else if (!Out_ReadVector(v->output_set, vectorId, &vec))
            break;
        // ElementalPass stands to the left of the || so that it runs even when the first pass
        // already found a paired side; its table writes are needed either way.
        if (vec.entityKind == DBT_NODE)
            NodalPass(ds, vec.dataSet);
        else
            doubleSided = ElementalPass(ds, vec, vectorId) || doubleSided;
    }
    if (v->contour_break_flags[POST_BREAK_NO_AVERAGING] == 0) Post_AverageCorners(ds, doubleSided);
    CornerRange(ds, &pd->contour);
    return true;
}

bool Post_AverageCorners(ViewDrawState* ds, bool doubleSided)
{
    // The elements' keys and corner records are held in memory while the pairs are walked;
    // changed records go back to the view's table at the end.
    std::vector<int32_t> elements;
    for (int32_t id = Db_NextId(0, DBT_POST_CORNER, DB_SEEK_AT_OR_AFTER, ds->viewId, ID_MIN, 1); !Id_IsNone(id);
         id = Db_NextId(0, DBT_POST_CORNER, DB_SEEK_NEXT, ds->viewId, id, 1))
        elements.push_back(id);
    std::vector<NodePair> pairs;
    std::vector<CornerKeyRecord> keys;
    std::vector<CornerValueRecord> values;
    std::vector<uint8_t> dirty;
    try {
        // Eight pairs per element is the most the loop below adds, so the pairs never grow outside
        // this try. A failure here or at the entry array returns before any write, leaving the
        // unaveraged corners in the table.
        pairs.reserve(elements.size() * 8);
        keys.resize(elements.size());
        values.resize(elements.size());
        dirty.assign(elements.size(), 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < elements.size(); i++) {
        ElementRecord e;
        if (!Post_ReadElement(elements[i], &e) || !Post_IsCornerType(e.elemType) ||
            !ReadCorner(ds->viewId, elements[i], &values[i]))
            continue;
        FillKey(ds, e, &keys[i]);
        const int32_t corners = Post_IsPlanarType(e.elemType) ? 4 : 8;
        for (int32_t k = 0; k < corners; k++)
            if (e.node[k] != 0) pairs.push_back({e.node[k], static_cast<int32_t>(i)});
    }
    std::qsort(pairs.data(), pairs.size(), sizeof(NodePair), Post_CompareNodePairs);
    // The entry array holds the longest run of one node, counted over the sorted pairs.
    size_t longest = 0;
    for (size_t i = 0; i < pairs.size();) {
        size_t j = i;
        while (j < pairs.size() && pairs[j].node == pairs[i].node) j++;
        longest = std::max(longest, j - i);
        i = j;
    }
    std::vector<CornerEntry> entries;
    try {
        entries.resize(longest);
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (size_t i = 0; i < pairs.size();) {
        size_t j = i;
        while (j < pairs.size() && pairs[j].node == pairs[i].node) j++;
        if (j - i >= 2) {
            int32_t count = 0;
            for (size_t p = i; p < j; p++) {
                const size_t at = static_cast<size_t>(pairs[p].element);
                CornerEntry& en = entries[static_cast<size_t>(count)];
                en.elementId = elements[at];
                // Copied again for each node: values already holds the results of earlier nodes,
                // so storing the whole record after this group does not undo them.
                en.value = values[at];
                en.key = keys[at];
                en.home = &values[at];
                en.dirty = &dirty[at];
                const int32_t corners = Post_IsPlanarType(en.key.elementType) ? 4 : 8;
                // The pair does not carry the corner number, so it is looked up among the key's
                // nodes. A plate's upper slots share storage with its normal and must not be
                // searched.
                en.index = -1;
                for (int32_t k = 0; k < corners; k++) {
                    const int32_t node = k < 4 ? en.key.node[k] : en.key.upperNode[k - 4];
                    if (node == pairs[i].node) {
                        en.index = k;
                        break;
                    }
                }
                if (en.index < 0) continue;
                en.state = ENTRY_OPEN;
                count++;
            }
            Post_AverageCornerGroup(ds, entries.data(), count, doubleSided);
        }
        i = j;
    }
    for (size_t i = 0; i < elements.size(); i++)
        if (dirty[i] != 0 && !Post_WriteTable(DBT_POST_CORNER, ds->viewId, elements[i], &values[i], sizeof values[i]))
            break;
    return true;
}

// Each open entry in turn becomes the seed a, absorbs the later open entries that match it, and
// then hands them its result. Absorbed entries never act as seeds, so an entry is absorbed at most
// once.
void Post_AverageCornerGroup(ViewDrawState* ds, CornerEntry* entries, int32_t count, bool doubleSided)
{
    const ViewRecord* v = ds->view;
    const int32_t method = v->item_color_mode[POST_ITEM_CONTOUR_STYLE];
    const bool angleTest = v->contour_break_flags[POST_BREAK_ANGLE] != 0;
    for (int32_t i = 0; i + 1 < count; i++) {
        CornerEntry& a = entries[i];
        if (a.state != ENTRY_OPEN) continue;
        const bool planar = Post_IsPlanarType(a.key.elementType);
        const bool twoSides = planar && doubleSided;
        // ca and cb point into the seed's own record, which serves as the accumulator. A plate's
        // index is 0-3, so index + 4 is the same corner on side B.
        float& ca = a.value.corner[a.index];
        float* cb = planar ? &a.value.corner[a.index + 4] : nullptr;
        int32_t merged = 0;
        for (int32_t j = i + 1; j < count; j++) {
            CornerEntry& b = entries[j];
            if (b.state != ENTRY_OPEN || !SameKey(a.key, b.key)) continue;
            // The angle is measured from the seed, so it does not add up along a curve: with a
            // limit of 20 and normals at 0, 15 and 30, the seed at 0 takes the one at 15, and the
            // one at 30 stays open.
            if (angleTest && planar && Vec_AngleBetween(a.key.normal, b.key.normal) > v->contour_break_angle) continue;
            const float vb = b.value.corner[b.index];
            const float vbB = Post_IsPlanarType(b.key.elementType) ? b.value.corner[b.index + 4] : vb;
            if (method == 0 || method == 2) {
                ca += vb;
                if (twoSides) *cb += vbB;
                merged++;
            } else {
                const bool largest = method == 1 || method == 3;
                auto better = [&](float mine, float other) {
                    return largest ? std::fabs(mine) < std::fabs(other) : std::fabs(other) < std::fabs(mine);
                };
                // The chosen value keeps its sign: of -50 and 30, the largest gives -50 and the
                // smallest 30. A seed that already holds the winner is not marked here, as nothing
                // in its record changed.
                if (better(ca, vb)) ca = vb, a.state = ENTRY_CHANGED;
                if (twoSides && better(*cb, vbB)) *cb = vbB, a.state = ENTRY_CHANGED;
                merged = -1;
            }
            b.state = ENTRY_MERGED;
        }
        if (merged > 0) {
            // The seed counts too: 10, 20 and 30 add up to 60 with merged at 2, and 60 / 3 gives
            // 20.
            ca /= static_cast<float>(merged + 1);
            if (twoSides)
                *cb /= static_cast<float>(merged + 1);
            else if (planar)
                *cb = ca;
            a.state = ENTRY_CHANGED;
        } else if (merged < 0 && planar && !twoSides) {
            *cb = ca;
            // A one-sided plate's side B follows side A, even when the seed itself held the
            // extreme.
            a.state = ENTRY_CHANGED;
        }
        if (merged != 0) {
            // An entry still marked merged belongs to this seed, because each seed turns its own
            // into changed before the next one starts.
            for (int32_t j = i + 1; j < count; j++) {
                CornerEntry& b = entries[j];
                if (b.state != ENTRY_MERGED) continue;
                b.value.corner[b.index] = ca;
                if (Post_IsPlanarType(b.key.elementType))
                    b.value.corner[b.index + 4] = twoSides && cb != nullptr ? *cb : b.value.corner[b.index];
                b.state = ENTRY_CHANGED;
            }
        }
    }
    for (int32_t i = 0; i < count; i++) {
        CornerEntry& e = entries[i];
        if (e.state != ENTRY_CHANGED) continue;
        if (e.home == nullptr) {
            Post_WriteTable(DBT_POST_CORNER, ds->viewId, e.elementId, &e.value, sizeof e.value);
            continue;
        }
        *e.home = e.value;
        if (e.dirty != nullptr) *e.dirty = 1;
    }
}
