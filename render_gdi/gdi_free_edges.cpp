// Free edges and faces of an element list: each edge (corner pair) or face (its sorted corner
// nodes) is counted over the list, and those used once are written to the table.
#include "render_gdi/gdi_free_edges.h"

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/free_edge_record.h"
#include "entities/elements/elem_faces.h"
#include "views/view_caches.h"

namespace {

bool ReadElement(int32_t id, ElementRecord* e)
{
    int32_t key = id;
    return Db_AccessRecord(DB_OP_READ, DBT_ELEMENT, DB_SEEK_NONE, SET_MAIN, &key, e, sizeof *e);
}

bool IsSolid(int32_t topology)
{
    return topology == TOPO_TETRA4 || topology == TOPO_TETRA10 || topology == TOPO_WEDGE6 ||
           topology == TOPO_WEDGE15 || topology == TOPO_BRICK8 || topology == TOPO_BRICK20;
}

}  // namespace

int32_t Gdi_BuildFreeEdges(int32_t elementList, int32_t tableSet)
{
    // Edge (low node, high node) -> uses, first element.
    std::map<std::pair<int32_t, int32_t>, std::pair<int32_t, int32_t>> edges;
    std::vector<std::pair<int32_t, int32_t>> order;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!ReadElement(id, &e) || IsSolid(e.topology)) continue;
        int32_t count = 0;
        const ElemEdgeEntry* table = Elem_EdgeTable(e.topology, &count);
        for (int32_t k = 0; table && k < count; k++) {
            const int32_t a = e.node[table[k].a], b = e.node[table[k].b];
            if (a == 0 || b == 0 || a == b) continue;
            const std::pair<int32_t, int32_t> key{std::min(a, b), std::max(a, b)};
            auto [it, fresh] = edges.try_emplace(key, 0, id);
            if (fresh) order.push_back({a, b});
            it->second.first++;
        }
    }
    int32_t written = 0;
    for (const auto& ab : order) {
        const auto& use = edges[{std::min(ab.first, ab.second), std::max(ab.first, ab.second)}];
        if (use.first != 1) continue;
        FreeEdgeRecord r{{ab.first, ab.second}, use.second};
        int32_t key = ++written;
        if (!Db_AccessRecord(DB_OP_WRITE, DBT_FREE_EDGE, DB_SEEK_NONE, tableSet, &key, &r, sizeof r)) return -1;
    }
    return written;
}

int32_t Gdi_BuildFreeFaces(int32_t elementList, int32_t tableSet)
{
    std::map<std::vector<int32_t>, std::pair<int32_t, FreeFaceRecord>> faces;
    std::vector<std::vector<int32_t>> order;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        if (!ReadElement(id, &e) || !IsSolid(e.topology)) continue;
        int32_t count = 0;
        bool midside = false;
        const ElemFaceEntry* table = Elem_FaceTable(e.topology, &count, &midside);
        for (int32_t f = 0; table && f < count; f++) {
            std::vector<int32_t> key;
            const int32_t corners = table[f].triangle ? 3 : 4;
            for (int32_t c = 0; c < corners && c < table[f].count; c++) key.push_back(e.node[table[f].slot[c]]);
            std::sort(key.begin(), key.end());
            auto [it, fresh] = faces.try_emplace(key, 0, FreeFaceRecord{id, static_cast<int16_t>(f + 1), 0});
            if (fresh) order.push_back(key);
            it->second.first++;
        }
    }
    int32_t written = 0;
    for (const auto& key : order) {
        const auto& use = faces[key];
        if (use.first != 1) continue;
        FreeFaceRecord r = use.second;
        int32_t id = ++written;
        if (!Db_AccessRecord(DB_OP_WRITE, DBT_FREE_FACE, DB_SEEK_NONE, tableSet, &id, &r, sizeof r)) return -1;
    }
    return written;
}
