// Extruding a quadrangle mesh into bricks against gmsh on the same mesh: n x n Quad4 elements
// (n = 316 by default, about 100k) swept in 10 layers along Z into Brick8 elements, by our layer
// sweep on a scratch model (node layers with their ID maps, then the elements with their checks
// and stores) and by gmsh -3 on a .geo whose recombined transfinite square is extruded with
// Layers{10} and Recombine. gmsh's time is its own "Done meshing 3D (Wall ...)" line. The last
// line: "extrude quads=Q bricks=B ours_s=A gmsh_s=G ratio=G/A".
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/gmsh_extrude.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "editing/copy/extr_layers.h"

namespace {

constexpr int32_t LAYERS = 10;

bool BuildPlate(const std::string& dir, int32_t n)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    s.cacheBlocksPerPage = 16;
    if (!ModelDirect_Create((dir + "/bench.mod").c_str(), &s)) return false;
    MaterialRecord m{};
    m.value[0] = 1, m.value[6] = 0.3;
    int32_t one = 1, two = 2;
    PropertyRecord plate{}, solid{};
    plate.material = solid.material = 1;
    plate.propType = ELEM_PLATE, solid.propType = ELEM_SOLID;
    if (!Db_Write(one, &m) || !Db_Write(one, &plate) || !Db_Write(two, &solid)) return false;
    const int32_t row = n + 1;
    for (int32_t j = 0; j <= n; ++j)
        for (int32_t i = 0; i <= n; ++i) {
            NodeRecord nd{};
            nd.x = i, nd.y = j;
            int32_t id = 1 + i + row * j;
            if (!Db_Write(id, &nd)) return false;
        }
    ElementRecord e{};
    e.elemType = ELEM_PLATE, e.topology = TOPO_QUAD4, e.property = 1;
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i) {
            const int32_t a = 1 + i + row * j;
            e.node[0] = a, e.node[1] = a + 1, e.node[2] = a + 1 + row, e.node[3] = a + row;
            int32_t id = 1 + i + n * j;
            if (!Db_Write(id, &e)) return false;
        }
    Db_BuildDirectIndexes();
    return IdList_AddAllOfType(DBT_ID_BITS, 1, DBT_ELEMENT) && IdList_AddAllOfType(DBT_ID_BITS, 2, DBT_NODE);
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t n = argc > 1 ? std::atoi(argv[1]) : 316;
    char dir[] = "/tmp/extrude_bench_XXXXXX";
    if (!mkdtemp(dir) || !Msg_CreateHistoryFileIn(dir, 100) || !BuildPlate(dir, n)) {
        std::printf("extrude: cannot build the model\n");
        return 1;
    }
    const double base[3] = {0, 0, 0}, z[3] = {0, 0, 1};
    const auto t0 = std::chrono::steady_clock::now();
    const bool ok = Extr_CopyLayers(false, 2, base, z, LAYERS, 0, 0, LAYERS, false) &&
                    Extr_MakeElementLayers(false, false, 3, DBT_ID_BITS, 1, false, LAYERS, 2);
    const double ours = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    long bricks = 0;
    bricks += Db_CountRecords(DBT_ELEMENT);
    bricks -= static_cast<long>(n) * n;
    ModelDirect_Reset();
    const double gmsh = Bench_GmshExtrudeSquare(dir, n, LAYERS);
    std::system((std::string("rm -rf ") + dir).c_str());
    std::printf("\nextrude quads=%ld bricks=%ld ours_s=%.3f gmsh_s=%.3f ratio=%.2f%s\n", static_cast<long>(n) * n,
                bricks, ours, gmsh, gmsh > 0 && ours > 0 ? gmsh / ours : 0.0, ok ? "" : " (sweep failed)");
    return ok ? 0 : 1;
}
