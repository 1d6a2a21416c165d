// Angle-raising diagonal swaps and node moves over a boundary mesher run's triangles: the
// triangles and their neighbours in memory, a heap of the worst triangles, the changed elements
// and nodes written back once.
#include "mesh/bmesh_swap.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/function_record.h"
#include "core/records/node_record.h"
#include "entities/entity_hooks.h"
#include "geometry/surf_definition.h"
#include "mesh/mesh_element_read.h"

namespace {

constexpr int32_t SWAP_PARAM_RECORD = 71;
// Across an edge: no triangle (a boundary), or one that may not be reached (an edge used more than
// twice, twice the same way, or by another element too).
constexpr int32_t SWAP_NO_NEIGHBOUR = -1, SWAP_BLOCKED = -2;
// A swap or a node move must lower the cosine of the smallest angle it mends by this much (some
// 0.01 degree), so that rounding cannot make two changes undo each other.
constexpr double SWAP_GAIN = 1e-4;
// A chord farther from the face than this part of its length crosses a seam or passes a pole in
// the parameters: the face's distance is not known there.
constexpr double SWAP_SAG_UNKNOWN = 0.25;
// The work the heap may take: triangles taken from it, one for every eight of the mesh and ten
// thousand more for a small mesh. The worst come first, so a large mesh that the smoothing left
// rough has its worst triangles mended within a cost that grows with its size.
constexpr int64_t SWAP_WORK_BASE = 10000;
constexpr int64_t SWAP_TRIANGLES_PER_WORK = 8;
// The second round, which takes up the worst of what the first left, takes one for every 64.
constexpr int64_t SWAP_TRIANGLES_PER_SECOND_WORK = 64;
// Only triangles whose smallest angle lies under 45 degrees are mended (its cosine): the better
// ones are left as they are, which keeps the work to the part of the mesh that needs it.
constexpr double SWAP_MEND_COSINE = 0.7071067811865476;
// Two triangles lie nearly flat together when their normals part by no more than 20 degrees: only
// such a pair swaps its diagonal, and a node move turns no triangle of its star farther.
constexpr double SWAP_FLAT_COSINE = 0.9396926207859084;
// A node of a curved face moves only while the triangles round it part from the face's normal
// there by no more than 30 degrees; in the second round a triangle too coarse for the face's
// curvature may part by up to 60 degrees, or by more when a move takes it no farther.
constexpr double SWAP_FACE_COSINE = 0.8660254037844386;
constexpr double SWAP_COARSE_FACE_COSINE = 0.5;
constexpr size_t SWAP_STAR_MOST = 64;
// Whether a node may move: not, yes, or yes unless the fixed list holds it (looked up when a move
// is first tried, which few nodes need).
constexpr uint8_t SWAP_STAYS = 0, SWAP_MOVABLE = 1, SWAP_MOVABLE_UNLESS_FIXED = 2;
// The parts of the way to its target a node move tries, longest first.
constexpr double SWAP_MOVE_STEPS[] = {1.0, 0.5, 0.25};
// The second round's search round a node of a curved face that no target mends: steps in eight
// directions of the face's parameters, the first 0.3 of the node's mean parameter distance to its
// neighbours (in each parameter), each level's step taken up to four times in a row and then
// halved, five levels in all.
constexpr double SWAP_SEARCH_FIRST_STEP = 0.3;
constexpr int SWAP_SEARCH_LEVELS = 5;
constexpr int SWAP_SEARCH_SWEEPS = 4;
// In the second round a new diagonal may also leave the face by up to a tenth of its length (a
// chord over some 45 degrees of the face's turn): where the face curves more sharply than its
// triangles follow, the faceting is that coarse across the curvature anyway, and the old pair's
// sides, which run along it, say nothing of it.
constexpr double SWAP_COARSE_SAG = 0.1;

using SwapVec = std::array<double, 3>;

SwapVec SwapSub(const SwapVec& a, const SwapVec& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double SwapDot(const SwapVec& a, const SwapVec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
SwapVec SwapCross(const SwapVec& a, const SwapVec& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

uint64_t SwapEdgeKey(int32_t a, int32_t b)
{
    const uint32_t lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
    return (static_cast<uint64_t>(lo) << 32) | hi;
}

struct SwapTri {
    int32_t id;
    int32_t v[3];   // node indices, in the element's order
    int32_t nb[3];  // the triangle across edge v[k]-v[k+1], or SWAP_NO_NEIGHBOUR or SWAP_BLOCKED
};

struct SwapMesh {
    std::vector<int32_t> nodeId;
    std::vector<SwapVec> pos;
    std::vector<std::array<double, 2>> param;
    std::vector<uint8_t> hasParam;
    std::vector<uint8_t> normalState;  // 0 not yet computed, 1 computed, 2 none (a pole)
    std::vector<SwapVec> normal;
    std::vector<uint8_t> movable;  // SWAP_MOVABLE and the others, by node
    int32_t fixedList = 0;
    std::vector<uint8_t> moved;
    std::vector<int32_t> nodeTri;  // a triangle of each node
    std::vector<SwapTri> tri;
    std::vector<uint32_t> stamp;  // raised at every change of a triangle: older heap entries lapse
    std::vector<uint8_t> changed;
    std::unordered_map<uint64_t, double> sag;
    std::vector<SwapVec> scratchNormals;
    std::vector<double> scratchAreas;
    const BMeshSwapFace* face = nullptr;
    // The second round over what the first left: a node may also move towards where its whole
    // star would be equilateral, and on a curved face where its triangles lie coarser than the
    // face's curvature.
    bool secondRound = false;
    // Whether the second round's search may run: the face's triangles all face its normal the
    // same way at every corner where it is known (a mesh folded on its face somewhere is left to
    // the targets, lest a search round a fold make it cross).
    bool searchable = false;
};

// The cosine of the triangle's smallest angle (the one facing its shortest side): 0.5 for an
// equilateral triangle, 1 for a degenerate one.
double SwapWorstCosine(const SwapVec& p, const SwapVec& q, const SwapVec& r)
{
    const SwapVec a = SwapSub(q, r), b = SwapSub(r, p), c = SwapSub(p, q);
    double l[3] = {SwapDot(a, a), SwapDot(b, b), SwapDot(c, c)};
    int s = 0;
    if (l[1] < l[s]) s = 1;
    if (l[2] < l[s]) s = 2;
    const double x = l[(s + 1) % 3], y = l[(s + 2) % 3];
    if (!(x > 0 && y > 0)) return 1.0;
    return std::fmin(1.0, (x + y - l[s]) / (2.0 * std::sqrt(x * y)));
}

double SwapTriCosine(const SwapMesh& m, int32_t t)
{
    const SwapTri& s = m.tri[t];
    return SwapWorstCosine(m.pos[s.v[0]], m.pos[s.v[1]], m.pos[s.v[2]]);
}

SwapVec SwapTriNormal(const SwapMesh& m, int32_t a, int32_t b, int32_t c)
{
    return SwapCross(SwapSub(m.pos[b], m.pos[a]), SwapSub(m.pos[c], m.pos[a]));
}

bool SwapNearlyFlat(const SwapVec& a, const SwapVec& b)
{
    const double d = SwapDot(a, b);
    return d > 0 && d * d >= SWAP_FLAT_COSINE * SWAP_FLAT_COSINE * SwapDot(a, a) * SwapDot(b, b);
}

// A triangle with normal a lies along the face whose unit normal is n (either way round).
bool SwapAlongFace(const SwapVec& a, const SwapVec& n)
{
    const double d = SwapDot(a, n);
    return d * d >= SWAP_FACE_COSINE * SWAP_FACE_COSINE * SwapDot(a, a);
}

// The cosine of the angle between normal a and the unit normal n (0 when a has no length).
double SwapFaceCosine(const SwapVec& a, const SwapVec& n)
{
    const double l = std::sqrt(SwapDot(a, a));
    return l > 0 ? SwapDot(a, n) / l : 0.0;
}

// Twice the signed area of triangle t in the face's parameters.
double SwapParamArea(const SwapMesh& m, int32_t t)
{
    const SwapTri& s = m.tri[t];
    const std::array<double, 2>&a = m.param[s.v[0]], &b = m.param[s.v[1]], &c = m.param[s.v[2]];
    return (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]);
}

// Whether a triangle of a moved node's star, once normal and before was, still lies along the
// face whose unit normal at the node is n. In the first round it must part from n by no more than
// 30 degrees. In the second it must stay on its side of the face, and part by no more than 60
// degrees or no more than it did (a coarse triangle may not move farther off the face).
bool SwapStaysAlongFace(const SwapMesh& m, const SwapVec& normal, const SwapVec& before, const SwapVec& n)
{
    if (!m.secondRound) return SwapAlongFace(normal, n);
    const double now = SwapFaceCosine(normal, n), was = SwapFaceCosine(before, n);
    if (!(now * was > 0)) return false;
    return std::fabs(now) >= SWAP_COARSE_FACE_COSINE || std::fabs(now) >= std::fabs(was) || SwapAlongFace(normal, n);
}

// The face's unit normal at node n; false at a pole or without parameters.
bool SwapNodeNormal(SwapMesh& m, int32_t n, SwapVec* out)
{
    if (!m.face || !m.face->definition || !m.hasParam[n]) return false;
    if (m.normalState[n] == 0) {
        double tu[3], tv[3];
        Surf_EvalTangents(m.face->definition, m.param[n][0], m.param[n][1], tu, tv);
        const SwapVec c = SwapCross({tu[0], tu[1], tu[2]}, {tv[0], tv[1], tv[2]});
        const double l = std::sqrt(SwapDot(c, c));
        m.normalState[n] = std::isfinite(l) && l > 0 ? 1 : 2;
        if (m.normalState[n] == 1) m.normal[n] = {c[0] / l, c[1] / l, c[2] / l};
    }
    if (m.normalState[n] != 1) return false;
    *out = m.normal[n];
    return true;
}

// How far the chord between nodes a and b passes from the face at its middle (the face point at
// the middle of their parameters); -1 when that is not known.
double SwapChordSag(SwapMesh& m, int32_t a, int32_t b)
{
    const uint64_t key = SwapEdgeKey(a, b);
    const auto found = m.sag.find(key);
    if (found != m.sag.end()) return found->second;
    double result = -1;
    if (m.hasParam[a] && m.hasParam[b]) {
        double s[3];
        Surf_EvalMeshParams(m.face->definition, 0.5 * (m.param[a][0] + m.param[b][0]),
                            0.5 * (m.param[a][1] + m.param[b][1]), s);
        const SwapVec mid = {0.5 * (m.pos[a][0] + m.pos[b][0]), 0.5 * (m.pos[a][1] + m.pos[b][1]),
                             0.5 * (m.pos[a][2] + m.pos[b][2])};
        const SwapVec d = SwapSub({s[0], s[1], s[2]}, mid), chord = SwapSub(m.pos[b], m.pos[a]);
        const double sag = std::sqrt(SwapDot(d, d));
        if (std::isfinite(sag) && sag <= SWAP_SAG_UNKNOWN * std::sqrt(SwapDot(chord, chord))) result = sag;
    }
    m.sag.emplace(key, result);
    return result;
}

// On a curved face the new diagonal c-d may leave the face no farther than the old diagonal or
// one of the pair's four sides does, so that the faceting stays as close to the face (in the
// second round, or than a tenth of its length).
bool SwapKeepsFaceting(SwapMesh& m, int32_t a, int32_t b, int32_t c, int32_t d)
{
    if (!m.face || !m.face->definition || m.face->planar) return true;
    const double now = SwapChordSag(m, c, d);
    if (now < 0) return false;
    const int32_t pairs[5][2] = {{a, b}, {a, c}, {c, b}, {b, d}, {d, a}};
    double bound = 0;
    for (const auto& p : pairs) {
        const double s = SwapChordSag(m, p[0], p[1]);
        if (s < 0) return false;
        bound = std::fmax(bound, s);
    }
    if (m.secondRound) {
        const SwapVec chord = SwapSub(m.pos[d], m.pos[c]);
        bound = std::fmax(bound, SWAP_COARSE_SAG * std::sqrt(SwapDot(chord, chord)));
    }
    return now <= bound;
}

// The new triangles (a, d, c) and (d, b, c) face the way the old (a, b, c) and (b, a, d) do and
// the way the face's normal does at every corner where it is known.
bool SwapKeepsOrientation(SwapMesh& m, int32_t a, int32_t b, int32_t c, int32_t d)
{
    const SwapVec n1 = SwapTriNormal(m, a, b, c), n2 = SwapTriNormal(m, b, a, d);
    const SwapVec n3 = SwapTriNormal(m, a, d, c), n4 = SwapTriNormal(m, d, b, c);
    if (!(SwapDot(n1, n2) > 0 && SwapDot(n3, n1) > 0 && SwapDot(n3, n2) > 0 && SwapDot(n4, n1) > 0 &&
          SwapDot(n4, n2) > 0))
        return false;
    if (!SwapNearlyFlat(n1, n2) || !SwapNearlyFlat(n3, n4)) return false;
    // Neither new triangle may be a sliver too thin to carry a direction.
    const double scale = SwapDot(n1, n1) + SwapDot(n2, n2);
    if (!(SwapDot(n3, n3) > 1e-16 * scale && SwapDot(n4, n4) > 1e-16 * scale)) return false;
    if (!m.face || !m.face->definition) return true;
    const int32_t corners[4] = {a, b, c, d};
    // The elements may face along the face's normal or against it: the old pair tells which.
    SwapVec normals[4];
    bool known[4];
    double side = 0;
    for (int k = 0; k < 4; k++) {
        known[k] = SwapNodeNormal(m, corners[k], &normals[k]);
        if (known[k]) side += SwapDot(n1, normals[k]) + SwapDot(n2, normals[k]);
    }
    if (side == 0) return true;
    const double sign = side > 0 ? 1.0 : -1.0;
    for (int k = 0; k < 4; k++) {
        if (!known[k]) continue;
        const double s1 = sign * SwapDot(n1, normals[k]), s2 = sign * SwapDot(n2, normals[k]);
        if (!(s1 > 0 && s2 > 0)) return false;  // the old pair itself is folded on the face here
        // The node's normal judges the new triangles at that node.
        if (corners[k] != b && !(sign * SwapDot(n3, normals[k]) > 0)) return false;
        if (corners[k] != a && !(sign * SwapDot(n4, normals[k]) > 0)) return false;
    }
    return true;
}

int32_t SwapLocalIndex(const SwapTri& t, int32_t node)
{
    for (int k = 0; k < 3; k++)
        if (t.v[k] == node) return k;
    return -1;
}

// In triangle x, the neighbour across the edge a-b becomes y.
void SwapRelink(SwapMesh& m, int32_t x, int32_t a, int32_t b, int32_t y)
{
    if (x < 0) return;
    SwapTri& t = m.tri[x];
    for (int k = 0; k < 3; k++) {
        const int32_t p = t.v[k], q = t.v[(k + 1) % 3];
        if ((p == a && q == b) || (p == b && q == a)) t.nb[k] = y;
    }
}

// Whether an edge joins node c (a corner of triangle t) to node d: a triangle round c has d for a
// corner. True as well where the walk round c meets an edge it may not cross.
bool SwapJoined(const SwapMesh& m, int32_t c, int32_t t, int32_t d)
{
    for (int way = 0; way < 2; way++) {
        int32_t x = t;
        for (size_t steps = 0; steps < SWAP_STAR_MOST; steps++) {
            const SwapTri& s = m.tri[x];
            const int32_t i = SwapLocalIndex(s, c);
            if (i < 0) return true;
            if (s.v[(i + 1) % 3] == d || s.v[(i + 2) % 3] == d) return true;
            x = s.nb[way == 0 ? i : (i + 2) % 3];
            if (x == SWAP_BLOCKED) return true;
            if (x < 0) break;
            if (x == t) return false;
        }
        if (x >= 0) return true;  // a star larger than any walk takes
    }
    return false;
}

// Whether swapping edge k of triangle t lowers the pair's worst cosine by more than SWAP_GAIN
// (*gain: by how much); with apply the swap is also checked against the face and made.
bool SwapTry(SwapMesh& m, int32_t t, int32_t k, bool apply, double* gain)
{
    const int32_t u = m.tri[t].nb[k];
    if (u < 0) return false;
    const int32_t a = m.tri[t].v[k], b = m.tri[t].v[(k + 1) % 3], c = m.tri[t].v[(k + 2) % 3];
    const int32_t j = SwapLocalIndex(m.tri[u], b);
    if (j < 0 || m.tri[u].v[(j + 1) % 3] != a) return false;
    const int32_t d = m.tri[u].v[(j + 2) % 3];
    if (c == d) return false;
    const double before = std::fmax(SwapTriCosine(m, t), SwapTriCosine(m, u));
    const double after =
        std::fmax(SwapWorstCosine(m.pos[a], m.pos[d], m.pos[c]), SwapWorstCosine(m.pos[d], m.pos[b], m.pos[c]));
    if (!(after < before - SWAP_GAIN)) return false;
    if (!apply) {
        *gain = before - after;
        return true;
    }
    if (SwapJoined(m, c, t, d) || !SwapKeepsOrientation(m, a, b, c, d) || !SwapKeepsFaceting(m, a, b, c, d))
        return false;
    const int32_t tBC = m.tri[t].nb[(k + 1) % 3], tCA = m.tri[t].nb[(k + 2) % 3];
    const int32_t uAD = m.tri[u].nb[(j + 1) % 3], uDB = m.tri[u].nb[(j + 2) % 3];
    SwapTri& x = m.tri[t];
    x.v[0] = a, x.v[1] = d, x.v[2] = c;
    x.nb[0] = uAD, x.nb[1] = u, x.nb[2] = tCA;
    SwapTri& y = m.tri[u];
    y.v[0] = d, y.v[1] = b, y.v[2] = c;
    y.nb[0] = uDB, y.nb[1] = tBC, y.nb[2] = t;
    SwapRelink(m, uAD, a, d, t);
    SwapRelink(m, tBC, b, c, u);
    m.nodeTri[a] = t;
    m.nodeTri[b] = u;
    m.changed[t] = m.changed[u] = 1;
    m.stamp[t]++;
    m.stamp[u]++;
    *gain = before - after;
    return true;
}

// The triangles round node n in turn; false when n lies on an edge that stays (its star is open).
bool SwapStar(const SwapMesh& m, int32_t n, std::vector<int32_t>* star)
{
    star->clear();
    const int32_t start = m.nodeTri[n];
    for (int32_t x = start; x >= 0 && star->size() < SWAP_STAR_MOST;) {
        star->push_back(x);
        const int32_t i = SwapLocalIndex(m.tri[x], n);
        if (i < 0) return false;
        x = m.tri[x].nb[i];
        if (x == start) return true;
    }
    return false;
}

// Where a node of triangle t would make t equilateral: the apex over its opposite side, on its
// side of it, with its face parameters taken from the triangle's own (an affine map over it).
void SwapApex(const SwapMesh& m, int32_t t, int32_t n, SwapVec* apex, std::array<double, 2>* param)
{
    const SwapTri& x = m.tri[t];
    const int32_t i = SwapLocalIndex(x, n), y = x.v[(i + 1) % 3], z = x.v[(i + 2) % 3];
    const SwapVec yz = SwapSub(m.pos[z], m.pos[y]);
    const SwapVec normal = SwapTriNormal(m, x.v[0], x.v[1], x.v[2]);
    SwapVec d = SwapCross(normal, yz);
    const SwapVec mid = {0.5 * (m.pos[y][0] + m.pos[z][0]), 0.5 * (m.pos[y][1] + m.pos[z][1]),
                         0.5 * (m.pos[y][2] + m.pos[z][2])};
    const double ld = std::sqrt(SwapDot(d, d));
    if (SwapDot(d, SwapSub(m.pos[n], mid)) < 0) d = {-d[0], -d[1], -d[2]};
    const double h = ld > 0 ? 0.8660254037844386 * std::sqrt(SwapDot(yz, yz)) / ld : 0;
    *apex = {mid[0] + h * d[0], mid[1] + h * d[1], mid[2] + h * d[2]};
    // apex - n = s (y - n) + r (z - n), solved in the triangle's plane.
    const SwapVec e1 = SwapSub(m.pos[y], m.pos[n]), e2 = SwapSub(m.pos[z], m.pos[n]), w = SwapSub(*apex, m.pos[n]);
    const double a11 = SwapDot(e1, e1), a12 = SwapDot(e1, e2), a22 = SwapDot(e2, e2);
    const double det = a11 * a22 - a12 * a12;
    double s = 0, r = 0;
    if (det > 0) {
        s = (SwapDot(w, e1) * a22 - SwapDot(w, e2) * a12) / det;
        r = (SwapDot(w, e2) * a11 - SwapDot(w, e1) * a12) / det;
    }
    for (int k = 0; k < 2; k++)
        (*param)[k] = m.param[n][k] + s * (m.param[y][k] - m.param[n][k]) + r * (m.param[z][k] - m.param[n][k]);
}

// A node's star as it was before a move: its triangles, their normals, their areas in the face's
// parameters, and the face's unit normal at the node.
struct SwapStarShape {
    const std::vector<int32_t>& star;
    const std::vector<SwapVec>& normals;
    const std::vector<double>& areas;
    const SwapVec& faceNormal;
};

// The node's move is kept: its triangles' heap entries lapse and its edges' distances from the
// face are measured again.
void SwapKeepMove(SwapMesh& m, int32_t n, const std::vector<int32_t>& star)
{
    m.moved[n] = 1;
    m.normalState[n] = 0;
    for (int32_t x : star) {
        const SwapTri& s = m.tri[x];
        m.sag.erase(SwapEdgeKey(n, s.v[(SwapLocalIndex(s, n) + 1) % 3]));
        m.stamp[x]++;
    }
}

// Node n of a curved face put at face parameters q: false when the face gives no point there or a
// triangle of its star would turn by more than a nearly flat pair's angle, leave the face or turn
// over in the parameters (the second round's tests); else *worst is the star's largest cosine.
bool SwapPlaceNode(SwapMesh& m, int32_t n, const SwapStarShape& shape, const std::array<double, 2>& q,
                   double* worst)
{
    double xyz[3];
    Surf_EvalMeshParams(m.face->definition, q[0], q[1], xyz);
    if (!std::isfinite(xyz[0]) || !std::isfinite(xyz[1]) || !std::isfinite(xyz[2])) return false;
    m.pos[n] = {xyz[0], xyz[1], xyz[2]};
    m.param[n] = q;
    *worst = 0;
    for (size_t j = 0; j < shape.star.size(); j++) {
        const int32_t x = shape.star[j];
        const SwapTri& s = m.tri[x];
        const SwapVec normal = SwapTriNormal(m, s.v[0], s.v[1], s.v[2]);
        const double now = SwapFaceCosine(normal, shape.faceNormal);
        if (!SwapNearlyFlat(normal, shape.normals[j]) || !(now * SwapFaceCosine(shape.normals[j], shape.faceNormal) > 0) ||
            !(std::fabs(now) >= SWAP_COARSE_FACE_COSINE) || !(SwapParamArea(m, x) * shape.areas[j] > 0))
            return false;
        // The triangle faces the face's normal at its other corners as it did, so that their
        // stars stay unfolded on the face as well.
        for (int k = 0; k < 3; k++) {
            SwapVec corner;
            if (s.v[k] == n || !SwapNodeNormal(m, s.v[k], &corner)) continue;
            if (!(SwapDot(normal, corner) * SwapDot(shape.normals[j], corner) > 0)) return false;
        }
        *worst = std::fmax(*worst, SwapTriCosine(m, x));
    }
    return true;
}

// The second round's search for node n of a curved face, whose star's largest cosine is before:
// compass steps in the face's parameters (scaled in each by the node's mean distance to its
// neighbours, which follows the face's stretch in its parameters), each kept when it lowers the
// star's largest cosine by more than SWAP_GAIN, smaller steps once none does. True when the node
// moved.
bool SwapSearchMove(SwapMesh& m, int32_t n, const SwapStarShape& shape, double before)
{
    const SwapVec from = m.pos[n];
    const std::array<double, 2> fromParam = m.param[n];
    double scale[2] = {0, 0};
    for (int32_t x : shape.star) {
        const SwapTri& s = m.tri[x];
        const int32_t r = s.v[(SwapLocalIndex(s, n) + 1) % 3];
        for (int k = 0; k < 2; k++) scale[k] += std::fabs(m.param[r][k] - fromParam[k]);
    }
    for (double& x : scale) x /= static_cast<double>(shape.star.size());
    constexpr double D = 0.7071067811865476;
    constexpr double DIRECTIONS[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {D, D}, {-D, D}, {D, -D}, {-D, -D}};
    std::array<double, 2> best = fromParam;
    double bestWorst = before, step = SWAP_SEARCH_FIRST_STEP;
    for (int level = 0; level < SWAP_SEARCH_LEVELS; level++, step /= 2) {
        bool gained = true;
        for (int sweep = 0; gained && sweep < SWAP_SEARCH_SWEEPS; sweep++) {
            gained = false;
            for (const auto& d : DIRECTIONS) {
                const std::array<double, 2> q = {best[0] + step * d[0] * scale[0], best[1] + step * d[1] * scale[1]};
                double worst = 1;
                if (SwapPlaceNode(m, n, shape, q, &worst) && worst < bestWorst - SWAP_GAIN) {
                    best = q;
                    bestWorst = worst;
                    gained = true;
                }
            }
        }
    }
    double worst = 1;
    if (bestWorst < before - SWAP_GAIN && SwapPlaceNode(m, n, shape, best, &worst)) {
        SwapKeepMove(m, n, shape.star);
        return true;
    }
    m.pos[n] = from;
    m.param[n] = fromParam;
    return false;
}

// Node n (a corner of triangle t) moves towards where it would make t equilateral, or else
// towards the mean of its neighbours, or else (in the second round) towards the mean of the places
// where it would make each triangle of its star equilateral: a whole step or the first part of one
// that raises its star's smallest angle by more than SWAP_GAIN while no triangle of the star turns
// by more than a nearly flat pair's angle. On a curved face the node moves in the face's
// parameters and the face gives its place; in the second round no triangle of its star may turn
// over in the parameters either, and a node none of these targets mends searches round its place
// (SwapSearchMove).
bool SwapMoveNode(SwapMesh& m, int32_t n, int32_t t, std::vector<int32_t>* star)
{
    if (m.movable[n] == SWAP_MOVABLE_UNLESS_FIXED)
        m.movable[n] = IdList_Contains(DBT_ID_BITS, m.fixedList, m.nodeId[n]) ? SWAP_STAYS : SWAP_MOVABLE;
    if (m.movable[n] != SWAP_MOVABLE || !SwapStar(m, n, star)) return false;
    const bool onFace = m.face && m.face->definition;
    if (onFace && !m.hasParam[n]) return false;
    double before = 0;
    SwapVec mean = {0, 0, 0};
    std::array<double, 2> meanParam = {0, 0};
    std::vector<SwapVec>& normals = m.scratchNormals;
    normals.clear();
    for (int32_t x : *star) {
        const SwapTri& s = m.tri[x];
        const int32_t r = s.v[(SwapLocalIndex(s, n) + 1) % 3];
        if (onFace && !m.hasParam[r]) return false;
        before = std::fmax(before, SwapTriCosine(m, x));
        for (int k = 0; k < 3; k++) mean[k] += m.pos[r][k];
        meanParam[0] += m.param[r][0];
        meanParam[1] += m.param[r][1];
        normals.push_back(SwapTriNormal(m, s.v[0], s.v[1], s.v[2]));
    }
    // On a curved face a node moves only where its star lies along the face (in the first round
    // a face too coarse for its curvature keeps its nodes), and its triangles must stay so.
    SwapVec faceNormal = {0, 0, 0};
    std::vector<double>& areas = m.scratchAreas;
    areas.clear();
    if (onFace) {
        if (!SwapNodeNormal(m, n, &faceNormal)) return false;
        for (const SwapVec& x : normals)
            if (!SwapStaysAlongFace(m, x, x, faceNormal)) return false;
        if (m.secondRound)
            for (int32_t x : *star) areas.push_back(SwapParamArea(m, x));
    }
    const double count = static_cast<double>(star->size());
    for (double& x : mean) x /= count;
    for (double& x : meanParam) x /= count;
    SwapVec apex;
    std::array<double, 2> apexParam;
    SwapApex(m, t, n, &apex, &apexParam);
    SwapVec ideal = {0, 0, 0};
    std::array<double, 2> idealParam = {0, 0};
    if (m.secondRound)
        for (int32_t x : *star) {
            SwapVec p;
            std::array<double, 2> q;
            SwapApex(m, x, n, &p, &q);
            for (int k = 0; k < 3; k++) ideal[k] += p[k] / count;
            for (int k = 0; k < 2; k++) idealParam[k] += q[k] / count;
        }
    const SwapVec from = m.pos[n];
    const std::array<double, 2> fromParam = m.param[n];
    const SwapVec targets[3] = {apex, mean, ideal};
    const std::array<double, 2> targetParams[3] = {apexParam, meanParam, idealParam};
    for (int target = 0; target < (m.secondRound ? 3 : 2); target++)
        for (double step : SWAP_MOVE_STEPS) {
            SwapVec to;
            std::array<double, 2> toParam = fromParam;
            if (onFace) {
                for (int k = 0; k < 2; k++) toParam[k] = fromParam[k] + step * (targetParams[target][k] - fromParam[k]);
                double xyz[3];
                Surf_EvalMeshParams(m.face->definition, toParam[0], toParam[1], xyz);
                to = {xyz[0], xyz[1], xyz[2]};
                if (!std::isfinite(to[0]) || !std::isfinite(to[1]) || !std::isfinite(to[2])) continue;
            } else {
                for (int k = 0; k < 3; k++) to[k] = from[k] + step * (targets[target][k] - from[k]);
            }
            m.pos[n] = to;
            m.param[n] = toParam;
            // The first triangle that does not gain, or turns, ends the try.
            const double wanted = before - SWAP_GAIN;
            bool keeps = true;
            for (size_t j = 0; j < star->size() && keeps; j++) {
                const SwapTri& s = m.tri[(*star)[j]];
                const SwapVec normal = SwapTriNormal(m, s.v[0], s.v[1], s.v[2]);
                keeps = SwapTriCosine(m, (*star)[j]) < wanted && SwapNearlyFlat(normal, normals[j]) &&
                        (!onFace || SwapStaysAlongFace(m, normal, normals[j], faceNormal)) &&
                        (areas.empty() || SwapParamArea(m, (*star)[j]) * areas[j] > 0);
            }
            if (keeps) {
                SwapKeepMove(m, n, *star);
                return true;
            }
            m.pos[n] = from;
            m.param[n] = fromParam;
        }
    if (!m.searchable) return false;
    const SwapStarShape shape{*star, normals, areas, faceNormal};
    return SwapSearchMove(m, n, shape, before);
}

// Node index of a node ID: a table over the IDs' range when they lie close together (a run's
// nodes do), else a hash map.
struct SwapNodeIndex {
    int32_t low = 0;
    std::vector<int32_t> table;
    std::unordered_map<int32_t, int32_t> map;
    bool dense = false;
};

void SwapBuildNodeIndex(const std::vector<int32_t>& ids, SwapNodeIndex* index)
{
    if (ids.empty()) return;
    const int32_t lo = ids.front(), hi = ids.back();
    const int64_t span = static_cast<int64_t>(hi) - lo + 1;
    index->low = lo;
    index->dense = span <= 4 * static_cast<int64_t>(ids.size()) + 1024;
    if (index->dense) {
        index->table.assign(static_cast<size_t>(span), -1);
        for (size_t i = 0; i < ids.size(); i++)
            index->table[static_cast<size_t>(ids[i] - lo)] = static_cast<int32_t>(i);
    } else {
        index->map.reserve(ids.size());
        for (size_t i = 0; i < ids.size(); i++) index->map.emplace(ids[i], static_cast<int32_t>(i));
    }
}

int32_t SwapIndexOf(const SwapNodeIndex& index, int32_t id)
{
    if (index.dense) return index.table[static_cast<size_t>(id - index.low)];
    return index.map.at(id);
}

// The list's triangles with their nodes and neighbours. Edges of other elements, edges used once
// and edges used by more than two triangles or by two facing the same way stay as they are.
bool SwapLoadMesh(int32_t elementList, bool moveNodes, int32_t fixedList, SwapMesh* m)
{
    std::vector<std::array<int32_t, 4>> tris;       // element ID, nodes
    std::vector<std::pair<int32_t, int32_t>> kept;  // node IDs of other elements' edges
    std::vector<int32_t> ids;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!Mesh_ReadElement(id, &e)) continue;
        if (e.topology == TOPO_TRIA3 && e.node[0] > 0 && e.node[1] > 0 && e.node[2] > 0) {
            tris.push_back({id, e.node[0], e.node[1], e.node[2]});
            ids.insert(ids.end(), e.node, e.node + 3);
            continue;
        }
        // Any other element: the edges round its named nodes, in slot order, stay.
        std::vector<int32_t> corners;
        for (int k = 0; k < ELEM_NODE_SLOTS; k++)
            if (e.node[k] > 0) corners.push_back(e.node[k]);
        for (size_t k = 0; k < corners.size(); k++) kept.push_back({corners[k], corners[(k + 1) % corners.size()]});
        ids.insert(ids.end(), corners.begin(), corners.end());
    }
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    SwapNodeIndex index;
    SwapBuildNodeIndex(ids, &index);
    const size_t nodes = ids.size();
    m->nodeId = ids;
    m->pos.resize(nodes);
    for (size_t i = 0; i < nodes; i++) {
        NodeRecord n;
        int32_t key = ids[i];
        if (!Db_Read(key, &n)) return false;
        m->pos[i] = {n.x, n.y, n.z};
    }
    m->param.assign(nodes, {0, 0});
    m->hasParam.assign(nodes, 0);
    m->normalState.assign(nodes, 0);
    m->normal.resize(nodes);
    if (m->face && m->face->definition)
        for (size_t i = 0; i < nodes; i++) {
            PointListRecord p;
            if (!Db_ReadAs(SWAP_PARAM_RECORD, ids[i], &p, m->face->paramSet)) continue;
            m->param[i] = {p.x, p.y};
            m->hasParam[i] = std::isfinite(p.x) && std::isfinite(p.y) ? 1 : 0;
        }
    m->tri.reserve(tris.size());
    for (const auto& e : tris)
        m->tri.push_back({e[0],
                          {SwapIndexOf(index, e[1]), SwapIndexOf(index, e[2]), SwapIndexOf(index, e[3])},
                          {SWAP_NO_NEIGHBOUR, SWAP_NO_NEIGHBOUR, SWAP_NO_NEIGHBOUR}});
    // The half-edges (triangle * 3 + slot) leaving each node: an edge a-b links two triangles when
    // a to b and b to a each run once.
    std::vector<int32_t> first(nodes + 1, 0);
    for (const SwapTri& t : m->tri)
        for (int k = 0; k < 3; k++) first[static_cast<size_t>(t.v[k]) + 1]++;
    for (size_t i = 0; i < nodes; i++) first[i + 1] += first[i];
    std::vector<int32_t> leaving(static_cast<size_t>(first[nodes]));
    std::vector<int32_t> fill(first.begin(), first.end() - 1);
    for (size_t t = 0; t < m->tri.size(); t++)
        for (int k = 0; k < 3; k++)
            leaving[static_cast<size_t>(fill[m->tri[t].v[k]]++)] = static_cast<int32_t>(t * 3 + k);
    const auto runs = [&](int32_t a, int32_t b, int32_t* half) {
        int count = 0;
        for (int32_t h = first[a]; h < first[a + 1]; h++) {
            const SwapTri& t = m->tri[static_cast<size_t>(leaving[h] / 3)];
            if (t.v[(leaving[h] % 3 + 1) % 3] == b) {
                count++;
                *half = leaving[h];
            }
        }
        return count;
    };
    std::unordered_set<uint64_t> keptEdges;
    for (const auto& [p, q] : kept) keptEdges.insert(SwapEdgeKey(SwapIndexOf(index, p), SwapIndexOf(index, q)));
    for (size_t t = 0; t < m->tri.size(); t++)
        for (int k = 0; k < 3; k++) {
            const int32_t a = m->tri[t].v[k], b = m->tri[t].v[(k + 1) % 3];
            int32_t same = -1, twin = -1;
            const int along = runs(a, b, &same), back = runs(b, a, &twin);
            if (along == 1 && back == 0 && (keptEdges.empty() || !keptEdges.count(SwapEdgeKey(a, b)))) continue;
            if (along != 1 || back != 1 || twin / 3 == static_cast<int32_t>(t) ||
                (!keptEdges.empty() && keptEdges.count(SwapEdgeKey(a, b))))
                m->tri[t].nb[k] = SWAP_BLOCKED;
            else m->tri[t].nb[k] = twin / 3;
        }
    m->stamp.assign(m->tri.size(), 0);
    m->changed.assign(m->tri.size(), 0);
    // A node moves when it is not fixed and lies on no edge that stays.
    m->nodeTri.assign(nodes, -1);
    m->moved.assign(nodes, 0);
    m->fixedList = fixedList;
    m->movable.assign(nodes, moveNodes ? (fixedList > 0 ? SWAP_MOVABLE_UNLESS_FIXED : SWAP_MOVABLE) : SWAP_STAYS);
    for (const auto& [p, q] : kept) m->movable[SwapIndexOf(index, p)] = m->movable[SwapIndexOf(index, q)] = SWAP_STAYS;
    for (size_t t = 0; t < m->tri.size(); t++)
        for (int k = 0; k < 3; k++) {
            const SwapTri& x = m->tri[t];
            m->nodeTri[x.v[k]] = static_cast<int32_t>(t);
            if (x.nb[k] < 0) m->movable[x.v[k]] = m->movable[x.v[(k + 1) % 3]] = SWAP_STAYS;
        }
    return true;
}

// The changed triangles go back to their elements; each node's element counter follows the
// references it gained or lost. False when an element cannot be written.
bool SwapWriteBack(const SwapMesh& m)
{
    std::vector<int32_t> delta(m.nodeId.size(), 0);
    for (size_t t = 0; t < m.tri.size(); t++) {
        if (!m.changed[t]) continue;
        ElementRecord e;
        if (!Mesh_ReadElement(m.tri[t].id, &e)) return false;
        for (int k = 0; k < 3; k++) {
            const int32_t node = m.nodeId[m.tri[t].v[k]];
            if (e.node[k] != node) {
                // Found by ID through the sorted table of node IDs.
                const auto old = std::lower_bound(m.nodeId.begin(), m.nodeId.end(), e.node[k]);
                if (old != m.nodeId.end() && *old == e.node[k]) delta[old - m.nodeId.begin()]--;
                delta[m.tri[t].v[k]]++;
                e.node[k] = node;
            }
        }
        if (!Entities_WriteRecord(DBT_ELEMENT, m.tri[t].id, &e)) return false;
    }
    for (size_t i = 0; i < delta.size(); i++)
        if (delta[i] != 0) Db_AddToRefCount(DBT_NODE, SET_MAIN, m.nodeId[i], DBT_ELEMENT, delta[i]);
    for (size_t i = 0; i < m.nodeId.size(); i++) {
        if (!m.moved[i]) continue;
        NodeRecord n;
        int32_t key = m.nodeId[i];
        if (!Db_Read(key, &n)) return false;
        n.x = m.pos[i][0];
        n.y = m.pos[i][1];
        n.z = m.pos[i][2];
        if (!Db_Write(m.nodeId[i], &n)) return false;
        PointListRecord p;
        if (m.face && m.face->definition && Db_ReadAs(SWAP_PARAM_RECORD, m.nodeId[i], &p, m.face->paramSet)) {
            p.x = m.param[i][0];
            p.y = m.param[i][1];
            if (!Db_WriteAs(SWAP_PARAM_RECORD, m.nodeId[i], &p, m.face->paramSet)) return false;
        }
    }
    return true;
}

// Whether every triangle faces the face's normal the same way at each of its corners where the
// normal is known (false without a curved face).
bool SwapUnfoldedOnFace(SwapMesh& m)
{
    if (!m.face || !m.face->definition || m.face->planar) return false;
    double side = 0;
    for (size_t t = 0; t < m.tri.size(); t++) {
        const SwapTri& s = m.tri[t];
        const SwapVec normal = SwapTriNormal(m, s.v[0], s.v[1], s.v[2]);
        for (int k = 0; k < 3; k++) {
            SwapVec corner;
            if (!SwapNodeNormal(m, s.v[k], &corner)) continue;
            const double d = SwapDot(normal, corner);
            if (side == 0) side = d > 0 ? 1 : -1;
            if (!(d * side > 0)) return false;
        }
    }
    return true;
}

// One round over the triangles under the mending angle, worst first, within most of them; gives
// the number of changes. A change raises the smallest angle of every triangle it touches above
// the worst of them before, so a round never leaves the mesh's smallest angle lower.
int64_t SwapMendRound(SwapMesh& m, bool moveNodes, int64_t most)
{
    // Worst triangle first: a heap of (worst cosine, triangle, stamp); an entry whose stamp is no
    // longer the triangle's lapsed when the triangle changed. The entries start with the stamps
    // the triangles have now, so that a later round takes up what an earlier one changed.
    using Entry = std::pair<double, std::pair<int32_t, uint32_t>>;
    std::vector<Entry> bad;
    for (int32_t t = 0; t < static_cast<int32_t>(m.tri.size()); t++) {
        const double c = SwapTriCosine(m, t);
        if (c > SWAP_MEND_COSINE) bad.push_back({c, {t, m.stamp[t]}});
    }
    std::priority_queue<Entry> heap(std::less<Entry>(), std::move(bad));
    const auto push = [&](int32_t t) {
        const double c = SwapTriCosine(m, t);
        if (c > SWAP_MEND_COSINE) heap.push({c, {t, m.stamp[t]}});
    };
    int64_t changes = 0, work = 0;
    std::vector<int32_t> star;
    while (!heap.empty() && work < most) {
        const int32_t t = heap.top().second.first;
        const uint32_t stamp = heap.top().second.second;
        heap.pop();
        if (stamp != m.stamp[t]) continue;
        work++;
        // The edge whose swap gains most is tried first, then the others.
        int order[3] = {0, 1, 2};
        double gains[3] = {0, 0, 0};
        for (int k = 0; k < 3; k++)
            if (!SwapTry(m, t, k, false, &gains[k])) gains[k] = 0;
        std::sort(order, order + 3, [&](int x, int y) { return gains[x] > gains[y]; });
        bool done = false;
        for (int n = 0; n < 3 && !done; n++) {
            const int k = order[n];
            if (gains[k] <= 0) break;
            const int32_t u = m.tri[t].nb[k];
            double gain = 0;
            if (!SwapTry(m, t, k, true, &gain)) continue;
            push(t);
            push(u);
            done = true;
        }
        // No swap helps: one of its corners moves, when that raises the corner's star.
        for (int k = 0; k < 3 && !done && moveNodes; k++) {
            if (!SwapMoveNode(m, m.tri[t].v[k], t, &star)) continue;
            for (int32_t x : star) push(x);
            done = true;
        }
        if (done) changes++;
    }
    return changes;
}

}  // namespace

int32_t BMesh_RaiseAngles(int32_t elementList, const BMeshSwapFace* face, bool moveNodes, int32_t fixedList)
{
    SwapMesh m;
    m.face = face;
    if (!SwapLoadMesh(elementList, moveNodes, fixedList, &m) || m.tri.empty()) return 0;
    const int64_t triangles = static_cast<int64_t>(m.tri.size());
    int64_t changes = SwapMendRound(m, moveNodes, SWAP_WORK_BASE + triangles / SWAP_TRIANGLES_PER_WORK);
    // The second round takes up what the first could not mend with wider node moves: beside a
    // boundary sized coarser than the triangles next to it, or on a face curved more sharply than
    // its triangles follow.
    if (moveNodes) {
        m.secondRound = true;
        m.searchable = SwapUnfoldedOnFace(m);
        changes += SwapMendRound(m, moveNodes, SWAP_WORK_BASE + triangles / SWAP_TRIANGLES_PER_SECOND_WORK);
    }
    if (changes == 0) return 0;
    return SwapWriteBack(m) ? static_cast<int32_t>(std::min<int64_t>(changes, INT32_MAX)) : -1;
}
