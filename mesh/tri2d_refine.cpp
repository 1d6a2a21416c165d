// Refinement of the planar triangulation: the quality, curvature and size passes. Each sweep takes
// the worst candidate again and again; the candidates wait in a heap ordered by value and then by
// triangle index, so the pick is the one a scan in index order would make (first of equals), and
// a triangle whose corners or state changed is re-entered and its stale entries skipped.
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
    std::vector<uint32_t> stamp;
    std::vector<HeapEntry> heap;
};
RefineModule g_refine;

constexpr double REFINE_NONE = -9.99e30;
constexpr double REFINE_QUALITY_LIMIT = 3.0;
// The quality pass's point budget: this many times the points it starts from, and at least this many.
constexpr int64_t REFINE_POINTS_FACTOR = 4, REFINE_POINTS_MIN = 1000;

TriMeshState& TriState() { return *Mesh_TriState(); }

double ModelDistance(int32_t a, int32_t b)
{
    const double* A = TriState().vertices[a].model;
    const double* B = TriState().vertices[b].model;
    return std::sqrt((A[0] - B[0]) * (A[0] - B[0]) + (A[1] - B[1]) * (A[1] - B[1]) + (A[2] - B[2]) * (A[2] - B[2]));
}

// The candidate value of triangle t for the current pass and, for edges, its slot.
double Value(int32_t t, int32_t* slot)
{
    const TriMeshTriangle& tr = TriState().triangles[t];
    *slot = -1;
    if (g_refine.kind == TRI_HEAP_QUALITY) return tr.quality;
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
    if (!(v > REFINE_NONE)) return;
    g_refine.heap.push_back({v, t, slot, g_refine.stamp[static_cast<size_t>(t)]});
    std::push_heap(g_refine.heap.begin(), g_refine.heap.end(), HeapOrder{});
}

// The top valid entry (left in the heap), or null.
const HeapEntry* Top()
{
    auto& h = g_refine.heap;
    while (!h.empty()) {
        const HeapEntry& e = h.front();
        if (e.t < TriState().triangleCount && TriState().triangles[e.t].state == TRISTATE_INSIDE &&
            g_refine.stamp[static_cast<size_t>(e.t)] == e.stamp)
            return &h.front();
        std::pop_heap(h.begin(), h.end(), HeapOrder{});
        h.pop_back();
    }
    return nullptr;
}

void StartSweep(int32_t kind)
{
    TriMeshState& s = TriState();
    for (int32_t t = 0; t < s.triangleCount; t++)
        if (s.triangles[t].state == TRISTATE_DONE) s.triangles[t].state = TRISTATE_INSIDE;
    Mesh_TriHeapStart(kind);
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

// The edge passes: split the worst edge at its plane midpoint while it exceeds the threshold.
void EdgePass(int32_t kind, int32_t sweeps, double threshold)
{
    TriMeshState& s = TriState();
    GiveModelPositions();
    for (int32_t sweep = 0; sweep < sweeps; sweep++) {
        StartSweep(kind);
        for (;;) {
            int32_t slot;
            double value;
            const int32_t t =
                kind == TRI_HEAP_SIZE ? Mesh_FindLongestEdge(&slot, &value) : Mesh_FindMostCurvedEdge(&slot, &value);
            if (t < 0 || !(value > threshold)) break;
            const TriMeshTriangle& tr = s.triangles[t];
            const TriMeshVertex& A = s.vertices[tr.corner[slot]];
            const TriMeshVertex& B = s.vertices[tr.corner[(slot + 1) % 3]];
            const int32_t v = NewInterior((A.x + B.x) / 2, (A.y + B.y) / 2, true);
            if (Mesh_InsertPoint(v)) {
                StorePoint(v);
                for (int32_t c : s.cavity) s.triangles[c].state = TRISTATE_DONE;
            } else {
                s.vertexCount--;
                if (s.limitReached) {
                    Mesh_TriHeapStart(TRI_HEAP_NONE);
                    return;
                }
                s.triangles[t].state = TRISTATE_DONE;
            }
        }
    }
    Mesh_TriHeapStart(TRI_HEAP_NONE);
}

}  // namespace

void Mesh_TriHeapStart(int32_t kind)
{
    g_refine.kind = kind;
    g_refine.heap.clear();
    if (kind == TRI_HEAP_NONE) return;
    TriMeshState& s = TriState();
    if (g_refine.stamp.size() < s.triangles.size()) g_refine.stamp.resize(s.triangles.size(), 0);
    for (int32_t t = 0; t < s.triangleCount; t++) {
        if (s.triangles[t].state != TRISTATE_INSIDE) continue;
        int32_t slot;
        const double v = Value(t, &slot);
        if (v > REFINE_NONE) g_refine.heap.push_back({v, t, slot, g_refine.stamp[static_cast<size_t>(t)]});
    }
    std::make_heap(g_refine.heap.begin(), g_refine.heap.end(), HeapOrder{});
}

void Mesh_TriHeapTouch(int32_t t)
{
    if (g_refine.kind == TRI_HEAP_NONE) return;
    if (g_refine.stamp.size() <= static_cast<size_t>(t)) g_refine.stamp.resize(TriState().triangles.size() + 1, 0);
    g_refine.stamp[static_cast<size_t>(t)]++;
    if (TriState().triangles[t].state == TRISTATE_INSIDE) Push(t);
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
        len[k] = std::hypot(b.x - a.x, b.y - a.y);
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
    if (!(std::hypot(x - tr.circumcentre[0], y - tr.circumcentre[1]) < tr.circumradius)) return false;
    NewInterior(x, y, false);
    return true;
}

void Mesh_RefineByQuality()
{
    TriMeshState& s = TriState();
    for (int32_t sweep = 0; sweep < 2; sweep++) {
        StartSweep(TRI_HEAP_QUALITY);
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
    EdgePass(TRI_HEAP_SIZE, 4, 1.5 * s.maxEdgeSize * (s.planar ? s.scale : 1.0));
}
