// Placing the boundary midside nodes of parabolic solids on their geometry and keeping the
// elements valid.
#include "entities/elements/elem_solid_midside.h"

#include <array>
#include <cmath>
#include <unordered_map>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/util/vec_math.h"
#include "entities/elements/elem_midside_project.h"

namespace {

using P3 = std::array<double, 3>;

// Passes that halve a moved node's offset before the nodes still in the way go onto their edges.
constexpr int32_t HALVING_PASSES = 4;

// The corner slots and the edges (corner slots and midside slot) of each parabolic solid.
struct SolidShape {
    int32_t corners;
    int8_t corner[8];
    int32_t edges;
    int8_t edge[12][3];
};
constexpr SolidShape TETRA10_SHAPE = {4, {0, 1, 2, 4}, 6, {{0, 1, 8}, {1, 2, 9}, {2, 0, 10}, {0, 4, 12}, {1, 4, 13}, {2, 4, 14}}};
constexpr SolidShape WEDGE15_SHAPE = {
    6, {0, 1, 2, 4, 5, 6}, 9,
    {{0, 1, 8}, {1, 2, 9}, {2, 0, 10}, {0, 4, 12}, {1, 5, 13}, {2, 6, 14}, {4, 5, 16}, {5, 6, 17}, {6, 4, 18}}};
constexpr SolidShape BRICK20_SHAPE = {8,
                                      {0, 1, 2, 3, 4, 5, 6, 7},
                                      12,
                                      {{0, 1, 8},
                                       {1, 2, 9},
                                       {2, 3, 10},
                                       {3, 0, 11},
                                       {0, 4, 12},
                                       {1, 5, 13},
                                       {2, 6, 14},
                                       {3, 7, 15},
                                       {4, 5, 16},
                                       {5, 6, 17},
                                       {6, 7, 18},
                                       {7, 4, 19}}};

const SolidShape* ShapeOf(int32_t topology)
{
    switch (topology) {
    case TOPO_TETRA10: return &TETRA10_SHAPE;
    case TOPO_WEDGE15: return &WEDGE15_SHAPE;
    case TOPO_BRICK20: return &BRICK20_SHAPE;
    default: return nullptr;
    }
}

// The brick's corners in its reference cube.
constexpr double BRICK_CORNER[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                       {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};

// The position at reference point r of an element of topology t: its straight-edged map (linear,
// linear by linear, trilinear) plus each midside node's offset from its edge's midpoint times that
// node's shape function (the quadratic element reproduces the straight map exactly). curved false:
// the straight map alone.
P3 MapPoint(int32_t t, const double (*x)[3], const double r[3], bool curved)
{
    P3 out = {0, 0, 0};
    auto add = [&](double w, const double* p) {
        for (int d = 0; d < 3; d++) out[d] += w * p[d];
    };
    auto addOffset = [&](double w, int32_t a, int32_t b, int32_t m) {
        if (!curved || w == 0) return;
        for (int d = 0; d < 3; d++) out[d] += w * (x[m][d] - 0.5 * (x[a][d] + x[b][d]));
    };
    if (t == TOPO_TETRA10) {
        const double L[4] = {1 - r[0] - r[1] - r[2], r[0], r[1], r[2]};
        for (int i = 0; i < 4; i++) add(L[i], x[TETRA10_SHAPE.corner[i]]);
        static constexpr int8_t ENDS[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
        for (int e = 0; e < 6; e++)
            addOffset(4 * L[ENDS[e][0]] * L[ENDS[e][1]], TETRA10_SHAPE.edge[e][0], TETRA10_SHAPE.edge[e][1],
                      TETRA10_SHAPE.edge[e][2]);
    } else if (t == TOPO_WEDGE15) {
        const double L[3] = {1 - r[0] - r[1], r[0], r[1]}, z = r[2];
        for (int i = 0; i < 3; i++) {
            add(L[i] * 0.5 * (1 - z), x[WEDGE15_SHAPE.corner[i]]);
            add(L[i] * 0.5 * (1 + z), x[WEDGE15_SHAPE.corner[3 + i]]);
        }
        for (int k = 0; k < 3; k++) {
            const int i = k, j = (k + 1) % 3;
            const auto& bottom = WEDGE15_SHAPE.edge[k];
            const auto& vertical = WEDGE15_SHAPE.edge[3 + k];
            const auto& top = WEDGE15_SHAPE.edge[6 + k];
            addOffset(2 * L[i] * L[j] * (1 - z), bottom[0], bottom[1], bottom[2]);
            addOffset(L[k] * (1 - z * z), vertical[0], vertical[1], vertical[2]);
            addOffset(2 * L[i] * L[j] * (1 + z), top[0], top[1], top[2]);
        }
    } else {
        for (int c = 0; c < 8; c++)
            add(0.125 * (1 + r[0] * BRICK_CORNER[c][0]) * (1 + r[1] * BRICK_CORNER[c][1]) *
                    (1 + r[2] * BRICK_CORNER[c][2]),
                x[c]);
        for (int e = 0; e < 12; e++) {
            const int a = BRICK20_SHAPE.edge[e][0], b = BRICK20_SHAPE.edge[e][1];
            double w = 1;
            for (int k = 0; k < 3; k++)
                w *= BRICK_CORNER[a][k] == BRICK_CORNER[b][k] ? 0.5 * (1 + r[k] * BRICK_CORNER[a][k]) : 1 - r[k] * r[k];
            addOffset(w, a, b, BRICK20_SHAPE.edge[e][2]);
        }
    }
    return out;
}

// The Jacobian's determinant at r, by central differences (exact for a map of degree two in each
// coordinate, as all three are).
double JacobianAt(int32_t t, const double (*x)[3], const double r[3], bool curved)
{
    constexpr double H = 1e-3;
    double j[3][3];
    for (int k = 0; k < 3; k++) {
        double lo[3] = {r[0], r[1], r[2]}, hi[3] = {r[0], r[1], r[2]};
        lo[k] -= H;
        hi[k] += H;
        const P3 a = MapPoint(t, x, lo, curved), b = MapPoint(t, x, hi, curved);
        for (int d = 0; d < 3; d++) j[d][k] = (b[d] - a[d]) / (2 * H);
    }
    return Vec_Det3(j[0][0], j[0][1], j[0][2], j[1][0], j[1][1], j[1][2], j[2][0], j[2][1], j[2][2]);
}

// Where the Jacobian is sampled: for the tetrahedron, its corners, edge and face midpoints, centre
// and four integration points; for the wedge, the like points of its triangle at five levels; for
// the brick, the 5 x 5 x 5 points of the corners, midpoints and integration points.
std::vector<std::array<double, 3>> SamplesOf(int32_t t)
{
    std::vector<std::array<double, 3>> s;
    constexpr double G = 0.5773502691896258, T = 1.0 / 3.0;
    if (t == TOPO_TETRA10) {
        constexpr double A = 0.1381966011250105, B = 0.5854101966249685;
        s = {{0, 0, 0},   {1, 0, 0},     {0, 1, 0},         {0, 0, 1}, {0.5, 0, 0}, {0.5, 0.5, 0}, {0, 0.5, 0},
             {0, 0, 0.5}, {0.5, 0, 0.5}, {0, 0.5, 0.5},     {T, T, 0}, {T, 0, T},   {0, T, T},     {T, T, T},
             {0.25, 0.25, 0.25},         {A, A, A},         {B, A, A}, {A, B, A},   {A, A, B}};
    } else if (t == TOPO_WEDGE15) {
        constexpr double TRI[10][2] = {{0, 0},     {1, 0}, {0, 1},         {0.5, 0},       {0.5, 0.5},
                                       {0, 0.5},   {T, T}, {1.0 / 6, 1.0 / 6}, {2.0 / 3, 1.0 / 6}, {1.0 / 6, 2.0 / 3}};
        for (double z : {-1.0, -G, 0.0, G, 1.0})
            for (const auto& p : TRI) s.push_back({p[0], p[1], z});
    } else {
        const double AT[5] = {-1, -G, 0, G, 1};
        for (double a : AT)
            for (double b : AT)
                for (double c : AT) s.push_back({a, b, c});
    }
    return s;
}

}  // namespace

bool Elem_ParabolicSolidIsValid(int32_t topology, const double (*x)[3])
{
    if (ShapeOf(topology) == nullptr) return false;
    static const std::vector<std::array<double, 3>> SAMPLES[3] = {SamplesOf(TOPO_TETRA10), SamplesOf(TOPO_WEDGE15),
                                                                  SamplesOf(TOPO_BRICK20)};
    const auto& samples = SAMPLES[topology - TOPO_TETRA10];
    // The straight form's sign at its centre tells the element's turn.
    const double centre[3] = {topology == TOPO_BRICK20 ? 0.0 : 0.25, topology == TOPO_BRICK20 ? 0.0 : 0.25,
                              topology == TOPO_TETRA10 ? 0.25 : 0.0};
    const double sign = JacobianAt(topology, x, centre, false);
    if (!(std::fabs(sign) > 0)) return false;
    for (const auto& r : samples)
        if (!(JacobianAt(topology, x, r.data(), true) * sign > 0)) return false;
    return true;
}

double Elem_Tetra10Volume(const double (*x)[3])
{
    // The Jacobian of a quadratic tetrahedron is a cubic: the five-point rule of degree three holds it.
    static constexpr double P[5][3] = {{0.25, 0.25, 0.25},
                                       {1.0 / 6, 1.0 / 6, 1.0 / 6},
                                       {0.5, 1.0 / 6, 1.0 / 6},
                                       {1.0 / 6, 0.5, 1.0 / 6},
                                       {1.0 / 6, 1.0 / 6, 0.5}};
    static constexpr double W[5] = {-0.8, 0.45, 0.45, 0.45, 0.45};
    double v = 0;
    for (int i = 0; i < 5; i++) v += W[i] * JacobianAt(TOPO_TETRA10, x, P[i], true);
    return std::fabs(v) / 6.0;
}

double Elem_ParabolicSolidVolume(int32_t topology, const double (*x)[3])
{
    if (topology == TOPO_TETRA10) return Elem_Tetra10Volume(x);
    // Along each reference axis the brick's Jacobian is of degree five at most, the wedge's along
    // its axis too: three Gauss points hold it. Across the wedge's triangle it is of degree four:
    // the seven-point rule of degree five holds it.
    static constexpr double G = 0.7745966692414834, GP[3] = {-G, 0, G}, GW[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    double v = 0;
    if (topology == TOPO_BRICK20) {
        for (int i = 0; i < 3; i++)
            for (int j = 0; j < 3; j++)
                for (int k = 0; k < 3; k++) {
                    const double r[3] = {GP[i], GP[j], GP[k]};
                    v += GW[i] * GW[j] * GW[k] * JacobianAt(TOPO_BRICK20, x, r, true);
                }
        return std::fabs(v);
    }
    if (topology != TOPO_WEDGE15) return 0;
    static constexpr double A1 = 0.0597158717897698, B1 = 0.4701420641051151;
    static constexpr double A2 = 0.7974269853530873, B2 = 0.1012865073234563;
    static constexpr double W0 = 0.225, W1 = 0.1323941527885062, W2 = 0.1259391805448272;
    static constexpr double T[7][3] = {{1.0 / 3, 1.0 / 3, W0}, {B1, B1, W1}, {A1, B1, W1}, {B1, A1, W1},
                                       {B2, B2, W2},           {A2, B2, W2}, {B2, A2, W2}};
    for (const auto& t : T)
        for (int k = 0; k < 3; k++) {
            const double r[3] = {t[0], t[1], GP[k]};
            v += 0.5 * t[2] * GW[k] * JacobianAt(TOPO_WEDGE15, x, r, true);
        }
    return std::fabs(v);
}

bool Elem_PlaceSolidMidsideNodes(const std::vector<ElemSolidMidside>& nodes, const std::vector<int32_t>& solids,
                                 bool limit, double limitAngle, int32_t* held, int32_t* pulled)
{
    if (held != nullptr) *held = 0;
    if (pulled != nullptr) *pulled = 0;
    if (nodes.empty()) return true;
    std::unordered_map<int32_t, P3> position;
    auto read = [&](int32_t id, P3* p) {
        const auto at = position.find(id);
        if (at != position.end()) {
            *p = at->second;
            return true;
        }
        NodeRecord n;
        int32_t key = id;
        if (id == 0 || !Db_Read(key, &n)) return false;
        *p = {n.x, n.y, n.z};
        position.emplace(id, *p);
        return true;
    };
    std::unordered_map<int32_t, size_t> index;
    for (size_t k = 0; k < nodes.size(); k++) index.emplace(nodes[k].node, k);
    // The parabolic solids with a listed midside node, whose validity the moves must keep.
    struct Solid {
        int32_t topology;
        int32_t node[ELEM_NODE_SLOTS];
    };
    std::vector<Solid> elements;
    for (int32_t id : solids) {
        ElementRecord e;
        int32_t key = id;
        if (id == 0 || !Db_Read(key, &e)) continue;
        const SolidShape* s = ShapeOf(e.topology);
        if (s == nullptr) continue;
        bool listed = false;
        for (int32_t k = 0; k < s->edges && !listed; k++) listed = index.count(e.node[s->edge[k][2]]) != 0;
        if (!listed) continue;
        Solid solid{e.topology, {}};
        for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++) solid.node[k] = e.node[k];
        elements.push_back(solid);
    }
    // Each node onto its geometry, its edge's bend held to the limit.
    std::vector<P3> straight(nodes.size()), at(nodes.size());
    std::vector<uint8_t> stopped(nodes.size(), 0);
    for (size_t k = 0; k < nodes.size(); k++) {
        const ElemSolidMidside& m = nodes[k];
        P3 pa, pb, pm;
        if (!read(m.a, &pa) || !read(m.b, &pb) || !read(m.node, &pm)) return false;
        // The edge's ends as the surface meshers hand them over, in single precision.
        const double a[3] = {static_cast<float>(pa[0]), static_cast<float>(pa[1]), static_cast<float>(pa[2])};
        const double b[3] = {static_cast<float>(pb[0]), static_cast<float>(pb[1]), static_cast<float>(pb[2])};
        double p[3] = {pm[0], pm[1], pm[2]}, q[3] = {pm[0], pm[1], pm[2]};
        Elem_ProjectMidsideNode(a, b, q, m.geometryType, m.geometryId, false, 0);
        // The limit holds every bend of the edge, into its elements as out of them.
        if (limit && limitAngle > 0) {
            Elem_LimitMidsideMove(a, b, p, q, true, limitAngle);
            if (std::hypot(p[0] - q[0], p[1] - q[1], p[2] - q[2]) > 1e-8) stopped[k] = 1;
        } else {
            for (int d = 0; d < 3; d++) p[d] = q[d];
        }
        straight[k] = pm;
        at[k] = {p[0], p[1], p[2]};
    }
    // A node moved onto a curved face can fold a thin element inside out: such nodes go back
    // towards their edges until every element is valid.
    const std::vector<P3> placed = at;
    auto slotPosition = [&](const Solid& s, int32_t slot, double out[3]) {
        const auto it = index.find(s.node[slot]);
        P3 p{};
        if (it != index.end()) p = at[it->second];
        else if (s.node[slot] != 0 && !read(s.node[slot], &p)) return false;
        for (int d = 0; d < 3; d++) out[d] = p[d];
        return true;
    };
    std::vector<size_t> watched;
    for (size_t e = 0; e < elements.size(); e++) watched.push_back(e);
    std::vector<uint8_t> marked(nodes.size(), 0);
    for (int32_t pass = 0;; pass++) {
        std::vector<size_t> back;
        for (size_t e : watched) {
            const Solid& s = elements[e];
            double x[ELEM_NODE_SLOTS][3] = {};
            for (int32_t k = 0; k < ELEM_NODE_SLOTS; k++)
                if (!slotPosition(s, k, x[k])) return false;
            if (Elem_ParabolicSolidIsValid(s.topology, x)) continue;
            const SolidShape* shape = ShapeOf(s.topology);
            for (int32_t k = 0; k < shape->edges; k++) {
                const auto it = index.find(s.node[shape->edge[k][2]]);
                if (it != index.end() && at[it->second] != straight[it->second] && !marked[it->second]) {
                    marked[it->second] = 1;
                    back.push_back(it->second);
                }
            }
        }
        // None left to pull back: every element is valid, or one is invalid with its edges
        // straight (its corners' fault, which the checks of the mesh see).
        if (back.empty()) break;
        for (size_t k : back) {
            marked[k] = 0;
            for (int d = 0; d < 3; d++)
                at[k][d] = pass < HALVING_PASSES ? 0.5 * (at[k][d] + straight[k][d]) : straight[k][d];
        }
    }
    long limited = 0, back = 0;
    for (size_t k = 0; k < nodes.size(); k++) {
        if (at[k] != placed[k]) back++;
        else if (stopped[k]) limited++;
        if (at[k] == straight[k]) continue;
        NodeRecord n;
        int32_t key = nodes[k].node;
        if (!Db_Read(key, &n)) return false;
        n.x = at[k][0];
        n.y = at[k][1];
        n.z = at[k][2];
        key = nodes[k].node;
        if (!Db_Write(key, &n)) return false;
    }
    if (limited > 0 || back > 0)
        Msg_PrintText(MSGF_NEWLINE, 0,
                      "Midside Nodes Left Short of Their Geometry: %ld (the distortion limit), %ld (to keep "
                      "elements valid)",
                      limited, back);
    if (held != nullptr) *held = static_cast<int32_t>(limited);
    if (pulled != nullptr) *pulled = static_cast<int32_t>(back);
    return true;
}
