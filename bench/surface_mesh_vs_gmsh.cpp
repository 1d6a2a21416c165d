// The surface meshing command against gmsh: an L-shaped boundary surface and a 100 by 100 plate
// with a central hole of radius 10, their curves cut at about one unit, meshed in triangles by the
// whole command on a scratch model (nodes, elements, geometry ties and the merge written to the
// database) and by gmsh -2 -nt 1 from the matching .geo with the same curve counts. gmsh's time is
// its own "Done meshing 2D (Wall ...)" line; ours is the command's wall time.
//   surface_mesh_vs_gmsh [divisions per 100 units]
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "geometry/surf_store.h"
#include "mesh/mesh_curve_sizes.h"
#include "mesh/mesh_surface_cmd.h"

namespace {

constexpr double PI = 3.14159265358979323846;

struct P2 {
    double x, y;
};

// One curve of a loop: a line from a to b, or (arc) an arc about c from a to b through m.
struct Piece {
    bool arc;
    P2 a, b, c, m;
    int32_t divisions;
};

int32_t StorePoint(P2 p)
{
    PointRecord r;
    Ent_InitPoint(&r, p.x, p.y, 0);
    const int32_t id = Db_Header()->nextFreeId[DBT_POINT];
    return Ent_StorePoint(id, &r, false, false) ? id : 0;
}

// A boundary surface of the loops (the first outer) with its curves sized; its ID, 0 on failure.
int32_t StoreBoundary(const std::vector<std::vector<Piece>>& loops)
{
    BoundaryRecord* b = new BoundaryRecord{};
    int32_t slot = 0;
    for (const auto& loop : loops) {
        std::vector<int32_t> corners;
        for (const Piece& p : loop) corners.push_back(StorePoint(p.a));
        for (size_t i = 0; i < loop.size(); i++) {
            const Piece& p = loop[i];
            const int32_t a = corners[i], e = corners[(i + 1) % loop.size()];
            CurveRecord c;
            if (p.arc) Ent_InitCurve(&c, CURVE_ARC, StorePoint(p.c), a, StorePoint(p.m), e, 0);
            else Ent_InitCurve(&c, CURVE_LINE, a, e, 0, 0, 0);
            const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
            if (!Ent_StoreCurve(id, &c, nullptr, false) || !Mesh_SetCurveSize(id, p.divisions, 1.0)) {
                delete b;
                return 0;
            }
            b->curve[slot] = id;
            b->curveFlags[slot++] =
                static_cast<uint8_t>((i == 0 ? BND_LOOP_FIRST : 0) | (i + 1 == loop.size() ? BND_LOOP_LAST : 0));
        }
    }
    const int32_t id = Db_Header()->nextFreeId[DBT_SURFACE];
    const bool ok = Surf_StoreBoundary(id, b, false);
    delete b;
    return ok ? id : 0;
}

// The same loops for gmsh: points, lines and circle arcs with transfinite counts.
void WriteGeo(const std::string& path, const std::vector<std::vector<Piece>>& loops)
{
    std::ofstream f(path);
    int32_t point = 0, curve = 0;
    std::vector<int32_t> loopIds;
    for (const auto& loop : loops) {
        const int32_t first = point + 1;
        for (const Piece& p : loop) f << "Point(" << ++point << ")={" << p.a.x << "," << p.a.y << ",0};\n";
        std::vector<int32_t> curves;
        for (size_t i = 0; i < loop.size(); i++) {
            const Piece& p = loop[i];
            const int32_t a = first + static_cast<int32_t>(i), e = first + static_cast<int32_t>((i + 1) % loop.size());
            if (p.arc) {
                f << "Point(" << ++point << ")={" << p.c.x << "," << p.c.y << ",0};\n";
                f << "Circle(" << ++curve << ")={" << a << "," << point << "," << e << "};\n";
            } else {
                f << "Line(" << ++curve << ")={" << a << "," << e << "};\n";
            }
            f << "Transfinite Curve{" << curve << "}=" << p.divisions + 1 << ";\n";
            curves.push_back(curve);
        }
        f << "Curve Loop(" << loopIds.size() + 1 << ")={";
        for (size_t k = 0; k < curves.size(); k++) f << (k ? "," : "") << curves[k];
        f << "};\n";
        loopIds.push_back(static_cast<int32_t>(loopIds.size() + 1));
    }
    f << "Plane Surface(1)={";
    for (size_t k = 0; k < loopIds.size(); k++) f << (k ? "," : "") << loopIds[k];
    f << "};\n";
}

double MinAngleOf(const std::vector<std::vector<std::array<double, 3>>>& polygons)
{
    double least = 180;
    for (const auto& poly : polygons)
        for (size_t k = 0; k < poly.size(); k++) {
            const auto &a = poly[k], &b = poly[(k + 1) % poly.size()], &c = poly[(k + poly.size() - 1) % poly.size()];
            double u[3], w[3];
            for (int i = 0; i < 3; i++) {
                u[i] = b[i] - a[i];
                w[i] = c[i] - a[i];
            }
            const double d =
                (u[0] * w[0] + u[1] * w[1] + u[2] * w[2]) /
                std::sqrt((u[0] * u[0] + u[1] * u[1] + u[2] * u[2]) * (w[0] * w[0] + w[1] * w[1] + w[2] * w[2]));
            least = std::min(least, std::acos(std::clamp(d, -1.0, 1.0)) * 180 / PI);
        }
    return least;
}

// Triangles and smallest angle of the model's elements on a surface.
std::pair<long, double> ModelTriangles(int32_t surfaceId)
{
    std::vector<std::vector<std::array<double, 3>>> polygons;
    for (int32_t id : Db_Ids(DBT_ELEMENT)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e) || e.attachTo != surfaceId || e.topology != TOPO_TRIA3) continue;
        polygons.emplace_back();
        for (int k = 0; k < 3; k++) {
            NodeRecord n;
            key = e.node[k];
            Db_Read(key, &n);
            polygons.back().push_back({n.x, n.y, n.z});
        }
    }
    return {static_cast<long>(polygons.size()), MinAngleOf(polygons)};
}

// Triangles and smallest angle of a format-2 mesh file.
std::pair<long, double> FileTriangles(const std::string& path)
{
    std::ifstream f(path);
    std::string w;
    std::vector<std::array<double, 3>> p;
    std::vector<long> index;
    std::vector<std::vector<std::array<double, 3>>> polygons;
    while (f >> w) {
        if (w == "$Nodes") {
            long n;
            f >> n;
            for (long i = 0; i < n; i++) {
                long id;
                double x, y, z;
                f >> id >> x >> y >> z;
                if (static_cast<long>(index.size()) <= id) index.resize(static_cast<size_t>(id) + 1, -1);
                index[static_cast<size_t>(id)] = static_cast<long>(p.size());
                p.push_back({x, y, z});
            }
        } else if (w == "$Elements") {
            long n;
            f >> n;
            for (long i = 0; i < n; i++) {
                long id, type, tags;
                f >> id >> type >> tags;
                for (long t = 0; t < tags; t++) f >> w;
                const int nodes = type == 1 ? 2 : type == 2 ? 3 : type == 15 ? 1 : type == 3 ? 4 : 0;
                std::vector<long> v(static_cast<size_t>(nodes));
                for (long& x : v) f >> x;
                if (type != 2) continue;
                polygons.emplace_back();
                for (long x : v) polygons.back().push_back(p[static_cast<size_t>(index[static_cast<size_t>(x)])]);
            }
        }
    }
    return {static_cast<long>(polygons.size()), MinAngleOf(polygons)};
}

// gmsh's 2D meshing wall time (negative on failure).
double Gmsh(const std::string& geo, const std::string& out)
{
    const std::string log = out + ".log";
    const std::string cmd = "gmsh -2 -nt 1 -format msh2 -o " + out + " " + geo + " > " + log + " 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    std::ifstream f(log);
    std::string line;
    while (std::getline(f, line)) {
        const size_t at = line.find("Done meshing 2D (Wall ");
        if (at != std::string::npos) return std::atof(line.c_str() + at + 22);
    }
    return -1;
}

std::vector<Piece> Rect(double x0, double y0, double x1, double y1, double perUnit)
{
    const int32_t nx = std::max(1, static_cast<int32_t>(std::lround((x1 - x0) * perUnit)));
    const int32_t ny = std::max(1, static_cast<int32_t>(std::lround((y1 - y0) * perUnit)));
    return {{false, {x0, y0}, {x1, y0}, {}, {}, nx},
            {false, {x1, y0}, {x1, y1}, {}, {}, ny},
            {false, {x1, y1}, {x0, y1}, {}, {}, nx},
            {false, {x0, y1}, {x0, y0}, {}, {}, ny}};
}

}  // namespace

int main(int argc, char** argv)
{
    const double perUnit = (argc > 1 ? std::atof(argv[1]) : 100.0) / 100.0;
    char dir[] = "/tmp/surface_mesh_bench_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    Msg_CreateHistoryFileIn(dir, 1000);
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    if (!ModelDirect_Create((std::string(dir) + "/bench.mod").c_str(), &settings)) return 1;

    // The L: 100 by 100 less its upper right 50 by 50 quarter. The plate: a hole of radius 10 as
    // four quarter arcs, about one unit apart (run clockwise: a hole).
    auto n = [&](double length) { return std::max(1, static_cast<int32_t>(std::lround(length * perUnit))); };
    const std::vector<std::vector<Piece>> ell = {{{false, {0, 0}, {100, 0}, {}, {}, n(100)},
                                                  {false, {100, 0}, {100, 50}, {}, {}, n(50)},
                                                  {false, {100, 50}, {50, 50}, {}, {}, n(50)},
                                                  {false, {50, 50}, {50, 100}, {}, {}, n(50)},
                                                  {false, {50, 100}, {0, 100}, {}, {}, n(50)},
                                                  {false, {0, 100}, {0, 0}, {}, {}, n(100)}}};
    const double r = 10, s = r / std::sqrt(2.0), quarter = 0.5 * PI * r;
    std::vector<Piece> hole;
    const P2 c{50, 50};
    const P2 at[4] = {{60, 50}, {50, 40}, {40, 50}, {50, 60}};
    const P2 mid[4] = {{50 + s, 50 - s}, {50 - s, 50 - s}, {50 - s, 50 + s}, {50 + s, 50 + s}};
    for (int k = 0; k < 4; k++) hole.push_back({true, at[k], at[(k + 1) % 4], c, mid[k], n(quarter)});
    const std::vector<std::vector<Piece>> plate = {Rect(0, 0, 100, 100, perUnit), hole};

    double oursElements = 0, oursSeconds = 0, gmshElements = 0, gmshSeconds = 0, minOurs = 180, minGmsh = 180;
    const std::pair<const char*, const std::vector<std::vector<Piece>>*> cases[] = {{"ell", &ell},
                                                                                    {"plate_hole", &plate}};
    for (const auto& [name, loops] : cases) {
        const int32_t id = StoreBoundary(*loops);
        if (id == 0) return 1;
        Db_DeleteSet(DBT_ID_BITS, 1);
        IdList_Add(DBT_ID_BITS, 1, id);
        uint8_t failed = 0;
        const auto t0 = std::chrono::steady_clock::now();
        const bool ran = Mesh_SurfacesCmd(0, DBT_ID_RANGES, 1, 0, 1, 0, 2, &failed, 0, 0);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        const auto ours = ModelTriangles(id);
        const std::string geo = std::string(dir) + "/" + name + ".geo", msh = geo + ".msh";
        WriteGeo(geo, *loops);
        const double gmshSec = Gmsh(geo, msh);
        const auto theirs = FileTriangles(msh);
        std::printf("%s: ours %ld triangles %.3f s (min angle %.2f)%s; gmsh %ld triangles %.3f s (min angle %.2f)\n",
                    name, ours.first, seconds, ours.second, ran && !failed ? "" : " FAILED", theirs.first, gmshSec,
                    theirs.second);
        oursElements += static_cast<double>(ours.first);
        oursSeconds += seconds;
        minOurs = std::min(minOurs, ours.second);
        if (gmshSec > 0) {
            gmshElements += static_cast<double>(theirs.first);
            gmshSeconds += gmshSec;
            minGmsh = std::min(minGmsh, theirs.second);
        }
    }
    ModelDirect_Close(false);
    Msg_CloseHistoryFile();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    // Elements per second, ours over gmsh's.
    const double ours = oursElements / std::max(oursSeconds, 1e-9);
    const double gmsh = gmshSeconds > 0 ? gmshElements / gmshSeconds : 0;
    std::printf("surface_mesh_vs_gmsh ratio=%.2f min_angle_ours=%.2f min_angle_gmsh=%.2f\n", gmsh > 0 ? ours / gmsh : 0,
                minOurs, minGmsh);
    return 0;
}
