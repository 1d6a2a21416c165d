// geomtool: samples the geometry of a model file as gmsh meshes and tests boundary points.
//   geomtool sample M curves N OUT.msh        N line elements along every curve (edges of solids
//                                             on the solid engine's geometry)
//   geomtool sample M surface ID N OUT.msh    an N x N quadrilateral grid of evaluated points, of
//                                             which only those on the face are kept (a face of a
//                                             solid inside its loops, on the solid engine's
//                                             geometry; a bounded plane inside its boundary)
//   geomtool sample M volume ID N OUT.msh     an N x N x N hexahedral grid of evaluated points
//   geomtool inside M boundary ID U V         1 when normalised (U, V) lies inside the boundary, else 0
// The solids of the model are loaded into their engine (its library beside the program, or in
// the folder above a program kept in a tools folder of its own). A sample that would write
// nothing writes no file and ends 1.
#include <array>
#include <cerrno>
#include <cmath>
#include <map>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/function_record.h"
#include "core/records/surface_record.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "geometry/surf_definition.h"
#include "geometry/vol_definition.h"
#include "platform/lib/library.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/solid_bodies.h"
#include "tools/tetmeshtool/msh_surface.h"
#include "core/db/model_file.h"
#include "core/util/file_util.h"

namespace {

constexpr int32_t MAX_DIVISIONS = 1000;
constexpr int32_t GMSH_LINE = 1, GMSH_QUAD = 3, GMSH_HEX = 5;

int Usage()
{
    std::fprintf(stderr, "usage: geomtool sample MODEL curves N OUT.msh\n"
                         "       geomtool sample MODEL surface|volume ID N OUT.msh\n"
                         "       geomtool inside MODEL boundary ID U V\n");
    return 2;
}

bool ParseInt(const char* text, int32_t lo, int32_t hi, int32_t* out)
{
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(text, &end, 10);
    if (errno != 0 || end == text || *end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int32_t>(v);
    return true;
}

bool ParseReal(const char* text, double* out)
{
    char* end = nullptr;
    *out = std::strtod(text, &end);
    return end != text && *end == '\0';
}

// The folder of the engine libraries: the program's own, else the one above it; false when
// neither holds them.
bool FindEngineFolder(std::string* folder)
{
    char path[4096];
    if (!Lib_PathBesideProgram("libparaengine.so", path, sizeof path)) return false;
    std::string dir = path;
    for (int up = 0; up < 2; up++) {
        const size_t slash = dir.rfind('/');
        if (slash == std::string::npos || slash == 0) return false;
        dir.resize(slash);
        if (std::FILE* probe = std::fopen((dir + "/libparaengine.so").c_str(), "rb")) {
            std::fclose(probe);
            *folder = dir;
            return true;
        }
    }
    return false;
}

// The model's solids loaded into their engines, so that their faces and edges evaluate on the
// engine's geometry; false (said) when any cannot be.
bool LoadSolids()
{
    if (Db_CountRecords(DBT_SOLID) == 0) return true;
    std::string folder;
    if (!FindEngineFolder(&folder)) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "the solid engine's library is not beside the program");
        return false;
    }
    Kernel_SetLibraryFolder(folder.c_str());
    if (!Kernel_LoadAllBodies()) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "the solids of the model cannot be loaded into their engine");
        return false;
    }
    return true;
}

bool Open(const char* given, bool solids)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    char found[FILE_MAX_PATH];  // "rod" opens rod.mod (or rod.MOD), as the program finds it
    const char* path = Model_FindNamed(given, found);
    if (!ModelDirect_Open(path, &settings)) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "cannot open model %s", path);
        return false;
    }
    if (!Spline_AllocWorkArrays()) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "out of memory");
        return false;
    }
    return !solids || LoadSolids();
}

int Write(const char* out, const std::vector<double>& xyz, int32_t type, int32_t per, const std::vector<int32_t>& conn)
{
    if (!Msh_WriteElements(out, static_cast<int32_t>(xyz.size() / 3), xyz.data(), type, per,
                           static_cast<int32_t>(conn.size() / per), conn.data())) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "cannot write %s", out);
        return 1;
    }
    return 0;
}

int SampleCurves(int32_t n, const char* out)
{
    std::vector<double> xyz;
    std::vector<int32_t> conn;
    // Curves that meet share their end nodes (gmsh refuses coincident nodes).
    std::map<std::array<long long, 3>, int32_t> nodes;
    const auto node = [&](const double p[3]) {
        const std::array<long long, 3> key = {std::llround(p[0] * 1e9), std::llround(p[1] * 1e9),
                                              std::llround(p[2] * 1e9)};
        auto it = nodes.find(key);
        if (it != nodes.end()) return it->second;
        xyz.insert(xyz.end(), p, p + 3);
        const int32_t number = static_cast<int32_t>(xyz.size() / 3);
        nodes.emplace(key, number);
        return number;
    };
    // Edges of solids evaluate on the engine's geometry, the other curves on their own.
    for (int32_t id : Db_Ids(DBT_CURVE)) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        int32_t previous = 0;
        for (int32_t i = 0; i <= n; i++) {
            double p[3];
            if (!Curve_EvalPoint(&c, &b, static_cast<double>(i) / n, p)) {
                Msg_ToolLine(MSGC_ERROR, "geomtool", "curve %d cannot be evaluated", id);
                return 1;
            }
            const int32_t current = node(p);
            if (i > 0) conn.insert(conn.end(), {previous, current});
            previous = current;
        }
    }
    if (conn.empty()) {
        Msg_ToolLine(MSGC_REFUSAL, "geomtool", "the model holds no curve to sample: %s not written", out);
        return 1;
    }
    return Write(out, xyz, GMSH_LINE, 2, conn);
}

int SampleSurface(int32_t id, int32_t n, const char* out)
{
    SurfaceRecord s;
    int32_t key = id;
    SurfaceDefinition* d = nullptr;
    if (!Db_Read(key, &s) || !Surf_LoadDefinition(nullptr, id, &s, &d, false, false, false)) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "surface %d cannot be loaded", id);
        return 1;
    }
    std::vector<double> uv, xyz;
    for (int32_t j = 0; j <= n; j++)
        for (int32_t i = 0; i <= n; i++) {
            uv.push_back(static_cast<double>(i) / n);
            uv.push_back(static_cast<double>(j) / n);
            double p[3];
            Surf_EvalDefinition(d, true, static_cast<double>(i) / n, static_cast<double>(j) / n, p);
            xyz.insert(xyz.end(), p, p + 3);
        }
    const int32_t count = (n + 1) * (n + 1);
    // Only points on the face: a solid's face keeps the (u, v) inside its loops (its engine tells),
    // a bounded plane the points inside its boundary; the parameter box around a trimmed face is no
    // part of it.
    std::vector<uint8_t> inside(static_cast<size_t>(count), 1);
    bool known = true;
    if (s.kind == SURF_SOLID_FACE) {
        typedef bool (*FaceContainmentFn)(int32_t, int32_t, const double*, uint8_t*, double*);
        if (!Kernel_IsCurrent(s.engineIndex)) Kernel_Select(s.engineIndex);
        const auto contains =
            reinterpret_cast<FaceContainmentFn>(Kernel_EngineEntry(s.engineIndex, SOLID_ORD_EVAL_FACE_CONTAINMENT));
        std::vector<double> at(3 * static_cast<size_t>(count));
        known = contains != nullptr && contains(s.faceHandle, count, uv.data(), inside.data(), at.data());
    } else if (s.kind == SURF_BOUNDARY && d->kindInEffect == SURF_BOUNDARY) {
        auto b = std::make_unique<BoundaryRecord>();
        int32_t boundaryKey = id;
        const int32_t set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_PREV, ID_MAX);
        known = Db_Read(boundaryKey, b.get()) && !Id_IsNone(set) && set > 0 &&
                Surf_SampleBoundaryLoops(b.get(), set, true);
        for (int32_t k = 0; known && k < count; k++)
            if (Surf_PointInBoundary(set, d, true, &xyz[3 * static_cast<size_t>(k)]) == 0) inside[static_cast<size_t>(k)] = 0;
        if (!Id_IsNone(set) && set > 0) Db_DeleteSet(DBT_POINT_LIST, set);
    }
    Surf_FreeDefinition(&d);
    if (!known) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "surface %d: which points lie on it cannot be told", id);
        return 1;
    }
    // The points on the face, renumbered, and the grid cells whose four corners all lie on it.
    std::vector<int32_t> number(static_cast<size_t>(count), 0);
    std::vector<double> kept;
    for (int32_t k = 0; k < count; k++) {
        if (!inside[static_cast<size_t>(k)]) continue;
        kept.insert(kept.end(), &xyz[3 * static_cast<size_t>(k)], &xyz[3 * static_cast<size_t>(k)] + 3);
        number[static_cast<size_t>(k)] = static_cast<int32_t>(kept.size() / 3);
    }
    if (kept.empty()) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "surface %d: no point of its grid lies on it", id);
        return 1;
    }
    std::vector<int32_t> conn;
    const auto at = [n, &number](int32_t i, int32_t j) { return number[static_cast<size_t>(j * (n + 1) + i)]; };
    for (int32_t j = 0; j < n; j++)
        for (int32_t i = 0; i < n; i++) {
            const int32_t q[4] = {at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1)};
            if (q[0] && q[1] && q[2] && q[3]) conn.insert(conn.end(), q, q + 4);
        }
    return Write(out, kept, GMSH_QUAD, 4, conn);
}

int SampleVolume(int32_t id, int32_t n, const char* out)
{
    VolumeRecord v;
    int32_t key = id;
    VolumeDefinition d{};
    if (!Db_Read(key, &v) || !Vol_LoadDefinition(&v, &d)) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "volume %d cannot be loaded", id);
        return 1;
    }
    std::vector<double> xyz;
    std::vector<int32_t> conn;
    for (int32_t k = 0; k <= n; k++)
        for (int32_t j = 0; j <= n; j++)
            for (int32_t i = 0; i <= n; i++) {
                double p[3];
                Vol_EvalPoint(&d, static_cast<double>(i) / n, static_cast<double>(j) / n, static_cast<double>(k) / n,
                              p);
                xyz.insert(xyz.end(), p, p + 3);
            }
    Vol_FreeDefinition(&d);
    const auto at = [n](int32_t i, int32_t j, int32_t k) { return (k * (n + 1) + j) * (n + 1) + i + 1; };
    for (int32_t k = 0; k < n; k++)
        for (int32_t j = 0; j < n; j++)
            for (int32_t i = 0; i < n; i++)
                conn.insert(conn.end(),
                            {at(i, j, k), at(i + 1, j, k), at(i + 1, j + 1, k), at(i, j + 1, k), at(i, j, k + 1),
                             at(i + 1, j, k + 1), at(i + 1, j + 1, k + 1), at(i, j + 1, k + 1)});
    return Write(out, xyz, GMSH_HEX, 8, conn);
}

int Inside(int32_t id, double u, double v)
{
    auto b = std::make_unique<BoundaryRecord>();
    int32_t key = id;
    SurfaceRecord s;
    SurfaceDefinition* d = nullptr;
    int32_t surfaceKey = id;
    if (!Db_Read(key, b.get()) || !Db_Read(surfaceKey, &s) ||
        !Surf_LoadDefinition(nullptr, id, &s, &d, false, false, false)) {
        Msg_ToolLine(MSGC_ERROR, "geomtool", "boundary %d cannot be loaded", id);
        return 1;
    }
    const int32_t set = Db_NextSet(1, DBT_POINT_LIST, DB_SEEK_PREV, ID_MAX);
    if (Id_IsNone(set) || !Surf_SampleBoundaryLoops(b.get(), set, true)) {
        Surf_FreeDefinition(&d);
        Msg_ToolLine(MSGC_ERROR, "geomtool", "boundary %d cannot be sampled", id);
        return 1;
    }
    const double q[3] = {u, v, 0};
    std::printf("%d\n", Surf_PointInBoundary(set, d, false, q));
    Db_DeleteSet(DBT_POINT_LIST, set);
    Surf_FreeDefinition(&d);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    if (argc < 5) return Usage();
    const bool sample = std::strcmp(argv[1], "sample") == 0, inside = std::strcmp(argv[1], "inside") == 0;
    int32_t id = 0, n = 0;
    int rc = 2;
    if (sample && std::strcmp(argv[3], "curves") == 0 && argc == 6) {
        if (!ParseInt(argv[4], 1, MAX_DIVISIONS, &n)) return Usage();
        if (!Open(argv[2], true)) return Msg_ToolStatus(1);
        rc = SampleCurves(n, argv[5]);
    } else if (sample && (std::strcmp(argv[3], "surface") == 0 || std::strcmp(argv[3], "volume") == 0) && argc == 7) {
        if (!ParseInt(argv[4], ID_MIN, ID_MAX, &id) || !ParseInt(argv[5], 1, MAX_DIVISIONS, &n)) return Usage();
        if (argv[3][0] == 'v' && n > 200) return Usage();  // keeps the hex grid within memory
        if (!Open(argv[2], argv[3][0] == 's')) return Msg_ToolStatus(1);
        rc = argv[3][0] == 's' ? SampleSurface(id, n, argv[6]) : SampleVolume(id, n, argv[6]);
    } else if (inside && std::strcmp(argv[3], "boundary") == 0 && argc == 7) {
        double u = 0, v = 0;
        if (!ParseInt(argv[4], ID_MIN, ID_MAX, &id) || !ParseReal(argv[5], &u) || !ParseReal(argv[6], &v))
            return Usage();
        if (!Open(argv[2], false)) return Msg_ToolStatus(1);
        rc = Inside(id, u, v);
    } else {
        return Usage();
    }
    Spline_FreeWorkArrays();
    Kernel_EndEngines();
    ModelDirect_Close(false);
    // A run that printed an error does not end 0, whatever its own code.
    return Msg_ToolStatus(rc);
}
