// The planar Delaunay triangulator's working core: tables, insertion, swaps, location,
// classification and the check. The refinement passes are in tri2d_refine.cpp.
#include "mesh/tri2d.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/msg/message_output.h"
#include "mesh/bmesh_map.h"

namespace {

// Walk hints: a coarse grid over the normalised plane (the enclosing square runs from 1 to 101)
// holding, per cell, a triangle made by the last insertion there, so that a long walk starts near
// the point it looks for.
constexpr int32_t TRI_HINT_CELLS = 128;
constexpr double TRI_HINT_LOW = 1.0, TRI_HINT_SPAN = 100.0;

struct TriModule {
    TriMeshState state;
    std::vector<int32_t> hint;  // TRI_HINT_CELLS squared, -1 for none
    std::vector<std::pair<int32_t, int32_t>> flips;  // (triangle, slot) edges to visit: flips, fill
};
TriModule g_tri;

TriMeshState& S() { return g_tri.state; }

int32_t& HintCell(double x, double y)
{
    if (g_tri.hint.empty()) g_tri.hint.assign(TRI_HINT_CELLS * TRI_HINT_CELLS, -1);
    auto cell = [](double v) {
        const double c = std::floor((v - TRI_HINT_LOW) / TRI_HINT_SPAN * TRI_HINT_CELLS);
        return static_cast<int32_t>(std::clamp(c, 0.0, static_cast<double>(TRI_HINT_CELLS - 1)));
    };
    return g_tri.hint[static_cast<size_t>(cell(y) * TRI_HINT_CELLS + cell(x))];
}

constexpr double TRI_QUALITY_DEGENERATE = 1000.0;
constexpr double TRI_RADIUS_FAILED = 10000.0;
constexpr double TRI_CIRCUM_TOLERANCE = 1e-8;
// Three points have no circle when twice their area, squared, is below this times the square of
// their longest edge squared (an angle of some 1e-6 radians): the test goes with the triangle's
// size, since a fixed bound refused every triangle under some 0.02 across in the 100-wide plane
// (a mesh of 10^6 triangles) and took it for a straight line.
constexpr double TRI_COLLINEAR_RELATIVE = 1e-12;

double Area2(const TriMeshVertex& a, const TriMeshVertex& b, const TriMeshVertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Circumcentre of three plane points as 3-D points with z = 0, and the mean corner distance.
bool Circumcircle(const TriMeshVertex& A, const TriMeshVertex& B, const TriMeshVertex& C, double centre[2],
                  double* radius)
{
    const double d1 = (C.x - A.x) * (B.x - A.x) + (C.y - A.y) * (B.y - A.y);
    const double d2 = (B.x - A.x) * (B.x - C.x) + (B.y - A.y) * (B.y - C.y);
    const double d3 = (C.x - A.x) * (C.x - B.x) + (C.y - A.y) * (C.y - B.y);
    const double c1 = d2 * d3, c2 = d3 * d1, c3 = d1 * d2;
    const double c = c1 + c2 + c3;  // (twice the area) squared
    const double ab = (B.x - A.x) * (B.x - A.x) + (B.y - A.y) * (B.y - A.y);
    const double bc = (C.x - B.x) * (C.x - B.x) + (C.y - B.y) * (C.y - B.y);
    const double ca = (A.x - C.x) * (A.x - C.x) + (A.y - C.y) * (A.y - C.y);
    const double longest = std::max({ab, bc, ca});
    if (!(c >= TRI_COLLINEAR_RELATIVE * longest * longest) || !(c > 0)) return false;
    centre[0] = ((c2 + c3) * A.x + (c3 + c1) * B.x + (c1 + c2) * C.x) / (2 * c);
    centre[1] = ((c2 + c3) * A.y + (c3 + c1) * B.y + (c1 + c2) * C.y) / (2 * c);
    *radius = (Mesh_TriLength(A.x - centre[0], A.y - centre[1]) + Mesh_TriLength(B.x - centre[0], B.y - centre[1]) +
               Mesh_TriLength(C.x - centre[0], C.y - centre[1])) /
              3.0;
    return true;
}

bool Contains(int32_t t, const TriMeshVertex& p)
{
    const TriMeshTriangle& tr = S().triangles[t];
    const TriMeshVertex& a = S().vertices[tr.corner[0]];
    const TriMeshVertex& b = S().vertices[tr.corner[1]];
    const TriMeshVertex& c = S().vertices[tr.corner[2]];
    return Area2(a, b, p) >= 0 && Area2(b, c, p) >= 0 && Area2(c, a, p) >= 0;
}

bool Usable(int32_t state) { return state == TRISTATE_INSIDE || state == TRISTATE_DONE; }

// Makes room for count more triangles, keeping one free slot beyond the count.
void GrowTriangles(int32_t count)
{
    TriMeshState& s = S();
    while (s.triangleCount + count >= s.triangleCapacity - 1) s.triangleCapacity += s.growthStep;
    if (static_cast<int32_t>(s.triangles.size()) < s.triangleCapacity) {
        TriMeshTriangle open{};
        open.state = TRISTATE_OPEN;
        open.neighbour[0] = open.neighbour[1] = open.neighbour[2] = -1;
        s.triangles.resize(static_cast<size_t>(s.triangleCapacity), open);
    }
}

void ReplaceNeighbour(int32_t t, int32_t from, int32_t to)
{
    if (t < 0) return;
    for (int32_t& n : S().triangles[t].neighbour)
        if (n == from) n = to;
}

// The first usable triangle containing p among those reached from t across edges through p;
// the same answer as a scan in index order, since the triangles holding p touch one another.
int32_t LowestContaining(int32_t t, const TriMeshVertex& p)
{
    std::vector<int32_t> seen{t}, todo{t};
    int32_t best = -1;
    while (!todo.empty()) {
        const int32_t u = todo.back();
        todo.pop_back();
        if (Usable(S().triangles[u].state) && (best < 0 || u < best)) best = u;
        for (int32_t m : S().triangles[u].neighbour) {
            if (m < 0 || std::find(seen.begin(), seen.end(), m) != seen.end() || !Contains(m, p)) continue;
            seen.push_back(m);
            todo.push_back(m);
        }
    }
    return best;
}

// One step of a walk that crosses an edge of t only when p lies strictly beyond it, trying the
// slots from salt % 3 on; -1 when there is no such edge (t then holds p).
int32_t VisibilityStep(int32_t t, const TriMeshVertex& p, int32_t salt)
{
    const TriMeshTriangle& tr = S().triangles[t];
    for (int32_t i = 0; i < 3; i++) {
        const int32_t k = (salt + i) % 3;
        if (Area2(S().vertices[tr.corner[k]], S().vertices[tr.corner[(k + 1) % 3]], p) < 0) return tr.neighbour[k];
    }
    return -1;
}

// One step of the directed walk from t towards p: the neighbour across the edge facing p best.
int32_t WalkStep(int32_t t, const TriMeshVertex& p)
{
    const TriMeshTriangle& tr = S().triangles[t];
    double ux = p.x - tr.centroid[0], uy = p.y - tr.centroid[1];
    const double ul = Mesh_TriLength(ux, uy);
    if (ul > 0) {
        ux /= ul;
        uy /= ul;
    }
    int32_t bestSlot = 0;
    double best = -9.99e30;
    for (int32_t k = 0; k < 3; k++) {
        const TriMeshVertex& a = S().vertices[tr.corner[k]];
        const TriMeshVertex& b = S().vertices[tr.corner[(k + 1) % 3]];
        double ex = b.x - a.x, ey = b.y - a.y;
        const double el = Mesh_TriLength(ex, ey);
        if (el > 0) {
            ex /= el;
            ey /= el;
        }
        const double dot = ey * ux - ex * uy;  // outward normal (ey, -ex)
        if (dot > best) {
            best = dot;
            bestSlot = k;
        }
    }
    return tr.neighbour[bestSlot];
}

}  // namespace

TriMeshState* Mesh_TriState() { return &g_tri.state; }

namespace {
int32_t g_limitFactor = 1000;
}  // namespace

void Mesh_TriSetLimitFactor(int32_t factor) { g_limitFactor = factor > 0 ? factor : 1000; }

void Mesh_TriReset() { g_tri = TriModule{}; }

double Mesh_SignedArea(int32_t a, int32_t b, int32_t c)
{
    return 0.5 * Area2(S().vertices[a], S().vertices[b], S().vertices[c]);
}

TriMeshVertex* Mesh_NextVertexSlot()
{
    TriMeshState& s = S();
    if (static_cast<int32_t>(s.vertices.size()) <= s.vertexCount)
        s.vertices.resize(static_cast<size_t>(s.vertexCount) + 1);
    return &s.vertices[static_cast<size_t>(s.vertexCount)];
}

void Mesh_AppendVertex()
{
    TriMeshState& s = S();
    s.vertexCount++;
    if (s.vertexCount >= s.vertexCapacity - 1) s.vertexCapacity += s.growthStep;
    if (static_cast<int32_t>(s.vertices.size()) < s.vertexCapacity)
        s.vertices.resize(static_cast<size_t>(s.vertexCapacity));
}

void Mesh_UpdateTriangle(int32_t t)
{
    TriMeshTriangle& tr = S().triangles[t];
    const TriMeshVertex& A = S().vertices[tr.corner[0]];
    const TriMeshVertex& B = S().vertices[tr.corner[1]];
    const TriMeshVertex& C = S().vertices[tr.corner[2]];
    tr.centroid[0] = (A.x + B.x + C.x) / 3.0;
    tr.centroid[1] = (A.y + B.y + C.y) / 3.0;
    const bool circle = Circumcircle(A, B, C, tr.circumcentre, &tr.circumradius);
    const double a = Mesh_TriLength(B.x - C.x, B.y - C.y);
    const double b = Mesh_TriLength(C.x - A.x, C.y - A.y);
    const double c = Mesh_TriLength(A.x - B.x, A.y - B.y);
    const double P = a + b + c;
    const double area = 0.5 * Area2(A, B, C);
    if (area > 0 && P > 0) {
        tr.inradius = 2 * area / P;
        tr.incentre[0] = (a * A.x + b * B.x + c * C.x) / P;
        tr.incentre[1] = (a * A.y + b * B.y + c * C.y) / P;
        tr.quality = tr.circumradius / tr.inradius;
    } else {
        tr.inradius = 0;
        tr.incentre[0] = tr.centroid[0];
        tr.incentre[1] = tr.centroid[1];
        tr.quality = TRI_QUALITY_DEGENERATE;
    }
    if (!circle) {
        tr.circumcentre[0] = tr.centroid[0];
        tr.circumcentre[1] = tr.centroid[1];
        tr.circumradius = TRI_RADIUS_FAILED;
        tr.quality = TRI_QUALITY_DEGENERATE;
    }
    Mesh_TriHeapTouch(t);
}

bool Mesh_IsBoundarySegment(int32_t a, int32_t b)
{
    const TriMeshVertex& A = S().vertices[a];
    const TriMeshVertex& B = S().vertices[b];
    if (A.kind == TRIVERT_INTERIOR || B.kind == TRIVERT_INTERIOR) return false;
    if (A.kind == TRIVERT_CORNER || B.kind == TRIVERT_CORNER) return false;
    return A.loop == B.loop && (A.successor == b || B.successor == a);
}

bool Mesh_IsBoundaryEdge(int32_t t, int32_t slot)
{
    const TriMeshTriangle& tr = S().triangles[t];
    const int32_t a = tr.corner[slot], b = tr.corner[(slot + 1) % 3];
    const TriMeshVertex& A = S().vertices[a];
    const TriMeshVertex& B = S().vertices[b];
    if (A.kind == TRIVERT_INTERIOR || B.kind == TRIVERT_INTERIOR) return false;
    return A.loop == B.loop && (A.successor == b || B.successor == a);
}

bool Mesh_InCircumcircle(int32_t vertex, int32_t t)
{
    const TriMeshTriangle& tr = S().triangles[t];
    const TriMeshVertex& p = S().vertices[vertex];
    return Mesh_TriLength(p.x - tr.circumcentre[0], p.y - tr.circumcentre[1]) < tr.circumradius;
}

int32_t Mesh_LocatePoint(int32_t vertex)
{
    TriMeshState& s = S();
    const TriMeshVertex p = s.vertices[vertex];
    // A point without finite coordinates lies in no triangle (nor in any cell of the hint grid).
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return -1;
    for (int32_t t : s.cavity)
        if (Contains(t, p)) {
            const int32_t st = s.triangles[t].state;
            return st == TRISTATE_OPEN || st == TRISTATE_OUTSIDE ? -1 : t;
        }
    int32_t t = s.classified ? s.walkStart : s.triangleCount - 1;
    if (t < 0 || t >= s.triangleCount) t = s.triangleCount - 1;
    for (int32_t step = 0; step < 10 && t >= 0; step++) {
        if (Contains(t, p)) {
            const int32_t st = s.triangles[t].state;
            return st == TRISTATE_OPEN || st == TRISTATE_OUTSIDE ? -1 : t;
        }
        t = WalkStep(t, p);
    }
    // A longer walk finds a triangle holding p; the lowest usable one around it is what a scan in
    // index order would find, wherever the walk starts, so it starts at the hint of p's cell. It
    // crosses an edge only when p lies beyond it, trying the edges from a slot that turns with each
    // step, so it cannot circle for long; when it leaves the table or takes too many steps the scan
    // runs.
    const int32_t hint = HintCell(p.x, p.y);
    if (hint >= 0 && hint < s.triangleCount) t = hint;
    for (int32_t step = 0; t >= 0 && step < s.triangleCount; step++) {
        if (Contains(t, p)) return LowestContaining(t, p);
        t = VisibilityStep(t, p, step);
    }
    for (int32_t u = 0; u < s.triangleCount; u++)
        if (Usable(s.triangles[u].state) && Contains(u, p)) return u;
    return -1;
}

bool Mesh_SwapEdge(int32_t t1, int32_t t2, bool strict)
{
    TriMeshState& s = S();
    if (t1 < 0 || t2 < 0) return false;
    int32_t s1 = -1, s2 = -1;
    for (int32_t k = 0; k < 3; k++)
        if (s.triangles[t1].neighbour[k] == t2) s1 = k;
    if (s1 < 0 || Mesh_IsBoundaryEdge(t1, s1)) return false;
    for (int32_t k = 0; k < 3; k++)
        if (s.triangles[t2].neighbour[k] == t1) s2 = k;
    if (s2 < 0) return false;
    TriMeshTriangle& T1 = s.triangles[t1];
    TriMeshTriangle& T2 = s.triangles[t2];
    const int32_t a = T1.corner[s1], b = T1.corner[(s1 + 1) % 3], c = T1.corner[(s1 + 2) % 3];
    const int32_t d = T2.corner[(s2 + 2) % 3];
    const bool positive = Mesh_SignedArea(d, c, a) > 0 && Mesh_SignedArea(c, d, b) > 0;
    if (!(Mesh_IsBoundarySegment(c, d) && positive)) {
        double centre[2], R;
        const TriMeshVertex& D = s.vertices[d];
        if (Circumcircle(s.vertices[a], s.vertices[b], s.vertices[c], centre, &R)) {
            const double dist = Mesh_TriLength(D.x - centre[0], D.y - centre[1]);
            if (strict && std::fabs(R - dist) < TRI_CIRCUM_TOLERANCE) return false;
            if (R <= dist) return false;
        }
        // Without a circle the corners are collinear: swap only into two proper triangles.
        if (!positive) return false;
    }
    const int32_t t1ca = T1.neighbour[(s1 + 2) % 3], t1bc = T1.neighbour[(s1 + 1) % 3];
    const int32_t t2ad = T2.neighbour[(s2 + 1) % 3], t2db = T2.neighbour[(s2 + 2) % 3];
    T1.corner[0] = d;
    T1.corner[1] = c;
    T1.corner[2] = a;
    T1.neighbour[0] = t2;
    T1.neighbour[1] = t1ca;
    T1.neighbour[2] = t2ad;
    T2.corner[0] = c;
    T2.corner[1] = d;
    T2.corner[2] = b;
    T2.neighbour[0] = t1;
    T2.neighbour[1] = t2db;
    T2.neighbour[2] = t1bc;
    ReplaceNeighbour(t2ad, t2, t1);
    ReplaceNeighbour(t1bc, t1, t2);
    Mesh_UpdateTriangle(t1);
    Mesh_UpdateTriangle(t2);
    return true;
}

bool Mesh_InsertPoint(int32_t p)
{
    TriMeshState& s = S();
    if (s.vertexLimit - 2 < s.vertexCount || s.triangleLimit - 3 < s.triangleCount) {
        s.limitReached = 1;
        return false;
    }
    const int32_t t = Mesh_LocatePoint(p);
    if (t < 0) return false;
    // A point on a corner of its triangle (an interior point rounded onto a vertex, or boundary
    // points that the scaled plane no longer tells apart) would give triangles of no area and an
    // edge of no length, which the refinement cannot take: it is not inserted.
    const TriMeshVertex& at = s.vertices[p];
    for (const int32_t c : s.triangles[t].corner)
        if (s.vertices[c].x == at.x && s.vertices[c].y == at.y) return false;
    GrowTriangles(2);
    const TriMeshTriangle old = s.triangles[t];
    const int32_t A = s.triangleCount, B = s.triangleCount + 1;
    HintCell(s.vertices[p].x, s.vertices[p].y) = t;
    TriMeshTriangle& T = s.triangles[t];
    T.corner[2] = p;
    T.neighbour[1] = A;
    T.neighbour[2] = B;
    TriMeshTriangle& TA = s.triangles[A];
    TA.corner[0] = old.corner[1];
    TA.corner[1] = old.corner[2];
    TA.corner[2] = p;
    TA.neighbour[0] = old.neighbour[1];
    TA.neighbour[1] = B;
    TA.neighbour[2] = t;
    TA.state = TRISTATE_INSIDE;
    TriMeshTriangle& TB = s.triangles[B];
    TB.corner[0] = old.corner[2];
    TB.corner[1] = old.corner[0];
    TB.corner[2] = p;
    TB.neighbour[0] = old.neighbour[2];
    TB.neighbour[1] = t;
    TB.neighbour[2] = A;
    TB.state = TRISTATE_INSIDE;
    s.triangleCount += 2;
    s.cavity.clear();
    s.cavity.push_back(t);
    s.cavity.push_back(A);
    s.cavity.push_back(B);
    Mesh_UpdateTriangle(t);
    Mesh_UpdateTriangle(A);
    Mesh_UpdateTriangle(B);
    ReplaceNeighbour(old.neighbour[1], t, A);
    ReplaceNeighbour(old.neighbour[2], t, B);
    // Edge flips from p outwards: every edge facing p is tested against the circle of the triangles
    // on both its sides and swapped when they are not Delaunay, its two outer edges tested next, so
    // the triangulation is Delaunay again around p however far the change reaches (boundary
    // segments stay). The triangles holding p are the insertion's cavity. The flips are bounded by
    // the table: rounding cannot keep them going.
    std::vector<std::pair<int32_t, int32_t>>& todo = g_tri.flips;
    todo.clear();
    todo.push_back({t, 0});
    todo.push_back({A, 0});
    todo.push_back({B, 0});
    for (int64_t flips = 0; !todo.empty() && flips <= s.triangleCount;) {
        const auto [u, k] = todo.back();
        todo.pop_back();
        const int32_t m = s.triangles[u].neighbour[k];
        if (m < 0 || s.triangles[m].state == TRISTATE_OUTSIDE || s.triangles[u].corner[(k + 2) % 3] != p) continue;
        if (!Mesh_SwapEdge(u, m, false)) continue;
        flips++;
        // u is now (d, p, a) with a-d in slot 2, m is (p, d, b) with d-b in slot 1.
        s.cavity.push_back(m);
        todo.push_back({u, 2});
        todo.push_back({m, 1});
    }
    return true;
}

void Mesh_ClassifyTriangles()
{
    TriMeshState& s = S();
    for (int32_t t = 0; t < s.triangleCount; t++) s.triangles[t].state = TRISTATE_OPEN;
    int32_t start = -1;
    int32_t slots[2] = {0, 0};
    for (int32_t t = 0; t < s.triangleCount && start < 0; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        const bool c0 = s.vertices[tr.corner[0]].kind == TRIVERT_CORNER;
        const bool c1 = s.vertices[tr.corner[1]].kind == TRIVERT_CORNER;
        const bool c2 = s.vertices[tr.corner[2]].kind == TRIVERT_CORNER;
        if (c0 && c1) {
            start = t;
            slots[0] = 1;
            slots[1] = 2;
        } else if (c1 && c2) {
            start = t;
            slots[0] = 0;
            slots[1] = 2;
        } else if (c2 && c0) {
            start = t;
            slots[0] = 0;
            slots[1] = 1;
        }
    }
    if (start < 0) return;
    // A flood fill from the outside triangle: crossing a boundary segment flips inside and outside.
    // Every segment is present when it runs, so the states do not depend on the order it takes.
    std::vector<std::pair<int32_t, int32_t>>& todo = g_tri.flips;
    todo.clear();
    s.triangles[start].state = TRISTATE_OUTSIDE;
    todo.push_back({start, slots[0]});
    todo.push_back({start, slots[1]});
    while (!todo.empty()) {
        const auto [u, k] = todo.back();
        todo.pop_back();
        const int32_t m = s.triangles[u].neighbour[k];
        if (m < 0 || s.triangles[m].state != TRISTATE_OPEN) continue;
        const int32_t us = s.triangles[u].state;
        const int32_t other = us == TRISTATE_OUTSIDE ? TRISTATE_INSIDE : TRISTATE_OUTSIDE;
        s.triangles[m].state = Mesh_IsBoundaryEdge(u, k) ? other : us;
        for (int32_t q = 0; q < 3; q++)
            if (s.triangles[m].neighbour[q] >= 0 && s.triangles[m].neighbour[q] != u) todo.push_back({m, q});
    }
}

bool Mesh_CheckTriangulation()
{
    TriMeshState& s = S();
    for (TriMeshSegment& g : s.segments) g.found = 0;
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        if (tr.state != TRISTATE_INSIDE) continue;
        for (int32_t k = 0; k < 3; k++) {
            if (tr.neighbour[k] < 0 || !Mesh_IsBoundaryEdge(t, k)) continue;
            const int32_t a = tr.corner[k], b = tr.corner[(k + 1) % 3];
            // Segment i runs from boundary vertex i to its successor.
            if (a < s.boundaryCount && s.vertices[a].successor == b) s.segments[static_cast<size_t>(a)].found = 1;
            if (b < s.boundaryCount && s.vertices[b].successor == a) s.segments[static_cast<size_t>(b)].found = 1;
        }
    }
    bool ok = true;
    for (const TriMeshSegment& g : s.segments)
        if (!g.found) {
            Msg_PrintText(MSGF_NEWLINE, 0, "Error meshing, adjust mesh density near nodes %ld and %ld.",
                          static_cast<long>(s.vertices[g.from].nodeId), static_cast<long>(s.vertices[g.to].nodeId));
            ok = false;
        }
    if (!ok) return false;
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        for (int32_t k = 0; k < 3; k++) {
            const int32_t m = tr.neighbour[k];
            if (m < 0) continue;
            if (m >= s.triangleCount) return false;
            const int32_t a = tr.corner[k], b = tr.corner[(k + 1) % 3];
            const TriMeshTriangle& mt = s.triangles[m];
            bool held = false;
            for (int32_t j = 0; j < 3; j++)
                if (mt.corner[j] == b && mt.corner[(j + 1) % 3] == a) held = true;
            if (!held) return false;
        }
    }
    return true;
}

void Mesh_MapLocation(double x, double y, double point[3])
{
    const TriMeshState& s = S();
    const double px = x / s.scale - s.xOffset, py = y / s.scale - s.yOffset;
    if (!s.boundary || !BMesh_PlaneToModel(s.boundary, px, py, point)) {
        point[0] = px;
        point[1] = py;
        point[2] = 0;
    }
}

void Mesh_MapVertex(int32_t vertex, double point[3])
{
    Mesh_MapLocation(S().vertices[vertex].x, S().vertices[vertex].y, point);
}

namespace {

double Orient(const TriMeshVertex& a, const TriMeshVertex& b, const TriMeshVertex& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether x lies on segment p-q strictly between its ends.
bool OnInside(const TriMeshVertex& p, const TriMeshVertex& q, const TriMeshVertex& x)
{
    if (Orient(p, q, x) != 0) return false;
    const double along = (x.x - p.x) * (q.x - p.x) + (x.y - p.y) * (q.y - p.y);
    const double length2 = (q.x - p.x) * (q.x - p.x) + (q.y - p.y) * (q.y - p.y);
    return along > 0 && along < length2;
}

// Whether two boundary segments cross at a point inside both or overlap along a line (touching at
// a point is neither). Loops that cross or fold back leave no region to fill: refinement would run on until the vertex limit. Segments
// are bucketed in a grid over the boundary's extent so that only near pairs are tested.
bool LoopsCross(double minX, double minY, double width)
{
    const TriMeshState& s = S();
    const int32_t n = s.segmentCount;
    const int32_t g = std::clamp(static_cast<int32_t>(std::sqrt(static_cast<double>(n))), 1, 1024);
    const double cell = width / g;
    auto index = [&](double v, double lo) { return std::clamp(static_cast<int32_t>((v - lo) / cell), 0, g - 1); };
    std::vector<std::vector<int32_t>> cells(static_cast<size_t>(g) * g);
    for (int32_t k = 0; k < n; k++) {
        const TriMeshVertex &a = s.vertices[s.segments[k].from], &b = s.vertices[s.segments[k].to];
        const int32_t x0 = index(std::min(a.x, b.x), minX), x1 = index(std::max(a.x, b.x), minX);
        const int32_t y0 = index(std::min(a.y, b.y), minY), y1 = index(std::max(a.y, b.y), minY);
        for (int32_t x = x0; x <= x1; x++)
            for (int32_t y = y0; y <= y1; y++) cells[static_cast<size_t>(x) * g + y].push_back(k);
    }
    for (const auto& c : cells)
        for (size_t i = 0; i < c.size(); i++)
            for (size_t j = i + 1; j < c.size(); j++) {
                const TriMeshSegment &p = s.segments[c[i]], &q = s.segments[c[j]];
                const TriMeshVertex &a = s.vertices[p.from], &b = s.vertices[p.to];
                const TriMeshVertex &d = s.vertices[q.from], &e = s.vertices[q.to];
                const int32_t shared = (p.from == q.from) + (p.from == q.to) + (p.to == q.from) + (p.to == q.to);
                if (shared == 1) {
                    // Neighbours folding back onto each other (a spike of zero angle) overlap.
                    const int32_t at = p.from == q.from || p.from == q.to ? p.from : p.to;
                    const TriMeshVertex& m = s.vertices[at];
                    const TriMeshVertex& x = at == p.from ? b : a;
                    const TriMeshVertex& y = at == q.from ? e : d;
                    if (Orient(m, x, y) == 0 && (x.x - m.x) * (y.x - m.x) + (x.y - m.y) * (y.y - m.y) > 0) return true;
                    continue;
                }
                if (shared != 0) continue;
                const double o1 = Orient(a, b, d), o2 = Orient(a, b, e);
                if (o1 * o2 < 0 && Orient(d, e, a) * Orient(d, e, b) < 0) return true;
                // A corner lying inside another segment (a T-junction) leaves a zero angle there.
                if (OnInside(a, b, d) || OnInside(a, b, e) || OnInside(d, e, a) || OnInside(d, e, b)) return true;
                if (o1 == 0 && o2 == 0) {
                    // Collinear: overlapping in more than a point along the segment's longer axis.
                    const bool alongX = std::fabs(b.x - a.x) >= std::fabs(b.y - a.y);
                    const double p0 = alongX ? std::min(a.x, b.x) : std::min(a.y, b.y);
                    const double p1 = alongX ? std::max(a.x, b.x) : std::max(a.y, b.y);
                    const double q0 = alongX ? std::min(d.x, e.x) : std::min(d.y, e.y);
                    const double q1 = alongX ? std::max(d.x, e.x) : std::max(d.y, e.y);
                    if (std::max(p0, q0) < std::min(p1, q1)) return true;
                }
            }
    return false;
}

}  // namespace

bool Mesh_TriBegin(const std::vector<std::vector<TriInputPoint>>& loops, int32_t firstLoopSet,
                   const BoundaryRecord* boundary, bool planar, double maxEdgeSize, double maxDeviationRatio)
{
    Mesh_TriReset();
    TriMeshState& s = S();
    int64_t n64 = 0;
    for (const auto& loop : loops) n64 += static_cast<int64_t>(loop.size());
    if (n64 > 2000000) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Error Allocating Space for Triangles...");
        return false;
    }
    const int32_t n = static_cast<int32_t>(n64);
    s.boundaryCount = n;
    s.triangleCapacity = s.vertexCapacity = n < 500 ? n * 100 : n * 10;
    s.triangleLimit = s.vertexLimit = n * g_limitFactor;
    s.growthStep = std::max(1000, s.triangleCapacity);
    s.firstLoopSet = firstLoopSet;
    s.boundary = boundary;
    s.planar = planar ? 1 : 0;
    s.maxEdgeSize = maxEdgeSize;
    s.maxDeviationRatio = maxDeviationRatio;
    s.vertices.resize(static_cast<size_t>(s.vertexCapacity) + 8);
    s.segments.reserve(static_cast<size_t>(n));
    s.cavity.reserve(200);
    GrowTriangles(2);

    // Loops: each needs three points, and no two points of the boundary may coincide.
    double minX = 9.99e30, minY = 9.99e30, maxX = -9.99e30, maxY = -9.99e30;
    std::vector<std::pair<double, double>> all;
    all.reserve(static_cast<size_t>(n));
    int32_t loopNo = 0;
    for (const auto& loop : loops) {
        if (loop.empty()) {
            loopNo++;
            continue;
        }
        if (loop.size() < 3) return false;
        const int32_t first = s.vertexCount;
        for (size_t i = 0; i < loop.size(); i++) {
            TriMeshVertex* v = Mesh_NextVertexSlot();
            *v = TriMeshVertex{};
            v->x = loop[i].x;
            v->y = loop[i].y;
            v->loop = loopNo;
            v->kind = loopNo == 0 ? TRIVERT_FIRST_LOOP : TRIVERT_OTHER_LOOP;
            v->successor = i + 1 < loop.size() ? s.vertexCount + 1 : first;
            v->nodeId = loop[i].nodeId;
            v->recordId = loop[i].recordId;
            v->recordSet = firstLoopSet + loopNo;
            s.segments.push_back({s.vertexCount, v->successor, 0});
            minX = std::min(minX, v->x);
            minY = std::min(minY, v->y);
            maxX = std::max(maxX, v->x);
            maxY = std::max(maxY, v->y);
            all.emplace_back(v->x, v->y);
            Mesh_AppendVertex();
        }
        loopNo++;
    }
    s.segmentCount = static_cast<int32_t>(s.segments.size());
    std::sort(all.begin(), all.end());
    const bool duplicate = std::adjacent_find(all.begin(), all.end()) != all.end();
    const double w = std::max(maxX - minX, maxY - minY);
    if (n < 3 || !(w > 0) || !std::isfinite(w)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Error Inserting Boundary Point, Exiting...");
        return false;
    }
    if (duplicate) return false;

    // Holes lie inside the outer loop: their first point tested by ray parity.
    if (!loops.empty() && loops[0].size() >= 3)
        for (size_t h = 1; h < loops.size(); h++) {
            if (loops[h].empty()) continue;
            const double px = loops[h][0].x, py = loops[h][0].y;
            bool inside = false;
            const auto& o = loops[0];
            for (size_t i = 0, j = o.size() - 1; i < o.size(); j = i++)
                if ((o[i].y > py) != (o[j].y > py) &&
                    px < (o[j].x - o[i].x) * (py - o[i].y) / (o[j].y - o[i].y) + o[i].x)
                    inside = !inside;
            if (!inside) return false;
        }
    if (LoopsCross(minX, minY, w)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Error meshing, the boundary loops cross, touch or overlap each other.");
        return false;
    }

    const double cx = (minX + maxX) / 2, cy = (minY + maxY) / 2;
    const double corners[4][2] = {{cx - 1.5 * w, cy - 1.5 * w},
                                  {cx + 1.5 * w, cy - 1.5 * w},
                                  {cx + 1.5 * w, cy + 1.5 * w},
                                  {cx - 1.5 * w, cy + 1.5 * w}};
    for (const auto& c : corners) {
        TriMeshVertex* v = Mesh_NextVertexSlot();
        *v = TriMeshVertex{};
        v->x = c[0];
        v->y = c[1];
        v->loop = -1;
        v->kind = TRIVERT_CORNER;
        v->successor = -1;
        v->recordId = v->recordSet = 0;
        Mesh_AppendVertex();
    }
    s.xOffset = 1 - s.vertices[n].x;
    s.yOffset = 1 - s.vertices[n].y;
    s.scale = 100 / (s.vertices[n + 1].x - s.vertices[n].x);
    for (int32_t i = 0; i < s.vertexCount; i++) {
        s.vertices[i].x = (s.vertices[i].x + s.xOffset) * s.scale;
        s.vertices[i].y = (s.vertices[i].y + s.yOffset) * s.scale;
    }
    TriMeshTriangle& t0 = s.triangles[0];
    t0.corner[0] = n;
    t0.corner[1] = n + 1;
    t0.corner[2] = n + 2;
    t0.neighbour[0] = t0.neighbour[1] = -1;
    t0.neighbour[2] = 1;
    t0.state = TRISTATE_INSIDE;
    TriMeshTriangle& t1 = s.triangles[1];
    t1.corner[0] = n + 2;
    t1.corner[1] = n + 3;
    t1.corner[2] = n;
    t1.neighbour[0] = t1.neighbour[1] = -1;
    t1.neighbour[2] = 0;
    t1.state = TRISTATE_INSIDE;
    s.triangleCount = 2;
    Mesh_UpdateTriangle(0);
    Mesh_UpdateTriangle(1);
    return true;
}

bool Mesh_TriRun()
{
    TriMeshState& s = S();
    const int32_t n = s.boundaryCount;
    for (int pass = 0; pass < 2; pass++)
        for (int32_t v = 0; v < n; v++) {
            const bool linked = s.linkedTest && s.linkedTest(s.vertices[v].nodeId);
            if (linked != (pass == 0)) continue;
            if (!Mesh_InsertPoint(v)) {
                Msg_PrintText(MSGF_NEWLINE, 0, "Error Inserting Boundary Point, Exiting...");
                return false;
            }
        }
    if (!Mesh_CheckTriangulation()) return false;
    Mesh_ClassifyTriangles();
    s.classified = 1;
    Mesh_RefineByQuality();
    Mesh_ClassifyTriangles();
    if (!Mesh_CheckTriangulation()) return false;
    if (!s.planar && s.maxDeviationRatio > 0) {
        Mesh_RefineByCurvature();
        Mesh_ClassifyTriangles();
        if (!Mesh_CheckTriangulation()) return false;
    }
    if (s.maxEdgeSize > 0) {
        Mesh_RefineBySize();
        Mesh_ClassifyTriangles();
        if (!Mesh_CheckTriangulation()) return false;
        // Splitting long edges at their midpoints leaves triangles of 12 to 14 degrees once the
        // interior holds many times the boundary's points: the quality pass runs again over them.
        Mesh_RefineByQuality();
        Mesh_ClassifyTriangles();
        if (!Mesh_CheckTriangulation()) return false;
    }
    Mesh_RefineByAngle();
    Mesh_ClassifyTriangles();
    if (!Mesh_CheckTriangulation()) return false;
    for (int32_t i = 0; i < s.vertexCount; i++) {
        s.vertices[i].x = s.vertices[i].x / s.scale - s.xOffset;
        s.vertices[i].y = s.vertices[i].y / s.scale - s.yOffset;
    }
    // No triangle of the region may be degenerate in the coordinates its element is written with:
    // collinear input points can give a sliver of rounding-sized area in the scaled plane.
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const TriMeshTriangle& tr = s.triangles[t];
        if (!Usable(tr.state) || Mesh_SignedArea(tr.corner[0], tr.corner[1], tr.corner[2]) > 0) continue;
        Msg_PrintText(MSGF_NEWLINE, 0, "Error meshing, adjust mesh density near nodes %ld and %ld.",
                      static_cast<long>(s.vertices[tr.corner[0]].nodeId),
                      static_cast<long>(s.vertices[tr.corner[1]].nodeId));
        return false;
    }
    return true;
}
