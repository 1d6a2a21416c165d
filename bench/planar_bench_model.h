// The scratch model of the planar mesher's benchmarks: loops of plane points written as nodes (in
// ID list 40, the boundary nodes) and boundary points (set l + 1 for loop l) of a planar
// boundary, and the triangles the mesher stored read back with their corners' positions.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/settings.h"

constexpr int32_t PLANAR_BENCH_NODE_LIST = 40;

// Creates the model at path with the loops; *boundary is the plane z = 0. False when it cannot.
inline bool PlanarBench_Open(const std::string& path, const std::vector<std::vector<std::pair<double, double>>>& loops,
                             BoundaryRecord* boundary)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(path.c_str(), &settings)) return false;
    int32_t node = 1;
    for (size_t l = 0; l < loops.size(); l++)
        for (size_t i = 0; i < loops[l].size(); i++) {
            NodeRecord n{};
            n.x = loops[l][i].first;
            n.y = loops[l][i].second;
            int32_t id = node;
            Db_Write(id, &n);
            IdList_Add(DBT_ID_BITS, PLANAR_BENCH_NODE_LIST, node);
            BoundaryPointRecord p{};
            p.x = n.x;
            p.y = n.y;
            p.nodeId = node++;
            p.boundary = 1;
            int32_t pos = static_cast<int32_t>(i + 1);
            Db_Write(pos, &p, static_cast<int32_t>(l + 1));
        }
    *boundary = BoundaryRecord{};
    boundary->mappingKind = BND_MAP_PLANAR;
    boundary->planeX[0] = boundary->planeY[1] = boundary->planeNormal[2] = 1;
    return true;
}

// The triangles of the element list: corner positions in p, three indices into p per triangle.
inline void PlanarBench_Triangles(int32_t elementList, std::vector<std::pair<double, double>>* p, std::vector<int>* tri)
{
    std::map<int32_t, int> at;
    for (int32_t id = IdList_Next(DBT_ID_BITS, elementList, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, elementList, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        for (int k = 0; k < 3; k++) {
            auto [it, fresh] = at.emplace(e.node[k], static_cast<int>(p->size()));
            if (fresh) {
                NodeRecord n;
                int32_t nk = e.node[k];
                Db_Read(nk, &n);
                p->push_back({n.x, n.y});
            }
            tri->push_back(it->second);
        }
    }
}
