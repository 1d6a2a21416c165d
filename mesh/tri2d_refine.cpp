// Refinement of the planar triangulation: the quality, curvature and size passes. Each sweep takes
// the worst candidate again and again; the candidates wait in a heap ordered by value and then by
// triangle index, so the pick is the one a scan in index order would make (first of equals), and
// a triangle whose corners or state changed is re-entered and its stale entries skipped. The edge
// passes' later sweeps go on with the heap they have: only the triangles a sweep closed return to
// it, so a sweep costs what it changes, not the whole region.
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/msg/message_output.h"
#include "core/util/vec_math.h"
#include "mesh/tri2d.h"

namespace {

struct HeapEntry {
    double value;
    int32_t t;
    int32_t slot;
    uint32_t stamp;
};

// Largest value on top; among equal values the lowest triangle index.
struct HeapOrder {
    bool operator()(const HeapEntry& a, const HeapEntry& b) const
    {
        if (a.value != b.value) return a.value < b.value;
        return a.t > b.t;
    }
};

struct RefineModule {
    int32_t kind = TRI_HEAP_NONE;
    // Candidates whose value is not above this are left out: the pass that keys the heap stops at
    // the first pick not above it, so they could never be taken (and most triangles are good).
    double floor = -9.99e30;
    std::vector<uint32_t> stamp;
    std::vector<HeapEntry> heap;
    // held[t]: an entry of t's current stamp is in the heap. Triangles closed (done) this sweep
    // whose entry left the heap, or that changed while closed, wait in waitList (waiting[t] set)
    // for the next sweep; closed lists those the edge passes closed, to be opened again.
    std::vector<uint8_t> held, waiting;
    std::vector<int32_t> waitList, closed;
    // Set while an edge pass inserts a point: every triangle the insertion changes is in its
    // cavity, which the pass closes next, so the changed ones wait instead of entering the heap.
    bool closing = false;
    std::vector<uint32_t> mark;  // epoch of the point cavity that holds a triangle
    uint32_t epoch = 0;
    int64_t cavityWork = 0;  // triangles the point cavities have visited
};
RefineModule g_refine;

constexpr double REFINE_NONE = -9.99e30;
constexpr double REFINE_PI = 3.14159265358979323846;
// The angle pass works until no triangle's smallest angle is below this many degrees, where the
// boundary's own points allow it.
constexpr double REFINE_ANGLE_DEGREES = 28.0;
// A new point nearer than this times the edge it is built on to a corner of its cavity is refused.
constexpr double REFINE_ANGLE_CLOSE = 0.4;
// The lower apex tried on a crowded boundary segment, in segment lengths from its midpoint.
constexpr double REFINE_ANGLE_LOW_APEX = 0.6;
// The angle pass's work limit: the triangles its point cavities visit and its insertions replace,
// at most this many times the triangles it starts from (long thin triangles left by a size pass that stopped early would
// otherwise give every point a cavity across the region).
constexpr int64_t REFINE_ANGLE_WORK = 16;
// A point whose cavity holds more triangles than this lies among long thin ones that the
// insertion's few swap rounds cannot make whole again: the angle pass leaves it.
constexpr size_t REFINE_ANGLE_CAVITY = 16;
// Nor is a point whose cavity holds a triangle with a circle this many times wider than that of
// the triangle being mended.
constexpr double REFINE_ANGLE_WIDE = 3.0;
constexpr double REFINE_QUALITY_LIMIT = 3.0;
// The quality pass's point budget: this many times the points it starts from, and at least this many.
constexpr int64_t REFINE_POINTS_FACTOR = 4, REFINE_POINTS_MIN = 1000;
// The size pass runs until a sweep splits nothing. A sweep splits each triangle's longest edge at
// most once, so the halvings that bring the longest edge to the threshold take a few sweeps each
// (some 10 sweeps for 4 halvings): the pass ends after this many sweeps per halving and a few more.
constexpr int32_t REFINE_SIZE_SWEEPS_PER_HALVING = 4, REFINE_SIZE_EXTRA_SWEEPS = 8;

TriMeshState& TriState() { return *Mesh_TriState(); }

double ModelDistance(int32_t a, int32_t b)
{
    const double* A = TriState().vertices[a].model;
    const double* B = TriState().vertices[b].model;
    return std::sqrt((A[0] - B[0]) * (A[0] - B[0]) + (A[1] - B[1]) * (A[1] - B[1]) + (A[2] - B[2]) * (A[2] - B[2]));
}

// The circumradius over the shortest edge: 1 / (2 sin a) for the smallest angle a.
double AngleRatio(int32_t t)
{
    const TriMeshState& s = TriState();
    const TriMeshTriangle& tr = s.triangles[t];
    double shortest = -REFINE_NONE;
    for (int32_t k = 0; k < 3; k++) {
        const TriMeshVertex& a = s.vertices[tr.corner[k]];
        const TriMeshVertex& b = s.vertices[tr.corner[(k + 1) % 3]];
        shortest = std::min(shortest, Mesh_TriLength(b.x - a.x, b.y - a.y));
    }
    return shortest > 0 ? tr.circumradius / shortest : -REFINE_NONE;
}

// The largest circumradius over shortest edge among the region's triangles: its worst angle.
double WorstAngleRatio()
{
    const TriMeshState& s = TriState();
    double worst = 0;
    for (int32_t t = 0; t < s.triangleCount; t++) {
        const int32_t state = s.triangles[t].state;
        if (state == TRISTATE_INSIDE || state == TRISTATE_DONE) worst = std::max(worst, AngleRatio(t));
    }
    return worst;
}

// The candidate value of triangle t for the current pass and, for edges, its slot.
double Value(int32_t t, int32_t* slot)
{
    const TriMeshTriangle& tr = TriState().triangles[t];
    *slot = -1;
    if (g_refine.kind == TRI_HEAP_QUALITY) return tr.quality;
    if (g_refine.kind == TRI_HEAP_ANGLE) return AngleRatio(t);
    double best = REFINE_NONE;
    for (int32_t k = 0; k < 3; k++) {
        if (Mesh_IsBoundaryEdge(t, k)) continue;
        const int32_t a = tr.corner[k], b = tr.corner[(k + 1) % 3];
        const double L = ModelDistance(a, b);
        double v;
        if (g_refine.kind == TRI_HEAP_SIZE) {
            v = L;
        } else {
            const TriMeshVertex& A = TriState().vertices[a];
            const TriMeshVertex& B = TriState().vertices[b];
            double P[3];
            Mesh_MapLocation((A.x + B.x) / 2, (A.y + B.y) / 2, P);
            double h = 0;
            for (int i = 0; i < 3; i++) {
                const double d = P[i] - (A.model[i] + B.model[i]) / 2;
                h += d * d;
            }
            h = std::sqrt(h);
            if (!(h < L)) continue;
            v = h / L;
        }
        if (v > best) {
            best = v;
            *slot = k;
        }
    }
    return best;
}

void Push(int32_t t)
{
    int32_t slot;
    const double v = Value(t, &slot);
    if (!(v > g_refine.floor)) return;
    g_refine.heap.push_back({v, t, slot, g_refine.stamp[static_cast<size_t>(t)]});
    std::push_heap(g_refine.heap.begin(), g_refine.heap.end(), HeapOrder{});
    g_refine.held[static_cast<size_t>(t)] = 1;
}

// Keeps closed triangle t for the next sweep (once).
void Wait(int32_t t)
{
    if (g_refine.waiting[static_cast<size_t>(t)]) return;
    g_refine.waiting[static_cast<size_t>(t)] = 1;
    g_refine.waitList.push_back(t);
}

// The per-triangle tables at the size of the triangle table.
void SizeTables()
{
    const size_t n = TriState().triangles.size();
    if (g_refine.stamp.size() < n) g_refine.stamp.resize(n, 0);
    if (g_refine.held.size() < n) g_refine.held.resize(n, 0);
    if (g_refine.waiting.size() < n) g_refine.waiting.resize(n, 0);
}

// The top valid entry (left in the heap), or null.
const HeapEntry* Top()
{
    auto& h = g_refine.heap;
    while (!h.empty()) {
        const HeapEntry& e = h.front();
        const int32_t t = e.t;
        const bool current = t < TriState().triangleCount && g_refine.stamp[static_cast<size_t>(t)] == e.stamp;
        const int32_t state = current ? TriState().triangles[t].state : TRISTATE_OPEN;
        if (state == TRISTATE_INSIDE) return &h.front();
        std::pop_heap(h.begin(), h.end(), HeapOrder{});
        h.pop_back();
        if (!current) continue;
        g_refine.held[static_cast<size_t>(t)] = 0;
        if (state == TRISTATE_DONE) Wait(t);
    }
    return nullptr;
}

// A sweep's heap of the candidates above floor, every triangle of the region open again.
void StartSweep(int32_t kind, double floor)
{
    TriMeshState& s = TriState();
    for (int32_t t = 0; t < s.triangleCount; t++)
        if (s.triangles[t].state == TRISTATE_DONE) s.triangles[t].state = TRISTATE_INSIDE;
    g_refine.floor = floor;
    Mesh_TriHeapStart(kind);
}

// The next sweep of an edge pass over the heap of the last one: the triangles it closed are open
// again and those that left the heap while closed are entered anew. The heap then holds what a
// fresh sweep's would (every open triangle above the floor, by its current value), besides stale
// entries that are skipped, so the picks are the same.
void NextSweep()
{
    TriMeshState& s = TriState();
    for (int32_t t : g_refine.closed)
        if (s.triangles[t].state == TRISTATE_DONE) s.triangles[t].state = TRISTATE_INSIDE;
    g_refine.closed.clear();
    for (int32_t t : g_refine.waitList) {
        g_refine.waiting[static_cast<size_t>(t)] = 0;
        if (t < s.triangleCount && !g_refine.held[static_cast<size_t>(t)] && s.triangles[t].state == TRISTATE_INSIDE)
            Push(t);
    }
    g_refine.waitList.clear();
}

// Closes triangle t for the rest of an edge pass's sweep.
void Close(int32_t t)
{
    TriState().triangles[t].state = TRISTATE_DONE;
    g_refine.closed.push_back(t);
}

// Writes an inserted refinement point through the sink, if any.
void StorePoint(int32_t v)
{
    TriMeshState& s = TriState();
    TriMeshVertex& vx = s.vertices[v];
    vx.recordSet = s.firstLoopSet;
    if (!s.pointSink) return;
    if (!s.pointSink(&vx, vx.x / s.scale - s.xOffset, vx.y / s.scale - s.yOffset))
        Msg_PrintText(MSGF_NEWLINE, 0, "Error Saving Mesh Record, Set ID - %ld", static_cast<long>(s.firstLoopSet));
}

// A new interior vertex at (x, y) in the next free slot, counted.
int32_t NewInterior(double x, double y, bool withModel)
{
    TriMeshState& s = TriState();
    TriMeshVertex* v = Mesh_NextVertexSlot();
    *v = TriMeshVertex{};
    v->x = x;
    v->y = y;
    v->loop = -1;
    v->kind = TRIVERT_INTERIOR;
    v->successor = -1;
    const int32_t index = s.vertexCount;
    Mesh_AppendVertex();
    if (withModel) {
        if (s.planar) {
            s.vertices[index].model[0] = x;
            s.vertices[index].model[1] = y;
            s.vertices[index].model[2] = 0;
        } else {
            Mesh_MapVertex(index, s.vertices[index].model);
        }
    }
    return index;
}

void GiveModelPositions()
{
    TriMeshState& s = TriState();
    for (int32_t i = 0; i < s.vertexCount; i++) {
        double* m = s.vertices[i].model;
        if (s.planar) {
            m[0] = s.vertices[i].x;
            m[1] = s.vertices[i].y;
            m[2] = 0;
        } else {
            Mesh_MapVertex(i, m);
        }
    }
}

// The triangles a point at (x, y) inside triangle start would replace: those whose circles hold
// it, reached across edges that are not boundary segments. Marks by epoch keep it linear.
void PointCavity(double x, double y, int32_t start, std::vector<int32_t>* cavity)
{
    const TriMeshState& s = TriState();
    if (g_refine.mark.size() < s.triangles.size()) g_refine.mark.resize(s.triangles.size(), 0);
    if (++g_refine.epoch == 0) {
        std::fill(g_refine.mark.begin(), g_refine.mark.end(), 0);
        g_refine.epoch = 1;
    }
    const uint32_t epoch = g_refine.epoch;
    cavity->assign(1, start);
    g_refine.mark[static_cast<size_t>(start)] = epoch;
    for (size_t i = 0; i < cavity->size(); i++) {
        const int32_t c = (*cavity)[i];
        for (int32_t k = 0; k < 3; k++) {
            const int32_t m = s.triangles[c].neighbour[k];
            if (m < 0 || g_refine.mark[static_cast<size_t>(m)] == epoch || Mesh_IsBoundaryEdge(c, k)) continue;
            const TriMeshTriangle& mt = s.triangles[m];
            if (mt.state != TRISTATE_INSIDE && mt.state != TRISTATE_DONE) continue;
            if (!(Mesh_TriLength(x - mt.circumcentre[0], y - mt.circumcentre[1]) < mt.circumradius)) continue;
            g_refine.mark[static_cast<size_t>(m)] = epoch;
            cavity->push_back(m);
        }
    }
    g_refine.cavityWork += static_cast<int64_t>(cavity->size());
}

// Whether a point at (x, y), in or next to triangle near, lies inside the circle on a boundary
// segment of the triangles it would replace.
bool CrowdsBoundary(double x, double y, int32_t near)
{
    const TriMeshState& s = TriState();
    static thread_local std::vector<int32_t> cavity;
    int32_t start = near;
    const TriMeshTriangle& tr = s.triangles[near];
    if (!(Mesh_TriLength(x - tr.circumcentre[0], y - tr.circumcentre[1]) < tr.circumradius)) return false;
    PointCavity(x, y, start, &cavity);
    for (int32_t c : cavity)
        for (int32_t k = 0; k < 3; k++) {
            if (!Mesh_IsBoundaryEdge(c, k)) continue;
            const TriMeshVertex& a = s.vertices[s.triangles[c].corner[k]];
            const TriMeshVertex& b = s.vertices[s.triangles[c].corner[(k + 1) % 3]];
            if ((a.x - x) * (b.x - x) + (a.y - y) * (b.y - y) < 0) return true;
        }
    return false;
}

// The edge passes: split the worst edge at its plane midpoint while it exceeds the threshold,
// sweep after sweep until one splits nothing or `sweeps` have run (0: a bound from the first
// sweep's longest edge over the threshold). A midpoint that would crowd a
// boundary segment (inside the circle on it) is not taken: boundary segments are never split, so
// such a point leaves a sliver against the segment.
void EdgePass(int32_t kind, int32_t sweeps, double threshold)
{
    TriMeshState& s = TriState();
    GiveModelPositions();
    for (int32_t sweep = 0; sweep == 0 || sweep < sweeps; sweep++) {
        if (sweep == 0) StartSweep(kind, threshold);
        else NextSweep();
        if (sweeps <= 0) {
            int32_t slot;
            double longest;
            sweeps = 1;
            if (Mesh_FindLongestEdge(&slot, &longest) >= 0 && longest > threshold)
                sweeps = REFINE_SIZE_SWEEPS_PER_HALVING * static_cast<int32_t>(std::ceil(std::log2(longest / threshold))) +
                         REFINE_SIZE_EXTRA_SWEEPS;
        }
        int64_t split = 0;
        for (;;) {
            int32_t slot;
            double value;
            const int32_t t =
                kind == TRI_HEAP_SIZE ? Mesh_FindLongestEdge(&slot, &value) : Mesh_FindMostCurvedEdge(&slot, &value);
            if (t < 0 || !(value > threshold)) break;
            const TriMeshTriangle& tr = s.triangles[t];
            const TriMeshVertex& A = s.vertices[tr.corner[slot]];
            const TriMeshVertex& B = s.vertices[tr.corner[(slot + 1) % 3]];
            const double mx = (A.x + B.x) / 2, my = (A.y + B.y) / 2;
            if (CrowdsBoundary(mx, my, t)) {
                Close(t);
                continue;
            }
            const int32_t v = NewInterior(mx, my, true);
            g_refine.closing = true;
            const bool inserted = Mesh_InsertPoint(v);
            g_refine.closing = false;
            if (inserted) {
                StorePoint(v);
                split++;
                for (int32_t c : s.cavity) Close(c);
            } else {
                s.vertexCount--;
                if (s.limitReached) {
                    Mesh_TriHeapStart(TRI_HEAP_NONE);
                    return;
                }
                Close(t);
            }
        }
        if (split == 0) break;
    }
    Mesh_TriHeapStart(TRI_HEAP_NONE);
}

}  // namespace

void Mesh_TriHeapStart(int32_t kind)
{
    g_refine.kind = kind;
    g_refine.heap.clear();
    std::fill(g_refine.held.begin(), g_refine.held.end(), 0);
    for (int32_t t : g_refine.waitList) g_refine.waiting[static_cast<size_t>(t)] = 0;
    g_refine.waitList.clear();
    g_refine.closed.clear();
    if (kind == TRI_HEAP_NONE) {
        g_refine.floor = REFINE_NONE;
        return;
    }
    TriMeshState& s = TriState();
    SizeTables();
    for (int32_t t = 0; t < s.triangleCount; t++) {
        if (s.triangles[t].state != TRISTATE_INSIDE) continue;
        int32_t slot;
        const double v = Value(t, &slot);
        if (!(v > g_refine.floor)) continue;
        g_refine.heap.push_back({v, t, slot, g_refine.stamp[static_cast<size_t>(t)]});
        g_refine.held[static_cast<size_t>(t)] = 1;
    }
    std::make_heap(g_refine.heap.begin(), g_refine.heap.end(), HeapOrder{});
}

void Mesh_TriHeapTouch(int32_t t)
{
    if (g_refine.kind == TRI_HEAP_NONE) return;
    if (g_refine.stamp.size() <= static_cast<size_t>(t)) SizeTables();
    g_refine.stamp[static_cast<size_t>(t)]++;
    g_refine.held[static_cast<size_t>(t)] = 0;
    const int32_t state = TriState().triangles[t].state;
    if (state == TRISTATE_INSIDE && !g_refine.closing) Push(t);
    else if (state == TRISTATE_DONE || (state == TRISTATE_INSIDE && g_refine.closing)) Wait(t);
}

int32_t Mesh_FindWorstTriangle(double* quality)
{
    const HeapEntry* e = Top();
    *quality = e ? e->value : REFINE_NONE;
    return e ? e->t : -1;
}

int32_t Mesh_FindLongestEdge(int32_t* slot, double* length)
{
    const HeapEntry* e = Top();
    *slot = e ? e->slot : -1;
    *length = e ? e->value : REFINE_NONE;
    return e ? e->t : -1;
}

int32_t Mesh_FindMostCurvedEdge(int32_t* slot, double* ratio) { return Mesh_FindLongestEdge(slot, ratio); }

bool Mesh_PlaceQualityPoint(int32_t t)
{
    TriMeshState& s = TriState();
    const TriMeshTriangle& tr = s.triangles[t];
    int32_t outside = 0, outsideSlot = -1;
    for (int32_t k = 0; k < 3; k++) {
        const int32_t m = tr.neighbour[k];
        if (m >= 0 && s.triangles[m].state == TRISTATE_OUTSIDE) {
            outside++;
            outsideSlot = k;
        }
    }
    if (outside >= 2) return false;
    double len[3];
    for (int32_t k = 0; k < 3; k++) {
        const TriMeshVertex& a = s.vertices[tr.corner[k]];
        const TriMeshVertex& b = s.vertices[tr.corner[(k + 1) % 3]];
        len[k] = Mesh_TriLength(b.x - a.x, b.y - a.y);
    }
    int32_t e = 0;
    if (len[1] < len[0]) e = 1;
    if (len[2] < len[0] && len[2] < len[1]) e = 2;
    bool facing = false;
    if (outside == 1) {
        if (e != outsideSlot) return false;
        facing = true;
    }
    if (!facing && Mesh_IsBoundaryEdge(t, e)) facing = true;
    const TriMeshVertex& a = s.vertices[tr.corner[e]];
    const TriMeshVertex& b = s.vertices[tr.corner[(e + 1) % 3]];
    if (!facing && a.kind != TRIVERT_INTERIOR && b.kind != TRIVERT_INTERIOR) return false;
    double ux = b.x - a.x, uy = b.y - a.y, uz = 0;
    Vec_Normalize(&ux, &uy, &uz, true);
    double nx = -uy, ny = ux, nz = 0;
    Vec_Normalize(&nx, &ny, &nz, true);
    const double f = facing ? 0.9 : 1.1;
    const double x = (a.x + b.x) / 2 + f * len[e] * nx;
    const double y = (a.y + b.y) / 2 + f * len[e] * ny;
    if (!(Mesh_TriLength(x - tr.circumcentre[0], y - tr.circumcentre[1]) < tr.circumradius)) return false;
    NewInterior(x, y, false);
    return true;
}

void Mesh_RefineByQuality()
{
    TriMeshState& s = TriState();
    for (int32_t sweep = 0; sweep < 2; sweep++) {
        StartSweep(TRI_HEAP_QUALITY, REFINE_QUALITY_LIMIT);
        // A sweep adds at most a few times the points the boundary's division and the earlier
        // passes made, and stops once as many points again brought the worst triangle no better:
        // walls too thin for the size would otherwise take points without end.
        const int32_t start = std::max(s.vertexCount, s.boundaryCount);
        const int64_t budget = REFINE_POINTS_FACTOR * static_cast<int64_t>(start) + REFINE_POINTS_MIN;
        const int64_t window = std::max<int64_t>(start, REFINE_POINTS_MIN);
        int64_t added = 0, sinceBetter = 0;
        double best = -REFINE_NONE;
        for (;;) {
            double q;
            const int32_t t = Mesh_FindWorstTriangle(&q);
            if (t < 0 || !(q > REFINE_QUALITY_LIMIT)) break;
            if (q < best) {
                best = q;
                sinceBetter = 0;
            }
            if (added >= budget || sinceBetter >= window) break;
            if (!Mesh_PlaceQualityPoint(t)) {
                s.triangles[t].state = TRISTATE_DONE;
                continue;
            }
            bool swapped = false;
            for (int32_t k = 0; k < 3; k++) {
                const int32_t m = s.triangles[t].neighbour[k];
                if (m < 0 || s.triangles[m].state == TRISTATE_OUTSIDE) continue;
                if (Mesh_SwapEdge(t, m, true)) {
                    swapped = true;
                    s.triangles[t].state = TRISTATE_DONE;
                    const int32_t across = s.triangles[t].neighbour[k];
                    if (across >= 0) s.triangles[across].state = TRISTATE_DONE;
                }
            }
            if (swapped) continue;
            s.walkStart = t;
            const int32_t v = s.vertexCount - 1;
            if (CrowdsBoundary(s.vertices[v].x, s.vertices[v].y, t)) {
                s.vertexCount--;
                s.triangles[t].state = TRISTATE_DONE;
                continue;
            }
            if (Mesh_InsertPoint(v)) {
                StorePoint(v);
                added++;
                sinceBetter++;
            } else {
                s.vertexCount--;
                if (s.limitReached) break;
            }
            s.triangles[t].state = TRISTATE_DONE;
        }
        if (s.limitReached) break;
    }
    Mesh_TriHeapStart(TRI_HEAP_NONE);
}

namespace {

// A point for the angle pass at (x, y): its vertex appended and located, or -1 (nothing kept)
// when it lies outside the region, has too large a cavity, is nearer than `close` to a corner
// of its cavity, or, with
// encroached given, inside the circle on a boundary segment of its cavity (that segment's ends
// and the slot's triangle are given back).
struct Encroached {
    int32_t from = -1, to = -1;
};

int32_t TryAnglePoint(double x, double y, double close, double reach, Encroached* encroached)
{
    TriMeshState& s = TriState();
    const int32_t v = NewInterior(x, y, false);
    const int32_t t = Mesh_LocatePoint(v);
    if (t < 0) {
        s.vertexCount--;
        return -1;
    }
    static thread_local std::vector<int32_t> cavity;
    PointCavity(x, y, t, &cavity);
    bool wide = cavity.size() > REFINE_ANGLE_CAVITY;
    for (int32_t c : cavity) wide = wide || s.triangles[c].circumradius > reach;
    if (wide) {
        s.vertexCount--;
        return -1;
    }
    for (int32_t c : cavity)
        for (int32_t k = 0; k < 3; k++) {
            const TriMeshVertex& a = s.vertices[s.triangles[c].corner[k]];
            if (Mesh_TriLength(a.x - x, a.y - y) < close) {
                s.vertexCount--;
                return -1;
            }
            if (!encroached || !Mesh_IsBoundaryEdge(c, k)) continue;
            const TriMeshVertex& b = s.vertices[s.triangles[c].corner[(k + 1) % 3]];
            if ((a.x - x) * (b.x - x) + (a.y - y) * (b.y - y) < 0) {
                encroached->from = s.triangles[c].corner[k];
                encroached->to = s.triangles[c].corner[(k + 1) % 3];
                s.vertexCount--;
                return -1;
            }
        }
    s.walkStart = t;
    return v;
}

// The inside angle of the region at boundary vertex c, on the side of the triangle whose other
// corners are p and q.
double BoundaryWedge(int32_t c, int32_t predecessor, int32_t p, int32_t q)
{
    const TriMeshState& s = TriState();
    const TriMeshVertex& C = s.vertices[c];
    auto angle = [&](int32_t v) { return std::atan2(s.vertices[v].y - C.y, s.vertices[v].x - C.x); };
    auto ccw = [](double from, double to) {
        double d = to - from;
        while (d < 0) d += 2 * REFINE_PI;
        while (d >= 2 * REFINE_PI) d -= 2 * REFINE_PI;
        return d;
    };
    const double a1 = angle(C.successor), a2 = angle(predecessor);
    const TriMeshVertex &P = s.vertices[p], &Q = s.vertices[q];
    const double inside = std::atan2((P.y + Q.y) / 2 - C.y, (P.x + Q.x) / 2 - C.x);
    const double span = ccw(a1, a2);
    return ccw(a1, inside) < span ? span : 2 * REFINE_PI - span;
}

}  // namespace

void Mesh_RefineByAngle()
{
    TriMeshState& s = TriState();
    const double limit = 1.0 / (2.0 * std::sin(REFINE_ANGLE_DEGREES * REFINE_PI / 180.0));
    std::vector<int32_t> predecessor(static_cast<size_t>(s.boundaryCount), -1);
    for (int32_t v = 0; v < s.boundaryCount; v++)
        if (s.vertices[v].successor >= 0) predecessor[static_cast<size_t>(s.vertices[v].successor)] = v;
    // What the pass starts from, to go back to; its points are stored once it is kept.
    const double worstBefore = WorstAngleRatio();
    std::vector<TriMeshVertex> keptVertices = s.vertices;
    std::vector<TriMeshTriangle> keptTriangles = s.triangles;
    const int32_t keptVertexCount = s.vertexCount, keptTriangleCount = s.triangleCount;
    const uint8_t keptLimit = s.limitReached;
    std::vector<int32_t> inserted;
    StartSweep(TRI_HEAP_ANGLE, limit);
    const int32_t start = std::max(s.vertexCount, s.boundaryCount);
    const int64_t budget = REFINE_POINTS_FACTOR * static_cast<int64_t>(start) + REFINE_POINTS_MIN;
    const int64_t window = std::max<int64_t>(start, REFINE_POINTS_MIN);
    int64_t added = 0, sinceBetter = 0;
    g_refine.cavityWork = 0;
    const int64_t workLimit = REFINE_ANGLE_WORK * static_cast<int64_t>(s.triangleCount);
    double best = -REFINE_NONE;
    for (;;) {
        double ratio;
        const int32_t t = Mesh_FindWorstTriangle(&ratio);
        if (t < 0 || !(ratio > limit)) break;
        if (ratio < best) {
            best = ratio;
            sinceBetter = 0;
        }
        if (added >= budget || sinceBetter >= window || g_refine.cavityWork >= workLimit) break;
        const TriMeshTriangle tr = s.triangles[t];
        double len[3];
        for (int32_t k = 0; k < 3; k++) {
            const TriMeshVertex& a = s.vertices[tr.corner[k]];
            const TriMeshVertex& b = s.vertices[tr.corner[(k + 1) % 3]];
            len[k] = Mesh_TriLength(b.x - a.x, b.y - a.y);
        }
        int32_t e = 0;
        if (len[1] < len[e]) e = 1;
        if (len[2] < len[e]) e = 2;
        // An edge of no length has no bisector to put a point on.
        if (!(len[e] > 0)) {
            s.triangles[t].state = TRISTATE_DONE;
            continue;
        }
        // The smallest angle faces the shortest edge. At a boundary corner whose own angle is too
        // small for two good triangles, more points only cut it finer.
        const int32_t apex = tr.corner[(e + 2) % 3], ea = tr.corner[e], eb = tr.corner[(e + 1) % 3];
        if (apex < s.boundaryCount && predecessor[static_cast<size_t>(apex)] >= 0 &&
            BoundaryWedge(apex, predecessor[static_cast<size_t>(apex)], ea, eb) <
                2 * REFINE_ANGLE_DEGREES * REFINE_PI / 180.0) {
            s.triangles[t].state = TRISTATE_DONE;
            continue;
        }
        // The off-centre: on the shortest edge's bisector towards the circumcentre, no farther than
        // the point that gives that edge a triangle of exactly the limit angle.
        const TriMeshVertex& A = s.vertices[ea];
        const TriMeshVertex& B = s.vertices[eb];
        const double mx = (A.x + B.x) / 2, my = (A.y + B.y) / 2;
        double nx = -(B.y - A.y) / len[e], ny = (B.x - A.x) / len[e];
        const double toCentre = (tr.circumcentre[0] - mx) * nx + (tr.circumcentre[1] - my) * ny;
        const double reach = 0.5 * len[e] / std::tan(0.5 * REFINE_ANGLE_DEGREES * REFINE_PI / 180.0);
        const double d = std::min(std::fabs(toCentre), reach);
        // The points tried lie near t: location walks start there.
        s.walkStart = t;
        Encroached hit;
        const double wide = REFINE_ANGLE_WIDE * tr.circumradius;
        int32_t v = TryAnglePoint(mx + d * nx, my + d * ny, REFINE_ANGLE_CLOSE * len[e], wide, &hit);
        if (v < 0 && hit.from >= 0) {
            // Boundary segments are never split (the nodes on them are shared): the point that
            // would crowd one goes to the apex of the equilateral triangle on it instead.
            const TriMeshVertex& P = s.vertices[hit.from];
            const TriMeshVertex& Q = s.vertices[hit.to];
            const double l = Mesh_TriLength(Q.x - P.x, Q.y - P.y);
            const double mx2 = (P.x + Q.x) / 2, my2 = (P.y + Q.y) / 2, ux = -(Q.y - P.y) / l, uy = (Q.x - P.x) / l;
            // Nearer the segment when the apex is taken: just outside its circle.
            for (const double height : {0.5 * std::sqrt(3.0), REFINE_ANGLE_LOW_APEX}) {
                Encroached again;
                v = TryAnglePoint(mx2 + height * l * ux, my2 + height * l * uy, REFINE_ANGLE_CLOSE * l, wide, &again);
                if (v >= 0) break;
            }
        }
        if (v >= 0 && Mesh_InsertPoint(v)) {
            inserted.push_back(v);
            g_refine.cavityWork += static_cast<int64_t>(s.cavity.size());
            added++;
            sinceBetter++;
            if (s.triangles[t].state == TRISTATE_INSIDE && s.triangles[t].corner[0] == tr.corner[0] &&
                s.triangles[t].corner[1] == tr.corner[1] && s.triangles[t].corner[2] == tr.corner[2])
                s.triangles[t].state = TRISTATE_DONE;
            continue;
        }
        if (v >= 0) {
            s.vertexCount--;
            if (s.limitReached) break;
        }
        s.triangles[t].state = TRISTATE_DONE;
    }
    Mesh_TriHeapStart(TRI_HEAP_NONE);
    // The pass is kept only when it left the worst triangle no worse than it found it: where long
    // thin triangles remain the insertion's few swap rounds can leave a flatter one.
    if (WorstAngleRatio() > worstBefore) {
        s.vertices = std::move(keptVertices);
        s.triangles = std::move(keptTriangles);
        s.vertexCount = keptVertexCount;
        s.triangleCount = keptTriangleCount;
        s.limitReached = keptLimit;
        s.cavity.clear();
        return;
    }
    for (int32_t v : inserted) StorePoint(v);
}

void Mesh_RefineByCurvature()
{
    TriMeshState& s = TriState();
    if (s.planar || !(s.maxDeviationRatio > 0)) return;
    EdgePass(TRI_HEAP_CURVATURE, 2, s.maxDeviationRatio);
}

void Mesh_RefineBySize()
{
    TriMeshState& s = TriState();
    if (!(s.maxEdgeSize > 0)) return;
    EdgePass(TRI_HEAP_SIZE, 0, 1.5 * s.maxEdgeSize * (s.planar ? s.scale : 1.0));
}
