// The structured block of hexahedra the deck-writing benchmarks write: the model built in the
// database, the same mesh handed to gmsh and written by it (the peer), and the two clocks.
#pragma once
#include <chrono>
#include <cstring>
#include <string>
#include <vector>

#include <gmsh.h>
#include <sys/resource.h>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"

namespace hex_block {

// Processor time of this process (user and system), which the machine's load does not stretch.
inline double Cpu()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           1e-6 * static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
}

inline double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

inline int32_t NodeId(int n, int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); }

inline void Corners(int n, int i, int j, int k, int32_t c[8])
{
    const int32_t v[8] = {
        NodeId(n, i, j, k),     NodeId(n, i + 1, j, k),     NodeId(n, i + 1, j + 1, k),     NodeId(n, i, j + 1, k),
        NodeId(n, i, j, k + 1), NodeId(n, i + 1, j, k + 1), NodeId(n, i + 1, j + 1, k + 1), NodeId(n, i, j + 1, k + 1)};
    std::memcpy(c, v, sizeof v);
}

inline bool BuildModel(const std::string& path, int n)
{
    DbCacheSettings s;
    s.maxCachePages = -50;
    if (!ModelDirect_Create(path.c_str(), &s)) return false;
    PropertyRecord p{};
    p.propType = ELEM_SOLID;
    p.refCount[1] = n * n * n;
    int32_t key = 1;
    if (!Db_Write(key, &p)) return false;
    NodeRecord node{};
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                node.x = 0.01 * i;
                node.y = 0.01 * j;
                node.z = 0.01 * k;
                key = NodeId(n, i, j, k);
                if (!Db_Write(key, &node)) return false;
            }
    ElementRecord e{};
    e.property = 1;
    e.elemType = ELEM_SOLID;
    e.topology = TOPO_BRICK8;
    int32_t id = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                Corners(n, i, j, k, e.node);
                key = ++id;
                if (!Db_Write(key, &e)) return false;
            }
    return true;
}

// gmsh: the block handed over through the API as model "block" (gmsh initialised, quiet).
inline void GmshAddBlock(int n)
{
    gmsh::initialize();
    gmsh::option::setNumber("General.Verbosity", 0);
    gmsh::model::add("block");
    const int volume = gmsh::model::addDiscreteEntity(3);
    std::vector<std::size_t> nodeTags;
    std::vector<double> coords;
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                nodeTags.push_back(static_cast<std::size_t>(NodeId(n, i, j, k)));
                coords.insert(coords.end(), {0.01 * i, 0.01 * j, 0.01 * k});
            }
    gmsh::model::mesh::addNodes(3, volume, nodeTags, coords);
    std::vector<std::size_t> elementTags, elementNodes;
    std::size_t id = 0;
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                int32_t c[8];
                Corners(n, i, j, k, c);
                elementTags.push_back(++id);
                for (int32_t v : c) elementNodes.push_back(static_cast<std::size_t>(v));
            }
    gmsh::model::mesh::addElementsByType(volume, 5, elementTags, elementNodes);
}

// gmsh: the mesh handed over through the API (untimed), then the .inp write timed.
inline double GmshWrite(const std::string& path, int n)
{
    GmshAddBlock(n);
    const double t = Now();
    gmsh::write(path);
    const double seconds = Now() - t;
    gmsh::finalize();
    return seconds;
}

}  // namespace hex_block
