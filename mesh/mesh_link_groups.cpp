// Edge groups of linked face pairs: the two faces' vertices matched nearest to nearest (a vertex
// whose partner lies off it must project onto the other face at that partner, as on a face moved
// along its normal), and every run of curves between consecutive matched vertices of one face
// paired with the run of the other face between the partners.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/surface_record.h"
#include "editing/merge/merge_coincident.h"
#include "geometry/curve_eval.h"
#include "geometry/curve_length.h"
#include "geometry/surf_definition.h"
#include "geometry/topology.h"
#include "mesh/mesh_link.h"
#include "mesh/mesh_link_loops.h"
#include "mesh/mesh_link_solid.h"

namespace {

constexpr double NO_PARTNER = 9.99e30;
constexpr double FOOT_COSINE = 0.999;  // a projection this far off the normal was clamped at the face's edge

struct VertexMatch {
    int32_t point;
    int32_t partner;
    double dist;
    double xyz[3];
};

struct LinkGroupFaceLoops {
    int32_t id = 0;
    SurfaceRecord rec{};
    std::vector<int32_t> list;  // signed curve IDs, each loop ended by a 0
    int32_t loops = 0;
    std::vector<VertexMatch> vertices;  // ascending point ID
};

double LinkGroupDist(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The two vertices of each curve of the pair being matched. Curve ends at one place (within the
// tolerance) are one vertex, named by the lowest point ID there: curves of a face that meet on
// separate, unmerged points still join, and an end without a point record (a negative stand-in
// name) still counts as a vertex.
const std::map<int32_t, std::array<int32_t, 2>>* g_curveEnds = nullptr;

bool EndPointsOf(int32_t curve, int32_t* first, int32_t* second)
{
    if (g_curveEnds == nullptr) return false;
    const auto it = g_curveEnds->find(std::abs(curve));
    if (it == g_curveEnds->end()) return false;
    *first = it->second[0];
    *second = it->second[1];
    return true;
}

// Start and end vertex of an oriented edge (a negative ID runs against its curve).
bool OrientedEnds(int32_t edge, int32_t* start, int32_t* end)
{
    int32_t a = 0, b = 0;
    if (!EndPointsOf(edge, &a, &b)) return false;
    *start = edge > 0 ? a : b;
    *end = edge > 0 ? b : a;
    return true;
}

// Each curve of a loop of three or more made to run towards the vertex it shares with the next
// one, so that the signs agree with the joins whatever the surface's own flags say (a loop of one
// or two curves keeps its signs).
bool JoinSigns(std::vector<int32_t>* list)
{
    for (const auto& [begin, end] : Link_LoopRanges(*list)) {
        const size_t n = end - begin;
        if (n < 3) continue;
        for (size_t k = 0; k < n; k++) {
            int32_t& c = (*list)[begin + k];
            const int32_t next = (*list)[begin + (k + 1) % n];
            int32_t a = 0, b = 0, na = 0, nb = 0;
            if (!EndPointsOf(c, &a, &b) || !EndPointsOf(next, &na, &nb)) return false;
            const bool bShared = b != 0 && (b == na || b == nb), aShared = a != 0 && (a == na || a == nb);
            if (bShared && !aShared) c = std::abs(c);
            else if (aShared && !bShared) c = -std::abs(c);
        }
    }
    return true;
}

bool LoadLoops(int32_t id, LinkGroupFaceLoops* f)
{
    f->id = id;
    int32_t key = id;
    return id > 0 && Db_Read(key, &f->rec) && Link_OrientedLoops(id, &f->list, &f->loops) && !f->list.empty();
}

// The vertices at the ends of both faces' curves (see g_curveEnds) and their positions.
bool GatherVertices(const LinkGroupFaceLoops& a, const LinkGroupFaceLoops& b, double tol,
                    std::map<int32_t, std::array<int32_t, 2>>* ends, std::map<int32_t, std::array<double, 3>>* where)
{
    struct End {
        int32_t curve, slot, name;
        std::array<double, 3> xyz;
    };
    std::vector<End> all;
    int32_t standIn = 0;
    for (const LinkGroupFaceLoops* f : {&a, &b})
        for (int32_t c : f->list) {
            if (c == 0 || ends->count(std::abs(c)) != 0) continue;
            (*ends)[std::abs(c)] = {0, 0};
            int32_t p[2] = {0, 0};
            CurveRecord cr;
            static BsplineRecord cb;
            if (!Curve_ReadById(std::abs(c), &cr, &cb)) return false;
            if (!Curve_EndPoints(std::abs(c), &p[0], &p[1])) p[0] = p[1] = 0;  // ends placed by evaluation
            for (int32_t k = 0; k < 2; k++) {
                End e{std::abs(c), k, p[k] != 0 ? p[k] : --standIn, {0, 0, 0}};
                if (!(p[k] != 0 ? Curve_ReadPoint(p[k], e.xyz.data())
                                : Curve_PointAtFraction(&cr, &cb, static_cast<double>(k), e.xyz.data())))
                    return false;
                all.push_back(e);
            }
        }
    // Point records before stand-ins, lower IDs first: the first end at a place names its vertex.
    std::stable_sort(all.begin(), all.end(), [](const End& x, const End& y) {
        if ((x.name > 0) != (y.name > 0)) return x.name > 0;
        return x.name > 0 ? x.name < y.name : x.name > y.name;
    });
    std::vector<std::pair<int32_t, std::array<double, 3>>> named;
    for (const End& e : all) {
        int32_t v = 0;
        for (const auto& [name, xyz] : named)
            if (v == 0 && LinkGroupDist(e.xyz.data(), xyz.data()) <= tol) v = name;
        if (v == 0) {
            v = e.name;
            named.push_back({v, e.xyz});
            (*where)[v] = e.xyz;
        }
        (*ends)[e.curve][static_cast<size_t>(e.slot)] = v;
    }
    return true;
}

// The face's vertices (ascending) with their positions.
void FaceVertices(LinkGroupFaceLoops* f, const std::map<int32_t, std::array<double, 3>>& where)
{
    std::vector<int32_t> points;
    for (int32_t c : f->list) {
        int32_t a = 0, b = 0;
        if (c != 0 && EndPointsOf(c, &a, &b)) points.insert(points.end(), {a, b});
    }
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (int32_t p : points) {
        const auto it = where.find(p);
        if (it == where.end()) continue;
        f->vertices.push_back({p, 0, NO_PARTNER, {it->second[0], it->second[1], it->second[2]}});
    }
}

const VertexMatch* Find(const std::vector<VertexMatch>& side, int32_t point)
{
    for (const VertexMatch& v : side)
        if (v.point == point) return &v;
    return nullptr;
}

// Every vertex takes the nearest vertex of the other face; where several take one partner only
// the nearest keeps it (the first of equals).
void NearestPartners(std::vector<VertexMatch>* side, const std::vector<VertexMatch>& other)
{
    for (VertexMatch& v : *side)
        for (const VertexMatch& o : other) {
            const double d = LinkGroupDist(v.xyz, o.xyz);
            if (d < v.dist) {
                v.dist = d;
                v.partner = o.point;
            }
        }
    std::vector<bool> loses(side->size(), false);
    for (size_t i = 0; i < side->size(); i++)
        for (size_t k = 0; k < side->size(); k++) {
            const VertexMatch &v = (*side)[i], &w = (*side)[k];
            if (k != i && v.partner != 0 && w.partner == v.partner && (w.dist < v.dist || (w.dist == v.dist && k < i)))
                loses[i] = true;
        }
    for (size_t i = 0; i < side->size(); i++)
        if (loses[i]) (*side)[i].partner = 0;
}

// A vertex farther than the tolerance from its partner is kept only when it projects onto the
// other face at the partner. A projection that lands off the surface normal was held at the face's
// edge rather than dropped onto it: the vertex lies beside the face, not over it, and goes too.
void DropFarPartners(std::vector<VertexMatch>* side, const LinkGroupFaceLoops& other, double tol)
{
    for (VertexMatch& v : *side) {
        if (v.partner == 0 || v.dist <= tol) continue;
        const VertexMatch* partner = Find(other.vertices, v.partner);
        double foot[3];
        if (partner == nullptr || !Surf_ProjectPoint(v.xyz, tol, other.id, &other.rec, foot)) continue;
        bool beside = false;
        const double off[3] = {v.xyz[0] - foot[0], v.xyz[1] - foot[1], v.xyz[2] - foot[2]};
        const double len = std::sqrt(off[0] * off[0] + off[1] * off[1] + off[2] * off[2]);
        double n[3];
        if (len > tol && Surf_NormalNearPoint(other.id, false, foot, n)) {
            const double nl = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            beside = nl > 0.0 && std::fabs(off[0] * n[0] + off[1] * n[1] + off[2] * n[2]) < FOOT_COSINE * len * nl;
        }
        if (beside || LinkGroupDist(foot, partner->xyz) > tol) v.partner = 0;
    }
}

using PointMap = std::map<int32_t, int32_t>;

// The runs of one pair of loop lists, walked loop by loop from a matched vertex; false at any
// mismatch (nothing added then).
bool WalkRuns(std::vector<int32_t> a, std::vector<int32_t> b, const PointMap& aToB, const PointMap& bToA,
              int32_t* group, EdgeGroupList* out)
{
    const auto loopsA = Link_LoopRanges(a), loopsB = Link_LoopRanges(b);
    if (loopsA.size() != loopsB.size()) return false;
    auto partnerOf = [](const PointMap& m, int32_t p) {
        const auto it = m.find(p);
        return p != 0 && it != m.end() ? it->second : 0;
    };
    EdgeGroupList found;
    int32_t g = *group;
    for (size_t l = 0; l < loopsA.size(); l++) {
        const auto [ab, ae] = loopsA[l];
        const auto [bb, be] = loopsB[l];
        if (ab == ae || bb == be) return false;
        int32_t s = 0, e = 0;
        for (size_t turns = 0;; turns++) {
            if (turns > ae - ab || !OrientedEnds(a[ab], &s, &e)) return false;
            if (partnerOf(aToB, s) != 0) break;
            Link_RotateLoop(&a, ab);
        }
        const int32_t target = partnerOf(aToB, s);
        for (size_t turns = 0;; turns++) {
            if (turns > be - bb || !OrientedEnds(b[bb], &s, &e)) return false;
            if (s == target) break;
            Link_RotateLoop(&b, bb);
        }
        size_t i = ab, j = bb;
        while (i < ae) {
            if (j >= be) return false;
            EdgeGroup ra{0, g, {}}, rb{0, g, {}};
            int32_t va = 0, vb = 0;
            do {
                if (!OrientedEnds(a[i], &s, &va)) return false;
                ra.curves.push_back(std::abs(a[i++]));
            } while (i < ae && partnerOf(aToB, va) == 0);
            do {
                if (!OrientedEnds(b[j], &s, &vb)) return false;
                rb.curves.push_back(std::abs(b[j++]));
            } while (j < be && partnerOf(bToA, vb) == 0);
            if (partnerOf(aToB, va) != vb || partnerOf(bToA, vb) != va) return false;
            std::sort(ra.curves.begin(), ra.curves.end());
            std::sort(rb.curves.begin(), rb.curves.end());
            found.push_back(std::move(ra));
            found.push_back(std::move(rb));
            g++;
        }
        if (j != be) return false;
    }
    out->insert(out->end(), found.begin(), found.end());
    *group = g;
    return true;
}

// The runs of one face pair; false (nothing added) when the faces cannot be matched.
bool MatchPair(int32_t aId, int32_t bId, double tol, int32_t* group, EdgeGroupList* out)
{
    LinkGroupFaceLoops a, b;
    if (!LoadLoops(aId, &a) || !LoadLoops(bId, &b) || a.loops != b.loops) return false;
    std::map<int32_t, std::array<int32_t, 2>> ends;
    std::map<int32_t, std::array<double, 3>> where;
    if (!GatherVertices(a, b, tol, &ends, &where)) return false;
    struct Scope {
        explicit Scope(const std::map<int32_t, std::array<int32_t, 2>>* m) { g_curveEnds = m; }
        ~Scope() { g_curveEnds = nullptr; }
    } scope(&ends);
    if (!JoinSigns(&a.list) || !JoinSigns(&b.list)) return false;
    FaceVertices(&a, where);
    FaceVertices(&b, where);
    if (a.vertices.empty() || b.vertices.empty()) return false;
    NearestPartners(&a.vertices, b.vertices);
    NearestPartners(&b.vertices, a.vertices);
    DropFarPartners(&a.vertices, b, tol);
    DropFarPartners(&b.vertices, a, tol);
    PointMap aToB, bToA;
    for (const VertexMatch& v : a.vertices)
        if (v.partner != 0) {
            aToB[v.point] = v.partner;
            bToA[v.partner] = v.point;
        }
    for (const VertexMatch& v : b.vertices)
        if (v.partner != 0) {
            bToA[v.point] = v.partner;
            aToB[v.partner] = v.point;
        }
    const VertexMatch* first = nullptr;
    for (const VertexMatch& v : a.vertices)
        if (first == nullptr && aToB.count(v.point) != 0) first = &v;
    if (first == nullptr) return false;
    // B's loops turned to run the way A's do: against each other when the normals are opposed, as
    // on the touching faces of two solids.
    const VertexMatch* second = Find(b.vertices, aToB[first->point]);
    double na[3], nb[3];
    bool opposed = false;
    if (second != nullptr && Surf_NormalNearPoint(a.id, false, first->xyz, na) &&
        Surf_NormalNearPoint(b.id, false, second->xyz, nb))
        opposed = na[0] * nb[0] + na[1] * nb[1] + na[2] * nb[2] < 0.0;
    // A surface whose normal disagrees with its loop direction is tried the other way round too.
    for (int attempt = 0; attempt < 2; attempt++) {
        std::vector<int32_t> bl = b.list;
        if (opposed != (attempt == 1)) Link_ReverseLoops(&bl);
        if (!Link_AlignLoops(a.list, &bl, aToB, EndPointsOf)) return false;
        if (WalkRuns(a.list, bl, aToB, bToA, group, out)) return true;
    }
    return false;
}

}  // namespace

bool Mesh_MatchFaceEdgeGroups(const std::vector<int32_t>& pairs, EdgeGroupList* list)
{
    if (pairs.size() < 2) return false;
    const double tol = Merge_DefaultTolerance();
    int32_t group = 0;
    for (const EdgeGroup& m : *list)
        if (m.group < EDGEGROUP_DROPPED) group = std::max(group, m.group + 1);
    bool any = false;
    for (size_t p = 0; p + 1 < pairs.size(); p += 2)
        if (MatchPair(pairs[p], pairs[p + 1], tol, &group, list)) any = true;
    return any;
}
