// Working lists of the expansion of loads on geometry: element faces found on a geometry, nodal
// weights with their arc-length keys, and the midside nodes of parabolic elements. They live in
// memory for one call (doubles throughout, so shares sum to the applied total) and never reach
// the model file.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <unordered_set>
#include <vector>

// One element face (or planar edge) on the geometry.
struct ExpandFace {
    int32_t element;
    int32_t face;
    int32_t mark;
};

// One node's share: its arc length on a curve (unused on surfaces) and its weight.
struct ExpandShare {
    int32_t node;
    double key;
    double weight;
};

struct ExpandShareList {
    std::vector<ExpandShare> entries;
    bool byNode = true;          // entries in ascending node order (until sorted by their keys)
    std::vector<int32_t> dense;  // entry index + 1 of node first + k (0 none), when the IDs lie close
    int32_t first = 0;

    void Reset(const std::vector<int32_t>& ascendingNodes)
    {
        entries.clear();
        dense.clear();
        entries.reserve(ascendingNodes.size());
        for (int32_t n : ascendingNodes) entries.push_back({n, 0.0, 0.0});
        byNode = true;
        if (entries.empty()) return;
        first = entries.front().node;
        const int64_t span = static_cast<int64_t>(entries.back().node) - first + 1;
        if (span > 8 * static_cast<int64_t>(entries.size()) + 1024) return;  // sparse IDs: binary search
        dense.assign(static_cast<size_t>(span), 0);
        for (size_t i = 0; i < entries.size(); ++i)
            dense[static_cast<size_t>(entries[i].node - first)] = static_cast<int32_t>(i + 1);
    }
    // The node's entry while the entries are in node order; null when it has none.
    ExpandShare* Find(int32_t node)
    {
        if (!byNode) return nullptr;
        if (!dense.empty()) {
            const int64_t k = static_cast<int64_t>(node) - first;
            if (k < 0 || k >= static_cast<int64_t>(dense.size()) || dense[static_cast<size_t>(k)] == 0) return nullptr;
            return &entries[static_cast<size_t>(dense[static_cast<size_t>(k)] - 1)];
        }
        auto it = std::lower_bound(entries.begin(), entries.end(), node,
                                   [](const ExpandShare& e, int32_t n) { return e.node < n; });
        return it != entries.end() && it->node == node ? &*it : nullptr;
    }
};

using ExpandNodeSet = std::unordered_set<int32_t>;

// The members of a geometry's link list (nodes of the geometry and, with descend, of its
// boundary) in ascending ID; false when the geometry has no link list.
bool Expand_GeometryNodes(int32_t geomType, int32_t geomId, bool descend, std::vector<int32_t>* nodes);
// Element faces lying on the geometry (edges of planar elements on a curve), as the link lists
// find them; planarFace is the planar elements' face (1 front, 2 back) taken on surfaces.
bool Expand_GeometryFaces(int32_t geomType, int32_t geomId, bool planar, bool solids, int32_t planarFace,
                          std::vector<ExpandFace>* faces);
// Elements attached to the geometry: planar elements with an edge on a curve, solids with a face
// on a surface, and any element all of whose nodes lie on the geometry.
bool Expand_GeometryElements(int32_t geomType, int32_t geomId, std::vector<int32_t>* elements);

// IDs of the records of the type in the set, ascending.
std::vector<int32_t> Expand_RecordIds(int32_t type, int32_t set);

// Installs the element-face lookup that the geometry link lists use to find faces and edges on a
// geometry. Linking the loads installs it at start in every program; tests that reset the lists
// install it again as they need it.
void Expand_InstallFaceLookup();
