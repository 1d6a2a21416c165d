// Topology answers of both engines in program IDs: vertex, edge and face lists, owning bodies,
// neighbouring faces, ordered face loops, small loops, hole loops and the feature behind a hole.
#include <cmath>
#include <cstddef>
#include <vector>

#include "engines/common/solid_engine.h"
#include "engines/common/solid_eval.h"
#include "platform/occ/occ.h"
#include "platform/occ/occ_eval.h"

extern "C" bool Solid_Alloc(int32_t size, void** block);
extern "C" bool Solid_Free(void* block);

namespace {

int32_t Id(int32_t handle)
{
    int32_t id = -1;
    return handle != 0 && Occ_AttrGetInt(handle, OCC_ATTR_ID, &id) ? id : -1;
}

// An engine-heap array of count IDs (at least one slot, so that an empty list is still a block).
int32_t* NewList(size_t count)
{
    void* block = nullptr;
    if (count > static_cast<size_t>(INT32_MAX / 4)) return nullptr;
    if (!Solid_Alloc(static_cast<int32_t>((count == 0 ? 1 : count) * sizeof(int32_t)), &block)) return nullptr;
    return static_cast<int32_t*>(block);
}

}  // namespace

bool SolidTopo_List(int32_t entity, int32_t cls, int32_t* count, int32_t** ids)
{
    std::vector<int32_t> parts;
    if (cls == OCC_CLASS_VERTEX && Occ_Class(entity) == OCC_CLASS_EDGE) {
        // An edge always gives two: its start and its end (-1 where there is none).
        int32_t ends[2];
        if (Occ_EdgeVertices(entity, ends) != OCC_OK) return false;
        parts.assign(ends, ends + 2);
    } else if (Occ_PartsOf(entity, cls, &parts) != OCC_OK) {
        return false;
    }
    int32_t* list = NewList(parts.size());
    if (list == nullptr) return false;
    for (size_t i = 0; i < parts.size(); ++i) list[i] = Id(parts[i]);
    *count = static_cast<int32_t>(parts.size());
    *ids = list;
    return true;
}

bool SolidTopo_CurveEndpoints(int32_t edge, int32_t ids[2])
{
    int32_t ends[2];
    if (Occ_EdgeVertices(edge, ends) != OCC_OK || ends[0] == 0 || ends[1] == 0) return false;
    ids[0] = Id(ends[0]);
    if (ids[0] == -1) return false;
    ids[1] = Id(ends[1]);
    return ids[1] != -1;
}

int32_t SolidTopo_BodyUsing(int32_t entity)
{
    const int32_t cls = Occ_Class(entity);
    if (cls != OCC_CLASS_BODY && cls != OCC_CLASS_FACE && cls != OCC_CLASS_EDGE && cls != OCC_CLASS_VERTEX) return -1;
    const int32_t body = Occ_OwningBody(entity);
    return body == 0 ? -1 : Id(body);
}

bool SolidTopo_AttachedFaces(int32_t entity, int32_t* count, uint8_t* twoSided, int32_t** ids)
{
    *twoSided = 1;
    *count = 0;
    std::vector<int32_t> edges, faces;
    size_t capacity = 4;
    const bool isEdge = Occ_Class(entity) == OCC_CLASS_EDGE;
    if (isEdge) {
        edges.push_back(entity);
    } else {
        if (Occ_FaceEdges(entity, &edges) != OCC_OK) return false;
        capacity = 2 * edges.size();
    }
    int32_t* list = NewList(capacity);
    if (list == nullptr) return false;
    int32_t n = 0;
    for (int32_t e : edges) {
        if (Occ_EdgeFaces(e, &faces) != OCC_OK) continue;
        // A seam bounds its one face on both sides.
        if (Occ_EdgeUseCount(e) != 2) *twoSided = 0;
        for (int32_t f : faces) {
            if (!isEdge && f == entity) continue;
            const int32_t id = Id(f);
            bool present = false;
            for (int32_t i = 0; i < n && !present; ++i) present = list[i] == id;
            if (!present && n < static_cast<int32_t>(capacity)) list[n++] = id;
        }
    }
    *count = n;
    *ids = list;
    return true;
}

bool SolidTopo_OrderedFaceCurves(int32_t face, int32_t* loops, int32_t* entries, int32_t** ids)
{
    std::vector<int32_t> faceLoops;
    if (Occ_FaceLoops(face, &faceLoops) != OCC_OK || faceLoops.empty()) return false;
    std::vector<std::vector<int32_t>> runs(faceLoops.size());
    size_t total = 0;
    for (size_t i = 0; i < faceLoops.size(); ++i) {
        std::vector<int32_t> edges;
        std::vector<bool> reversed;
        if (Occ_LoopEdges(faceLoops[i], &edges, &reversed) != OCC_OK || edges.empty()) return false;
        // A pole's edge the program holds no curve of is left out: the loop's curves meet at the
        // pole's vertex, and its ID of -1 would turn into curve 1 where the loop uses it reversed.
        for (size_t k = 0; k < edges.size(); ++k) {
            if (SolidEval_IsUnreportedPole(edges[k])) continue;
            const int32_t id = Id(edges[k]);
            runs[i].push_back(reversed[k] ? -id : id);
        }
        total += runs[i].size() + 1;
    }
    // A loop of nothing but such edges (a pole on its own) bounds nothing the program meshes.
    for (size_t i = runs.size(); i-- > 0;)
        if (runs[i].empty()) {
            runs.erase(runs.begin() + static_cast<std::ptrdiff_t>(i));
            --total;
        }
    if (runs.empty()) return false;
    int32_t* list = NewList(total);
    if (list == nullptr) return false;
    size_t at = 0;
    for (const std::vector<int32_t>& run : runs) {
        for (int32_t id : run) list[at++] = id;
        list[at++] = 0;
    }
    *loops = static_cast<int32_t>(runs.size());
    *entries = static_cast<int32_t>(total);
    *ids = list;
    return true;
}

bool SolidTopo_SmallLoops(int32_t entity, uint8_t innerOnly, double size, int32_t* count, int32_t** loops)
{
    *count = 0;
    if (!std::isfinite(size)) return false;
    std::vector<int32_t> all, edges;
    std::vector<bool> reversed;
    if (Occ_BodyLoops(entity, &all) != OCC_OK) return false;
    int32_t* list = NewList(all.size());
    if (list == nullptr) return false;
    const double limit = 3.141592653589793 * size;
    const double scale = SolidEval_Scale(entity);
    int32_t n = 0;
    for (int32_t loop : all) {
        if (innerOnly != 0 && !Occ_LoopIsInner(loop)) continue;
        double sum = 0.0;
        if (Occ_LoopEdges(loop, &edges, &reversed) == OCC_OK)
            for (size_t k = 0; k < edges.size() && sum < limit; ++k) sum += Occ_EdgeLength(edges[k]) * scale;
        if (sum < limit) list[n++] = loop;
    }
    *count = n;
    if (n == 0) {
        // Nothing small: the caller gets no array to free.
        Solid_Free(list);
        *loops = nullptr;
        return false;
    }
    *loops = list;
    return true;
}

bool SolidTopo_EdgeInternalLoop(int32_t edge, int32_t* loop)
{
    std::vector<int32_t> loops;
    if (Occ_EdgeLoops(edge, &loops) != OCC_OK || loops.size() != 2) return false;
    int32_t holes = 0;
    for (int32_t l : loops)
        if (Occ_LoopIsInner(l)) {
            *loop = l;
            ++holes;
        }
    return holes == 1;
}

bool SolidTopo_LoopFeature(int32_t loop, int32_t capacity, int32_t* ids)
{
    if (capacity < 0 || ids == nullptr || !Occ_LoopIsInner(loop)) return false;
    const int32_t start = Occ_LoopFace(loop);
    if (start == 0) return false;
    int32_t visited[SOLID_FEATURE_LIST] = {}, wave[SOLID_FEATURE_LIST] = {};
    int32_t nVisited = 1, nWave = 0;
    visited[0] = start;
    std::vector<int32_t> frontier = {loop}, edges, edgeLoops, faceLoops;
    std::vector<bool> reversed;
    while (!frontier.empty()) {
        for (int32_t l : frontier) {
            const bool hole = Occ_LoopIsInner(l);
            if (Occ_LoopEdges(l, &edges, &reversed) != OCC_OK) return false;
            for (int32_t e : edges) {
                // The neighbouring use of the edge: the other loop through it (a seam stays in its face).
                if (Occ_EdgeLoops(e, &edgeLoops) != OCC_OK) return false;
                for (int32_t other : edgeLoops) {
                    if (other == l) continue;
                    if (!hole && Occ_LoopIsInner(other)) continue;
                    const int32_t face = Occ_LoopFace(other);
                    if (face == 0 || Ps_ListContains(visited, nVisited, face)) continue;
                    if (!Ps_ListAddUnique(visited, SOLID_FEATURE_LIST, &nVisited, face, 0)) return false;
                    if (!Ps_ListAddUnique(wave, SOLID_FEATURE_LIST, &nWave, face, 0)) return false;
                }
            }
        }
        frontier.clear();
        for (int32_t i = 0; i < nWave; ++i) {
            if (Occ_FaceLoops(wave[i], &faceLoops) != OCC_OK) return false;
            for (int32_t l : faceLoops) {
                frontier.push_back(l);
                if (frontier.size() >= SOLID_FEATURE_LIST) return false;
            }
        }
        nWave = 0;
    }
    // Output: every face of the feature but the one that holds the hole, then its edges.
    int32_t n = 0;
    for (int32_t i = 1; i < nVisited; ++i) {
        if (!Ps_ListAddUnique(ids, capacity, &n, Id(visited[i]), 1)) return false;
        if (Occ_FaceLoops(visited[i], &faceLoops) != OCC_OK) return false;
        for (int32_t l : faceLoops) {
            if (Occ_LoopEdges(l, &edges, &reversed) != OCC_OK) return false;
            for (int32_t e : edges)
                if (!Ps_ListAddUnique(ids, capacity, &n, Id(e), 0)) return false;
        }
    }
    return true;
}
