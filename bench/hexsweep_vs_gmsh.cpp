// The swept hexahedral mesher against gmsh on the same block: an n x n quad base (n = 100 by
// default) and its bounding shell (the top cap and the four sides, n layers high) on a scratch
// model, swept into n^3 bricks by our sweep between element meshes (grid, matching, inner layers,
// element stores and checks, the shell's removal: every database write included), and by gmsh -3
// -nt 1 on a .geo whose recombined transfinite square is extruded with Layers{n} and Recombine;
// gmsh's time is its own "Done meshing 3D (Wall ...)" line. The last line:
// "hexsweep_vs_gmsh ratio=R", our bricks per second over gmsh's.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "bench/gmsh_extrude.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/lists/id_list_records.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/material_record.h"
#include "core/records/node_record.h"
#include "core/records/property_record.h"
#include "mesh/mesh_hex_sweep.h"

namespace {

bool BuildShell(const std::string& dir, int32_t n)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings s;
    s.cacheBlocksPerPage = 16;
    if (!ModelDirect_Create((dir + "/bench.mod").c_str(), &s)) return false;
    MaterialRecord m{};
    m.value[0] = 1, m.value[6] = 0.3;
    int32_t one = 1;
    PropertyRecord solid{};
    solid.material = 1;
    solid.propType = ELEM_SOLID;
    if (!Db_Write(one, &m) || !Db_Write(one, &solid)) return false;
    Db_Header()->activeId[DBT_PROPERTY] = 1;
    const int32_t row = n + 1;
    auto id = [&](int32_t i, int32_t j, int32_t k) { return 1 + i + row * (j + row * k); };
    for (int32_t k = 0; k <= n; k++)
        for (int32_t j = 0; j <= n; j++)
            for (int32_t i = 0; i <= n; i++) {
                if (i != 0 && i != n && j != 0 && j != n && k != 0 && k != n) continue;
                NodeRecord nd{};
                nd.x = i, nd.y = j, nd.z = k;
                int32_t key = id(i, j, k);
                if (!Db_Write(key, &nd)) return false;
            }
    ElementRecord e{};
    e.elemType = ELEM_PLOT_PLANAR, e.topology = TOPO_QUAD4;
    int32_t next = 1;
    auto quad = [&](int32_t a, int32_t b, int32_t c, int32_t d, int32_t set) {
        e.node[0] = a, e.node[1] = b, e.node[2] = c, e.node[3] = d;
        int32_t key = next++;
        return Db_Write(key, &e) && IdList_Add(DBT_ID_BITS, set, key) && IdList_Add(DBT_ID_BITS, 3, key);
    };
    bool ok = true;
    for (int32_t j = 0; ok && j < n; j++)
        for (int32_t i = 0; ok && i < n; i++)
            ok = quad(id(i, j, 0), id(i + 1, j, 0), id(i + 1, j + 1, 0), id(i, j + 1, 0), 1) &&
                 quad(id(i, j, n), id(i + 1, j, n), id(i + 1, j + 1, n), id(i, j + 1, n), 2);
    for (int32_t k = 0; ok && k < n; k++)
        for (int32_t t = 0; ok && t < n; t++)
            ok = quad(id(t, 0, k), id(t + 1, 0, k), id(t + 1, 0, k + 1), id(t, 0, k + 1), 2) &&
                 quad(id(t, n, k), id(t + 1, n, k), id(t + 1, n, k + 1), id(t, n, k + 1), 2) &&
                 quad(id(0, t, k), id(0, t + 1, k), id(0, t + 1, k + 1), id(0, t, k + 1), 2) &&
                 quad(id(n, t, k), id(n, t + 1, k), id(n, t + 1, k + 1), id(n, t, k + 1), 2);
    Db_BuildDirectIndexes();
    return ok;
}

}  // namespace

int main(int argc, char** argv)
{
    const int32_t n = argc > 1 ? std::atoi(argv[1]) : 100;
    char dir[] = "/tmp/hexsweep_bench_XXXXXX";
    if (n < 1 || !mkdtemp(dir) || !Msg_CreateHistoryFileIn(dir, 100) || !BuildShell(dir, n)) {
        std::printf("hexsweep_vs_gmsh: cannot build the model\n");
        return 1;
    }
    HexMeshOptions options;
    Hex_DefaultOptions(&options, 0, false);
    Hex_SetOptions(&options);
    HexSweepGrid g;
    // The stages of the sweep one by one (as the command runs them for a good mesh), each timed.
    std::vector<int32_t> base, bound;
    for (int32_t id = IdList_Next(DBT_ID_BITS, 1, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 1, id))
        base.push_back(id);
    for (int32_t id = IdList_Next(DBT_ID_BITS, 2, -1); Id_IsValid(id); id = IdList_Next(DBT_ID_BITS, 2, id))
        bound.push_back(id);
    double stage[5] = {0, 0, 0, 0, 0};
    auto t = std::chrono::steady_clock::now();
    auto lap = [&](int32_t k) {
        const auto now = std::chrono::steady_clock::now();
        stage[k] = std::chrono::duration<double>(now - t).count();
        t = now;
    };
    bool ok = Hex_BuildSweepGridFromElements(0, base, bound, &g);
    lap(0);
    ok = ok && Hex_CreateLayers(0, &g);
    lap(1);
    if (ok) Hex_SmoothLayers(false, &g);
    lap(2);
    ok = ok && Hex_CheckElements(g);
    lap(3);
    if (ok) Hex_FinishSurfaceElements(0, 3, true);
    lap(4);
    const double ours = stage[0] + stage[1] + stage[2] + stage[3] + stage[4];
    std::printf("stages grid=%.3f layers=%.3f smooth=%.3f check=%.3f finish=%.3f\n", stage[0], stage[1], stage[2],
                stage[3], stage[4]);
    const long bricks = static_cast<long>(g.elements.size());
    ModelDirect_Reset();
    const double gmsh = Bench_GmshExtrudeSquare(dir, n, n);
    std::system((std::string("rm -rf ") + dir).c_str());
    const double cube = static_cast<double>(n) * n * n;
    const double oursRate = ours > 0 ? bricks / ours : 0, gmshRate = gmsh > 0 ? cube / gmsh : 0;
    std::printf("\nhexsweep base=%dx%d layers=%d bricks=%ld ours_s=%.3f gmsh_s=%.3f%s\n", n, n, n, bricks, ours, gmsh,
                ok ? "" : " (sweep failed)");
    std::printf("hexsweep_vs_gmsh ratio=%.2f\n", gmshRate > 0 ? oursRate / gmshRate : 0.0);
    return ok ? 0 : 1;
}
