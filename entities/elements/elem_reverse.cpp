// Element normal reversal, first-edge alignment and the face-load remap around them.
#include "entities/elements/elem_reverse.h"

#include <cmath>
#include <utility>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_ops_records.h"
#include "core/records/element_record.h"
#include "core/records/load_record.h"
#include "core/records/node_record.h"

namespace {

// Renumbers the node slots of elements in memory and keeps face loads matched to the new
// numbering. Reversal swaps fixed slot pairs for each topology, while alignment rotates a planar
// element or swaps the ends of a line element. Because a load names its face by number,
// Elem_SaveFaceLoads must run before the elements change, to record their corner nodes.
// Elem_RemapFaceLoads must run after the changed elements are stored, since it compares those
// recorded corners with the ones it reads from the database.
struct SwapPair {
    int8_t a, b;
};

// Midside slots must move with their edges. In a Tria6, swapping corners 0 and 1 leaves edge 0-1
// and its slot 4 in place but exchanges edges 1-2 and 2-0, hence the pair 5 and 6.
const SwapPair kTria3Swaps[] = {{0, 1}};
const SwapPair kTria6Swaps[] = {{0, 1}, {5, 6}};
const SwapPair kQuad4Swaps[] = {{0, 1}, {2, 3}};
const SwapPair kQuad8Swaps[] = {{0, 1}, {2, 3}, {5, 7}};
// Solids swap corners 0 and 2 and, where there is a second face, 4 and 6 above them. Edges 0-1 and
// 1-2 then trade places (slots 8 and 9), as do the upright edges at corners 0 and 2 (slots 12 and
// 14).
const SwapPair kTetra4Swaps[] = {{0, 2}, {12, 14}};
const SwapPair kBrick8Swaps[] = {{0, 2}, {4, 6}, {12, 14}};  // also Wedge6
const SwapPair kTetra10Swaps[] = {{0, 2}, {8, 9}, {12, 14}};
const SwapPair kWedge15Swaps[] = {{0, 2}, {4, 6}, {8, 9}, {12, 14}, {16, 17}};
const SwapPair kBrick20Swaps[] = {{0, 2}, {4, 6}, {8, 9}, {10, 11}, {12, 14}, {16, 17}, {18, 19}};

template <size_t N> void Swap(ElementRecord* r, const SwapPair (&pairs)[N])
{
    for (const SwapPair& p : pairs) std::swap(r->node[p.a], r->node[p.b]);
}

void SwapEnds(ElementRecord* r, bool offsets, bool releases)
{
    std::swap(r->node[0], r->node[1]);
    if (offsets)
        for (int i = 0; i < 3; ++i) std::swap(r->offsetA[i], r->offsetB[i]);
    if (releases)
        for (int i = 0; i < 6; ++i) std::swap(r->releaseA[i], r->releaseB[i]);
}

bool ReadPosition(int32_t id, double p[3])
{
    if (Id_IsNone(id)) return false;
    NodeRecord n;
    if (!Db_Read(id, &n)) return false;
    p[0] = n.x;
    p[1] = n.y;
    p[2] = n.z;
    return true;
}

bool IsFaceLoadKind(int32_t kind) { return kind == 41 || kind == 42 || kind == 44 || kind == 45 || kind == 46; }

bool IsPlanarTopology(int32_t topology)
{
    return topology == TOPO_TRIA3 || topology == TOPO_TRIA6 || topology == TOPO_QUAD4 || topology == TOPO_QUAD8;
}

// The two nodes of edge face 3 to 6 over four corner IDs; a triangle (corner 3 empty) closes
// its third edge back to corner 0.
void EdgeNodes(const int32_t n[4], int32_t face, int32_t* a, int32_t* b)
{
    // The face must be 3 to 6, or the index leaves the array. Face 3 is edge 0-1 and face 6 is
    // edge 3-0.
    const int32_t k = face - 3;
    *a = n[k];
    *b = n[(k + 1) % 4];
    if (face == 5 && n[3] == 0) *b = n[0];
}

}  // namespace

// The pairs within a table share no slot, so a second call with the same flag restores the
// original order.
void Elem_ReverseNodeOrder(ElementRecord* r, bool lineFlag)
{
    switch (r->topology) {
    case TOPO_LINE2:
        if (!lineFlag) return;
        SwapEnds(r, r->elemType == ELEM_BAR || r->elemType == ELEM_BEAM || r->elemType == ELEM_CURVED_BEAM,
                 r->elemType == ELEM_BAR || r->elemType == ELEM_BEAM);
        return;
    case TOPO_TRIA3: Swap(r, kTria3Swaps); return;
    case TOPO_TRIA6: Swap(r, kTria6Swaps); return;
    case TOPO_QUAD4: Swap(r, kQuad4Swaps); return;
    case TOPO_QUAD8: Swap(r, kQuad8Swaps); return;
    case TOPO_TETRA4: Swap(r, kTetra4Swaps); return;
    case TOPO_WEDGE6:
    case TOPO_BRICK8: Swap(r, kBrick8Swaps); return;
    case TOPO_TETRA10: Swap(r, kTetra10Swaps); return;
    case TOPO_WEDGE15: Swap(r, kWedge15Swaps); return;
    case TOPO_BRICK20: Swap(r, kBrick20Swaps); return;
    default: return;
    }
}

void Elem_AlignFirstEdge(ElementRecord* r, const double v[3])
{
    if (r->topology == TOPO_LINE2) {
        double a[3], b[3];
        if (!ReadPosition(r->node[0], a) || !ReadPosition(r->node[1], b)) return;
        double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (len > 0)
            for (double& c : d) c /= len;
        // Only the sign matters here, so the direction needs no scaling. Ends at right angles to
        // it, or at the same point, stay as they are.
        if (d[0] * v[0] + d[1] * v[1] + d[2] * v[2] < 0) SwapEnds(r, true, true);
        return;
    }
    int32_t n = 0;
    if (r->topology == TOPO_TRIA3 || r->topology == TOPO_TRIA6) n = 3;
    if (r->topology == TOPO_QUAD4 || r->topology == TOPO_QUAD8) n = 4;
    if (n == 0) return;
    double u[3] = {v[0], v[1], v[2]};
    const double vl = std::sqrt(u[0] * u[0] + u[1] * u[1] + u[2] * u[2]);
    if (vl > 0)
        for (double& c : u) c /= vl;
    double p[4][3];
    for (int32_t i = 0; i < n; ++i)
        if (!ReadPosition(r->node[i], p[i])) return;  // an empty or missing corner: nothing to align
    int32_t k = 0;
    double best = -9.99e30;
    for (int32_t i = 0; i < n; ++i) {
        const double* s = p[i];
        const double* e = p[(i + 1) % n];
        double d[3] = {e[0] - s[0], e[1] - s[1], e[2] - s[2]};
        const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        if (len > 0)
            for (double& c : d) c /= len;
        const double dot = d[0] * u[0] + d[1] * u[1] + d[2] * u[2];
        // The comparison is strict, so the lowest edge wins a tie and an element whose edge 0 is
        // already as good as the others is not rotated. On a unit square (0,0), (1,0), (1,1),
        // (0,1) with direction +Y the products are 0, 1, 0, -1, so k = 1 and the corners become 1,
        // 2, 3, 0.
        if (dot > best) {
            best = dot;
            k = i;
        }
    }
    if (k == 0) return;
    const bool midside = r->topology == TOPO_TRIA6 || r->topology == TOPO_QUAD8;
    // The rotated order is gathered first because writing straight into the record would overwrite
    // slots still to be read. A rotation keeps the cyclic order, so the normal does not flip.
    int32_t corner[4], mid[4];
    for (int32_t i = 0; i < n; ++i) {
        corner[i] = r->node[(i + k) % n];
        mid[i] = r->node[4 + (i + k) % n];
    }
    for (int32_t i = 0; i < n; ++i) {
        r->node[i] = corner[i];
        if (midside) r->node[4 + i] = mid[i];
    }
}

bool Elem_SaveFaceLoads(int32_t set)
{
    int32_t next = 0;
    for (int32_t ls : Db_Ids(DBT_LOAD_SET)) {
        for (int32_t id : Db_Ids(DBT_LOAD, ls)) {
            LoadRecord load;
            int32_t key = id;
            if (!Db_Read(key, &load, ls)) continue;
            if (!IsFaceLoadKind(load.kind)) continue;
            ElementRecord e;
            key = load.entity;
            if (Id_IsNone(key) || !Db_Read(key, &e)) continue;
            if (!IsPlanarTopology(e.topology)) continue;
            // The corner nodes are stored beside the face number because the number has a meaning
            // only in the node order of this moment.
            FaceLoadRecord f{ls,
                             id,
                             load.entity,
                             static_cast<uint8_t>(LoadRec_Face(load)),
                             {e.node[0], e.node[1], e.node[2], e.node[3]}};
            // Numbering starts at 1 on each call, so saving again into the same set writes over
            // earlier records.
            key = ++next;
            if (!Db_WriteAs(DBT_FACE_LOAD, key, &f, set)) return false;
        }
    }
    return true;
}

bool Elem_RemapFaceLoads(int32_t set)
{
    for (int32_t id : Db_Ids(DBT_FACE_LOAD, set)) {
        FaceLoadRecord f;
        int32_t key = id;
        if (!Db_ReadAs(DBT_FACE_LOAD, key, &f, set)) continue;
        ElementRecord e;
        key = f.element;
        if (!Db_Read(key, &e)) continue;
        // With the corners unchanged, the stored face number still holds.
        if (e.node[0] == f.node[0] && e.node[1] == f.node[1] && e.node[2] == f.node[2] && e.node[3] == f.node[3])
            continue;
        // The load is read again rather than restored from a copy, so changes made to its other
        // fields since the save are kept.
        LoadRecord load;
        key = f.loadId;
        if (!Db_Read(key, &load, f.loadSet)) continue;
        int32_t face = f.face;
        if (face == 1 || face == 2) {
            face = 3 - face;
        } else if (face >= 3 && face <= 6) {
            int32_t a, b;
            // An edge is found by its two nodes in either order, since reversal turns its
            // direction round. A load on face 4 of quad 10, 11, 12, 13 sits on edge 11-12; after
            // reversal to 11, 10, 13, 12 that edge is face 6. If no edge matches, the recorded
            // number stays.
            EdgeNodes(f.node, face, &a, &b);
            for (int32_t c = 3; c <= 6; ++c) {
                int32_t ca, cb;
                EdgeNodes(e.node, c, &ca, &cb);
                if ((ca == a && cb == b) || (ca == b && cb == a)) {
                    face = c;
                    break;
                }
            }
        }
        LoadRec_SetFace(load, face);
        key = f.loadId;
        Db_Write(key, &load, f.loadSet);
    }
    Db_DeleteSet(DBT_FACE_LOAD, set);
    return true;
}
