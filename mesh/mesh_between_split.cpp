// The Between command's all-quad and all-brick scheme: a triangle, tetrahedron, pyramid or wedge
// region split into quadrilateral or brick pieces at edge midpoints, face centres and the
// centroid, each meshed as its own region and the shared boundary nodes merged.
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/csys_transform.h"
#include "editing/merge/merge_coincident.h"
#include "mesh/mesh_between.h"
#include "mesh/mesh_between_internal.h"

namespace {

// Cuts a triangle, tetrahedron, pyramid or wedge into four-sided or brick pieces and meshes them
// one after another. Mesh_BetweenSplitApplies is the gate: its node count rules are what make the
// pieces' halved counts fit together. Mesh_BetweenSplit then finds the corners, builds the pieces
// from averaged corner locations and passes them to Mesh_BetweenGenerate. The pieces know nothing
// of one another, so neighbours make their own nodes on a common face. Those boundary nodes gather
// in one bit list, and a single merge at the end joins the pieces.
constexpr int32_t SPLIT_LIST = 1;

struct P3 {
    double v[3];
};

P3 Mean(std::initializer_list<P3> ps)
{
    P3 r{{0, 0, 0}};
    for (const P3& p : ps)
        for (int32_t k = 0; k < 3; k++) r.v[k] += p.v[k] / static_cast<double>(ps.size());
    return r;
}

// The brick of tetrahedron corner v with its neighbours p, q, r (an even order).
void TetBrick(const P3& v, const P3& p, const P3& q, const P3& r, const P3& g, P3 out[8])
{
    // Slots 0 to 3 go round the face v, p, q and slots 4 to 7 lie opposite them towards r, for
    // example 1 (middle of v-p) under 5 (centre of face v, p, r). Changing the order would twist
    // the brick.
    out[0] = v;
    out[1] = Mean({v, p});
    out[2] = Mean({v, p, q});
    out[3] = Mean({v, q});
    out[4] = Mean({v, r});
    out[5] = Mean({v, p, r});
    out[6] = g;
    out[7] = Mean({v, q, r});
}

void TetBricks(const P3& a, const P3& b, const P3& c, const P3& d, std::vector<std::vector<P3>>* pieces)
{
    const P3 g = Mean({a, b, c, d});
    // One brick grows from each corner. The rows are even permutations of a, b, c, d, so the four
    // bricks have the same handedness; swapping two entries of a row would turn its brick inside
    // out.
    const P3 order[4][4] = {{a, b, c, d}, {b, c, a, d}, {c, a, b, d}, {d, b, a, c}};
    for (const auto& o : order) {
        std::vector<P3> brick(8);
        TetBrick(o[0], o[1], o[2], o[3], g, brick.data());
        pieces->push_back(brick);
    }
}

// The quadrilateral of triangle corner v between its neighbours p (next) and q (previous).
void TriQuad(const P3& v, const P3& p, const P3& q, const P3& g, P3 out[4])
{
    out[0] = v;
    out[1] = Mean({v, p});
    out[2] = g;
    out[3] = Mean({v, q});
}

// Practically an equality test: a bias of 1.000001 already rules the split out.
bool Near(double a, double b) { return std::fabs(a - b) <= 1e-15; }

}  // namespace

bool Mesh_BetweenSplitApplies(const BetweenRequest& r, int32_t csys)
{
    if (r.mode != BETWEEN_BOTH || Csys_Type(csys) != 0) return false;
    for (double b : r.bias)
        if (!Near(b, 1.0)) return false;
    const int32_t n1 = r.n[0], n2 = r.n[1], n3 = r.n[2];
    // Halving needs a node at the middle of the edge. With 5 nodes the pieces get 3 each and share
    // one, 3 + 3 - 1 = 5; an edge of 4 has no middle node.
    const bool odd = n1 % 2 == 1;
    const bool solid = r.shape >= 6;
    if (r.corners == 3) return (r.shape == 2 || r.shape == 4) && n1 == n2 && odd;
    if (Mesh_BetweenIsTetra(r) || r.corners == 5) return solid && n1 == n2 && n2 == n3 && odd;
    // A wedge is not cut along its third direction, so N3 may be anything.
    if (r.corners == 6) return n1 == n2 && odd;
    return false;
}

bool Mesh_BetweenSplit(HWND window, const BetweenRequest& r)
{
    // The given corners in global coordinates (the request's locations, or its corner nodes).
    P3 c[8];
    for (int32_t g = 0; g < r.corners; g++) {
        c[g] = {{r.coord[0][g], r.coord[1][g], r.coord[2][g]}};
        // A corner node overrides the entered location. If it can't be read, the split ends before
        // any piece is made.
        if (r.cornerNode[g] != 0) {
            NodeRecord n;
            int32_t key = r.cornerNode[g];
            if (!Db_Read(key, &n)) return false;
            c[g] = {{n.x, n.y, n.z}};
        }
    }
    std::vector<std::vector<P3>> pieces;
    bool quads = false;
    if (r.corners == 3) {
        quads = true;
        const P3 g = Mean({c[0], c[1], c[2]});
        for (int32_t k = 0; k < 3; k++) {
            std::vector<P3> q(4);
            TriQuad(c[k], c[(k + 1) % 3], c[(k + 2) % 3], g, q.data());
            pieces.push_back(q);
        }
    } else if (r.corners == 4) {
        TetBricks(c[0], c[1], c[2], c[3], &pieces);
    } else if (r.corners == 5) {
        // The pyramid is cut along base diagonal 0-2 into two tetrahedra with apex 4, giving eight
        // bricks. Both halves divide their common face 0, 2, 4 at the same points, so the nodes
        // there can merge.
        TetBricks(c[0], c[1], c[2], c[4], &pieces);
        TetBricks(c[0], c[2], c[3], c[4], &pieces);
    } else if (r.corners == 6) {
        const P3 gb = Mean({c[0], c[1], c[2]}), gt = Mean({c[3], c[4], c[5]});
        for (int32_t k = 0; k < 3; k++) {
            std::vector<P3> brick(8);
            // The bottom quadrilateral fills slots 0 to 3 and the matching one of the top triangle
            // slots 4 to 7.
            TriQuad(c[k], c[(k + 1) % 3], c[(k + 2) % 3], gb, brick.data());
            TriQuad(c[3 + k], c[3 + (k + 1) % 3], c[3 + (k + 2) % 3], gt, brick.data() + 4);
            pieces.push_back(brick);
        }
    }
    // Nodes left in the list from earlier would otherwise take part in the merge.
    Db_DeleteSet(DBT_ID_BITS, SPLIT_LIST);
    bool ok = true;
    for (const std::vector<P3>& piece : pieces) {
        BetweenRequest sub = r;
        sub.shape = quads ? TOPO_QUAD4 : TOPO_BRICK8;
        sub.corners = quads ? 4 : 8;
        // Integer halving plus the shared middle node: a 5 by 5 by 4 wedge gives pieces of 3 by 3
        // by 4, a tetrahedron with 5 each way pieces of 3 by 3 by 3.
        sub.n[0] = r.n[0] / 2 + 1;
        sub.n[1] = r.n[1] / 2 + 1;
        sub.n[2] = quads ? 1 : r.corners == 6 ? r.n[2] : r.n[2] / 2 + 1;
        // A node ID left here would take precedence over the piece's own corner location in coord.
        for (int32_t s = 0; s < 8; s++) sub.cornerNode[s] = 0;
        for (size_t s = 0; s < piece.size(); s++)
            for (int32_t d = 0; d < 3; d++) sub.coord[d][s] = piece[s].v[d];
        // The first piece that fails stops the loop; earlier pieces stay in the model, unmerged.
        if (!Mesh_BetweenGenerate(window, &sub, SPLIT_LIST)) {
            ok = false;
            break;
        }
    }
    if (ok)
        Merge_CheckCoincident(DBT_NODE, DBT_ID_BITS, SPLIT_LIST, SPLIT_LIST, Merge_DefaultTolerance(), true, false,
                              false, false, false, false);
    Db_DeleteSet(DBT_ID_BITS, SPLIT_LIST);
    return ok;
}
