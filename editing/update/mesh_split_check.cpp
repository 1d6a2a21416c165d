// Meshes of one solid that fall apart (editing/update/mesh_split_check.h).
#include "editing/update/mesh_split_check.h"

#include <cstdio>
#include <map>
#include <unordered_map>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/records/element_record.h"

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

}  // namespace

int32_t Model_FindSplitSolidMeshes(std::vector<std::string>* problems)
{
    // The solid elements of each geometry, joined through every node they share.
    std::vector<int32_t> parent, geometry;
    std::unordered_map<int32_t, int32_t> firstAt;  // node ID: the first element that uses it
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.attachTo <= 0 || !IsSolidTopology(e.topology)) continue;
        const int32_t at = static_cast<int32_t>(parent.size());
        parent.push_back(at);
        geometry.push_back(e.attachTo);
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
    };
    std::map<int32_t, Count> counts;
    for (size_t i = 0; i < parent.size(); i++) {
        Count& c = counts[geometry[i]];
        c.elements++;
        c.groups[Root(parent, static_cast<int32_t>(i))]++;
    }
    int32_t found = 0;
    for (const auto& [id, c] : counts) {
        if (c.groups.size() < 2) continue;
        const bool solid = Db_RecordExists(DBT_SOLID, SET_MAIN, id), volume = Db_RecordExists(DBT_VOLUME, SET_MAIN, id);
        if (solid == volume) continue;  // both (which one is unknown) or neither (no geometry to hold together)
        found++;
        if (problems == nullptr) continue;
        char line[200];
        std::snprintf(line, sizeof line,
                      "%s %d: its %d elements form %d meshes that share no node (a mesh made again over it, or "
                      "parts that do not connect)",
                      solid ? "Solid" : "Volume", static_cast<int>(id), static_cast<int>(c.elements),
                      static_cast<int>(c.groups.size()));
        problems->push_back(line);
    }
    return found;
}
