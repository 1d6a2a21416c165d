// The decomposition (the planar mesher's default road) against gmsh -2 on flat faces whose outer
// side is coarse and whose hole is finely divided: squares and rectangles of a few divisions a
// side round a round hole of 12 to 24 points, where a coarse side meets the fine hole. Each row
// gives our smallest angle with the user's defaults unsmoothed and smoothed, and gmsh's on the
// same boundary nodes; the last line the smallest of each column.
//   planar_holes_vs_gmsh [dump-folder [case]]   (the dump folder keeps each case's meshes as .msh)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/db/db.h"
#include "core/db/model_direct.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/boundary_point_record.h"
#include "core/records/element_record.h"
#include "core/records/node_record.h"
#include "core/records/surface_record.h"
#include "core/settings.h"
#include "mesh/bmesh_driver.h"
#include "mesh/mesh_boundary_options.h"

namespace {

constexpr double PI = 3.14159265358979323846;
using Loop = std::vector<std::pair<double, double>>;

Loop Rect(double w, double h, int n)
{
    Loop l;
    for (int i = 0; i < n; i++) l.push_back({w * i / n, 0});
    for (int i = 0; i < n; i++) l.push_back({w, h * i / n});
    for (int i = 0; i < n; i++) l.push_back({w - w * i / n, h});
    for (int i = 0; i < n; i++) l.push_back({0, h - h * i / n});
    return l;
}

Loop Circle(double cx, double cy, double r, int n)
{
    Loop l;
    for (int i = 0; i < n; i++) l.push_back({cx + r * std::cos(-2 * PI * i / n), cy + r * std::sin(-2 * PI * i / n)});
    return l;
}

double MinAngle(const std::vector<std::pair<double, double>>& p, const std::vector<int>& tri)
{
    double least = 180;
    for (size_t t = 0; t + 2 < tri.size(); t += 3)
        for (int k = 0; k < 3; k++) {
            const auto a = p[static_cast<size_t>(tri[t + k])], b = p[static_cast<size_t>(tri[t + (k + 1) % 3])],
                       c = p[static_cast<size_t>(tri[t + (k + 2) % 3])];
            const double ux = b.first - a.first, uy = b.second - a.second, wx = c.first - a.first,
                         wy = c.second - a.second;
            const double d = (ux * wx + uy * wy) / std::sqrt((ux * ux + uy * uy) * (wx * wx + wy * wy));
            least = std::min(least, std::acos(std::clamp(d, -1.0, 1.0)) * 180 / PI);
        }
    return least;
}

void WriteMsh(const std::string& path, const std::vector<std::pair<double, double>>& p, const std::vector<int>& tri)
{
    std::ofstream f(path);
    f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << p.size() << "\n";
    for (size_t i = 0; i < p.size(); i++) f << i + 1 << " " << p[i].first << " " << p[i].second << " 0\n";
    f << "$EndNodes\n$Elements\n" << tri.size() / 3 << "\n";
    for (size_t t = 0; t < tri.size() / 3; t++)
        f << t + 1 << " 2 2 1 1 " << tri[3 * t] + 1 << " " << tri[3 * t + 1] + 1 << " " << tri[3 * t + 2] + 1 << "\n";
    f << "$EndElements\n";
}

// Triangles' smallest angle of a format-2 mesh file.
double ReadMshAngle(const std::string& path)
{
    std::ifstream f(path);
    std::string w;
    std::vector<std::pair<double, double>> p;
    std::vector<int> tri;
    std::map<long, int> ids;
    while (f >> w) {
        if (w == "$Nodes") {
            long n;
            f >> n;
            for (long i = 0; i < n; i++) {
                long id;
                double x, y, z;
                f >> id >> x >> y >> z;
                ids[id] = static_cast<int>(p.size());
                p.push_back({x, y});
            }
        } else if (w == "$Elements") {
            long n;
            f >> n;
            std::string line;
            std::getline(f, line);
            for (long i = 0; i < n; i++) {
                std::getline(f, line);
                std::vector<long> v;
                char* e;
                const char* s = line.c_str();
                for (long x = std::strtol(s, &e, 10); e != s; x = std::strtol(s, &e, 10)) {
                    v.push_back(x);
                    s = e;
                }
                if (v.size() > 3 && v[1] == 2)
                    for (size_t k = v.size() - 3; k < v.size(); k++) tri.push_back(ids[v[k]]);
            }
        }
    }
    return tri.empty() ? -1 : MinAngle(p, tri);
}

// The boundary mesher with the user's options (smoothing on or off) on a scratch model.
double Ours(const std::vector<Loop>& loops, const std::string& dir, bool smooth, const std::string& dump)
{
    Db_RegisterAllRecordSizes();
    DbCacheSettings settings;
    std::filesystem::remove(dir + "/case.mod");
    if (!ModelDirect_Create((dir + "/case.mod").c_str(), &settings)) return -1;
    int32_t node = 1;
    for (size_t l = 0; l < loops.size(); l++)
        for (size_t i = 0; i < loops[l].size(); i++) {
            NodeRecord n{};
            n.x = loops[l][i].first;
            n.y = loops[l][i].second;
            int32_t id = node;
            Db_Write(id, &n);
            IdList_Add(DBT_ID_BITS, 40, node);
            BoundaryPointRecord p{};
            p.x = n.x;
            p.y = n.y;
            p.nodeId = node++;
            p.boundary = 1;
            int32_t pos = static_cast<int32_t>(i + 1);
            Db_Write(pos, &p, static_cast<int32_t>(l + 1));
        }
    BoundaryRecord b{};
    b.mappingKind = BND_MAP_PLANAR;
    b.planeX[0] = b.planeY[1] = b.planeNormal[2] = 1;
    BoundaryMeshOptions o{};
    Mesh_BoundaryMeshDialog(0, &o, 2, 0, false, false, nullptr);
    if (!smooth) o.smoothIterations = 0;
    Mesh_MeshBoundaries(0, &b, 1, static_cast<int32_t>(loops.size()), 40, &o, false);
    std::vector<std::pair<double, double>> p;
    std::vector<int> tri;
    std::map<int32_t, int> at;
    for (int32_t id = IdList_Next(DBT_ID_BITS, o.elementListSet, -1); Id_IsValid(id);
         id = IdList_Next(DBT_ID_BITS, o.elementListSet, id)) {
        ElementRecord e;
        int32_t key = id;
        if (!Db_Read(key, &e)) continue;
        for (int k = 0; k < 3; k++) {
            auto [it, fresh] = at.emplace(e.node[k], static_cast<int>(p.size()));
            if (fresh) {
                NodeRecord n;
                int32_t nk = e.node[k];
                Db_Read(nk, &n);
                p.push_back({n.x, n.y});
            }
            tri.push_back(it->second);
        }
    }
    ModelDirect_Close(false);
    if (!dump.empty()) WriteMsh(dump, p, tri);
    return tri.empty() ? -1 : MinAngle(p, tri);
}

// gmsh -2 on the same boundary nodes: one Point per node with its spacing, a Line per segment, a
// Curve Loop per loop, and the lines kept at their two ends.
double Gmsh(const std::vector<Loop>& loops, const std::string& dir, const std::string& name)
{
    const std::string geo = dir + "/" + name + ".geo", msh = dir + "/" + name + ".gmsh.msh";
    {
        std::ofstream f(geo);
        f.precision(17);
        int point = 1;
        std::string surface;
        for (size_t k = 0; k < loops.size(); k++) {
            const Loop& l = loops[k];
            const size_t n = l.size();
            const int first = point;
            for (size_t i = 0; i < n; i++) {
                const auto &a = l[(i + n - 1) % n], &q = l[i], &c = l[(i + 1) % n];
                const double lc = (std::hypot(q.first - a.first, q.second - a.second) +
                                   std::hypot(q.first - c.first, q.second - c.second)) /
                                  2;
                f << "Point(" << first + static_cast<int>(i) << ") = {" << q.first << ", " << q.second << ", 0, " << lc
                  << "};\n";
            }
            std::string lines;
            for (size_t i = 0; i < n; i++) {
                const int a = first + static_cast<int>(i), b = first + static_cast<int>((i + 1) % n);
                f << "Line(" << a << ") = {" << a << ", " << b << "};\n";
                lines += (i ? ", " : "") + std::to_string(a);
            }
            f << "Curve Loop(" << k + 1 << ") = {" << lines << "};\n";
            surface += (k ? ", " : "") + std::to_string(k + 1);
            point += static_cast<int>(n);
        }
        f << "Plane Surface(1) = {" << surface << "};\nTransfinite Curve{:} = 2;\n";
    }
    const std::string cmd = "gmsh -2 -nt 1 -format msh2 -o " + msh + " " + geo + " > " + msh + ".log 2>&1";
    if (std::system(cmd.c_str()) != 0) return -1;
    return ReadMshAngle(msh);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dump = argc > 1 ? argv[1] : "";
    const std::string only = argc > 2 ? argv[2] : "";
    char dir[] = "/tmp/planar_holes_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    Msg_CreateHistoryFileIn(dir, 1000);
    struct Shape {
        const char* name;
        double w, h;
    } shapes[] = {{"square", 1, 1}, {"rect2x1", 2, 1}};
    double least[3] = {180, 180, 180};
    for (const Shape& s : shapes)
        for (int side : {3, 4, 6})
            for (int holePoints : {8, 12, 16, 20, 24})
                for (double r : {0.1, 0.2, 0.3}) {
                    const std::vector<Loop> loops = {Rect(s.w, s.h, side), Circle(s.w / 2, s.h / 2, r, holePoints)};
                    char name[64];
                    std::snprintf(name, sizeof name, "%s_s%d_h%d_r%.1f", s.name, side, holePoints, r);
                    if (!only.empty() && only != name) continue;
                    const std::string base = dump.empty() ? "" : dump + "/" + name;
                    const double raw = Ours(loops, dir, false, base.empty() ? "" : base + ".raw.msh");
                    const double smooth = Ours(loops, dir, true, base.empty() ? "" : base + ".smooth.msh");
                    const double gm = Gmsh(loops, dump.empty() ? dir : dump, name);
                    std::printf("%-24s ours_raw=%6.2f ours_smoothed=%6.2f gmsh=%6.2f\n", name, raw, smooth, gm);
                    least[0] = std::min(least[0], raw);
                    least[1] = std::min(least[1], smooth);
                    least[2] = std::min(least[2], gm);
                }
    std::printf("planar_holes_vs_gmsh min_angle_raw=%.2f min_angle_smoothed=%.2f min_angle_gmsh=%.2f\n", least[0],
                least[1], least[2]);
    Msg_CloseHistoryFile();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
