// Mesh smoothing's passes: the nodes to move and their neighbours gathered once from the element
// list, every position they need read once into arrays, the Laplacian or centroidal passes run on
// the arrays under the inversion guard, and the moved nodes written back at the end.
#include <algorithm>
#include <cmath>
#include <span>
#include <unordered_map>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/txt_format.h"
#include "entities/elements/elem_mass.h"
#include "entities/elements/elem_types.h"
#include "mesh/mesh_element_read.h"
#include "mesh/mesh_smooth.h"

namespace {

constexpr int32_t MSG_SMOOTH_CONVERGED = 10223;
constexpr int32_t MSG_SMOOTH_STOPPED = 10224;
constexpr int32_t GUARD_SLOTS = 8;  // the corner slots the guard measures
// cos 34 degrees: below this smallest angle a triangle patch may not get worse by a move. At 30
// degrees the passes drove the triangles beside a boundary down to just above it.
constexpr double SMOOTH_GOOD_ANGLE_COSINE = 0.82903757255504162;

// ---- corner triples: the orientations a move may not flip

struct SmoothCorners {
    int32_t corner, a, b, c;  // c -1 for planar corners (cross product of the two edges)
};

std::vector<SmoothCorners> BuildCornerTriples(int32_t topology)
{
    std::vector<SmoothCorners> out;
    switch (topology) {
    case TOPO_TRIA3:
    case TOPO_TRIA6:
        for (int i = 0; i < 3; i++) out.push_back({i, (i + 1) % 3, (i + 2) % 3, -1});
        break;
    case TOPO_QUAD4:
    case TOPO_QUAD8:
        for (int i = 0; i < 4; i++) out.push_back({i, (i + 1) % 4, (i + 3) % 4, -1});
        break;
    case TOPO_TETRA4:
    case TOPO_TETRA10: out = {{0, 1, 2, 4}, {1, 2, 0, 4}, {2, 0, 1, 4}, {4, 0, 1, 2}}; break;
    case TOPO_WEDGE6:
    case TOPO_WEDGE15:
        for (int i = 0; i < 3; i++) {
            out.push_back({i, (i + 1) % 3, (i + 2) % 3, i + 4});
            out.push_back({i + 4, (i + 1) % 3 + 4, (i + 2) % 3 + 4, i});
        }
        break;
    case TOPO_BRICK8:
    case TOPO_BRICK20:
        for (int i = 0; i < 4; i++) {
            out.push_back({i, (i + 1) % 4, (i + 3) % 4, i + 4});
            out.push_back({i + 4, (i + 1) % 4 + 4, (i + 3) % 4 + 4, i});
        }
        break;
    default: break;
    }
    return out;
}

// The corner triples of a topology, built once: the guard asks for them at every node move.
const std::vector<SmoothCorners>& CornerTriples(int32_t topology)
{
    static const std::vector<std::vector<SmoothCorners>> tables = [] {
        std::vector<std::vector<SmoothCorners>> t;
        for (int32_t k = 0; k <= TOPO_NONE; k++) t.push_back(BuildCornerTriples(k));
        return t;
    }();
    static const std::vector<SmoothCorners> none;
    return topology >= 0 && topology <= TOPO_NONE ? tables[static_cast<size_t>(topology)] : none;
}

// ---- the positions of every node a run reads, by slot

struct Point3 {
    double v[3];
};

struct NodeTable {
    std::unordered_map<int32_t, int32_t> slotOf;
    std::vector<int32_t> ids;
    std::vector<Point3> at;
    std::vector<uint8_t> present;  // the node record could be read
    std::vector<uint8_t> moved;    // changed since the last write-back

    int32_t Slot(int32_t id)
    {
        const auto [it, fresh] = slotOf.emplace(id, static_cast<int32_t>(ids.size()));
        if (fresh) ids.push_back(id);
        return it->second;
    }
    // Every node read once, lowest ID first.
    void ReadAll()
    {
        at.assign(ids.size(), Point3{{0, 0, 0}});
        present.assign(ids.size(), 0);
        moved.assign(ids.size(), 0);
        std::vector<int32_t> order(ids.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<int32_t>(i);
        std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) { return ids[a] < ids[b]; });
        for (int32_t s : order) {
            NodeRecord n;
            if (!Db_Read(ids[s], &n)) continue;
            at[s] = Point3{{n.x, n.y, n.z}};
            present[s] = 1;
        }
    }
    // The moved nodes into their records; false when one cannot be written.
    bool WriteBack()
    {
        for (size_t s = 0; s < ids.size(); s++) {
            if (!moved[s]) continue;
            moved[s] = 0;
            NodeRecord n;
            if (!Db_Read(ids[s], &n)) return false;
            n.x = at[s].v[0];
            n.y = at[s].v[1];
            n.z = at[s].v[2];
            if (!Db_Write(ids[s], &n)) return false;
        }
        return true;
    }
};

// ---- the inversion guard over the elements of the guard list

struct GuardElement {
    int32_t topology;
    int32_t node[GUARD_SLOTS];  // node IDs, 0 empty
    int32_t slot[GUARD_SLOTS];  // their table slots, -1 empty
};

struct Guard {
    std::vector<GuardElement> elements;
    std::vector<std::vector<int32_t>> elementsOf;  // node's table slot -> indices into elements
};

Guard BuildGuard(int32_t elementList, NodeTable& table)
{
    Guard g;
    if (elementList == 0) return g;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        GuardElement ge{};
        ge.topology = e.topology;
        for (int32_t s = 0; s < GUARD_SLOTS; s++) {
            ge.node[s] = e.node[s];
            ge.slot[s] = e.node[s] != 0 ? table.Slot(e.node[s]) : -1;
        }
        const int32_t index = static_cast<int32_t>(g.elements.size());
        g.elements.push_back(ge);
        for (const SmoothCorners& c : CornerTriples(e.topology))
            if (e.node[c.corner] != 0) {
                const size_t slot = static_cast<size_t>(ge.slot[c.corner]);
                if (g.elementsOf.size() <= slot) g.elementsOf.resize(slot + 1);
                g.elementsOf[slot].push_back(index);
            }
    }
    return g;
}

void SmoothSub(const double* p, const double* q, double* out)
{
    for (int i = 0; i < 3; i++) out[i] = p[i] - q[i];
}

void SmoothCross(const double* u, const double* v, double* out)
{
    out[0] = u[1] * v[2] - u[2] * v[1];
    out[1] = u[2] * v[0] - u[0] * v[2];
    out[2] = u[0] * v[1] - u[1] * v[0];
}

double SmoothDot(const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; }

// An element's corner positions: the table's, zero for empty slots; false when a node of it
// could not be read (the guard then leaves the element out).
bool ElementPositions(const GuardElement& g, const NodeTable& table, double pos[GUARD_SLOTS][3])
{
    for (int32_t s = 0; s < GUARD_SLOTS; s++) {
        pos[s][0] = pos[s][1] = pos[s][2] = 0;
        if (g.node[s] == 0) continue;
        if (!table.present[static_cast<size_t>(g.slot[s])]) return false;
        for (int i = 0; i < 3; i++) pos[s][i] = table.at[static_cast<size_t>(g.slot[s])].v[i];
    }
    return true;
}

// The largest cosine of a triangle's corner angles (its smallest angle) from its corner positions.
double TriangleLargestCosine(const double* const p[3])
{
    double largest = -1;
    for (int32_t k = 0; k < 3; k++) {
        double u[3], v[3];
        SmoothSub(p[(k + 1) % 3], p[k], u);
        SmoothSub(p[(k + 2) % 3], p[k], v);
        const double lengths = std::sqrt(SmoothDot(u, u) * SmoothDot(v, v));
        largest = std::max(largest, lengths > 0 ? SmoothDot(u, v) / lengths : 1.0);
    }
    return largest;
}

// True when every corner angle of a triangle is certainly wider than the one whose cosine is
// `cosine` (> 0), found without roots; a corner within rounding of it, or a triangle with a
// zero-length edge, gives false and is left to TriangleLargestCosine.
bool TriangleCornersWider(const double* const p[3], double cosine)
{
    const double bound = cosine * cosine * (1 - 1e-9);
    for (int32_t k = 0; k < 3; k++) {
        double u[3], v[3];
        SmoothSub(p[(k + 1) % 3], p[k], u);
        SmoothSub(p[(k + 2) % 3], p[k], v);
        const double lengths = SmoothDot(u, u) * SmoothDot(v, v), dot = SmoothDot(u, v);
        if (!(lengths > 0) || (dot > 0 && !(dot * dot < bound * lengths))) return false;
    }
    return true;
}

// The same for a placed element's first three slots, node `moved` at `at` (null: where it is).
double LargestCornerCosine(const GuardElement& g, const double pos[GUARD_SLOTS][3], int32_t moved, const double* at)
{
    const double* p[3];
    for (int32_t k = 0; k < 3; k++) p[k] = g.node[k] == moved && at ? at : pos[k];
    return TriangleLargestCosine(p);
}

// The guard of a node whose elements are all three-node triangles. A triangle's three corner
// cross products are one vector, its doubled area along its normal, so each triangle is measured
// once before and once after the move; otherwise as MoveKeepsOrientation.
bool TriangleMoveAllowed(const Guard& guard, const NodeTable& table, int32_t node, const std::vector<int32_t>& around,
                         const double to[3])
{
    struct Placed {
        const double* before[3];
        const double* after[3];
        double cross[3];
    };
    static thread_local std::vector<Placed> scratch;
    if (scratch.size() < around.size()) scratch.resize(around.size());
    size_t used = 0;
    double patch[3] = {0, 0, 0};
    for (int32_t index : around) {
        const GuardElement& g = guard.elements[static_cast<size_t>(index)];
        Placed& p = scratch[used];
        bool readable = true;
        for (int32_t k = 0; k < 3; k++) {
            const size_t at = static_cast<size_t>(g.slot[k]);
            readable = readable && table.present[at] != 0;
            p.before[k] = table.at[at].v;
            p.after[k] = g.node[k] == node ? to : p.before[k];
        }
        if (!readable) continue;  // as for any element: left out when a node could not be read
        used++;
        double u[3], v[3];
        SmoothSub(p.before[1], p.before[0], u);
        SmoothSub(p.before[2], p.before[0], v);
        SmoothCross(u, v, p.cross);
        for (int i = 0; i < 3; i++) patch[i] += p.cross[i];
    }
    const auto elements = std::span<Placed>(scratch.data(), used);
    for (const Placed& p : elements) {
        double u[3], v[3], x[3];
        SmoothSub(p.after[1], p.after[0], u);
        SmoothSub(p.after[2], p.after[0], v);
        SmoothCross(u, v, x);
        if (SmoothDot(p.cross, patch) > 0 && SmoothDot(x, patch) <= 0) return false;
    }
    if (std::all_of(elements.begin(), elements.end(),
                    [](const Placed& p) { return TriangleCornersWider(p.after, SMOOTH_GOOD_ANGLE_COSINE); }))
        return true;
    double worstBefore = -1, worstAfter = -1;  // the largest corner cosines
    for (const Placed& p : elements) worstAfter = std::max(worstAfter, TriangleLargestCosine(p.after));
    if (!(worstAfter > SMOOTH_GOOD_ANGLE_COSINE)) return true;
    for (const Placed& p : elements) worstBefore = std::max(worstBefore, TriangleLargestCosine(p.before));
    return !(worstAfter > worstBefore);
}

// ---- tetrahedra: a move may not lower the smallest dihedral angle round the node

// The cosine of a tetrahedron's smallest dihedral angle from its four corners; 2 (worse than any)
// when a face has no area or a corner lies in its opposite face.
double TetSmallestDihedralCosine(const double* const p[4])
{
    static const int FACE[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    double n[4][3];
    for (int i = 0; i < 4; i++) {
        const double* a = p[FACE[i][0]];
        double u[3], v[3], w[3];
        SmoothSub(p[FACE[i][1]], a, u);
        SmoothSub(p[FACE[i][2]], a, v);
        SmoothCross(u, v, n[i]);
        SmoothSub(a, p[i], w);
        const double side = SmoothDot(n[i], w), length = std::sqrt(SmoothDot(n[i], n[i]));
        if (!(length > 0) || !(side != 0)) return 2;
        const double scale = (side > 0 ? 1.0 : -1.0) / length;  // the face's normal away from corner i
        for (double& c : n[i]) c *= scale;
    }
    double worst = -1;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) worst = std::max(worst, -SmoothDot(n[i], n[j]));
    return worst;
}

// False when moving the node to `to` leaves a tetrahedron round it with a smaller dihedral angle
// than the smallest round it before the move. Keeping every corner's turn is not enough: the
// centroidal passes flattened tetrahedra into slivers of well-shaped faces.
bool TetMoveKeepsDihedral(const Guard& guard, const NodeTable& table, int32_t node, const std::vector<int32_t>& around,
                          const double to[3])
{
    static const int CORNER[4] = {0, 1, 2, 4};
    double before = -1, after = -1;  // the largest cosines
    for (int32_t index : around) {
        const GuardElement& g = guard.elements[static_cast<size_t>(index)];
        if (g.topology != TOPO_TETRA4 && g.topology != TOPO_TETRA10) continue;
        double pos[GUARD_SLOTS][3];
        if (!ElementPositions(g, table, pos)) continue;
        const double* corner[4];
        for (int k = 0; k < 4; k++) corner[k] = pos[CORNER[k]];
        before = std::max(before, TetSmallestDihedralCosine(corner));
        for (int k = 0; k < 4; k++)
            if (g.node[CORNER[k]] == node) corner[k] = to;
        after = std::max(after, TetSmallestDihedralCosine(corner));
    }
    return !(after > before);
}

// False when moving the node to `to` turns a corner of one of its elements inside out, or makes
// the smallest angle of a patch of triangles smaller when it is under 34 degrees. Planar corners
// are measured against the normal of the node's whole patch, so an element that is already
// inverted may be set right but a sound one is never turned over; solid corners by the sign of
// their corner volume.
bool MoveKeepsOrientation(const Guard& guard, const NodeTable& table, int32_t node, int32_t slot, const double to[3])
{
    if (static_cast<size_t>(slot) >= guard.elementsOf.size()) return true;
    const std::vector<int32_t>& around = guard.elementsOf[static_cast<size_t>(slot)];
    if (around.empty()) return true;
    const bool triangles = std::all_of(around.begin(), around.end(), [&](int32_t index) {
        const GuardElement& g = guard.elements[static_cast<size_t>(index)];
        return g.topology == TOPO_TRIA3 && g.node[0] != 0 && g.node[1] != 0 && g.node[2] != 0;
    });
    if (triangles) return TriangleMoveAllowed(guard, table, node, around, to);
    // Each element's corner values where the node is: planar corners' cross products (measured
    // against the patch normal once it is summed), solid corners' volumes.
    struct Placed {
        const GuardElement* g;
        double pos[GUARD_SLOTS][3];
        double cross[8][3];
        double before[8];
        int32_t count;
    };
    // Kept between moves and not cleared: every entry in use is filled before it is read.
    static thread_local std::vector<Placed> scratch;
    if (scratch.size() < around.size()) scratch.resize(around.size());
    size_t used = 0;
    double patch[3] = {0, 0, 0};
    for (int32_t index : around) {
        Placed& p = scratch[used];
        p.g = &guard.elements[static_cast<size_t>(index)];
        if (!ElementPositions(*p.g, table, p.pos)) continue;
        used++;
        p.count = 0;
        for (const SmoothCorners& c : CornerTriples(p.g->topology)) {
            if (p.count == 8) break;
            double u[3], v[3], w[3];
            double* x = p.cross[p.count];
            SmoothSub(p.pos[c.a], p.pos[c.corner], u);
            SmoothSub(p.pos[c.b], p.pos[c.corner], v);
            SmoothCross(u, v, x);
            if (c.c < 0) {
                for (int i = 0; i < 3; i++) patch[i] += x[i];
                p.before[p.count] = 0;
            } else {
                SmoothSub(p.pos[c.c], p.pos[c.corner], w);
                p.before[p.count] = SmoothDot(x, w);
            }
            p.count++;
        }
    }
    const auto elements = std::span<Placed>(scratch.data(), used);
    for (Placed& p : elements) {
        const std::vector<SmoothCorners>& triples = CornerTriples(p.g->topology);
        const bool planar = p.count > 0 && triples.front().c < 0;
        if (planar)
            for (int32_t k = 0; k < p.count; k++) p.before[k] = SmoothDot(p.cross[k], patch);
        // Only the corners whose triple holds the node change with the move.
        auto position = [&](int32_t slot) { return p.g->node[slot] == node ? to : p.pos[slot]; };
        for (int32_t k = 0; k < p.count; k++) {
            const SmoothCorners& c = triples[static_cast<size_t>(k)];
            const int32_t* n = p.g->node;
            if (n[c.corner] != node && n[c.a] != node && n[c.b] != node && (c.c < 0 || n[c.c] != node)) continue;
            double u[3], v[3], w[3], x[3];
            SmoothSub(position(c.a), position(c.corner), u);
            SmoothSub(position(c.b), position(c.corner), v);
            SmoothCross(u, v, x);
            double after;
            if (c.c < 0) {
                after = SmoothDot(x, patch);
            } else {
                SmoothSub(position(c.c), position(c.corner), w);
                after = SmoothDot(x, w);
            }
            if (p.before[k] > 0 && after <= 0) return false;
            if (!planar && p.before[k] < 0 && after >= 0) return false;
        }
    }
    if (!TetMoveKeepsDihedral(guard, table, node, around, to)) return false;
    // Triangles: a move that leaves the patch's smallest angle smaller, and small, is refused
    // (the mean of the neighbours lies badly where the mesh is graded).
    // The angles before the move matter only when the move leaves one under 34 degrees.
    for (const Placed& p : elements)
        if (p.g->topology != TOPO_TRIA3 && p.g->topology != TOPO_TRIA6) return true;
    double worstBefore = -1, worstAfter = -1;  // the largest corner cosines
    for (const Placed& p : elements) worstAfter = std::max(worstAfter, LargestCornerCosine(*p.g, p.pos, node, to));
    if (!(worstAfter > SMOOTH_GOOD_ANGLE_COSINE)) return true;
    for (const Placed& p : elements)
        worstBefore = std::max(worstBefore, LargestCornerCosine(*p.g, p.pos, node, nullptr));
    return !(worstAfter > worstBefore);
}

// The corners whose turns tell a planar element's facing on the surface: a triangle's first, every
// corner of a quadrilateral; none for a solid's element or one with a corner not `known` (by slot).
std::span<const SmoothCorners> SurfaceTurnCorners(const GuardElement& g, const std::vector<uint8_t>& known)
{
    const std::vector<SmoothCorners>& triples = CornerTriples(g.topology);
    if (triples.empty() || triples.front().c >= 0) return {};
    for (const SmoothCorners& c : triples)
        if (g.slot[c.corner] < 0 || !known[static_cast<size_t>(g.slot[c.corner])]) return {};
    const bool triangle = g.topology == TOPO_TRIA3 || g.topology == TOPO_TRIA6;
    return std::span<const SmoothCorners>(triples.data(), triangle ? 1 : triples.size());
}

// The cross product of the corner's two sides, from o to a and from o to b.
void CornerTurn(const double o[3], const double a[3], const double b[3], double out[3])
{
    double u[3], v[3];
    SmoothSub(a, o, u);
    SmoothSub(b, o, v);
    SmoothCross(u, v, out);
}

// False when moving the node to surface point `to` turns a planar element of it over on the
// surface: each element's corner cross products of surface points (one for a triangle) are
// measured against the normal of the node's whole patch there, as MoveKeepsOrientation does in
// the plane. Near a pole or a seam the plane's orientation tells nothing of the surface's: a
// triangle whose parameters face the right way may fold on the surface, and one that looks
// inverted in the plane may be sound there.
bool MoveKeepsSurfaceOrientation(const Guard& guard, const NodeTable& table, const std::vector<Point3>& surface,
                                 int32_t node, int32_t slot, const double to[3])
{
    if (static_cast<size_t>(slot) >= guard.elementsOf.size()) return true;
    struct Corner {
        const int32_t* slots;  // corner, a, b slots of the element
        int32_t corner, a, b;
        double cross[3];
    };
    static thread_local std::vector<Corner> scratch;
    scratch.clear();
    double patch[3] = {0, 0, 0};
    for (int32_t index : guard.elementsOf[static_cast<size_t>(slot)]) {
        const GuardElement& g = guard.elements[static_cast<size_t>(index)];
        for (const SmoothCorners& c : SurfaceTurnCorners(g, table.present)) {
            if (g.node[c.corner] != node && g.node[c.a] != node && g.node[c.b] != node) continue;
            Corner corner{g.slot, c.corner, c.a, c.b, {0, 0, 0}};
            auto at = [&](int32_t k) { return surface[static_cast<size_t>(g.slot[k])].v; };
            CornerTurn(at(c.corner), at(c.a), at(c.b), corner.cross);
            for (int i = 0; i < 3; i++) patch[i] += corner.cross[i];
            scratch.push_back(corner);
        }
    }
    for (const Corner& c : scratch) {
        auto at = [&](int32_t k) { return c.slots[k] == slot ? to : surface[static_cast<size_t>(c.slots[k])].v; };
        double x[3];
        CornerTurn(at(c.corner), at(c.a), at(c.b), x);
        if (SmoothDot(c.cross, patch) > 0 && SmoothDot(x, patch) <= 0) return false;
    }
    return true;
}

// An element's centroid and weight (area or volume) for the centroidal method, measured once per
// pass from the node records as the pass began.
struct ElementWeight {
    bool usable;
    double weight;
    double centroid[3];
};

const ElementWeight& MeasureElement(std::unordered_map<int32_t, ElementWeight>& measured, int32_t element)
{
    const auto [it, fresh] = measured.emplace(element, ElementWeight{false, 0, {0, 0, 0}});
    if (!fresh) return it->second;
    ElementMeasures m;
    if (!Elem_MassProperties(element, &m)) return it->second;
    if (Mesh_IsSmoothPlanarType(m.elemType)) it->second.weight = m.area;
    else if (Mesh_IsSmoothSolidType(m.elemType)) it->second.weight = m.volume;
    else return it->second;
    it->second.usable = true;
    for (int i = 0; i < 3; i++) it->second.centroid[i] = m.centroid[i];
    return it->second;
}

// The plane point near `from` (surface point `at`) whose surface point is nearest `target`, by
// Gauss-Newton steps with the plane's derivatives taken over a small part of `reach` (the node's
// plane distance to its neighbours); false when the surface gives no point or no derivatives.
bool NearestPlanePoint(const SmoothSurfacePlane& plane, const double from[2], const double at[3],
                       const double target[3], double reach, double out[2], double model[3])
{
    double x = from[0], y = from[1], p[3] = {at[0], at[1], at[2]};
    const double h = 1e-5 * reach;
    if (!(h > 0)) return false;
    for (int32_t step = 0; step < 3; step++) {
        double px[3], py[3];
        if (!plane.toModel(plane.context, x + h, y, px) || !plane.toModel(plane.context, x, y + h, py)) return false;
        double a[3], b[3], r[3];
        for (int i = 0; i < 3; i++) {
            a[i] = (px[i] - p[i]) / h;
            b[i] = (py[i] - p[i]) / h;
            r[i] = target[i] - p[i];
        }
        const double aa = SmoothDot(a, a), ab = SmoothDot(a, b), bb = SmoothDot(b, b);
        const double det = aa * bb - ab * ab;
        if (!(det > 0)) return false;
        const double dx = (bb * SmoothDot(a, r) - ab * SmoothDot(b, r)) / det;
        const double dy = (aa * SmoothDot(b, r) - ab * SmoothDot(a, r)) / det;
        x += dx;
        y += dy;
        if (!plane.toModel(plane.context, x, y, p)) return false;
        if (std::hypot(dx, dy) <= 1e-9 * reach) break;
    }
    out[0] = x;
    out[1] = y;
    std::copy(p, p + 3, model);
    return true;
}

}  // namespace

bool Mesh_IsSmoothPlanarType(int32_t elemType)
{
    return (elemType >= ELEM_SHEAR && elemType <= ELEM_AXISYMMETRIC_PARABOLIC) || elemType == ELEM_PLOT_PLANAR;
}

bool Mesh_IsSmoothSolidType(int32_t elemType) { return elemType == ELEM_SOLID || elemType == ELEM_SOLID_PARABOLIC; }

void Mesh_BuildSmoothingNeighbours(int32_t elementList, uint8_t method, SmoothNeighbours* out, bool* hasMidside)
{
    *out = SmoothNeighbours{};
    if (hasMidside) *hasMidside = false;
    // Each node's entries in the order the elements give them, each once.
    std::unordered_map<int32_t, std::vector<int32_t>> of;
    auto add = [&](int32_t node, int32_t entry) {
        std::vector<int32_t>& list = of[node];
        if (std::find(list.begin(), list.end(), entry) == list.end()) list.push_back(entry);
    };
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        const int32_t t = e.topology;
        if (hasMidside &&
            (t == TOPO_TRIA6 || t == TOPO_QUAD8 || t == TOPO_TETRA10 || t == TOPO_WEDGE15 || t == TOPO_BRICK20))
            *hasMidside = true;
        if (method == 1) {
            // Each corner gets its edge neighbours; for planar corners the two adjacent corners.
            for (const SmoothCorners& c : CornerTriples(t)) {
                const int32_t n = e.node[c.corner];
                if (n == 0) continue;
                const int32_t others[3] = {c.a, c.b, c.c};
                for (int32_t o : others)
                    if (o >= 0 && e.node[o] != 0) add(n, e.node[o]);
            }
        } else {
            const int32_t slots = Elem_NodeSlots(t);
            for (int32_t s = 0; s < slots && s < ELEM_NODE_SLOTS; s++)
                if (e.node[s] != 0) add(e.node[s], id);
        }
    }
    out->nodes.reserve(of.size());
    for (const auto& [node, list] : of) out->nodes.push_back(node);
    std::sort(out->nodes.begin(), out->nodes.end());
    out->first.reserve(out->nodes.size() + 1);
    for (int32_t node : out->nodes) {
        out->first.push_back(static_cast<int32_t>(out->entries.size()));
        const std::vector<int32_t>& list = of[node];
        out->entries.insert(out->entries.end(), list.begin(), list.end());
    }
    out->first.push_back(static_cast<int32_t>(out->entries.size()));
}

namespace {

// One smoothing run's nodes, their positions and the guard over their elements.
struct SmoothRun {
    SmoothRun(const SmoothingOptions* o, const SmoothNeighbours& n, const SmoothSurfacePlane* p)
        : options(o), nodes(n), plane(p), laplacian(o->method == 1),
          onSurface(p != nullptr && laplacian && p->meanOnSurface)
    {
    }
    const SmoothingOptions* options;
    const SmoothNeighbours& nodes;
    const SmoothSurfacePlane* plane;
    bool laplacian;
    bool onSurface;  // the Laplacian target from the neighbours' surface points
    NodeTable table;
    std::vector<int32_t> self;     // each node's table slot
    std::vector<uint8_t> isFixed;  // by node
    std::vector<int32_t> entries;  // the neighbours' slots (Laplacian) or element IDs
    Guard guard;
    std::vector<Point3> model, targetModel;  // on a surface plane: by slot, by node
};

// The passes over the run's positions in memory (the centroidal method writes them back after
// every pass); with guardOnSurface each move is also guarded on the surface, where the run's
// surface points follow the moves. *passes and *largest tell the passes run and the last pass's
// largest move, *converged whether it was within the tolerance. False when a node record cannot
// be written.
bool RunSmoothPasses(SmoothRun& run, bool guardOnSurface, int32_t* passes, double* largestOut, bool* converged)
{
    const SmoothingOptions* options = run.options;
    const SmoothNeighbours& nodes = run.nodes;
    const SmoothSurfacePlane* plane = run.plane;
    const bool laplacian = run.laplacian, onSurface = run.onSurface;
    const size_t count = nodes.nodes.size();
    NodeTable& table = run.table;
    const Guard& guard = run.guard;
    const std::vector<int32_t>& self = run.self;
    const std::vector<uint8_t>& isFixed = run.isFixed;
    const std::vector<int32_t>& entries = run.entries;
    std::vector<Point3>& model = run.model;
    std::vector<Point3>& targetModel = run.targetModel;
    std::vector<Point3> target(count, Point3{{0, 0, 0}});
    std::unordered_map<int32_t, ElementWeight> measured;
    double& largest = *largestOut;
    largest = 0;
    *converged = false;
    *passes = options->iterations;
    for (int32_t pass = 1; pass <= options->iterations; pass++) {
        *passes = pass;
        // First half: every new position from the positions before the pass.
        measured.clear();
        for (size_t i = 0; i < count; i++) {
            if (isFixed[i]) continue;
            double sum[3] = {0, 0, 0}, weight = 0, reach = 0;
            for (int32_t k = nodes.first[i]; k < nodes.first[i + 1]; k++) {
                if (onSurface) {
                    const size_t s = static_cast<size_t>(entries[static_cast<size_t>(k)]);
                    if (!table.present[s]) continue;
                    const size_t me = static_cast<size_t>(self[i]);
                    for (int c = 0; c < 3; c++) sum[c] += model[s].v[c];
                    reach += std::hypot(table.at[s].v[0] - table.at[me].v[0], table.at[s].v[1] - table.at[me].v[1]);
                    weight += 1;
                } else if (laplacian) {
                    const size_t s = static_cast<size_t>(entries[static_cast<size_t>(k)]);
                    if (!table.present[s]) continue;
                    sum[0] += table.at[s].v[0];
                    sum[1] += table.at[s].v[1];
                    sum[2] += table.at[s].v[2];
                    weight += 1;
                } else {
                    const ElementWeight& m = MeasureElement(measured, entries[static_cast<size_t>(k)]);
                    if (!m.usable) continue;
                    for (int c = 0; c < 3; c++) sum[c] += m.weight * m.centroid[c];
                    weight += m.weight;
                }
            }
            const size_t me = static_cast<size_t>(self[i]);
            if (onSurface) {
                // The plane point whose surface point is nearest the neighbours' mean on the
                // surface; without one the node keeps its place.
                const double mean[3] = {sum[0] / weight, sum[1] / weight, sum[2] / weight};
                target[i] = table.at[me];
                targetModel[i] = model[me];
                if (weight > 0 && table.present[me])
                    NearestPlanePoint(*plane, table.at[me].v, model[me].v, mean, reach / weight, target[i].v,
                                      targetModel[i].v);
            } else if (!(weight > 0)) {
                // No new position: the node keeps its own.
                if (table.present[me]) target[i] = table.at[me];
            } else {
                for (int c = 0; c < 3; c++) target[i].v[c] = sum[c] / weight;
            }
        }
        // Second half: the moves, each seen by the guard of the moves after it.
        largest = 0;
        for (size_t i = 0; i < count; i++) {
            const size_t me = static_cast<size_t>(self[i]);
            if (isFixed[i] || !table.present[me]) continue;
            if (!MoveKeepsOrientation(guard, table, nodes.nodes[i], self[i], target[i].v)) continue;
            const double* p = table.at[me].v;
            const double* q = target[i].v;
            // Guarded on the surface, the move must keep the node's elements facing as they did
            // there as well.
            Point3 surfaceTo = plane != nullptr ? model[me] : Point3{};
            if (onSurface) surfaceTo = targetModel[i];
            if (guardOnSurface && (p[0] != q[0] || p[1] != q[1] || p[2] != q[2])) {
                if (!onSurface && !plane->toModel(plane->context, q[0], q[1], surfaceTo.v)) continue;
                if (!MoveKeepsSurfaceOrientation(guard, table, model, nodes.nodes[i], self[i], surfaceTo.v)) continue;
            }
            if (largest <= options->tolerance) {
                const double d = std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                                           (p[2] - q[2]) * (p[2] - q[2]));
                if (d > largest) largest = d;
            }
            if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
                table.at[me] = target[i];
                table.moved[me] = 1;
                if (onSurface || guardOnSurface) model[me] = surfaceTo;
            }
        }
        // The centroidal method measures elements from the node records: they follow each pass.
        if (!laplacian && !table.WriteBack()) return false;
        if (largest <= options->tolerance) {
            *converged = true;
            return true;
        }
    }
    return true;
}

// The surface's normal at each node's plane point (by slot, from the plane's derivatives over
// `step`), zero where the surface gives none: a node at a pole of the face's parameters has none.
std::vector<Point3> SurfaceNormals(const SmoothRun& run, const std::vector<Point3>& at,
                                   const std::vector<Point3>& surface, double step)
{
    std::vector<Point3> normals(at.size(), Point3{{0, 0, 0}});
    for (size_t s = 0; s < at.size(); s++) {
        double px[3], py[3], a[3], b[3];
        if (!run.table.present[s] || !run.plane->toModel(run.plane->context, at[s].v[0] + step, at[s].v[1], px) ||
            !run.plane->toModel(run.plane->context, at[s].v[0], at[s].v[1] + step, py))
            continue;
        SmoothSub(px, surface[s].v, a);
        SmoothSub(py, surface[s].v, b);
        SmoothCross(a, b, normals[s].v);
    }
    return normals;
}

// True when the run left a planar element of the guard folded on the surface: its corners turn
// against the surface's normal (at its corners) where they turned with it at the positions the
// run was given (`startAt`, surface points `startSurface`). Which way the elements turn against
// the normal is the way most of them turned at the start; one that was folded then may be set
// right.
bool FoldsOnSurface(const SmoothRun& run, const std::vector<Point3>& startAt, const std::vector<Point3>& startSurface)
{
    const NodeTable& table = run.table;
    std::vector<Point3> after(table.ids.size(), Point3{{0, 0, 0}});
    std::vector<uint8_t> known(table.ids.size(), 0);
    double low[2] = {HUGE_VAL, HUGE_VAL}, high[2] = {-HUGE_VAL, -HUGE_VAL};
    for (size_t s = 0; s < table.ids.size(); s++) {
        known[s] = table.present[s] &&
                   run.plane->toModel(run.plane->context, table.at[s].v[0], table.at[s].v[1], after[s].v);
        for (int i = 0; known[s] && i < 2; i++) {
            low[i] = std::min({low[i], table.at[s].v[i], startAt[s].v[i]});
            high[i] = std::max({high[i], table.at[s].v[i], startAt[s].v[i]});
        }
    }
    const double step = 1e-7 * std::max(high[0] - low[0], high[1] - low[1]);
    if (!(step > 0)) return false;
    const std::vector<Point3> normalBefore = SurfaceNormals(run, startAt, startSurface, step);
    const std::vector<Point3> normalAfter = SurfaceNormals(run, table.at, after, step);
    // Each corner's turn against the normal before and after the run.
    std::vector<std::pair<double, double>> turns;
    double sense = 0;
    for (const GuardElement& g : run.guard.elements) {
        const std::span<const SmoothCorners> corners = SurfaceTurnCorners(g, known);
        if (corners.empty()) continue;
        double nb[3] = {0, 0, 0}, na[3] = {0, 0, 0};
        for (const SmoothCorners& c : CornerTriples(g.topology))
            for (int i = 0; i < 3; i++) {
                nb[i] += normalBefore[static_cast<size_t>(g.slot[c.corner])].v[i];
                na[i] += normalAfter[static_cast<size_t>(g.slot[c.corner])].v[i];
            }
        for (const SmoothCorners& c : corners) {
            const size_t o = static_cast<size_t>(g.slot[c.corner]), a = static_cast<size_t>(g.slot[c.a]),
                         b = static_cast<size_t>(g.slot[c.b]);
            double was[3], is[3];
            CornerTurn(startSurface[o].v, startSurface[a].v, startSurface[b].v, was);
            CornerTurn(after[o].v, after[a].v, after[b].v, is);
            turns.emplace_back(SmoothDot(was, nb), SmoothDot(is, na));
            sense += turns.back().first > 0 ? 1 : turns.back().first < 0 ? -1 : 0;
        }
    }
    const double way = sense >= 0 ? 1 : -1;
    return std::any_of(turns.begin(), turns.end(),
                       [&](const std::pair<double, double>& t) { return way * t.first > 0 && !(way * t.second > 0); });
}

}  // namespace

bool Mesh_SmoothNodes(const SmoothingOptions* options, const SmoothNeighbours& nodes, int32_t fixedList,
                      int32_t guardList, uint8_t detailed, const SmoothSurfacePlane* plane)
{
    SmoothRun run(options, nodes, plane);
    const size_t count = nodes.nodes.size();
    run.self.resize(count);
    run.isFixed.resize(count);
    for (size_t i = 0; i < count; i++) {
        run.self[i] = run.table.Slot(nodes.nodes[i]);
        run.isFixed[i] = fixedList > 0 && IdList_Contains(DBT_ID_BITS, fixedList, nodes.nodes[i]) ? 1 : 0;
    }
    // Laplacian entries are nodes: their slots; centroidal entries stay element IDs.
    run.entries = nodes.entries;
    if (run.laplacian)
        for (int32_t& e : run.entries) e = run.table.Slot(e);
    run.guard = BuildGuard(guardList, run.table);
    run.table.ReadAll();
    // On a surface plane every node's surface point, kept with its plane point.
    if (plane != nullptr) {
        run.model.assign(run.table.ids.size(), Point3{{0, 0, 0}});
        for (size_t s = 0; s < run.table.ids.size(); s++)
            if (run.table.present[s] &&
                !plane->toModel(plane->context, run.table.at[s].v[0], run.table.at[s].v[1], run.model[s].v))
                run.table.present[s] = 0;
    }
    if (run.onSurface) run.targetModel.assign(count, Point3{{0, 0, 0}});
    const std::vector<Point3> startAt = run.table.at, startModel = run.model;

    int32_t passes = 0;
    double largest = 0;
    bool converged = false;
    bool written = RunSmoothPasses(run, false, &passes, &largest, &converged);
    // A run whose moves, each sound in the plane, left an element folded on the surface starts
    // again from the positions it was given, with every move guarded on the surface as well.
    if (written && plane != nullptr && FoldsOnSurface(run, startAt, startModel)) {
        run.table.at = startAt;
        run.model = startModel;
        std::fill(run.table.moved.begin(), run.table.moved.end(), 1);
        written = (run.laplacian || run.table.WriteBack()) &&
                  RunSmoothPasses(run, true, &passes, &largest, &converged);
    }
    if (!written || !run.table.WriteBack()) return false;
    if (detailed)
        Msg_Print(MSGF_HILITE, converged ? MSG_SMOOTH_CONVERGED : MSG_SMOOTH_STOPPED, Txt_FormatReal(largest, 12, 6),
                  static_cast<long>(passes));
    return true;
}
