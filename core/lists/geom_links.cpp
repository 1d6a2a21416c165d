// Geometry link lists. Entry 0 of a list is the count d of the entries 1 .. d that follow; a positive
// entry p is a single node unless a negative entry -q follows, which closes the run p .. q.
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "core/entity_types.h"
#include "core/lists/geom_links.h"
#include "core/lists/id_list.h"
#include "core/lists/lists_internal.h"
#include "core/records/element_record.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"

namespace {

// The one piece of state the functions here share: callbacks of other subsystems. Each may be
// null, and its users test for that before the call. Link lists are not cached here; every
// operation loads its list from the database and writes back what it changed.
struct GeomLinkState {
    GeomLinkNeighbours neighbours;
};
GeomLinkState g_links;

// Capacity of the buffer handed to the solidFaces neighbour; faces beyond it are not visited in
// the descent.
constexpr int32_t MAX_SOLID_FACES = 4096;

// One geometry's list: its record type, chunk size and ID.
struct List {
    // Zero marks a geometry kind that has no link lists. Ok() tests for it, and must be asked
    // first when the kind comes from a caller, because the other methods use type unchecked.
    int32_t type = 0;
    // Entries per chunk, the count included: with k = 10, entry 23 is at position 3 of chunk 3 (23
    // / 10 + 1, 23 % 10).
    int32_t k = 0;
    int32_t id = 0;

    bool Ok() const { return type != 0; }
    bool ReadChunk(int32_t chunk, int32_t* buf) const
    {
        // The chunk number is passed where other records pass their set, so one list occupies sets
        // 1, 2, 3 and on under the geometry's ID. Clearing the buffer first keeps entries of the
        // chunk read before from showing through.
        memset(buf, 0, sizeof(int32_t) * static_cast<size_t>(k));
        return Lists_Read(type, chunk, id, buf, k * 4);
    }
    bool WriteChunk(int32_t chunk, const int32_t* buf) const { return Lists_Write(type, chunk, id, buf, k * 4); }

    // All entries 0 .. d; empty when the list does not exist or a chunk is missing.
    bool Load(std::vector<int32_t>* e) const
    {
        e->clear();
        std::vector<int32_t> buf(static_cast<size_t>(k));
        // Chunk 1 holds the count, so without it there is no list. The result is then empty,
        // without even an entry 0, and callers must not index it.
        if (!ReadChunk(1, buf.data())) return false;
        // A negative count is read as an empty list, which still counts as loaded.
        int32_t d = buf[0] < 0 ? 0 : buf[0];
        e->resize(static_cast<size_t>(d) + 1);
        for (int32_t i = 0; i <= d; ++i) {
            int32_t chunk = i / k + 1, pos = i % k;
            // A new chunk is fetched only on reaching its position 0. If one is missing, the list
            // is cut to the entries already read: with k = 10 and chunk 3 absent, entries 0 to 19
            // stay and the count becomes 19.
            if (pos == 0 && chunk > 1 && !ReadChunk(chunk, buf.data())) {
                e->resize(static_cast<size_t>(i));
                (*e)[0] = i - 1;
                return true;
            }
            (*e)[static_cast<size_t>(i)] = buf[static_cast<size_t>(pos)];
        }
        (*e)[0] = d;
        return true;
    }
    // Writes entries from entry `from` on (and the count), zero-fills the last chunk and deletes
    // chunks beyond it; an empty list is deleted whole.
    bool Store(std::vector<int32_t> e, int32_t from, int32_t oldCount) const
    {
        // The count comes from the vector's size, so callers may erase and append freely without
        // keeping e[0] up to date. `from` must be no higher than the lowest entry that changed,
        // and oldCount must be the count before the change.
        int32_t d = static_cast<int32_t>(e.size()) - 1;
        e[0] = d;
        int32_t lastChunk = d / k + 1, oldLast = oldCount / k + 1;
        if (d <= 0) {
            // Chunks are sets of one ID, so this single call removes the whole list. No stored
            // list is left with a count of zero by this path.
            Db_DeleteFromAllSets(type, id);
            return true;
        }
        std::vector<int32_t> buf(static_cast<size_t>(k));
        int32_t firstChunk = from / k + 1;
        for (int32_t c = 1; c <= lastChunk; ++c) {
            // Chunk 1 is rewritten even when the change lies further on, because it carries the
            // count. Chunks between it and the first changed one still match the stored data and
            // are skipped.
            if (c != 1 && c < firstChunk) continue;
            for (int32_t p = 0; p < k; ++p) {
                // The entry number is computed in 64 bits, so that the positions past d in the
                // last chunk cannot overflow.
                int64_t i = static_cast<int64_t>(c - 1) * k + p;
                buf[static_cast<size_t>(p)] = i <= d ? e[static_cast<size_t>(i)] : 0;
            }
            if (!WriteChunk(c, buf.data())) return false;
        }
        // A shrunken list leaves chunks behind: with k = 10, going from 12 entries to 9 moves the
        // last chunk from 2 to 1, and chunk 2 is deleted.
        for (int32_t c = lastChunk + 1; c <= oldLast; ++c) Lists_Delete(type, c, id);
        return true;
    }
};

// Describes the list without reading it. Points use their own chunk size, so k must come from here
// and not be assumed equal for all kinds.
List ListOf(int32_t geomType, int32_t geomId)
{
    List l;
    l.type = IdList_GeomLinkType(geomType);
    l.k = geomType == DBT_POINT ? GEOMLINK_POINT_ENTRIES : GEOMLINK_ENTRIES;
    l.id = geomId;
    return l;
}

// The run or single that holds entry e: start and end IDs and the entries that hold them.
struct Item {
    int32_t p, q;
    int32_t startEntry, endEntry;
};

// `at` must be a valid entry from 1 up, as FindIn returns it; either half of a run gives the same
// item. In {3, 5, -9, 12}, entries 1 and 2 both give 5 .. 9 held by entries 1 and 2, and entry 3
// gives the single 12.
Item ItemAt(const std::vector<int32_t>& e, int32_t at)
{
    int32_t d = static_cast<int32_t>(e.size()) - 1;
    int32_t v = e[static_cast<size_t>(at)];
    if (v < 0) return Item{e[static_cast<size_t>(at - 1)], -v, at - 1, at};
    if (at < d && e[static_cast<size_t>(at + 1)] < 0) return Item{v, -e[static_cast<size_t>(at + 1)], at, at + 1};
    return Item{v, v, at, at};
}

// Calls f(p, q) for each item of the list in order.
template <typename F> void ForEachItem(const std::vector<int32_t>& e, F f)
{
    int32_t d = static_cast<int32_t>(e.size()) - 1;
    for (int32_t i = 1; i <= d; ++i) {
        int32_t v = e[static_cast<size_t>(i)];
        if (v < 0) continue;  // a stray run end without a start
        if (i < d && e[static_cast<size_t>(i + 1)] < 0) {
            f(v, -e[static_cast<size_t>(i + 1)]);
            // The run's end was consumed together with its start, so it is stepped over.
            ++i;
        } else {
            f(v, v);
        }
    }
}

// Gives the entry number that holds the node, or 0, which is free as an answer because entry 0 is
// the count. A run's first ID is found at its start entry, the rest at its end entry: in {3, 5,
// -9, 12}, node 5 gives 1, nodes 7 and 9 give 2, node 10 gives 0.
int32_t FindIn(const std::vector<int32_t>& e, int32_t node)
{
    int32_t d = static_cast<int32_t>(e.size()) - 1;
    for (int32_t i = 1; i <= d; ++i) {
        int32_t v = e[static_cast<size_t>(i)];
        if (v > 0 && v == node) return i;
        if (v < 0 && i > 1 && node >= e[static_cast<size_t>(i - 1)] && node <= -v) return i;
    }
    return 0;
}

// The start and end points of a curve, as the curve kinds place them.
bool CurveEndPoints(int32_t curveId, int32_t* a, int32_t* b)
{
    CurveRecord c;
    if (!Lists_Read(DBT_CURVE, SET_MAIN, curveId, &c, sizeof c)) return false;
    switch (c.kind) {
    case CURVE_ARC:
        *a = c.point[1];
        *b = c.point[3];
        return true;
    // A circle starts and ends at one point, so the caller gets the same ID twice and visits that
    // point's list twice. Lookups and bit sets are not changed by the repeat.
    case CURVE_CIRCLE:
        *a = c.point[1];
        *b = c.point[1];
        return true;
    case CURVE_SPLINE:
        *a = c.point[0];
        *b = c.point[3];
        return true;
    case CURVE_BSPLINE: {
        BsplineRecord s;
        // A B-spline keeps its points in a second record under the same ID, not in the curve
        // record.
        if (!Lists_Read(DBT_ENGINE_CURVE, SET_MAIN, curveId, &s, sizeof s)) return false;
        // The clamp keeps n - 1 inside the point array; a count below 1 makes the first point both
        // ends.
        int32_t n = s.count < 1 ? 1 : (s.count > BSPLINE_MAX_POINTS ? BSPLINE_MAX_POINTS : s.count);
        *a = s.point[0];
        *b = s.point[n - 1];
        return true;
    }
    default:
        *a = c.point[0];
        *b = c.point[1];
        return true;
    }
}

// The curves and then the points of a solid face or edge, as the installed neighbour lists them.
// False when no neighbour is installed or it cannot answer.
bool SolidBounds(int32_t geomType, int32_t geomId, std::vector<std::pair<int32_t, int32_t>>* out)
{
    if (g_links.neighbours.solidBounds == nullptr) return false;
    std::vector<int32_t> curves, points;
    if (!g_links.neighbours.solidBounds(geomType, geomId, &curves, &points)) return false;
    // IDs of zero or less are dropped. On a false return nothing has been added to `out`, so a
    // caller can still fall back to the record.
    for (int32_t c : curves)
        if (c > 0) out->push_back({DBT_CURVE, c});
    for (int32_t p : points)
        if (p > 0) out->push_back({DBT_POINT, p});
    return true;
}

// The entities a geometry is built from, in the order the descent visits them.
std::vector<std::pair<int32_t, int32_t>> Below(int32_t geomType, int32_t geomId)
{
    std::vector<std::pair<int32_t, int32_t>> out;
    if (geomType == DBT_CURVE) {
        int32_t a = 0, b = 0;
        CurveRecord c;
        // Only solid edges ask the neighbour. If it gives no answer, the end points in the curve
        // record are used instead.
        const bool edge = Lists_Read(DBT_CURVE, SET_MAIN, geomId, &c, sizeof c) && c.kind == CURVE_SOLID_EDGE;
        if (edge && SolidBounds(geomType, geomId, &out)) {
            // a solid's edge ends where the engine says
        } else if (CurveEndPoints(geomId, &a, &b)) {
            if (a) out.push_back({DBT_POINT, a});
            if (b) out.push_back({DBT_POINT, b});
        }
    } else if (geomType == DBT_SURFACE) {
        SurfaceRecord s;
        if (!Lists_Read(DBT_SURFACE, SET_MAIN, geomId, &s, sizeof s)) return out;
        if (s.kind == SURF_BOUNDARY) {
            // The record lives on the heap and is freed before returning. If the allocation fails,
            // the read is skipped and the surface simply has nothing below it. The curve array is
            // read up to its first zero.
            BoundaryRecord* b = static_cast<BoundaryRecord*>(malloc(sizeof(BoundaryRecord)));
            if (b && Lists_Read(DBT_BOUNDARY, SET_MAIN, geomId, b, sizeof *b))
                for (int32_t i = 0; i < BOUNDARY_MAX_CURVES && b->curve[i] != 0; ++i)
                    out.push_back({DBT_CURVE, b->curve[i]});
            free(b);
        } else if (s.kind == SURF_SOLID_FACE) {
            // The edges and vertices of a solid's face are the engine's, not in the record: the
            // nodes on them are linked to their curves and points, not to the face.
            SolidBounds(geomType, geomId, &out);
        } else {
            // Unlike a boundary's curves, these slots may have gaps, so zeros are skipped and the
            // scan goes on.
            for (int32_t c : s.curve)
                if (c) out.push_back({DBT_CURVE, c});
        }
    } else if (geomType == DBT_SOLID_VOLUME) {
        // Solids and volumes share one kind here. A DBT_SOLID record decides for the neighbour's
        // faces; only without one is the volume record with its surfaces used.
        if (Db_RecordExists(DBT_SOLID, SET_MAIN, geomId)) {
            if (g_links.neighbours.solidFaces) {
                std::vector<int32_t> faces(MAX_SOLID_FACES);
                int32_t n = g_links.neighbours.solidFaces(geomId, faces.data(), MAX_SOLID_FACES);
                // The returned count is checked against the buffer's capacity as well, so a larger
                // count cannot lead past the end of the vector.
                for (int32_t i = 0; i < n && i < MAX_SOLID_FACES; ++i)
                    out.push_back({DBT_SURFACE, faces[static_cast<size_t>(i)]});
            }
        } else {
            VolumeRecord v;
            if (Lists_Read(DBT_VOLUME, SET_MAIN, geomId, &v, sizeof v))
                for (int32_t s : v.surface)
                    if (s) out.push_back({DBT_SURFACE, s});
        }
    }
    return out;
}

bool AddRun(int32_t bitsType, int32_t bitsSet, int32_t p, int32_t q)
{
    // The counter is 64 bits wide so that a run ending at the largest 32-bit ID still ends the
    // loop. The first ID refused stops the run.
    for (int64_t id = p; id <= q; ++id)
        if (!IdList_Add(bitsType, bitsSet, static_cast<int32_t>(id))) return false;
    return true;
}

// Whether any ID of p .. q is affected: equal to node, or (node 0) a member of the bit set.
bool Affected(int32_t p, int32_t q, int32_t bitsType, int32_t bitsSet, int32_t node)
{
    if (node != 0) return node >= p && node <= q;
    // One search replaces a test of each ID: the first member at or after p decides. For the run 5
    // .. 9 and members 4 and 20, m is 20, so the run is not affected.
    int32_t m = IdList_Next(bitsType, bitsSet, p - 1);
    return m >= p && m <= q;
}

// Rewrites every link list for which pick(p, q) holds, through rewrite(list, scratch bit set).
template <typename Pick, typename Rewrite> void RewriteAll(Pick pick, Rewrite rewrite)
{
    // The kinds listed here are the ones IdList_GeomLinkType knows; a further kind with link lists
    // would have to be added in both places or its lists would keep old nodes.
    static const int32_t kKinds[] = {DBT_SOLID_VOLUME, DBT_SURFACE, DBT_CURVE, DBT_POINT};
    for (int32_t kind : kKinds) {
        int32_t linkType = IdList_GeomLinkType(kind);
        for (int32_t g = Lists_FirstUsed(linkType, SET_MAIN); g >= ID_MIN && g <= ID_MAX;
             g = Lists_NextUsed(linkType, SET_MAIN, g)) {
            // `rewrite` gets the geometry's kind, its ID and the entries as loaded. It may replace
            // or delete the stored list while it works, since e is a copy and the walk continues
            // from the number g.
            List l = ListOf(kind, g);
            std::vector<int32_t> e;
            if (!l.Load(&e)) continue;
            bool hit = false;
            ForEachItem(e, [&](int32_t p, int32_t q) { hit = hit || pick(p, q); });
            // Lists without a hit are not written at all, so they keep their order of entries.
            if (hit) rewrite(kind, g, e);
        }
    }
}

// The node slots that an element's topology fills: corner slots up to the last midside slot.
int32_t NodeSlots(int32_t topology)
{
    switch (topology) {
    case TOPO_LINE2: return 2;
    case TOPO_TRIA3: return 3;
    case TOPO_TRIA6: return 7;
    case TOPO_QUAD4: return 4;
    case TOPO_QUAD8: return 8;
    case TOPO_TETRA4: return 5;
    case TOPO_WEDGE6: return 7;
    case TOPO_BRICK8: return 8;
    case TOPO_POINT1: return 1;
    case TOPO_TETRA10: return 15;
    case TOPO_WEDGE15: return 19;
    case TOPO_BRICK20: return 20;
    case TOPO_RIGID: return 1;
    default: return 0;
    }
}

// The three groups do not overlap, and types outside them, such as 27 to 29, belong to none. Such
// elements are never picked by face, edge or attachment.
bool IsLineType(int32_t t) { return (t >= 1 && t <= 10) || t == 30 || t == 31; }
bool IsPlanarType(int32_t t) { return (t >= 11 && t <= 24) || t == 32; }
bool IsSolidType(int32_t t) { return t == 25 || t == 26; }

// Edges of planar elements are numbered as faces from 3 on, because 1 and 2 are the element's two
// sides. A triangle therefore has edges 3 to 5, other shapes 3 to 6.
int32_t LastEdge(int32_t topology) { return (topology == TOPO_TRIA3 || topology == TOPO_TRIA6) ? 5 : 6; }
int32_t LastSolidFace(int32_t topology)
{
    if (topology == TOPO_TETRA4 || topology == TOPO_TETRA10) return 4;
    if (topology == TOPO_WEDGE6 || topology == TOPO_WEDGE15) return 5;
    return 6;
}

// Whether the face (or edge) of the element lies in the node set: its non-zero nodes among the
// first `slots` are all members (has(node)), or the face cannot be formed.
template <typename Has> bool FaceIn(const ElementRecord& el, int32_t face, bool edge, int32_t slots, Has has)
{
    int32_t nodes[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    // The callback is called without a null test, so callers must check that it is installed
    // first.
    if (!g_links.neighbours.elementFaceNodes(&el, face, nodes, edge)) return true;
    // The bound of 8 is the size of the local array. Callers pass 4 for edges and 7 or 8 for
    // faces.
    for (int32_t i = 0; i < slots && i < 8; ++i)
        if (nodes[i] != 0 && !has(nodes[i])) return false;
    return true;
}

bool FaceInSet(const ElementRecord& el, int32_t face, bool edge, int32_t slots, int32_t bitsType, int32_t bitsSet)
{
    return FaceIn(el, face, edge, slots, [&](int32_t n) { return IdList_Contains(bitsType, bitsSet, n); });
}

// The nodes of a geometry's link lists and of those below it, one bit per ID over their span:
// the in-memory twin of IdList_CollectGeomLinks with descent (IDs outside 0 .. ID_MAX left out,
// as a bit set refuses them).
struct NodeBits {
    // The ID that bit 0 stands for. With lo = 100, ID 170 is bit 70, which is bit 6 of word 1.
    int32_t lo = 0;
    int64_t span = 0;
    std::vector<uint64_t> words;

    bool Has(int32_t id) const
    {
        // Subtracting in 64 bits avoids overflow for far-apart IDs. A default object has span 0
        // and so contains nothing, and the range test keeps its empty vector from being indexed.
        const int64_t k = static_cast<int64_t>(id) - lo;
        if (k < 0 || k >= span) return false;
        return (words[static_cast<size_t>(k >> 6)] >> (k & 63)) & 1u;
    }
};

// Collects the runs of the geometry and everything below it, unsorted and possibly repeated. The
// result tells whether some list existed, even an empty one, not whether runs were added.
bool GatherRuns(int32_t geomType, int32_t geomId, std::vector<std::pair<int32_t, int32_t>>* runs)
{
    bool found = false;
    List l = ListOf(geomType, geomId);
    std::vector<int32_t> e;
    if (l.Ok() && l.Load(&e)) {
        found = true;
        ForEachItem(e, [&](int32_t p, int32_t q) {
            // Clipping happens before the span is measured, so a wild entry cannot blow up the bit
            // array. A run wholly outside the range ends with p > q and is dropped.
            if (p < 0) p = 0;
            if (q > ID_MAX) q = ID_MAX;
            if (p <= q) runs->push_back({p, q});
        });
    }
    // The recursive call stands left of the ||. The other way round, a list already found would
    // keep the remaining branches from being visited.
    for (const auto& [t, id] : Below(geomType, geomId)) found = GatherRuns(t, id, runs) || found;
    return found;
}

bool GatherNodes(int32_t geomType, int32_t geomId, NodeBits* out)
{
    std::vector<std::pair<int32_t, int32_t>> runs;
    if (!GatherRuns(geomType, geomId, &runs)) return false;
    // Lists exist but hold no usable node: this is success with an empty set, unlike the false
    // above for no list at all.
    if (runs.empty()) return true;
    int32_t lo = runs.front().first, hi = runs.front().second;
    for (const auto& [p, q] : runs) {
        lo = p < lo ? p : lo;
        hi = q > hi ? q : hi;
    }
    out->lo = lo;
    // The array covers only the stretch in use: runs 10 .. 12 and 80 .. 80 give lo = 10, span = 71
    // and two words.
    out->span = static_cast<int64_t>(hi) - lo + 1;
    out->words.assign(static_cast<size_t>((out->span + 63) / 64), 0);
    for (const auto& [p, q] : runs)
        for (int64_t k = static_cast<int64_t>(p) - lo; k <= static_cast<int64_t>(q) - lo; ++k)
            out->words[static_cast<size_t>(k >> 6)] |= uint64_t{1} << (k & 63);
    return true;
}

// True when every node that could be read from the table is in the bit set. Table set 0 means no
// table and passes. `any` is only ever raised, so one flag can gather the answer over both tables
// of an element.
bool TableInSet(int32_t tableSet, int32_t bitsType, int32_t bitsSet, bool* any)
{
    if (tableSet == 0) return true;
    for (int32_t row = Lists_FirstUsed(DBT_ID_TABLE, tableSet); row >= ID_MIN && row <= ID_MAX;
         row = Lists_NextUsed(DBT_ID_TABLE, tableSet, row)) {
        IdTableRecord t;
        if (!Lists_Read(DBT_ID_TABLE, tableSet, row, &t, sizeof t)) continue;
        if (!IdList_Contains(bitsType, bitsSet, t.node)) return false;
        *any = true;
    }
    return true;
}

// Fills the scratch set afresh with the nodes of the geometry and of everything below it; false
// when there is no list at any level.
bool CollectNodes(int32_t geomType, int32_t geomId, int32_t bitsType, int32_t scratch)
{
    return IdList_CollectGeomLinks(geomType, geomId, bitsType, scratch, true, true, false);
}

}  // namespace

// The table is copied, so the caller's struct need not outlive the call. Null uninstalls all
// callbacks.
void IdList_SetGeomLinkNeighbours(const GeomLinkNeighbours* neighbours)
{
    g_links.neighbours = neighbours ? *neighbours : GeomLinkNeighbours{};
}
void IdList_ResetGeomLinks() { g_links = GeomLinkState{}; }

int32_t IdList_GeomLinkType(int32_t entityType)
{
    switch (entityType) {
    case DBT_POINT: return DBT_POINT_LINKS;
    case DBT_CURVE: return DBT_CURVE_LINKS;
    case DBT_SURFACE: return DBT_SURFACE_LINKS;
    case DBT_SOLID_VOLUME: return DBT_VOLUME_LINKS;
    default: return 0;
    }
}

// Appends at the end of the list and touches only its last chunk and, when the count changes,
// chunk 1. Starting from {1, 5}, adding 6 gives {2, 5, -6}, adding 7 gives {2, 5, -7}, adding 9
// gives {3, 5, -7, 9}. The node is not searched for first.
bool IdList_AddGeomLink(int32_t geomType, int32_t geomId, int32_t nodeId)
{
    List l = ListOf(geomType, geomId);
    if (!l.Ok()) return false;
    // Both buffers have the general chunk size and also serve point lists, which relies on the
    // point chunk being no larger.
    int32_t first[GEOMLINK_ENTRIES];
    // A missing list and one with a count of zero or less are treated alike: a new list with this
    // single node is written.
    if (!l.ReadChunk(1, first) || first[0] <= 0) {
        memset(first, 0, sizeof first);
        first[0] = 1;
        first[1] = nodeId;
        return l.WriteChunk(1, first);
    }
    int32_t d = first[0];
    int32_t lastChunkNo = d / l.k + 1, lastPos = d % l.k;
    int32_t chunk[GEOMLINK_ENTRIES];
    int32_t* last = first;
    if (lastChunkNo != 1) {
        if (!l.ReadChunk(lastChunkNo, chunk)) return false;
        last = chunk;
    }
    int32_t value = nodeId;
    int32_t lastEntry = last[lastPos];
    // Widened before the sign is changed, so neither the negation nor the + 1 in the comparison
    // can overflow.
    int64_t lastAbs = lastEntry < 0 ? -static_cast<int64_t>(lastEntry) : lastEntry;
    if (nodeId == lastAbs + 1) {
        if (lastEntry < 0) {  // the run grows by one
            // The number of entries stays the same, so the count in chunk 1 needs no update.
            last[lastPos] = -nodeId;
            return l.WriteChunk(lastChunkNo, last);
        }
        value = -nodeId;  // the single becomes a run
    }
    int32_t at = d + 1, atChunk = at / l.k + 1, atPos = at % l.k;
    int32_t* target = last;
    // The new entry opens a new chunk when the last one is full: with k = 10 and d = 9, entry 10
    // goes to chunk 2, position 0. The buffer is cleared so that the rest of that chunk is stored
    // as zeros.
    if (atChunk != lastChunkNo) {
        memset(chunk, 0, sizeof chunk);
        target = chunk;
    }
    target[atPos] = value;
    if (atChunk == 1) {
        first[0] = at;
        return l.WriteChunk(1, first);
    }
    // The entry is written before the count. If this write fails, the stored count still describes
    // the old list.
    if (!l.WriteChunk(atChunk, target)) return false;
    if (target == first) return true;
    first[0] = at;
    return l.WriteChunk(1, first);
}

int32_t IdList_FindGeomLink(int32_t geomType, int32_t geomId, int32_t nodeId, bool descend, int32_t* foundType,
                            int32_t* foundId)
{
    // The geometry's own list goes first, then those below it depth first. The entry number
    // returned counts within the list that held the node, so with descent it is of use only
    // together with foundType and foundId, which are filled only if both pointers are given.
    List l = ListOf(geomType, geomId);
    std::vector<int32_t> e;
    if (l.Ok() && l.Load(&e)) {
        int32_t at = FindIn(e, nodeId);
        if (at > 0) {
            if (foundType && foundId) {
                *foundType = geomType;
                *foundId = geomId;
            }
            return at;
        }
    }
    if (!descend) return 0;
    for (const auto& [t, id] : Below(geomType, geomId)) {
        int32_t at = IdList_FindGeomLink(t, id, nodeId, true, foundType, foundId);
        if (at > 0) return at;
    }
    return 0;
}

// Works on the geometry's own list only. A list or node that is not there counts as success, since
// the node is then already out. Taking an ID out of a run may split it, in which case the
// split-off part goes to the end of the list, so entries are not kept in order.
bool IdList_RemoveGeomLink(int32_t geomType, int32_t geomId, int32_t nodeId)
{
    List l = ListOf(geomType, geomId);
    std::vector<int32_t> e;
    if (!l.Ok() || !l.Load(&e)) return true;
    int32_t at = FindIn(e, nodeId);
    if (at == 0) return true;
    // Taken before the erasures, so that Store can tell which chunks have become surplus.
    int32_t oldCount = static_cast<int32_t>(e.size()) - 1;
    Item it = ItemAt(e, at);
    int32_t x = nodeId;
    auto set = [&](int32_t entry, int32_t v) { e[static_cast<size_t>(entry)] = v; };
    int32_t from = it.startEntry;
    if (it.p == it.q) {
        e.erase(e.begin() + it.startEntry);
    } else if (x == it.p) {
        // Dropping the first ID: 5 .. 6 becomes the single 6, with the end entry erased, while 5
        // .. 9 becomes 6 .. 9 in place.
        if (it.q == it.p + 1) {
            set(it.startEntry, it.q);
            e.erase(e.begin() + it.endEntry);
        } else {
            set(it.startEntry, it.p + 1);
        }
    } else if (x == it.q) {
        // Dropping the last ID: from 5 .. 6 the end entry goes and 5 remains as a single; 5 .. 9
        // becomes 5 .. 8.
        if (it.q == it.p + 1) e.erase(e.begin() + it.endEntry);
        else set(it.endEntry, -(it.q - 1));
    } else if (x == it.p + 1 && x == it.q - 1) {
        set(it.endEntry, it.q);  // two singles p and q
    } else if (x == it.p + 1) {
        set(it.startEntry, x + 1);
        // The branch before took runs of three, so at least two IDs remain above x and they still
        // form a run. Removing 6 from 5 .. 9 leaves 7 .. 9 in place and appends 5.
        e.push_back(it.p);
    } else if (x == it.q - 1) {
        set(it.endEntry, -(x - 1));
        // The mirror case: removing 8 from 5 .. 9 leaves 5 .. 7 in place and appends 9.
        e.push_back(it.q);
    } else {
        set(it.endEntry, -(x - 1));
        // Both parts have two or more IDs: removing 7 from 5 .. 9 leaves 5 .. 6 in place and
        // appends 8 and -9, which must stay next to each other to read as a run.
        e.push_back(x + 1);
        e.push_back(-it.q);
    }
    return l.Store(e, from, oldCount);
}

// Removes one stored entry, not the item it belongs to: in {2, 5, -9}, deleting position 2 of
// chunk 1 turns the run into the single 5. Unlike IdList_RemoveGeomLink, a missing list or entry
// gives false.
bool IdList_DeleteGeomLinkEntry(int32_t geomType, int32_t geomId, int32_t chunk, int32_t position)
{
    List l = ListOf(geomType, geomId);
    std::vector<int32_t> e;
    if (!l.Ok() || !l.Load(&e)) return false;
    int32_t d = static_cast<int32_t>(e.size()) - 1;
    int64_t at = static_cast<int64_t>(chunk - 1) * l.k + position;
    // Position 0 of chunk 1 is the count and is refused through at < 1.
    if (chunk < 1 || position < 0 || position >= l.k || at < 1 || at > d) return false;
    e.erase(e.begin() + at);
    return l.Store(e, static_cast<int32_t>(at), d);
}

void IdList_DeleteGeomLinks(int32_t geomType, int32_t geomId)
{
    int32_t type = IdList_GeomLinkType(geomType);
    if (type != 0) Db_DeleteFromAllSets(type, geomId);
}

bool IdList_CollectGeomLinks(int32_t geomType, int32_t geomId, int32_t bitsType, int32_t bitsSet, bool clearFirst,
                             bool descend, bool skipOwn)
{
    // Clearing happens even if no list turns up afterwards, so a false return then leaves the set
    // empty.
    if (clearFirst) Db_DeleteSet(bitsType, bitsSet);
    bool found = false;
    if (!skipOwn) {
        List l = ListOf(geomType, geomId);
        std::vector<int32_t> e;
        if (l.Ok() && l.Load(&e)) {
            found = true;
            ForEachItem(e, [&](int32_t p, int32_t q) { AddRun(bitsType, bitsSet, p, q); });
        }
    }
    // skipOwn applies to the top geometry only. The recursion passes clearFirst as false, since
    // clearing again would wipe the nodes gathered so far.
    if (descend)
        for (const auto& [t, id] : Below(geomType, geomId))
            found = IdList_CollectGeomLinks(t, id, bitsType, bitsSet, false, true, false) || found;
    return found;
}

// Turns the members of a bit set into entries and appends them; the bit set itself is not emptied.
// IDs 3, 4, 5 and 9 become 3, -5, 9. Entries already in the list are neither merged with the new
// ones nor checked for the same IDs.
bool IdList_MoveGeomLinks(int32_t bitsType, int32_t bitsSet, int32_t geomType, int32_t geomId, bool replace)
{
    List l = ListOf(geomType, geomId);
    if (!l.Ok()) return false;
    // Must come before Load: with the stored list gone, Load fails and the build starts from a
    // bare count entry.
    if (replace) IdList_DeleteGeomLinks(geomType, geomId);
    std::vector<int32_t> e;
    if (!l.Load(&e)) e.assign(1, 0);
    int32_t oldCount = static_cast<int32_t>(e.size()) - 1;
    int32_t a = IdList_Next(bitsType, bitsSet, -1);
    while (a <= ID_MAX) {
        int32_t b = a, n = IdList_Next(bitsType, bitsSet, a);
        while (n <= ID_MAX && n == b + 1) {
            b = n;
            n = IdList_Next(bitsType, bitsSet, b);
        }
        e.push_back(a);
        if (b > a) e.push_back(-b);
        a = n;
    }
    // With `replace` and an empty bit set this is reached after the deletion, so the geometry ends
    // up without a list.
    if (static_cast<int32_t>(e.size()) - 1 == oldCount) return true;  // nothing to store
    // Only the appended part is new, so writing can start at the first entry after the old ones.
    return l.Store(e, oldCount + 1, oldCount);
}

// With a non-zero nodeId only that node is removed and the bit set is ignored; with 0, all its
// members are. Purging 7 and 8 from the run 5 .. 9 leaves 5, -6, 9. A rewritten list comes out in
// ascending order with neighbouring IDs joined.
void IdList_PurgeGeomLinks(int32_t bitsType, int32_t bitsSet, int32_t nodeId)
{
    RewriteAll([&](int32_t p, int32_t q) { return Affected(p, q, bitsType, bitsSet, nodeId); },
               [&](int32_t kind, int32_t g, const std::vector<int32_t>& e) {
                   // The scratch set is filled and then deleted, so it must not be the caller's
                   // own set; on a clash the search moves on to the next one.
                   int32_t scratch = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
                   if (scratch == bitsSet && bitsType == DBT_ID_BITS)
                       scratch = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, scratch);
                   // Without a scratch set this list stays as it was, and the walk goes on.
                   if (Id_IsNone(scratch)) return;
                   ForEachItem(e, [&](int32_t p, int32_t q) {
                       for (int64_t id = p; id <= q; ++id) {
                           int32_t n = static_cast<int32_t>(id);
                           bool drop = nodeId != 0 ? n == nodeId : IdList_Contains(bitsType, bitsSet, n);
                           if (!drop) IdList_Add(DBT_ID_BITS, scratch, n);
                       }
                   });
                   IdList_MoveGeomLinks(DBT_ID_BITS, scratch, kind, g, true);
                   // Deleted for each list, so that nodes of one geometry do not get into the list
                   // of the next.
                   Db_DeleteSet(DBT_ID_BITS, scratch);
               });
}

void IdList_RenumberGeomLinks(int32_t mapType, int32_t mapSet)
{
    // The map is keyed by old ID. DBT_ID_SORT records hold the new ID at byte 8, the other map
    // records at byte 0. No record means that the node keeps its number.
    auto newId = [&](int32_t old, int32_t* out) {
        uint8_t rec[28] = {0};
        if (!Lists_Read(mapType, mapSet, old, rec, mapType == DBT_ID_SORT ? 28 : 16)) return false;
        memcpy(out, rec + (mapType == DBT_ID_SORT ? 8 : 0), 4);
        return true;
    };
    RewriteAll(
        [&](int32_t p, int32_t q) {
            // The first mapped ID at or after p tells whether the run contains a renumbered node,
            // without reading a record for each ID.
            int32_t m = Db_NextId(0, mapType, DB_SEEK_AT_OR_AFTER, mapSet, p, 1);
            return m >= p && m <= q;
        },
        [&](int32_t kind, int32_t g, const std::vector<int32_t>& e) {
            int32_t keep = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_AT_OR_AFTER, 1);
            // `keep` has nothing in it yet, so the second search starts past it to get a different
            // set.
            int32_t added = Db_NextSet(1, DBT_ID_BITS, DB_SEEK_NEXT, keep);
            if (Id_IsNone(keep) || Id_IsNone(added)) return;
            // The loop reads the old entries in e, so a new number is never mapped a second time:
            // with 5 to 6 and 6 to 7, the run 5 .. 6 becomes 6 .. 7. Two nodes given the same new
            // number become one entry.
            ForEachItem(e, [&](int32_t p, int32_t q) {
                for (int64_t id = p; id <= q; ++id) {
                    int32_t n = static_cast<int32_t>(id), to = 0;
                    if (newId(n, &to)) IdList_Add(DBT_ID_BITS, added, to);
                    else IdList_Add(DBT_ID_BITS, keep, n);
                }
            });
            IdList_AddList(DBT_ID_BITS, added, keep);
            IdList_MoveGeomLinks(DBT_ID_BITS, keep, kind, g, true);
            Db_DeleteSet(DBT_ID_BITS, keep);
            Db_DeleteSet(DBT_ID_BITS, added);
        });
}

bool IdList_CollectGeomElements(int32_t geomType, int32_t geomId, int32_t bitsType, int32_t bitsSet, bool clearFirst,
                                bool onGeometryOnly, bool byFaceOrEdge)
{
    if (clearFirst) Db_DeleteSet(bitsType, bitsSet);
    // The search starts past bitsSet, so the scratch set cannot be the set that receives the
    // result.
    int32_t scratch = Db_NextSet(1, bitsType, DB_SEEK_NEXT, bitsSet);
    if (Id_IsNone(scratch)) return false;
    if (!CollectNodes(geomType, geomId, bitsType, scratch)) {
        Db_DeleteSet(bitsType, scratch);
        return false;
    }
    bool ok = true;
    for (int32_t id = Lists_FirstUsed(DBT_ELEMENT, SET_MAIN); ok && id >= ID_MIN && id <= ID_MAX;
         id = Lists_NextUsed(DBT_ELEMENT, SET_MAIN, id)) {
        ElementRecord el;
        if (!Lists_Read(DBT_ELEMENT, SET_MAIN, id, &el, sizeof el)) continue;
        if (onGeometryOnly && el.attachTo == 0) continue;
        int32_t t = el.elemType;
        if (byFaceOrEdge && g_links.neighbours.elementFaceNodes) {
            // One edge or face on the geometry is enough here. An element accepted this way skips
            // the attachment comparison below; one that is not accepted still goes through the
            // test of all its nodes.
            bool taken = false;
            if (IsPlanarType(t) && geomType == DBT_CURVE) {
                for (int32_t f = 3; !taken && f <= LastEdge(el.topology); ++f)
                    taken = FaceInSet(el, f, true, 4, bitsType, scratch);
            } else if (IsSolidType(t) && geomType == DBT_SURFACE) {
                for (int32_t f = 1; !taken && f <= LastSolidFace(el.topology); ++f)
                    taken = FaceInSet(el, f, false, 7, bitsType, scratch);
            }
            if (taken) {
                ok = IdList_Add(bitsType, bitsSet, id);
                continue;
            }
        }
        if (onGeometryOnly) {
            // attachTo is compared as a bare ID, so the element's type has to supply the kind: a
            // planar element attached to 12 matches surface 12 but not curve 12.
            bool fits = (IsLineType(t) && geomType == DBT_CURVE) || (IsPlanarType(t) && geomType == DBT_SURFACE) ||
                        (IsSolidType(t) && geomType == DBT_SOLID_VOLUME);
            if (!fits || el.attachTo != geomId) continue;
        }
        // Every node must lie on the geometry; an element with no node to test is not on it.
        bool all = true, any = false;
        int32_t slots = NodeSlots(el.topology);
        for (int32_t s = 0; all && s < slots; ++s) {
            if (el.node[s] == 0) continue;
            any = true;
            all = IdList_Contains(bitsType, scratch, el.node[s]);
        }
        // These two topologies also keep nodes in ID tables. For TOPO_MASTER_SLAVE, NodeSlots
        // gives 0, so the tables alone decide.
        if (all && (el.topology == TOPO_RIGID || el.topology == TOPO_MASTER_SLAVE)) {
            all =
                TableInSet(el.nodeListA, bitsType, scratch, &any) && TableInSet(el.nodeListB, bitsType, scratch, &any);
        }
        // Without `any`, an element with no nodes would pass the loop untested. A refused ID
        // clears ok, which ends the scan and becomes the result.
        if (all && any) ok = IdList_Add(bitsType, bitsSet, id);
    }
    Db_DeleteSet(bitsType, scratch);
    return ok;
}

bool IdList_CollectGeomFaces(int32_t geomType, int32_t geomId, int32_t orderSet, bool clearFirst, bool lines,
                             bool planar, bool solids, bool onGeometryOnly, bool bottom)
{
    if (clearFirst) Db_DeleteSet(DBT_ID_ORDER, orderSet);
    std::vector<GeomFace> faces;
    if (!IdList_GatherGeomFaces(geomType, geomId, lines, planar, solids, onGeometryOnly, bottom, &faces)) return false;
    // Without clearing, numbering continues after the highest entry in use: if that is 14, the
    // first new face becomes 15. An empty set starts at 1.
    int32_t entry = Db_NextId(0, DBT_ID_ORDER, DB_SEEK_AT_OR_BEFORE, orderSet, ID_MAX, 1);
    if (Id_IsNone(entry)) entry = 0;
    for (const GeomFace& f : faces) {
        int32_t rec[4] = {f.element, f.face, 0, 0};
        if (!Lists_Write(DBT_ID_ORDER, orderSet, ++entry, rec, sizeof rec)) return false;
    }
    return true;
}

bool IdList_GatherGeomFaces(int32_t geomType, int32_t geomId, bool lines, bool planar, bool solids, bool onGeometryOnly,
                            bool bottom, std::vector<GeomFace>* faces)
{
    faces->clear();
    // The nodes are held in memory, so unlike IdList_CollectGeomElements this needs no scratch set
    // in the database.
    NodeBits nodes;
    if (!GatherNodes(geomType, geomId, &nodes)) return false;
    auto has = [&](int32_t n) { return nodes.Has(n); };
    // Without the callback, planar and solid elements add nothing, and only line elements can be
    // found.
    const bool withFaces = g_links.neighbours.elementFaceNodes != nullptr;
    for (int32_t id = Lists_FirstUsed(DBT_ELEMENT, SET_MAIN); id >= ID_MIN && id <= ID_MAX;
         id = Lists_NextUsed(DBT_ELEMENT, SET_MAIN, id)) {
        ElementRecord el;
        if (!Lists_Read(DBT_ELEMENT, SET_MAIN, id, &el, sizeof el)) continue;
        if (onGeometryOnly && el.attachTo == 0) continue;
        int32_t t = el.elemType;
        // Applied to lines on a curve and planar elements on a surface. For edges on a curve and
        // faces of solids the geometry asked for is a bound of what the element is attached to, so
        // a non-zero attachTo suffices.
        bool thisOne = !onGeometryOnly || el.attachTo == geomId;
        if (lines && IsLineType(t) && geomType == DBT_CURVE && thisOne) {
            // A line element is reported as face 1, and only if both of its end nodes are set.
            if (el.node[0] != 0 && el.node[1] != 0 && has(el.node[0]) && has(el.node[1])) faces->push_back({id, 1});
        } else if (planar && IsPlanarType(t) && withFaces) {
            if (geomType == DBT_CURVE) {
                for (int32_t f = 3; f <= LastEdge(el.topology); ++f)
                    if (FaceIn(el, f, true, 4, has)) faces->push_back({id, f});
            } else if (geomType == DBT_SURFACE && thisOne) {
                int32_t f = bottom ? 2 : 1;
                if (FaceIn(el, f, false, 8, has)) faces->push_back({id, f});
            }
        } else if (solids && IsSolidType(t) && withFaces && geomType == DBT_SURFACE) {
            // All faces are tested, without stopping at the first, so one solid can add several
            // entries.
            for (int32_t f = 1; f <= LastSolidFace(el.topology); ++f)
                if (FaceIn(el, f, false, 7, has)) faces->push_back({id, f});
        }
    }
    return true;
}

// Writes, under each node's ID, the geometry whose list names it. Kinds run from points up to
// solids, so without keepEarlier a node on both a curve and a surface ends with the surface when
// both are asked for. Only nodes in the given bit set are mapped.
bool IdList_MapNodesToGeometry(int32_t bitsType, int32_t bitsSet, int32_t orderSet, bool clearFirst, bool keepEarlier,
                               bool points, bool curves, bool surfaces, bool solids)
{
    if (clearFirst) {
        // Displaced records go to sets below orderSet, so clearing has to reach down to those as
        // well.
        if (keepEarlier) Db_DeleteSetsAfter(DBT_ID_ORDER, orderSet - 100);
        else Db_DeleteSet(DBT_ID_ORDER, orderSet);
    }
    const struct {
        bool on;
        int32_t kind;
    } kinds[] = {{points, DBT_POINT}, {curves, DBT_CURVE}, {surfaces, DBT_SURFACE}, {solids, DBT_SOLID_VOLUME}};
    for (const auto& k : kinds) {
        if (!k.on) continue;
        int32_t linkType = IdList_GeomLinkType(k.kind);
        for (int32_t g = Lists_FirstUsed(linkType, SET_MAIN); g >= ID_MIN && g <= ID_MAX;
             g = Lists_NextUsed(linkType, SET_MAIN, g)) {
            std::vector<int32_t> e;
            if (!ListOf(k.kind, g).Load(&e)) continue;
            bool ok = true;
            ForEachItem(e, [&](int32_t p, int32_t q) {
                for (int64_t id = p; ok && id <= q; ++id) {
                    int32_t n = static_cast<int32_t>(id);
                    if (!IdList_Contains(bitsType, bitsSet, n)) continue;
                    GeomMapRecord old{}, rec{k.kind, g, 0, 0};
                    // The earlier record must be read before the write below replaces it.
                    bool had = keepEarlier && Lists_Read(DBT_ID_ORDER, orderSet, n, &old, sizeof old);
                    if (had) rec.movedDown = 1;
                    ok = Lists_Write(DBT_ID_ORDER, orderSet, n, &rec, sizeof rec);
                    if (!ok || !had) continue;
                    // The displaced record goes to the nearest lower set with no record for this
                    // node. With orderSet 100, a node on a curve, a surface and a solid ends with
                    // the solid in 100, the curve in 99 and the surface in 98.
                    for (int32_t s = orderSet - 1; s >= 1; --s) {
                        if (Db_RecordExists(DBT_ID_ORDER, s, n)) continue;
                        ok = Lists_Write(DBT_ID_ORDER, s, n, &old, sizeof old);
                        break;
                    }
                }
            });
            // ForEachItem cannot be broken off, so after a failed write the cleared flag makes the
            // remaining items do nothing and the failure is returned here.
            if (!ok) return false;
        }
    }
    return true;
}
