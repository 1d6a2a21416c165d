// Fuzz target: the mesher's result as the store step receives it (counts, coordinates and node
// numbers taken from the input) over a four-node shell in a new model. A result is stored whole,
// with every element naming nodes that exist, or refused with nothing of it left in the model.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "mesh/mesh_tet_options.h"
#include "mesh/mesh_tet_run.h"
#include "platform/cfb/cfb.h"

namespace {

// Each run builds the same closed shell of four triangles, derives the surface arrays from it and
// passes them to the store step with a mesh decoded from the input. The shell's elements and ID
// list must exist before the triangulation is built. Afterwards ctx.failed chooses which promise
// is checked, and a broken one aborts so that the fuzzer keeps the input.
char g_path[64];
constexpr int32_t SHELL = 3, MAX_EXTRA_NODES = 16, MAX_TETS = 24;

int32_t Count(int32_t type) { return Db_CountRecords(type); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    Msg_SetConsoleEcho(false);
    std::snprintf(g_path, sizeof g_path, "/tmp/tarko_fuzz_tet_%d.mod", static_cast<int>(getpid()));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Four bytes are read unconditionally below; even the largest counts use no more than 167
    // bytes in all.
    if (size < 4 || size > 4096) return 0;
    ModelDirect_Reset();
    Cfb_Reset();
    IdList_Reset();
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create(g_path, &settings)) return 0;
    const double corner[4][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    // Corners run so that right-hand normals point outwards: 1, 3, 2 gives (0, 0, -1) on the base.
    const int32_t faces[4][3] = {{1, 3, 2}, {1, 2, 4}, {2, 3, 4}, {1, 4, 3}};
    // Element 10 names nodes 2 and 3 before they are written; all four exist once the loop ends.
    for (int32_t i = 0; i < 4; i++) {
        NodeRecord n{};
        n.x = corner[i][0], n.y = corner[i][1], n.z = corner[i][2];
        int32_t id = i + 1;
        Db_Write(id, &n);
        ElementRecord e{};
        e.elemType = ELEM_PLOT_PLANAR;
        e.topology = TOPO_TRIA3;
        for (int k = 0; k < 3; k++) e.node[k] = faces[i][k];
        id = 10 + i;
        Db_Write(id, &e);
        IdList_Add(DBT_ID_BITS, SHELL, id);
    }
    TetMeshOptions options;
    Mesh_InitTetOptions(&options, 0, true, false);
    options.midsideNodes = data[0] & 1;
    Mesh_SetTetOptions(&options);
    TetShellArrays arrays;
    // The shell is fixed, so a failure here is never the input's doing.
    if (!Mesh_BuildSurfaceTriangulation(0, SHELL, options.midsideNodes, &arrays)) std::abort();
    // Counts from the input, kept small (negative and oversized values included).
    const int32_t input = static_cast<int8_t>(data[1]) % 8;
    // The remainder keeps the sign, giving -21 to 21, one past the 20 nodes allowed for; byte 0xFD
    // gives -3.
    const int32_t nodes = static_cast<int8_t>(data[2]) % (4 + MAX_EXTRA_NODES + 2);
    const int32_t tets = static_cast<int8_t>(data[3]) % (MAX_TETS + 2);
    size_t pos = 4;
    // Reads 0 once the input runs out, so short inputs still fill both arrays.
    auto byte = [&]() -> uint8_t { return pos < size ? data[pos++] : 0; };
    // Sized exactly to a positive count; zero or negative counts still get one entry, so the
    // pointer is usable.
    std::vector<float> xyz(3 * static_cast<size_t>(nodes > 0 ? nodes : 1));
    for (float& v : xyz) v = static_cast<float>(static_cast<int8_t>(byte())) / 16.0f;
    std::vector<int32_t> tetNodes(4 * static_cast<size_t>(tets > 0 ? tets : 1));
    // Gives -23 to 23, so zero, negative and nonexistent node numbers all occur.
    for (int32_t& v : tetNodes) v = static_cast<int8_t>(byte()) % (MAX_EXTRA_NODES + 8);
    // Taken after the setup, so that only the store step can change them.
    const int32_t nodesBefore = Count(DBT_NODE), elementsBefore = Count(DBT_ELEMENT);
    TetStoreContext ctx;
    ctx.arrays = &arrays;
    Mesh_StoreTetMesh(input, nodes, tets, xyz.data(), tetNodes.data(), arrays.triangleCount, &ctx);
    if (ctx.failed) {
        if (Count(DBT_NODE) != nodesBefore || Count(DBT_ELEMENT) != elementsBefore) std::abort();
    } else {
        for (int32_t id : Db_Ids(DBT_ELEMENT)) {
            ElementRecord e;
            int32_t key = id;
            if (!Db_Read(key, &e)) std::abort();
            // A zero marks an unused slot and is skipped.
            for (int32_t n : e.node)
                if (n != 0 && !Db_RecordExists(DBT_NODE, SET_MAIN, n)) std::abort();
        }
    }
    Mesh_FreeSurfaceTriangulation(&arrays);
    ModelDirect_Close(false);
    unlink(g_path);
    return 0;
}
