// Triangle clean-up: flat triangles absorbed into the quad across their long edge, obtuse pairs
// swapped (at most three passes), both guarded by convexity and orientation.
#include "mesh/mesh_tri_cleanup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/vec_math.h"
#include "editing/delete/del_delete.h"
#include "entities/elements/elem_store.h"
#include "mesh/mesh_element_read.h"

namespace {

// Works on the elements of an ID list through two entry points that share the geometry helpers.
// Absorption takes a triangle with one corner above 140 degrees, looks up the quad on the opposite
// edge, deletes the triangle and hands the quad to Mesh_SplitElementEdge, which stores three new
// triangles and updates the list. Swapping rewrites two triangles in place instead, so their IDs
// and the list stay as they are. Both finish their shape tests before the first change to the
// database, and positions are read from the node records each time they are needed.
constexpr double FLAT_ANGLE = 140.0;
constexpr int32_t MAX_CLEANUP_PASSES = 3;

// Node 0 marks an empty slot and fails like a node that cannot be read; p is then left unwritten.
bool CleanupPos(int32_t node, double p[3])
{
    NodeRecord n;
    int32_t key = node;
    if (node == 0 || !Db_Read(key, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

bool IsTriangle(const ElementRecord& e) { return e.topology == TOPO_TRIA3 && e.node[0] && e.node[1] && e.node[2]; }
bool IsQuad(const ElementRecord& e)
{
    return e.topology == TOPO_QUAD4 && e.node[0] && e.node[1] && e.node[2] && e.node[3];
}

// Normal (not unit) of the polygon through the nodes: twice its vector area.
bool CleanupNormal(const int32_t* nodes, int32_t count, double n[3])
{
    n[0] = n[1] = n[2] = 0;
    // Room for four corners, so count must not exceed 4.
    double p[4][3];
    for (int32_t k = 0; k < count; k++)
        if (!CleanupPos(nodes[k], p[k])) return false;
    // Summed edge by edge, so a warped quad gets a mean normal. The unit square 0,0 - 1,0 - 1,1 -
    // 0,1 in the xy plane gives n = (0, 0, 2): twice its area, pointing to the side from which the
    // nodes run counter-clockwise.
    for (int32_t k = 0; k < count; k++) {
        const double* a = p[k];
        const double* b = p[(k + 1) % count];
        n[0] += (a[1] - b[1]) * (a[2] + b[2]);
        n[1] += (a[2] - b[2]) * (a[0] + b[0]);
        n[2] += (a[0] - b[0]) * (a[1] + b[1]);
    }
    return true;
}

double CleanupDot(const double a[3], const double b[3]) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The triangle a, b, c has positive area measured against reference.
bool KeepsOrientation(int32_t a, int32_t b, int32_t c, const double reference[3])
{
    const int32_t t[3] = {a, b, c};
    double n[3];
    return CleanupNormal(t, 3, n) && CleanupDot(n, reference) > 0;
}

// Every corner of the polygon turns the same way as reference: convex, not folded.
bool Convex(const int32_t* nodes, int32_t count, const double reference[3])
{
    // The test is strict, so a straight corner (three nodes in line, no area) is refused as well
    // as one that turns inwards.
    for (int32_t k = 0; k < count; k++)
        if (!KeepsOrientation(nodes[(k + count - 1) % count], nodes[k], nodes[(k + 1) % count], reference))
            return false;
    return true;
}

// Angle at node at between the directions to a and b, in degrees like the 60, 90 and 140 it is
// compared with. The -1 for an unreadable node lies below any real angle: absorption passes over
// the corner and swapping drops the triangle.
double CleanupCornerAngle(int32_t at, int32_t a, int32_t b)
{
    double p[3], q[3], r[3];
    if (!CleanupPos(at, p) || !CleanupPos(a, q) || !CleanupPos(b, r)) return -1;
    const double u[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]}, v[3] = {r[0] - p[0], r[1] - p[1], r[2] - p[2]};
    return Vec_AngleBetween(u, v);
}

std::vector<int32_t> ListCleanupIds(int32_t list)
{
    // The IDs are copied out first because the callers add and remove list members while they
    // loop.
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, list, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, list, id))
        ids.push_back(id);
    return ids;
}

bool StoreCopy(const ElementRecord& base, int32_t a, int32_t b, int32_t c, int32_t list)
{
    ElementRecord e = base;
    // The copy is a new element that nothing refers to yet, so it must not inherit the counts of
    // base. The fields not set here carry over from base.
    e.refCount[0] = e.refCount[1] = 0;
    // All slots are cleared, or the fourth node of a split quad would stay behind in the triangle.
    std::fill(e.node, e.node + ELEM_NODE_SLOTS, 0);
    e.node[0] = a;
    e.node[1] = b;
    e.node[2] = c;
    e.topology = TOPO_TRIA3;
    const int32_t id = Db_NextId(1, DBT_ELEMENT, DB_SEEK_AT_OR_AFTER, SET_MAIN, 1, 1);
    if (!Id_IsValid(id) || !Elem_Store(id, &e, false, false)) return false;
    if (list != 0) IdList_Add(DBT_ID_BITS, list, id);
    return true;
}

// The triangles an edge split makes, as corner triples of the original corners o0..o3 (4 = N).
void EdgeSplitPattern(bool quad, int32_t slot, int32_t out[3][3], int32_t* count)
{
    // Edge slot k runs from corner k to the next one, the last edge back to corner 0. For a quad
    // with N on slot 0 the triples are 0-N-3, N-1-2 and N-2-3. Each triple turns the same way as
    // the original element, so normals are kept.
    static const int32_t TRI[3][2][3] = {{{0, 4, 2}, {4, 1, 2}}, {{0, 1, 4}, {0, 4, 2}}, {{0, 1, 4}, {4, 1, 2}}};
    static const int32_t QUAD[4][3][3] = {{{0, 4, 3}, {4, 1, 2}, {4, 2, 3}},
                                          {{0, 1, 4}, {3, 4, 2}, {0, 4, 3}},
                                          {{0, 4, 3}, {4, 1, 2}, {4, 0, 1}},
                                          {{0, 1, 4}, {4, 2, 3}, {4, 1, 2}}};
    *count = quad ? 3 : 2;
    for (int32_t t = 0; t < *count; t++)
        for (int32_t k = 0; k < 3; k++) out[t][k] = quad ? QUAD[slot][t][k] : TRI[slot][t][k];
}

}  // namespace

// slot indexes the pattern table directly: it must be 0 to 2 for a triangle and 0 to 3 for a quad.
// The orientation of the pieces is not tested here; Mesh_AbsorbFlatTriangles does that before it
// calls.
bool Mesh_SplitElementEdge(int32_t id, int32_t slot, int32_t node, int32_t elementList)
{
    ElementRecord e;
    if (!Mesh_ReadElement(id, &e) || (!IsTriangle(e) && !IsQuad(e))) return false;
    const bool quad = IsQuad(e);
    int32_t pattern[3][3], count = 0;
    EdgeSplitPattern(quad, slot, pattern, &count);
    const int32_t corner[5] = {e.node[0], e.node[1], e.node[2], quad ? e.node[3] : 0, node};
    // Everything the copies need is taken from the record before the element is deleted.
    const ElementRecord base = e;
    Del_DeleteSelected(DBT_ELEMENT, 0, 0, id, false, false);
    if (elementList != 0) IdList_Remove(DBT_ID_BITS, elementList, id);
    for (int32_t t = 0; t < count; t++)
        if (!StoreCopy(base, corner[pattern[t][0]], corner[pattern[t][1]], corner[pattern[t][2]], elementList))
            return false;
    return true;
}

void Mesh_AbsorbFlatTriangles(int32_t elementList)
{
    // Runs over a snapshot, so triangles made by a split are not examined as flat ones in the same
    // call. The search for the neighbour below lists the elements afresh and does see them.
    for (int32_t triId : ListCleanupIds(elementList)) {
        ElementRecord t;
        if (!Mesh_ReadElement(triId, &t) || !IsTriangle(t)) continue;
        for (int32_t k = 0; k < 3; k++) {
            const int32_t wide = t.node[k], a = t.node[(k + 1) % 3], b = t.node[(k + 2) % 3];
            // The angles of a triangle add up to 180 degrees, so at most one corner can pass this
            // test; a and b are then the ends of its long edge.
            if (CleanupCornerAngle(wide, a, b) <= FLAT_ANGLE) continue;
            int32_t other = 0;
            ElementRecord q;
            for (int32_t id : ListCleanupIds(elementList)) {
                if (id == triId || !Mesh_ReadElement(id, &q)) continue;
                const int32_t corners = IsQuad(q) ? 4 : 3;
                if (std::count(q.node, q.node + corners, a) && std::count(q.node, q.node + corners, b)) {
                    other = id;
                    break;
                }
            }
            // The first other element holding a and b decides: if it is not a quad, the triangle
            // stays. q still holds that element, since the search stops right after reading it.
            if (other == 0 || !IsQuad(q)) continue;
            int32_t slot = -1;
            // The quad may run along the edge in either direction. If a and b are opposite corners
            // of it, no side matches and slot stays -1.
            for (int32_t s = 0; s < 4; s++) {
                const int32_t p = q.node[s], r = q.node[(s + 1) % 4];
                if ((p == a && r == b) || (p == b && r == a)) slot = s;
            }
            if (slot < 0) continue;
            // Only a convex quad is split, and only into triangles that keep its orientation.
            double normal[3];
            if (!CleanupNormal(q.node, 4, normal) || !Convex(q.node, 4, normal)) continue;
            int32_t pattern[3][3], count = 0;
            EdgeSplitPattern(true, slot, pattern, &count);
            // The wide corner lies outside the quad, and the three triangles cover quad and flat
            // triangle together. With the quad 0,0 - 10,0 - 10,10 - 0,10 and the wide corner at
            // 5,-1 (about 157 degrees) their areas are 25, 25 and 55, which is 100 + 5.
            const int32_t corner[5] = {q.node[0], q.node[1], q.node[2], q.node[3], wide};
            bool keeps = true;
            for (int32_t n = 0; n < count; n++)
                keeps = keeps &&
                        KeepsOrientation(corner[pattern[n][0]], corner[pattern[n][1]], corner[pattern[n][2]], normal);
            if (!keeps) continue;
            Del_DeleteSelected(DBT_ELEMENT, 0, 0, triId, false, false);
            IdList_Remove(DBT_ID_BITS, elementList, triId);
            Mesh_SplitElementEdge(other, slot, wide, elementList);
            // The triangle is gone, so its other corners must not be tried.
            break;
        }
    }
}

namespace {

// One readable triangle of a pass; angle[k] is the angle at node[k]. Once marked, the entry no
// longer matches the database and must not be used again in that pass.
struct SwapEntry {
    int32_t id;
    int32_t node[3];
    double angle[3];
    bool marked;
    double Largest() const { return std::max({angle[0], angle[1], angle[2]}); }
};

}  // namespace

bool Mesh_SwapObtuseTriangles(HWND parent, int32_t elementList)
{
    (void)parent;
    bool swapped = true;
    // swapped starts true to let the first pass run; later passes run only if the one before
    // changed something, as a swap can open up new ones nearby.
    for (int32_t pass = 0; pass < MAX_CLEANUP_PASSES && swapped; pass++) {
        swapped = false;
        // Built anew in each pass, because swaps change the nodes and angles.
        std::vector<SwapEntry> table;
        for (int32_t id : ListCleanupIds(elementList)) {
            ElementRecord e;
            if (!Mesh_ReadElement(id, &e) || !IsTriangle(e)) continue;
            SwapEntry s{id, {e.node[0], e.node[1], e.node[2]}, {}, false};
            bool readable = true;
            for (int32_t k = 0; k < 3; k++) {
                s.angle[k] = CleanupCornerAngle(s.node[k], s.node[(k + 1) % 3], s.node[(k + 2) % 3]);
                readable = readable && s.angle[k] >= 0;
            }
            if (readable) table.push_back(s);
        }
        std::stable_sort(table.begin(), table.end(),
                         [](const SwapEntry& x, const SwapEntry& y) { return x.Largest() > y.Largest(); });
        for (size_t n = 0; n < table.size(); n++) {
            SwapEntry& s = table[n];
            if (s.marked) continue;
            int32_t c = 0;
            for (int32_t k = 1; k < 3; k++)
                if (s.angle[k] > s.angle[c]) c = k;
            const double a = s.angle[c];
            // The table is sorted by largest angle, widest first, so no later entry can be obtuse
            // either.
            if (a <= 90.0) break;
            const int32_t C = s.node[c], A = s.node[(c + 1) % 3], B = s.node[(c + 2) % 3];
            SwapEntry* partner = nullptr;
            // A partner that was already swapped is still found by its old nodes, and the pair is
            // then left for a later pass.
            for (size_t m = 0; m < table.size() && !partner; m++) {
                if (m == n) continue;
                const int32_t* t = table[m].node;
                if (std::count(t, t + 3, A) && std::count(t, t + 3, B)) partner = &table[m];
            }
            if (!partner || partner->marked) continue;
            // D is the partner's corner off the shared edge. If both triangles have the same three
            // nodes, D equals C and Convex refuses the pair, as C, A, C has no area.
            int32_t D = 0;
            for (int32_t k = 0; k < 3; k++)
                if (partner->node[k] != A && partner->node[k] != B) D = partner->node[k];
            // The pair's quadrilateral C, A, D, B must be convex and both new triangles must keep
            // the orientation of the old ones.
            const int32_t quad[4] = {C, A, D, B};
            double normal[3];
            if (!CleanupNormal(s.node, 3, normal) || !Convex(quad, 4, normal) || !KeepsOrientation(C, A, D, normal) ||
                !KeepsOrientation(C, D, B, normal))
                continue;
            const double angles[6] = {CleanupCornerAngle(C, A, D), CleanupCornerAngle(A, D, C),
                                      CleanupCornerAngle(D, C, A), CleanupCornerAngle(C, D, B),
                                      CleanupCornerAngle(D, B, C), CleanupCornerAngle(B, C, D)};
            double w = 0;
            for (double x : angles) w = std::max(w, std::fabs(x - 60.0));
            // The worst of the six new angles must be nearer to 60 degrees than the old obtuse
            // one. For a = 100 the distance is 40, so every new angle must lie strictly between 20
            // and 100; a tie leaves the pair alone.
            if (std::fabs(a - 60.0) <= w) continue;
            ElementRecord e1, e2;
            if (!Mesh_ReadElement(s.id, &e1) || !Mesh_ReadElement(partner->id, &e2)) continue;
            // The shared edge moves from A-B to C-D. Only the three corners change; the rest of
            // each record is written back as read.
            e1.node[0] = C;
            e1.node[1] = A;
            e1.node[2] = D;
            e2.node[0] = C;
            e2.node[1] = D;
            e2.node[2] = B;
            if (!Db_Write(s.id, &e1) || !Db_Write(partner->id, &e2)) continue;
            // A and B each lose an element, C and D each gain one.
            Db_AddToRefCount(DBT_NODE, SET_MAIN, A, DBT_ELEMENT, -1);
            Db_AddToRefCount(DBT_NODE, SET_MAIN, B, DBT_ELEMENT, -1);
            Db_AddToRefCount(DBT_NODE, SET_MAIN, C, DBT_ELEMENT, 1);
            Db_AddToRefCount(DBT_NODE, SET_MAIN, D, DBT_ELEMENT, 1);
            s.marked = partner->marked = true;
            swapped = true;
        }
    }
    return true;
}
