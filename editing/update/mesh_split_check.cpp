// Meshes of one solid that fall apart (editing/update/mesh_split_check.h).
#include "editing/update/mesh_split_check.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "entities/elements/elem_faces.h"

namespace {

bool IsSolidTopology(int32_t topology)
{
    return topology == TOPO_TETRA4 || topology == TOPO_TETRA10 || topology == TOPO_WEDGE6 || topology == TOPO_WEDGE15 ||
           topology == TOPO_BRICK8 || topology == TOPO_BRICK20 || topology == TOPO_PYRAMID;
}

int32_t Root(std::vector<int32_t>& parent, int32_t i)
{
    while (parent[static_cast<size_t>(i)] != i) {
        parent[static_cast<size_t>(i)] = parent[static_cast<size_t>(parent[static_cast<size_t>(i)])];
        i = parent[static_cast<size_t>(i)];
    }
    return i;
}

bool NodeAt(int32_t id, std::array<double, 3>* p)
{
    NodeRecord n;
    int32_t key = id;
    if (id <= 0 || !Db_Read(key, &n)) return false;
    *p = {n.x, n.y, n.z};
    return std::isfinite(n.x) && std::isfinite(n.y) && std::isfinite(n.z);  // a damaged file's are passed over
}

// One solid element as its corners' faces: a node lies inside it when it lies on the inner side
// of every face's plane by more than a small part of the element's size.
struct OverElement {
    std::vector<std::array<double, 4>> planes;  // unit normal pointing in, and offset
    std::set<int32_t> nodes;  // all its nodes, midside ones too
    double box[6];
};

bool MakeOverElement(const ElementRecord& e, OverElement* out)
{
    int32_t count = 0;
    bool midside = false;
    const ElemFaceEntry* table = Elem_FaceTable(e.topology, &count, &midside);
    if (table == nullptr) return false;
    std::map<int32_t, std::array<double, 3>> at;
    for (int32_t f = 0; f < count; f++) {
        if (table[f].kind != ELEM_FACE_PLAIN) continue;
        for (int c = 0; c < (table[f].triangle ? 3 : 4); c++) {
            const int32_t node = e.node[table[f].slot[c]];
            std::array<double, 3> p;
            if (at.count(node) == 0 && !NodeAt(node, &p)) return false;
            at.emplace(node, p);
        }
    }
    if (at.size() < 4) return false;
    for (int32_t node : e.node)
        if (node > 0) out->nodes.insert(node);  // midside nodes too: they are the mesh's as well
    std::array<double, 3> mid = {0, 0, 0};
    for (int d = 0; d < 6; d++) out->box[d] = d < 3 ? 1e300 : -1e300;
    for (const auto& [node, p] : at) {
        out->nodes.insert(node);
        for (int d = 0; d < 3; d++) {
            mid[d] += p[d] / static_cast<double>(at.size());
            out->box[d] = std::min(out->box[d], p[d]);
            out->box[d + 3] = std::max(out->box[d + 3], p[d]);
        }
    }
    const double size = std::hypot(out->box[3] - out->box[0], out->box[4] - out->box[1], out->box[5] - out->box[2]);
    if (size <= 0) return false;
    for (int32_t f = 0; f < count; f++) {
        if (table[f].kind != ELEM_FACE_PLAIN) continue;
        const int corners = table[f].triangle ? 3 : 4;
        // A four-cornered face as the two triangles of each diagonal: a warped face bounds the
        // element by the inner of them.
        for (int t = 0; t < (corners == 3 ? 1 : 4); t++) {
            const std::array<double, 3>& a = at[e.node[table[f].slot[t % corners]]];
            const std::array<double, 3>& b = at[e.node[table[f].slot[(t + 1) % corners]]];
            const std::array<double, 3>& c = at[e.node[table[f].slot[(t + 2) % corners]]];
            std::array<double, 4> n = {(b[1] - a[1]) * (c[2] - a[2]) - (b[2] - a[2]) * (c[1] - a[1]),
                                       (b[2] - a[2]) * (c[0] - a[0]) - (b[0] - a[0]) * (c[2] - a[2]),
                                       (b[0] - a[0]) * (c[1] - a[1]) - (b[1] - a[1]) * (c[0] - a[0]), 0};
            const double l = std::hypot(n[0], n[1], n[2]);
            if (l <= 1e-12 * size * size) continue;
            for (int d = 0; d < 3; d++) n[d] /= l;
            n[3] = -(n[0] * a[0] + n[1] * a[1] + n[2] * a[2]);
            const double side = n[0] * mid[0] + n[1] * mid[1] + n[2] * mid[2] + n[3];
            if (std::fabs(side) < 1e-9 * size) continue;
            if (side < 0)
                for (double& v : n) v = -v;
            // Inside by more than a hundredth of the element's size.
            n[3] -= 0.01 * size;
            out->planes.push_back(n);
        }
    }
    return !out->planes.empty();
}

bool Inside(const OverElement& e, const std::array<double, 3>& p)
{
    for (const auto& n : e.planes)
        if (n[0] * p[0] + n[1] * p[1] + n[2] * p[2] + n[3] <= 0) return false;
    return true;
}

// The nodes of one geometry's solid elements that lie inside another of its elements: a mesh
// laid over another, even where the two share a few nodes.
int32_t NodesInsideOtherElements(const std::vector<int32_t>& elements)
{
    std::vector<OverElement> all;
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300}, sizes = 0;
    for (int32_t id : elements) {
        ElementRecord e;
        int32_t key = id;
        OverElement o;
        if (!Db_Read(key, &e) || !MakeOverElement(e, &o)) continue;
        for (int d = 0; d < 3; d++) lo[d] = std::min(lo[d], o.box[d]), hi[d] = std::max(hi[d], o.box[d + 3]);
        sizes += std::cbrt(std::max(1e-300, (o.box[3] - o.box[0]) * (o.box[4] - o.box[1]) * (o.box[5] - o.box[2])));
        all.push_back(std::move(o));
    }
    if (all.size() < 2) return 0;
    // Elements binned by their boxes in cells about an element wide.
    const double cell = std::max(sizes / static_cast<double>(all.size()), 1e-9 * std::hypot(hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]));
    const auto index = [&](double v, int d) {
        return static_cast<int64_t>(std::floor((v - lo[d]) / cell));
    };
    std::map<std::array<int64_t, 3>, std::vector<size_t>> cells;
    for (size_t i = 0; i < all.size(); i++) {
        int64_t a[3], b[3];
        for (int d = 0; d < 3; d++) a[d] = index(all[i].box[d], d), b[d] = index(all[i].box[d + 3], d);
        if ((b[0] - a[0] + 1) * (b[1] - a[1] + 1) * (b[2] - a[2] + 1) > 4096) continue;  // a sliver across the part
        for (int64_t x = a[0]; x <= b[0]; x++)
            for (int64_t y = a[1]; y <= b[1]; y++)
                for (int64_t z = a[2]; z <= b[2]; z++) cells[{x, y, z}].push_back(i);
    }
    std::set<int32_t> nodes;
    for (const OverElement& o : all) nodes.insert(o.nodes.begin(), o.nodes.end());
    int32_t inside = 0;
    for (int32_t node : nodes) {
        std::array<double, 3> p;
        if (!NodeAt(node, &p)) continue;
        const auto found = cells.find({index(p[0], 0), index(p[1], 1), index(p[2], 2)});
        if (found == cells.end()) continue;
        for (size_t i : found->second)
            if (all[i].nodes.count(node) == 0 && Inside(all[i], p)) {
                inside++;
                break;
            }
    }
    return inside;
}

}  // namespace

int32_t Model_FindSplitSolidMeshes(std::vector<std::string>* problems)
{
    // The solid elements of each geometry, joined through every node they share.
    std::vector<int32_t> parent, geometry, ids;
    std::unordered_map<int32_t, int32_t> firstAt;  // node ID: the first element that uses it
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.attachTo <= 0 || !IsSolidTopology(e.topology)) continue;
        const int32_t at = static_cast<int32_t>(parent.size());
        parent.push_back(at);
        geometry.push_back(e.attachTo);
        ids.push_back(id);
        for (int32_t node : e.node) {
            if (node <= 0) continue;
            const auto seen = firstAt.emplace(node, at);
            if (seen.second) continue;
            const int32_t a = Root(parent, seen.first->second), b = Root(parent, at);
            if (a != b) parent[static_cast<size_t>(b)] = a;
        }
    }
    // Per geometry: its elements and the groups they fall into.
    struct Count {
        int32_t elements = 0;
        std::map<int32_t, int32_t> groups;  // root: elements
        std::vector<int32_t> ids;
    };
    std::map<int32_t, Count> counts;
    for (size_t i = 0; i < parent.size(); i++) {
        Count& c = counts[geometry[i]];
        c.elements++;
        c.ids.push_back(ids[i]);
        c.groups[Root(parent, static_cast<int32_t>(i))]++;
    }
    int32_t found = 0;
    for (const auto& [id, c] : counts) {
        const bool solid = Db_RecordExists(DBT_SOLID, SET_MAIN, id), volume = Db_RecordExists(DBT_VOLUME, SET_MAIN, id);
        if (solid == volume) continue;  // both (which one is unknown) or neither (no geometry to hold together)
        char line[240];
        if (c.groups.size() < 2) {
            // One connected mesh may still be two laid over each other that share a few nodes.
            const int32_t inside = NodesInsideOtherElements(c.ids);
            if (inside == 0) continue;
            found++;
            if (problems == nullptr) continue;
            std::snprintf(line, sizeof line,
                          "%s %d: %d node(s) of its %d elements lie inside other elements of it (meshes laid over "
                          "each other: a mesh made again over it)",
                          solid ? "Solid" : "Volume", static_cast<int>(id), static_cast<int>(inside),
                          static_cast<int>(c.elements));
            problems->push_back(line);
            continue;
        }
        found++;
        if (problems == nullptr) continue;
        std::snprintf(line, sizeof line,
                      "%s %d: its %d elements form %d meshes that share no node (a mesh made again over it, or "
                      "parts that do not connect)",
                      solid ? "Solid" : "Volume", static_cast<int>(id), static_cast<int>(c.elements),
                      static_cast<int>(c.groups.size()));
        problems->push_back(line);
    }
    return found;
}
