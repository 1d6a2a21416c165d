// Free edges and free faces of a set of elements. Edges are counted keyed by their lower node;
// faces by their sorted node IDs in a hash table sized from the largest node ID, with a database
// method for when that table cannot get its memory. Both give the same tables.
#include "render_gdi/gdi_free_edges.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "core/records/view_record.h"
#include "core/link_anchor.h"
#include "entities/elements/elem_faces.h"
#include "entities/elements/elem_free_tables.h"
#include "render_gdi/gdi_record_read.h"
#include "views/view_caches.h"
#include "views/view_draw.h"

namespace {

// The interval counts elements walked, including hidden or unreadable ones, so how soon a stop is
// noticed does not depend on how many elements take part.
constexpr int32_t FREE_EDGE_POLL_EVERY = 100;
constexpr int32_t FREE_FACE_RECORD = 69;  // scratch face records of the database method

bool s_failMemory = false;
int32_t s_freeWriteLimit = -1;  // tests: writes allowed before they fail, -1 no limit

bool IsSolidTopology(int32_t topology)
{
    return topology == TOPO_TETRA4 || topology == TOPO_TETRA10 || topology == TOPO_WEDGE6 || topology == TOPO_WEDGE15 ||
           topology == TOPO_BRICK8 || topology == TOPO_BRICK20;
}

// Single gate for the builders' record writes, so the test limit reaches the edge tables, the face
// tables and the scratch records alike.
bool Write(int32_t type, int32_t set, int32_t id, const void* r, int32_t size)
{
    // A limit of 2 lets two writes through and then stays at 0, so later writes fail until the
    // limit is set again. A limit of -1 passes both tests and is not counted down.
    if (s_freeWriteLimit == 0) return false;
    if (s_freeWriteLimit > 0) s_freeWriteLimit--;
    int32_t key = id;
    return Db_WriteBytes(type, key, const_cast<void*>(r), size, set);
}

void EmptyType(int32_t type)
{
    // The search starts again from set 1 after each deletion. If a set cannot be deleted the loop
    // has to end, because the next search would find the same set again.
    for (int32_t set = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1); Id_IsValid(set);
         set = Db_NextSet(0, type, DB_SEEK_AT_OR_AFTER, 1))
        if (!Db_DeleteSet(type, set)) break;
}

// Walks the selected elements in order, polling as asked. visit(id, element) gives false to stop
// (a failed write). Gives false when the walk was stopped by visit, true otherwise; aborted tells
// whether the user stopped it.
template <typename Visit> bool ForEachSelected(const GdiFreeSelection& s, int32_t pollAfter, bool* aborted, Visit visit)
{
    *aborted = false;
    int32_t counter = 0;
    auto one = [&](int32_t id) -> int32_t {  // 1 go on, 0 stop (failure), -1 abort
        // Polling comes before the read, so an abort takes effect before the element is counted.
        if (s.poll) {
            if (counter < pollAfter) counter++;
            else {
                uint8_t none = 0;
                if (View_PollAbort(s.abortFlag != nullptr ? s.abortFlag : &none, 0)) return -1;
                // The polled element itself is not counted, so polls lie pollAfter + 1 elements
                // apart: with 100 they come before elements 101, 202 and 303.
                counter = 0;
            }
        }
        ElementRecord e;
        // An unreadable element is passed over and is not a failure; only visit can report one.
        if (!Db_Read(id, &e)) return 1;
        // The layer list is looked up under targetSet, so without allLayers the target set has to
        // be a view ID.
        if (!s.allLayers && !IdList_Contains(DBT_VIEW_LAYER_LIST, s.targetSet, e.layer)) return 1;
        return visit(id, e) ? 1 : 0;
    };
    int32_t r = 1;
    if (s.useList) {
        for (int32_t id = IdList_Next(s.listType, s.listId, -1); r == 1 && Id_IsValid(id);
             id = IdList_Next(s.listType, s.listId, id))
            r = one(id);
    } else {
        for (int32_t id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1); r == 1 && Id_IsValid(id);
             id = Db_NextId(0, DBT_ELEMENT, DB_SEEK_NEXT, SET_MAIN, id, 1))
            r = one(id);
    }
    *aborted = r == -1;
    // An abort also gives true here, so a caller has to look at aborted before it takes the result
    // as complete.
    return r != 0;
}

// ---- edges ----

// Every use of an edge, in the order met; sorted afterwards to count them. 16 bytes a use keeps a
// mesh of millions of edges in plain memory.
struct EdgeUse {
    // lo is the smaller node ID and hi the larger. seq is the position in the list of uses, which
    // keeps the order of first use recoverable after sorting.
    int32_t lo, hi, element, seq;
};

struct EdgeCounter {
    std::vector<EdgeUse> uses;
};

bool CountEdge(const GdiFreeSelection& s, EdgeCounter* c, int32_t a, int32_t b, int32_t element)
{
    // A missing node or an edge collapsed onto one node outlines nothing.
    if (a == 0 || b == 0 || a == b) return true;
    // Ordering the nodes makes neighbours agree on an edge whichever way they run along it: 7-3
    // and 3-7 both become lo 3, hi 7.
    const int32_t lo = std::min(a, b), hi = std::max(a, b);
    if (s.targetSet == 0) {
        // Listing mode: every edge appended at its lower node, set k for the k-th one.
        IdOrderEntryRecord head{};
        static_assert(sizeof(IdOrderEntryRecord) == 16);
        // The words are the far node, the element, a use count of 1 and the rank. In set 1 the
        // rank word also serves as the number of edges listed at this node.
        int32_t r[4] = {hi, element, 1, 1};
        if (Gdi_ReadRecordBytes(DBT_ID_ORDER, 1, lo, &head, sizeof head)) {
            int32_t first[4];
            std::memcpy(first, &head, sizeof first);
            // For the third edge at node 5, the word in set 1 goes from 2 to 3 and the new record
            // is written to set 3 at ID 5 with rank 3.
            first[3]++;
            if (!Write(DBT_ID_ORDER, 1, lo, first, sizeof first)) return false;
            r[3] = first[3];
            return Write(DBT_ID_ORDER, first[3], lo, r, sizeof r);
        }
        return Write(DBT_ID_ORDER, 1, lo, r, sizeof r);
    }
    c->uses.push_back({lo, hi, element, static_cast<int32_t>(c->uses.size())});
    return true;
}

// Breaks one element into node pairs for CountEdge. Element kinds that take no part give true,
// because false would end the whole walk as a failed write.
bool CountElementEdges(const GdiFreeSelection& s, EdgeCounter* c, int32_t id, const ElementRecord& e)
{
    const int32_t topo = e.topology;
    if (topo == TOPO_LINE3 || topo == TOPO_POINT1 || (s.noSolidEdges && IsSolidTopology(topo))) return true;
    if ((topo == TOPO_LINE2 || topo == TOPO_RIGID) && !s.allElements) return true;
    // A rigid element has no edge table; its edges are spokes from its first node to each node of
    // its list.
    if (topo == TOPO_RIGID) {
        for (int32_t k = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_AT_OR_AFTER, e.nodeListA, ID_MIN, 1);
             e.nodeListA != 0 && Id_IsValid(k); k = Db_NextId(0, DBT_ID_TABLE, DB_SEEK_NEXT, e.nodeListA, k, 1)) {
            IdTableRecord r;
            if (!Gdi_ReadRecordBytes(DBT_ID_TABLE, e.nodeListA, k, &r, sizeof r)) continue;
            if (r.node != 0 && e.node[0] != 0 && !CountEdge(s, c, e.node[0], r.node, id)) return false;
        }
        return true;
    }
    int32_t count = 0;
    const ElemEdgeEntry* table = Elem_EdgeTable(topo, &count);
    for (int32_t k = 0; table != nullptr && k < count; k++) {
        const int32_t a = e.node[table[k].a], b = e.node[table[k].b];
        // A negative mid means the edge has no midside slot, and a midside node of 0 is treated
        // the same way, so the edge then runs corner to corner.
        const int32_t m = table[k].mid >= 0 ? e.node[table[k].mid] : 0;
        // With midside nodes in use, edge a-b becomes a-m and m-b, and each half is counted by
        // itself. A neighbour that has only a-b then shares neither half; with midnodes at 1 both
        // would count a-b and match.
        if (m != 0 && s.midnodes != 1) {
            if (!CountEdge(s, c, a, m, id) || !CountEdge(s, c, m, b, id)) return false;
        } else if (!CountEdge(s, c, a, b, id)) {
            return false;
        }
    }
    return true;
}

// ---- faces ----

// Node count and the node IDs of face k as both methods compare them; false when there is none.
bool FaceNodes(const GdiFreeSelection& s, const ElementRecord& e, int32_t k, int32_t nodes[8], int32_t* n)
{
    uint8_t edge = 0, tri = 0, mid = 0;
    if (!Gdi_ElementFaceNodes(e, k, nodes, 0, 0, &edge, &tri, &mid)) return false;
    *n = tri ? 3 : 4;
    // Midside nodes double the count, so a triangle compares 6 nodes and a quadrilateral 8.
    if (mid && s.midnodes) *n = std::min(*n * 2, 8);
    // The unused slots are zeroed because both methods copy or compare a fixed width, beyond the n
    // nodes of a smaller face.
    for (int32_t i = *n; i < 8; i++) nodes[i] = 0;
    // A face with a missing node outlines nothing and is left out by both methods.
    for (int32_t i = 0; i < *n; i++)
        if (nodes[i] == 0) *n = 0;
    return true;
}

bool TakesFaces(const GdiFreeSelection& s, int32_t topo)
{
    // Solids take part in any case; planar elements join only with allElements, and lines, rigids
    // and points have no faces to count here.
    if (IsSolidTopology(topo)) return true;
    return s.allElements && (topo == TOPO_TRIA3 || topo == TOPO_TRIA6 || topo == TOPO_QUAD4 || topo == TOPO_QUAD8);
}

// The in-memory table. Gives 1 done, 0 failed write, -1 out of memory (nothing written).
int32_t FacesInMemory(const GdiFreeSelection& s)
{
    const ModelHeader* h = Db_Header();
    const int64_t largestNode = h != nullptr ? h->highestId[DBT_NODE] : 0;
    const int64_t elements = h != nullptr ? std::max(h->recordCount[DBT_ELEMENT], 0) : 0;
    // Eight chains for each possible node ID, within limits: a largest ID of 500 gives 4000
    // chains, while 50 would give 400 and is raised to 1000.
    const int64_t heads = std::clamp<int64_t>(8 * largestNode, 1000, 1000000);
    // A pool record is R integers: element, face number, offset of the next record in the chain,
    // then the sorted nodes. R is 7 for corners and 11 with midside nodes.
    const int32_t width = s.midnodes ? 8 : 4, R = 3 + width;
    // Room for six faces an element up to 100000 records, and at least one an element: 1000
    // elements start with 6000 records, 200000 elements with 200000.
    int64_t capacity = std::max<int64_t>(elements, std::min<int64_t>(6 * elements, 100000));
    capacity = std::max<int64_t>(capacity, 16);
    if (s_failMemory) return -1;
    int32_t* head = static_cast<int32_t*>(std::calloc(static_cast<size_t>(heads), sizeof(int32_t)));
    int32_t* pool = static_cast<int32_t*>(std::malloc(static_cast<size_t>(capacity * R + R) * sizeof(int32_t)));
    if (head == nullptr || pool == nullptr) {
        std::free(head);
        std::free(pool);
        return -1;
    }
    // Records start at offset 1 because offset 0 marks an empty chain and the end of a chain.
    int64_t next = 1, records = 0;
    bool outOfMemory = false;
    bool aborted = false;
    // The result of the walk can be ignored: this visitor gives false only after setting
    // outOfMemory, which is tested below.
    ForEachSelected(s, FREE_EDGE_POLL_EVERY, &aborted, [&](int32_t id, const ElementRecord& e) {
        if (!TakesFaces(s, e.topology)) return true;
        int32_t nodes[8], n = 0;
        for (int32_t k = 1; FaceNodes(s, e, k, nodes, &n); k++) {
            if (n <= 0 || n > 8) continue;
            // The sum does not depend on node order, so both elements at a face reach the same
            // chain. It is 64 bits wide because eight large IDs can exceed 32 bits.
            int64_t sum = 0;
            for (int32_t i = 0; i < n; i++) sum += nodes[i];
            const int64_t bucket = ((sum % heads) + heads) % heads;
            // Descending order keeps the zero padding last, so a triangle 9, 7, 4, 0 cannot equal
            // a quadrilateral, whose fourth node is not zero.
            std::sort(nodes, nodes + n, [](int32_t a, int32_t b) { return a > b; });
            int64_t at = head[bucket], last = 0;
            bool found = false;
            while (at != 0) {
                if (std::memcmp(pool + at + 3, nodes, width * sizeof(int32_t)) == 0) {
                    // The sign of the element ID marks a shared face. Taking the absolute value
                    // first keeps a third use from turning it back: 12 becomes -12 and stays -12.
                    pool[at] = -std::abs(pool[at]);
                    found = true;
                    break;
                }
                // last ends up at the tail of the chain, where a new record is linked; it stays 0
                // when the chain is empty and the record becomes its head.
                last = at;
                at = pool[at + 2];
            }
            if (found) continue;
            pool[next] = id, pool[next + 1] = k, pool[next + 2] = 0;
            std::memcpy(pool + next + 3, nodes, width * sizeof(int32_t));
            if (last == 0) head[bucket] = static_cast<int32_t>(next);
            else pool[last + 2] = static_cast<int32_t>(next);
            next += R;
            // The pool grows before the next record could run past its end, so the writes above
            // need no bounds test.
            if (++records >= capacity - 2) {
                const int64_t grown = capacity + std::max<int64_t>(elements, 10000);
                // Chain links are 32-bit offsets, so a pool beyond that range counts as out of
                // memory and the database method takes over.
                if (grown * R + R > 2147483647) {
                    outOfMemory = true;
                    return false;
                }
                // Chains hold offsets and not pointers, so they survive a move of the block. The
                // old block stays valid if realloc fails and is freed at the end.
                int32_t* bigger =
                    static_cast<int32_t*>(std::realloc(pool, static_cast<size_t>(grown * R + R) * sizeof(int32_t)));
                if (bigger == nullptr) {
                    outOfMemory = true;
                    return false;
                }
                pool = bigger;
                capacity = grown;
            }
        }
        return true;
    });
    int32_t result = 1;
    if (outOfMemory) {
        // No face record has been written at this point, so the database method can start from an
        // empty result.
        result = -1;
    } else if (!aborted) {
        int32_t written = 0;
        for (int64_t at = 1; at < next; at += R) {
            // A negative element ID marks a face met more than once; what remains is listed in the
            // order the faces were first met.
            if (pool[at] <= 0) continue;
            FreeFaceRecord r{pool[at], static_cast<int16_t>(pool[at + 1]), 0};
            if (!Write(DBT_FREE_FACE, s.targetSet, ++written, &r, sizeof r)) {
                result = 0;
                break;
            }
        }
    }
    std::free(head);
    std::free(pool);
    return result;
}

// Scratch face record of the database method (type 69).
struct FaceScratchRecord {
    // count is the number of uses, and next is the scratch ID of the following face with the same
    // lowest node, 0 at the end of the chain.
    int32_t element, face, count, nodeCount, next, sumKey;
    int32_t node[8];
};
static_assert(sizeof(FaceScratchRecord) == 56);

// Does the same count through records: a key record at the lowest node of a face gives the first
// scratch face, and next leads through the others. Much slower in reads and writes, but its memory
// does not grow with the mesh.
bool FacesInDatabase(const GdiFreeSelection& s)
{
    // Scratch sets of their own, so that other users of these types keep their records.
    const int32_t keySet = Db_NextSet(1, DBT_ID_ORDER, DB_SEEK_AT_OR_AFTER, 1);
    const int32_t faceSet = Db_NextSet(1, FREE_FACE_RECORD, DB_SEEK_AT_OR_AFTER, 1);
    if (Id_IsNone(keySet) || Id_IsNone(faceSet)) return false;
    // Scratch IDs run from 1 without gaps, which lets the last loop visit them by counting.
    int32_t nextId = 1;
    bool aborted = false;
    bool ok = ForEachSelected(s, FREE_EDGE_POLL_EVERY, &aborted, [&](int32_t id, const ElementRecord& e) {
        if (!TakesFaces(s, e.topology)) return true;
        int32_t nodes[8], n = 0;
        for (int32_t k = 1; FaceNodes(s, e, k, nodes, &n); k++) {
            if (n <= 0 || n > 8) continue;
            // Ascending order puts the lowest node first, where it serves as the chain key. The
            // zero padding lies beyond n and is not sorted.
            std::sort(nodes, nodes + n);
            const int32_t corners = (n == 3 || n == 6) ? 3 : 4;
            int32_t sumKey = 0;
            // The sum covers the lowest three or four IDs, which need not be the corners. It only
            // rejects unequal faces early; the node comparison decides.
            for (int32_t i = 0; i < corners; i++) sumKey += nodes[i];
            FaceScratchRecord fresh{id, k, 1, n, 0, sumKey, {}};
            std::memcpy(fresh.node, nodes, sizeof fresh.node);
            int32_t key[4] = {};
            if (!Gdi_ReadRecordBytes(DBT_ID_ORDER, keySet, nodes[0], key, sizeof key)) {
                key[0] = nextId;
                if (!Write(DBT_ID_ORDER, keySet, nodes[0], key, sizeof key) ||
                    !Write(FREE_FACE_RECORD, faceSet, nextId, &fresh, sizeof fresh))
                    return false;
                nextId++;
                continue;
            }
            int32_t at = key[0];
            // A chain cannot be longer than the number of scratch records, so the guard ends the
            // walk even if the links form a loop.
            for (int32_t guard = 0; guard < nextId; guard++) {
                FaceScratchRecord r;
                if (!Gdi_ReadRecordBytes(FREE_FACE_RECORD, faceSet, at, &r, sizeof r)) return false;
                if (r.sumKey == sumKey && r.nodeCount == n && std::memcmp(r.node, nodes, n * sizeof(int32_t)) == 0) {
                    r.count++;
                    if (!Write(FREE_FACE_RECORD, faceSet, at, &r, sizeof r)) return false;
                    break;
                }
                if (r.next == 0) {
                    r.next = nextId;
                    if (!Write(FREE_FACE_RECORD, faceSet, at, &r, sizeof r) ||
                        !Write(FREE_FACE_RECORD, faceSet, nextId, &fresh, sizeof fresh))
                        return false;
                    nextId++;
                    break;
                }
                at = r.next;
            }
        }
        return true;
    });
    int32_t written = 0;
    for (int32_t at = 1; ok && !aborted && at < nextId; at++) {
        FaceScratchRecord r;
        if (!Gdi_ReadRecordBytes(FREE_FACE_RECORD, faceSet, at, &r, sizeof r) || r.count != 1) continue;
        FreeFaceRecord f{r.element, static_cast<int16_t>(r.face), 0};
        ok = Write(DBT_FREE_FACE, s.targetSet, ++written, &f, sizeof f);
    }
    // The visitor's failures return only from the walk, so the scratch sets are deleted after
    // success, failure and abort alike.
    Db_DeleteSet(DBT_ID_ORDER, keySet);
    Db_DeleteSet(FREE_FACE_RECORD, faceSet);
    return ok;
}

int32_t CountRecords(int32_t type, int32_t set) { return Db_CountRecords(type, set); }

}  // namespace

bool Gdi_BuildFreeEdges(const GdiFreeSelection& s)
{
    // Listing mode takes each rank from what is already stored in set 1, so old records would
    // shift the new ranks.
    if (s.targetSet == 0) EmptyType(DBT_ID_ORDER);
    EdgeCounter c;
    bool aborted = false;
    // Polls before elements 102, 204, ...; faces before 101, 202, ...
    const bool ok = ForEachSelected(s, FREE_EDGE_POLL_EVERY + 1, &aborted, [&](int32_t id, const ElementRecord& e) {
        return CountElementEdges(s, &c, id, e);
    });
    if (!ok) return false;
    // With a target set, an abort ends here before any free-edge record is written.
    if (aborted || s.targetSet == 0) return true;
    // Group the uses of each edge; an edge's chain position at its lower node is its rank among
    // that node's edges by first use.
    std::vector<EdgeUse>& u = c.uses;
    // seq as the last key puts the first use at the head of its group, and that use supplies the
    // element and the first position of the edge.
    std::sort(u.begin(), u.end(), [](const EdgeUse& a, const EdgeUse& b) {
        return a.lo != b.lo ? a.lo < b.lo : (a.hi != b.hi ? a.hi < b.hi : a.seq < b.seq);
    });
    struct Edge {
        int32_t lo, hi, element, first, count, chain;
    };
    std::vector<Edge> edges;
    for (size_t k = 0; k < u.size();) {
        size_t m = k;
        while (m < u.size() && u[m].lo == u[k].lo && u[m].hi == u[k].hi) m++;
        edges.push_back({u[k].lo, u[k].hi, u[k].element, u[k].seq, static_cast<int32_t>(m - k), 0});
        k = m;
    }
    // Swapping with an empty vector gives the memory back, which clear would not have to do.
    std::vector<EdgeUse>().swap(u);
    for (size_t k = 0; k < edges.size();) {
        size_t m = k;
        while (m < edges.size() && edges[m].lo == edges[k].lo) m++;
        std::vector<Edge*> atNode;
        // Pointers into edges stay valid because nothing is added to it after this point.
        for (size_t e = k; e < m; e++) atNode.push_back(&edges[e]);
        std::sort(atNode.begin(), atNode.end(), [](const Edge* a, const Edge* b) { return a->first < b->first; });
        // If node 3 meets 3-9 before 3-5, then 3-9 gets chain 1 and 3-5 chain 2, although 5 sorts
        // before 9. Shared edges take a rank too.
        for (size_t r = 0; r < atNode.size(); r++) atNode[r]->chain = static_cast<int32_t>(r + 1);
        k = m;
    }
    std::vector<const Edge*> order;
    for (const Edge& e : edges)
        if (e.count == 1) order.push_back(&e);
    // A node's chain numbers are unique, so the order has no ties. Free edges 3-9 (chain 1), 3-5
    // (chain 2) and 4-8 (chain 1) are numbered 3-9, 4-8, 3-5.
    std::sort(order.begin(), order.end(),
              [](const Edge* a, const Edge* b) { return a->chain != b->chain ? a->chain < b->chain : a->lo < b->lo; });
    int32_t written = 0;
    for (const Edge* e : order) {
        FreeEdgeRecord r{{e->lo, e->hi}, e->element};
        // Records written before the failure stay in the set; the callers that keep a table delete
        // it.
        if (!Write(DBT_FREE_EDGE, s.targetSet, ++written, &r, sizeof r)) return false;
    }
    return true;
}

bool Gdi_BuildFreeFaces(const GdiFreeSelection& s)
{
    const int32_t r = FacesInMemory(s);
    bool ok = r == 1;
    // Only a lack of memory leads to the database method. A failed write gives 0 and is not tried
    // again.
    if (r == -1) ok = FacesInDatabase(s);
    // A table that misses faces would be taken as complete by every later reader.
    if (!ok) Db_DeleteSet(DBT_FREE_FACE, s.targetSet);
    return ok;
}

int32_t Gdi_BuildFreeEdges(int32_t elementList, int32_t tableSet)
{
    // tableSet must not be 0, which would select listing mode. An empty result gives 0 and so
    // differs from the -1 of a failure.
    const GdiFreeSelection s{tableSet, 1, 1, DBT_ID_BITS, elementList, 1, 1, 0, nullptr, 1};
    if (!Gdi_BuildFreeEdges(s)) {
        Db_DeleteSet(DBT_FREE_EDGE, tableSet);
        return -1;
    }
    return CountRecords(DBT_FREE_EDGE, tableSet);
}

int32_t Gdi_BuildFreeFaces(int32_t elementList, int32_t tableSet)
{
    const GdiFreeSelection s{tableSet, 1, 1, DBT_ID_BITS, elementList, 0, 0, 0, nullptr, 0};
    // Nothing is deleted here because the builder has already dropped the set when it gives false.
    if (!Gdi_BuildFreeFaces(s)) return -1;
    return CountRecords(DBT_FREE_FACE, tableSet);
}

void Gdi_SetFreeFaceMemoryFailure(bool fail) { s_failMemory = fail; }
void Gdi_SetFreeWriteLimit(int32_t writes) { s_freeWriteLimit = writes; }

namespace {

// Readers, writers and output commands build their free tables with this builder.
struct ElemFreeTablesInstaller {
    ElemFreeTablesInstaller()
    {
        // The value initialisation leaves other hooks null, and each assignment picks the overload
        // that matches the type of its hook.
        ElemFreeTableHooks hooks{};
        hooks.buildFreeEdges = Gdi_BuildFreeEdges;
        hooks.buildFreeFaces = Gdi_BuildFreeFaces;
        ElemFree_InstallHooks(hooks);
    }
} s_elemFreeTablesInstaller;

}  // namespace

TARKO_LINK_ANCHOR(ElemFreeTables)
