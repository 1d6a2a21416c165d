// Sliver removal after the mesher: an inner edge or face of the sliver gives way to a new point.
//
// With the surface triangles kept as given, the mesher may not put a point where it would cut into
// a surface triangle, so a flat tetrahedron whose circumcentre lies beyond the surface stays: most
// often one of four surface nodes spanning two neighbouring surface triangles where the surface
// bends (down to 7 degrees on two cylinders of nearly one radius meeting in a tee). Such a sliver
// goes when one of its inner edges goes: the tetrahedra round the edge form a closed ring, and a
// point inside that ring joined to the ring's outer faces (two a tetrahedron, the faces without
// one or the other end of the edge) fills the same space. The same is tried with the sliver and
// its neighbour across an inner face (six outer faces). The point is moved by a pattern search to
// where the new tetrahedra's smallest dihedral angle is largest, in the coordinates the mesh is
// stored in (single precision); of the cavities tried the best is kept, and only if every new
// tetrahedron keeps the sense of the one it came from and the smallest angle rises to a bound. A
// sliver no cavity can mend so (in a wall much thinner than the size) is left as it was: small
// steps there put in a point for each, three times the tetrahedra, for a degree more.
#include "wrappers/tetmesh/ghs_sliver_removal.h"

#include <algorithm>
#include <cmath>
#include <unordered_set>

namespace {

struct P3 {
    double x, y, z;
};
P3 Sub(P3 a, P3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
P3 Cross(P3 a, P3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(P3 a, P3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Six times the signed volume.
double Volume6(const P3 p[4]) { return Dot(Sub(p[1], p[0]), Cross(Sub(p[2], p[0]), Sub(p[3], p[0]))); }

// The cosine of the smallest dihedral angle (1 for a flat tetrahedron or a face without area).
double SmallestAngleCosine(const P3 p[4])
{
    static const int FACE[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    P3 n[4];
    for (int i = 0; i < 4; i++) {
        const P3 a = p[FACE[i][0]];
        P3 c = Cross(Sub(p[FACE[i][1]], a), Sub(p[FACE[i][2]], a));
        const double length = std::sqrt(Dot(c, c));
        if (!(length > 0)) return 1.0;
        const double outward = Dot(c, Sub(p[i], a)) > 0 ? -1.0 / length : 1.0 / length;
        n[i] = {c.x * outward, c.y * outward, c.z * outward};
    }
    double largest = -1.0;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) largest = std::max(largest, -Dot(n[i], n[j]));
    return std::min(largest, 1.0);
}

// Whether a dihedral angle's cosine is above bound (a positive cosine): the test of every
// tetrahedron of the mesh, without roots or divisions.
bool HasAngleCosineAbove(const P3 p[4], double bound)
{
    static const int FACE[4][3] = {{1, 2, 3}, {0, 2, 3}, {0, 1, 3}, {0, 1, 2}};
    P3 n[4];
    double squared[4];
    for (int i = 0; i < 4; i++) {
        const P3 a = p[FACE[i][0]];
        n[i] = Cross(Sub(p[FACE[i][1]], a), Sub(p[FACE[i][2]], a));
        if (Dot(n[i], Sub(p[i], a)) > 0) n[i] = {-n[i].x, -n[i].y, -n[i].z};
        squared[i] = Dot(n[i], n[i]);
    }
    const double bound2 = bound * bound;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) {
            const double d = -Dot(n[i], n[j]);
            if (d >= 0 && d * d >= bound2 * squared[i] * squared[j]) return true;
        }
    return false;
}

struct Mesh {
    std::vector<float>* xyz;
    std::vector<int32_t>* tets;
    std::vector<uint8_t> dead;
    std::vector<int32_t> slot;                 // a point's list in around, -1 for none
    std::vector<std::vector<int32_t>> around;  // the living and dead tetrahedra round a point

    P3 Point(int32_t k) const
    {
        const float* v = &(*xyz)[3 * static_cast<size_t>(k - 1)];
        return {v[0], v[1], v[2]};
    }
    void Corners(int32_t t, P3 p[4]) const
    {
        for (int k = 0; k < 4; k++) p[k] = Point((*tets)[4 * static_cast<size_t>(t) + k]);
    }
    double Cosine(int32_t t) const
    {
        P3 p[4];
        Corners(t, p);
        return SmallestAngleCosine(p);
    }
    bool Sliver(int32_t t, double bound) const
    {
        P3 p[4];
        Corners(t, p);
        return HasAngleCosineAbove(p, bound);
    }
};

uint64_t EdgeKey(int32_t a, int32_t b)
{
    return (static_cast<uint64_t>(static_cast<uint32_t>(std::min(a, b))) << 32) | static_cast<uint32_t>(std::max(a, b));
}

// The tetrahedra that replace a cavity for point x: each cavity tetrahedron with x in place of the
// corner opposite each of its faces on the cavity's outside. The cosine of their smallest angle,
// or 2 where one of them is flat or turned over.
struct Cavity {
    std::vector<int32_t> tets;
    std::vector<std::pair<int32_t, int32_t>> faces;  // tetrahedron, corner (0 to 3) x takes
};

double CavityCosine(const Mesh& m, const Cavity& c, P3 x)
{
    const P3 stored{static_cast<float>(x.x), static_cast<float>(x.y), static_cast<float>(x.z)};
    double worst = -1.0;
    for (const auto& [t, corner] : c.faces) {
        P3 p[4];
        m.Corners(t, p);
        const double before = Volume6(p);
        p[corner] = stored;
        const double after = Volume6(p);
        if (!(after * before > 0) || std::fabs(after) < 1e-6 * std::fabs(before)) return 2.0;
        worst = std::max(worst, SmallestAngleCosine(p));
    }
    return worst;
}

// The faces of the cavity's tetrahedra that no other of them shares.
void OutsideFaces(const Mesh& m, Cavity* c)
{
    c->faces.clear();
    for (const int32_t t : c->tets)
        for (int corner = 0; corner < 4; corner++) {
            const int32_t* v = &(*m.tets)[4 * static_cast<size_t>(t)];
            bool shared = false;
            for (const int32_t u : c->tets) {
                if (u == t) continue;
                const int32_t* w = &(*m.tets)[4 * static_cast<size_t>(u)];
                int common = 0;
                for (int k = 0; k < 4; k++)
                    if (k != corner) common += w[0] == v[k] || w[1] == v[k] || w[2] == v[k] || w[3] == v[k];
                if (common == 3) shared = true;
            }
            if (!shared) c->faces.push_back({t, corner});
        }
}

struct Change {
    double cosine = 2.0;
    Cavity cavity;
    P3 x{};
};

// The living tetrahedra round point a that hold every one of the given points as well.
std::vector<int32_t> TetsHolding(const Mesh& m, int32_t a, const int32_t* others, int count)
{
    std::vector<int32_t> out;
    for (const int32_t r : m.around[m.slot[a - 1]]) {
        if (m.dead[r]) continue;
        const int32_t* w = &(*m.tets)[4 * static_cast<size_t>(r)];
        bool all = true;
        for (int i = 0; i < count && all; i++) all = w[0] == others[i] || w[1] == others[i] || w[2] == others[i] || w[3] == others[i];
        if (all) out.push_back(r);
    }
    return out;
}

// Moves x by a pattern search to the smallest largest cosine of the cavity's new tetrahedra.
double PlacePoint(const Mesh& m, const Cavity& c, double length, P3* x)
{
    double score = CavityCosine(m, c, *x);
    for (double step = 0.25 * length; step > 1e-3 * length;) {
        bool moved = false;
        for (int axis = 0; axis < 6; axis++) {
            P3 y = *x;
            (axis % 3 == 0 ? y.x : axis % 3 == 1 ? y.y : y.z) += axis < 3 ? step : -step;
            const double s = CavityCosine(m, c, y);
            if (s < score) *x = y, score = s, moved = true;
        }
        if (!moved) step /= 2;
    }
    return score;
}

// The best cavity round tetrahedron t for a new point: the ring round one of its inner edges, or
// it and its neighbour across one of its inner faces; kept if it raises the smallest angle, to a
// cosine of keep at most.
bool BestChange(const Mesh& m, int32_t t, const std::unordered_set<uint64_t>& surfaceEdges, double keep, Change* best)
{
    const int32_t* v = &(*m.tets)[4 * static_cast<size_t>(t)];
    std::vector<std::pair<Cavity, P3>> tried;
    for (int i = 0; i < 4; i++)
        for (int j = i + 1; j < 4; j++) {
            if (surfaceEdges.count(EdgeKey(v[i], v[j])) != 0) continue;
            Cavity c;
            c.tets = TetsHolding(m, v[i], &v[j], 1);
            const P3 a = m.Point(v[i]), b = m.Point(v[j]);
            if (c.tets.size() >= 3) tried.push_back({c, P3{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}});
        }
    for (int corner = 0; corner < 4; corner++) {
        int32_t face[3], k = 0;
        for (int i = 0; i < 4; i++)
            if (i != corner) face[k++] = v[i];
        Cavity c;
        c.tets = TetsHolding(m, face[0], face + 1, 2);
        if (c.tets.size() != 2) continue;  // a face on the surface
        const P3 a = m.Point(face[0]), b = m.Point(face[1]), d = m.Point(face[2]);
        tried.push_back({c, P3{(a.x + b.x + d.x) / 3, (a.y + b.y + d.y) / 3, (a.z + b.z + d.z) / 3}});
    }
    bool found = false;
    for (auto& [c, x] : tried) {
        double before = -1.0;
        for (const int32_t r : c.tets) before = std::max(before, m.Cosine(r));
        OutsideFaces(m, &c);
        double length = 0;
        for (const auto& [r, corner] : c.faces) {
            P3 p[4];
            m.Corners(r, p);
            for (int k = 0; k < 4; k++) {
                const P3 d = Sub(p[k], x);
                length = std::max(length, std::sqrt(Dot(d, d)));
            }
        }
        const double score = PlacePoint(m, c, length, &x);
        if (score < before - 1e-9 && score <= keep && score < best->cosine) {
            best->cosine = score, best->cavity = c, best->x = x;
            found = true;
        }
    }
    return found;
}

}  // namespace

int64_t Ghs_RemoveSlivers(std::vector<float>* xyz, std::vector<int32_t>* tets, int32_t surfacePoints,
                          const std::vector<int32_t>& triangles, double boundDegrees, double keepDegrees,
                          int64_t pointsLeft)
{
    const double bound = std::cos(boundDegrees * M_PI / 180.0), keep = std::cos(keepDegrees * M_PI / 180.0);
    Mesh m{xyz, tets, {}, {}, {}};
    std::vector<int32_t> bad;
    const int32_t count = static_cast<int32_t>(tets->size() / 4);
    for (int32_t t = 0; t < count; t++) {
        const int32_t* v = &(*tets)[4 * static_cast<size_t>(t)];
        if ((v[0] <= surfacePoints) + (v[1] <= surfacePoints) + (v[2] <= surfacePoints) + (v[3] <= surfacePoints) >= 2 &&
            m.Sliver(t, bound))
            bad.push_back(t);
    }
    if (bad.empty() || pointsLeft <= 0) return 0;

    // Lists of the tetrahedra round each point of a sliver (and each new point), and the surface
    // edges at those points: made once for the points first met, kept up to date after.
    m.dead.assign(static_cast<size_t>(count), 0);
    m.slot.assign(xyz->size() / 3, -1);
    std::unordered_set<uint64_t> surfaceEdges;
    auto watch = [&](const std::vector<int32_t>& slivers) {
        std::vector<int32_t> fresh;
        for (const int32_t t : slivers)
            for (int k = 0; k < 4; k++) {
                const int32_t p = (*tets)[4 * static_cast<size_t>(t) + k];
                if (m.slot[p - 1] >= 0) continue;
                m.slot[p - 1] = static_cast<int32_t>(m.around.size());
                m.around.emplace_back();
                fresh.push_back(p);
            }
        if (fresh.empty()) return;
        std::vector<uint8_t> isFresh(m.slot.size(), 0);
        for (const int32_t p : fresh) isFresh[p - 1] = 1;
        for (int32_t t = 0; t < static_cast<int32_t>(tets->size() / 4); t++) {
            if (m.dead[t]) continue;
            for (int k = 0; k < 4; k++) {
                const int32_t p = (*tets)[4 * static_cast<size_t>(t) + k];
                if (isFresh[p - 1]) m.around[m.slot[p - 1]].push_back(t);
            }
        }
        for (size_t i = 0; i + 2 < triangles.size(); i += 3)
            for (int k = 0; k < 3; k++) {
                const int32_t a = triangles[i + k], b = triangles[i + (k + 1) % 3];
                if (isFresh[a - 1] || isFresh[b - 1]) surfaceEdges.insert(EdgeKey(a, b));
            }
    };
    int64_t added = 0;
    // A few rounds: a change may leave a new sliver of its own, which is tried in the next (a sliver
    // no cavity mends is tried once).
    for (int round = 0; round < 3 && !bad.empty() && added < pointsLeft; round++) {
        watch(bad);
        std::vector<int32_t> next;
        for (const int32_t t : bad) {
            if (m.dead[t] || m.Cosine(t) <= bound) continue;
            Change c;
            if (added >= pointsLeft || !BestChange(m, t, surfaceEdges, keep, &c)) continue;
            xyz->insert(xyz->end(), {static_cast<float>(c.x.x), static_cast<float>(c.x.y), static_cast<float>(c.x.z)});
            const int32_t x = static_cast<int32_t>(xyz->size() / 3);
            m.slot.push_back(static_cast<int32_t>(m.around.size()));
            m.around.emplace_back();
            for (const int32_t r : c.cavity.tets) m.dead[r] = 1;
            for (const auto& [r, corner] : c.cavity.faces) {
                const int32_t made = static_cast<int32_t>(tets->size() / 4);
                for (int k = 0; k < 4; k++) {
                    const int32_t p = k == corner ? x : (*tets)[4 * static_cast<size_t>(r) + k];
                    tets->push_back(p);
                }
                m.dead.push_back(0);
                for (int k = 0; k < 4; k++) {
                    const int32_t p = (*tets)[4 * static_cast<size_t>(made) + k];
                    if (m.slot[p - 1] >= 0) m.around[m.slot[p - 1]].push_back(made);
                }
                if (m.Cosine(made) > bound) next.push_back(made);
            }
            added++;
        }
        bad.swap(next);
    }
    // The replaced tetrahedra leave.
    size_t kept = 0;
    for (size_t t = 0; t < m.dead.size(); t++)
        if (!m.dead[t]) {
            if (kept != t)
                std::copy_n(tets->begin() + 4 * static_cast<std::ptrdiff_t>(t), 4,
                            tets->begin() + 4 * static_cast<std::ptrdiff_t>(kept));
            kept++;
        }
    tets->resize(4 * kept);
    return added;
}
