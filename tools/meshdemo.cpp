// meshdemo: meshes a planar boundary given as a .geo subset (Point, Line, Curve Loop, Plane
// Surface with holes) in a scratch model through the boundary mesher, and writes the mesh as a
// format-2 mesh file, so any planar shape can be meshed without geometry.
//   meshdemo [--decompose] [--quads] [--smooth N] [--distort F] [--model FILE] in.geo out.msh
//   meshdemo --from-model FILE out.msh
//   meshdemo --tet-elements FILE out.msh
// --model keeps the scratch model at FILE (saved) instead of a temporary one; --distort moves every
// interior node by up to F times the mean boundary spacing (a fixed pattern) after meshing;
// --from-model writes the mesh of an existing model; --tet-elements fills the closed shells that the
// model's planar elements form with tetrahedra (Solids from Elements, the run's defaults, a solid
// property made with the first material when there is none), saves the model and writes the
// tetrahedra, so outside shells (an msh2 file through msh2fixture.py and dbtool load) can be
// meshed and judged.
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/settings.h"
#include "core/util/file_input.h"
#include "core/util/file_output.h"
#include "core/util/file_util.h"
#include "mesh/bmesh_driver.h"
#include "mesh/mesh_boundary_options.h"
#include "mesh/mesh_tet_cmd.h"
#include "mesh/mesh_tet_run.h"
#include "platform/proc/process.h"
#include "automation/api_lists.h"
#include "tools/meshdemo/geo_boundary.h"
#include "tools/tetmeshtool/msh_surface.h"
#include "core/db/model_file.h"

namespace {

constexpr int32_t BOUNDARY_NODES = 40;
// A planar boundary is a few thousand points: a larger .geo file is none.
constexpr int64_t MESHDEMO_GEO_MAX = int64_t(64) << 20;

int Usage()
{
    std::fprintf(stderr,
                 "usage: meshdemo [--decompose] [--quads] [--smooth N] [--distort F] [--model FILE] in.geo out.msh\n"
                 "       meshdemo --from-model FILE out.msh\n"
                 "       meshdemo --tet-elements FILE out.msh\n");
    return 2;
}

// The model's nodes (renumbered 1.. in ID order) and elements as a mesh file.
bool WriteModelMesh(const char* path)
{
    std::map<int32_t, int32_t> number;
    std::vector<double> xyz;
    for (int32_t id : Db_Ids(DBT_NODE)) {
        NodeRecord n;
        int32_t key = id;
        if (!Db_Read(key, &n)) continue;
        number[id] = static_cast<int32_t>(number.size()) + 1;
        xyz.insert(xyz.end(), {n.x, n.y, n.z});
    }
    std::vector<int32_t> types, conn;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        if (e.topology == TOPO_TETRA4) {
            types.push_back(4);
            for (int k : {0, 1, 2, 4}) conn.push_back(number[e.node[k]]);
            continue;
        }
        if (e.topology == TOPO_TETRA10) {
            // gmsh's order: corners, then the midsides of 1-2, 2-3, 3-1, 4-1, 4-3, 4-2.
            types.push_back(11);
            for (int k : {0, 1, 2, 4, 8, 9, 10, 12, 14, 13}) conn.push_back(number[e.node[k]]);
            continue;
        }
        if (e.topology != TOPO_TRIA3 && e.topology != TOPO_QUAD4) continue;  // lines and points are not drawn
        const int per = e.topology == TOPO_QUAD4 ? 4 : 3;
        types.push_back(per == 4 ? 3 : 2);
        for (int k = 0; k < per; k++) conn.push_back(number[e.node[k]]);
    }
    std::printf("meshdemo: %zu nodes, %zu elements\n", number.size(), types.size());
    return Msh_WriteMixed(path, static_cast<int32_t>(number.size()), xyz.data(), types, conn);
}

// Solids from Elements over every planar element of the model, then the model saved.
int TetElements(const std::string& modelPath, const char* out)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Open(modelPath.c_str(), &settings)) {
        std::fprintf(stderr, "meshdemo: cannot open model %s\n", modelPath.c_str());
        return 1;
    }
    constexpr int32_t LIST = 1;
    Db_DeleteSet(DBT_SCRIPT_LIST, LIST);
    for (int32_t id : Db_Ids(DBT_ELEMENT)) IdList_Add(DBT_SCRIPT_LIST, LIST, id);
    ModelHeader* h = Db_Header();
    if (h->activeId[DBT_MATERIAL] == 0)
        h->activeId[DBT_MATERIAL] = Db_NextId(0, DBT_MATERIAL, DB_SEEK_AT_OR_AFTER, SET_MAIN, ID_MIN, 1);
    if (!Id_IsValid(h->activeId[DBT_MATERIAL])) h->activeId[DBT_MATERIAL] = 0;
    // The developer tools live one folder below the program and its mesher library.
    char self[4096];
    if (Proc_ProgramPath(self, sizeof self)) {
        std::string folder = std::filesystem::path(self).parent_path().parent_path().string();
        Mesh_SetTetMesherPath((folder + "/libtetmesh.so").c_str());
    }
    const bool meshed = MeshSolidFromEl(LIST, 0) == -1;
    Mesh_FreeMesherLibraries();
    Db_DeleteSet(DBT_SCRIPT_LIST, LIST);
    const bool written = meshed && WriteModelMesh(out);
    ModelDirect_Close(true);
    if (!meshed) std::fprintf(stderr, "meshdemo: the elements were not meshed (see the messages)\n");
    return written ? 0 : 1;
}

bool Put(int32_t type, int32_t set, int32_t id, void* record) { return Db_WriteBytes(type, id, record, 0, set); }

}  // namespace

// A model to open, as the program finds it: "rod" names rod.mod (or rod.MOD).
static std::string FindModel(const char* given)
{
    char found[FILE_MAX_PATH];
    return Model_FindNamed(given, found);
}

static int ProgramMain(int argc, char** argv)
{
    bool decompose = false, quads = false;
    int32_t smooth = 0;
    double distort = 0;
    std::string model, fromModel, tetModel;
    std::vector<std::string> files;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--decompose")) decompose = true;
        else if (!std::strcmp(argv[i], "--quads")) quads = true;
        else if (!std::strcmp(argv[i], "--smooth") && i + 1 < argc) smooth = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--model") && i + 1 < argc) model = argv[++i];
        else if (!std::strcmp(argv[i], "--from-model") && i + 1 < argc) fromModel = FindModel(argv[++i]);
        else if (!std::strcmp(argv[i], "--tet-elements") && i + 1 < argc) tetModel = FindModel(argv[++i]);
        else if (!std::strcmp(argv[i], "--distort") && i + 1 < argc) distort = std::atof(argv[++i]);
        else if (argv[i][0] == '-') return Usage();
        else files.push_back(argv[i]);
    }
    if (!tetModel.empty()) {
        if (files.size() != 1) return Usage();
        return TetElements(tetModel, files[0].c_str());
    }
    if (!fromModel.empty()) {
        if (files.size() != 1) return Usage();
        Db_RegisterAllRecordSizes();
        DbCacheSettings settings;
        if (!ModelDirect_Open(fromModel.c_str(), &settings)) {
            std::fprintf(stderr, "meshdemo: cannot open model %s\n", fromModel.c_str());
            return 1;
        }
        const bool written = WriteModelMesh(files[0].c_str());
        ModelDirect_Close(false);
        return written ? 0 : 1;
    }
    if (files.size() != 2) return Usage();
    std::string geo;
    char why[128] = "";
    if (!File_ReadInput(files[0].c_str(), MESHDEMO_GEO_MAX, true, &geo, why, sizeof why)) {
        std::fprintf(stderr, "meshdemo: cannot read %s: %s\n", files[0].c_str(), File_ReasonWords(why));
        return 1;
    }
    GeoBoundary b;
    std::string error;
    if (!Geo_ReadBoundary(geo.data(), geo.size(), &b, &error)) {
        std::fprintf(stderr, "meshdemo: %s: %s\n", files[0].c_str(), error.c_str());
        return 1;
    }

    const char* tmp = std::getenv("TMPDIR");
    std::string folderName = std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/meshdemo_XXXXXX";
    char* folder = folderName.data();
    if (!mkdtemp(folder)) {
        std::fprintf(stderr, "meshdemo: cannot make a scratch folder in %s: %s\n", tmp ? tmp : "/tmp", std::strerror(errno));
        return 1;
    }
    auto removeScratch = [&] {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    };
    Db_RegisterAllRecordSizes();
    Msg_CreateHistoryFileIn(folder, 2000);
    DbCacheSettings settings;
    // A kept model is made under a temporary name beside its file and renamed over it once saved.
    FileOutput kept;
    if (!model.empty() && !FileOut_Begin(&kept, model.c_str(), FILEOUT_SEEKABLE, nullptr, why, sizeof why)) {
        std::fprintf(stderr, "meshdemo: cannot create model %s: %s\n", model.c_str(), File_ReasonWords(why));
        Msg_CloseHistoryFile();
        removeScratch();
        return 1;
    }
    const std::string path = model.empty() ? std::string(folder) + "/scratch.mod" : kept.written;
    if (!ModelDirect_Create(path.c_str(), &settings)) {
        std::fprintf(stderr, "meshdemo: cannot create a scratch model\n");
        if (!model.empty()) FileOut_Abandon(&kept);
        Msg_CloseHistoryFile();
        removeScratch();
        return 1;
    }
    // Plates unless the model says otherwise.
    if (ModelHeader* h = Db_Header(); h && h->defaultSubKind[DBT_ELEMENT] == 0)
        h->defaultSubKind[DBT_ELEMENT] = ELEM_PLATE;
    int32_t node = 1;
    for (size_t l = 0; l < b.loops.size(); l++)
        for (size_t i = 0; i + 1 < b.loops[l].size(); i += 2) {
            NodeRecord n{};
            n.x = b.loops[l][i];
            n.y = b.loops[l][i + 1];
            BoundaryPointRecord p{};
            p.x = n.x;
            p.y = n.y;
            p.nodeId = node;
            p.boundary = 1;
            p.size = static_cast<float>(b.spacing[l][i / 2]);
            if (!Put(DBT_NODE, SET_MAIN, node, &n) || !IdList_Add(DBT_ID_BITS, BOUNDARY_NODES, node) ||
                !Put(DBT_BOUNDARY_POINT, static_cast<int32_t>(l + 1), static_cast<int32_t>(i / 2 + 1), &p)) {
                std::fprintf(stderr, "meshdemo: the boundary could not be stored\n");
                ModelDirect_Close(false);
                if (!model.empty()) FileOut_Abandon(&kept);
                Msg_CloseHistoryFile();
                removeScratch();
                return 1;
            }
            node++;
        }

    BoundaryRecord boundary{};
    boundary.mappingKind = BND_MAP_PLANAR;
    boundary.planeX[0] = boundary.planeY[1] = boundary.planeNormal[2] = 1;
    BoundaryMeshOptions o{};
    o.maxAspectRatio = 2.0;
    o.quadAngleTolerance = 60;
    o.elementShape = quads ? 4 : 3;
    o.minElementsBetween = 1;
    o.quickCutNodes = 30;
    o.laplacian = 1;
    o.smoothTolerance = 0.001;
    o.smoothIterations = smooth;
    o.fastTri = decompose ? 0 : 1;
    Core_Settings().MeshMem = false;
    const bool ok =
        Mesh_MeshBoundaries(0, &boundary, 1, static_cast<int32_t>(b.loops.size()), BOUNDARY_NODES, &o, false);

    if (ok && distort > 0) {
        // Interior nodes moved by a fixed pattern scaled by the mean boundary spacing.
        double spacing = 0;
        int32_t segments = 0;
        for (const auto& loop : b.loops)
            for (size_t i = 0; i + 1 < loop.size(); i += 2, segments++) {
                const size_t j = (i + 2) % loop.size();
                spacing += std::hypot(loop[j] - loop[i], loop[j + 1] - loop[i + 1]);
            }
        spacing /= segments > 0 ? segments : 1;
        for (int32_t id : Db_Ids(DBT_NODE)) {
            if (IdList_Contains(DBT_ID_BITS, BOUNDARY_NODES, id)) continue;
            NodeRecord n;
            int32_t key = id;
            if (!Db_Read(key, &n)) continue;
            n.x += distort * spacing * std::sin(id * 12.9898);
            n.y += distort * spacing * std::cos(id * 78.233);
            Db_Write(key, &n);
        }
    }
    const bool written = WriteModelMesh(files[1].c_str());
    if (!ok) std::printf("meshdemo: the mesher reported a failure\n");
    bool saved = ModelDirect_Close(!model.empty());
    if (!model.empty()) {
        int32_t err = 0;
        if (!saved) FileOut_Abandon(&kept);
        else if (!FileOut_Finish(&kept, &err)) saved = false;
        if (!saved) std::fprintf(stderr, "meshdemo: saving %s failed: %s\n", model.c_str(), std::strerror(err ? err : EIO));
    }
    Msg_CloseHistoryFile();
    removeScratch();
    return ok && written && saved ? 0 : 1;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
