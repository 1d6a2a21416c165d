// The decomposition (the planar mesher's default road) against gmsh -2 on flat faces whose outer
// side is coarse and whose hole is finely divided: squares and rectangles of a few divisions a
// side round a round hole of 8 to 24 points, where a coarse side meets the fine hole. Each row
// gives our smallest angle with the user's defaults unsmoothed and smoothed, and gmsh's on the
// same boundary nodes, all three measured by meshqa; the last line the means and the smallest.
//   planar_holes_vs_gmsh [dump-folder [case]]   (the dump folder keeps each case's meshes)
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "bench/planar_bench_model.h"
#include "core/msg/message_output.h"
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

// The smallest angle meshqa finds in a format-2 mesh file; -1 when it finds none.
double MeshqaAngle(const std::string& meshqa, const std::string& msh)
{
    const std::string cmd = meshqa + " " + msh + " 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return -1;
    char line[512];
    double least = -1;
    while (std::fgets(line, sizeof line, f))
        if (const char* at = std::strstr(line, "min_angle=")) least = std::atof(at + 10);
    pclose(f);
    return least;
}

// The boundary mesher with the user's options (smoothing on or off) on a scratch model; its
// triangles go to msh.
bool Ours(const std::vector<Loop>& loops, const std::string& dir, bool smooth, const std::string& msh)
{
    std::filesystem::remove(dir + "/case.mod");
    BoundaryRecord b;
    if (!PlanarBench_Open(dir + "/case.mod", loops, &b)) return false;
    BoundaryMeshOptions o{};
    Mesh_BoundaryMeshDialog(0, &o, 2, 0, false, false, nullptr);
    if (!smooth) o.smoothIterations = 0;
    Mesh_MeshBoundaries(0, &b, 1, static_cast<int32_t>(loops.size()), PLANAR_BENCH_NODE_LIST, &o, false);
    std::vector<std::pair<double, double>> p;
    std::vector<int> tri;
    PlanarBench_Triangles(o.elementListSet, &p, &tri);
    ModelDirect_Close(false);
    std::ofstream f(msh);
    f.precision(17);
    f << "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n$Nodes\n" << p.size() << "\n";
    for (size_t i = 0; i < p.size(); i++) f << i + 1 << " " << p[i].first << " " << p[i].second << " 0\n";
    f << "$EndNodes\n$Elements\n" << tri.size() / 3 << "\n";
    for (size_t t = 0; t < tri.size() / 3; t++)
        f << t + 1 << " 2 2 1 1 " << tri[3 * t] + 1 << " " << tri[3 * t + 1] + 1 << " " << tri[3 * t + 2] + 1 << "\n";
    f << "$EndElements\n";
    return !tri.empty();
}

// gmsh -2 on the same boundary nodes: one Point per node with its spacing, a Line per segment, a
// Curve Loop per loop, and the lines kept at their two ends. False when gmsh fails.
bool Gmsh(const std::vector<Loop>& loops, const std::string& geo, const std::string& msh)
{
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
    return std::system(cmd.c_str()) == 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string dump = argc > 1 ? argv[1] : "";
    const std::string only = argc > 2 ? argv[2] : "";
    const std::string meshqa = (std::filesystem::path(argv[0]).parent_path() / "tools" / "meshqa").string();
    char dir[] = "/tmp/planar_holes_XXXXXX";
    if (!mkdtemp(dir)) return 1;
    const std::string out = dump.empty() ? std::string(dir) : dump;
    Msg_CreateHistoryFileIn(dir, 1000);
    struct Shape {
        const char* name;
        double w, h;
    } shapes[] = {{"square", 1, 1}, {"rect2x1", 2, 1}};
    double least[3] = {180, 180, 180}, sum[3] = {0, 0, 0};
    int rows = 0;
    for (const Shape& s : shapes)
        for (int side : {3, 4, 6})
            for (int holePoints : {8, 12, 16, 20, 24})
                for (double r : {0.1, 0.2, 0.3}) {
                    const std::vector<Loop> loops = {Rect(s.w, s.h, side), Circle(s.w / 2, s.h / 2, r, holePoints)};
                    char name[64];
                    std::snprintf(name, sizeof name, "%s_s%d_h%d_r%.1f", s.name, side, holePoints, r);
                    if (!only.empty() && only != name) continue;
                    const std::string base = out + "/" + name;
                    double a[3] = {-1, -1, -1};
                    if (Ours(loops, dir, false, base + ".raw.msh")) a[0] = MeshqaAngle(meshqa, base + ".raw.msh");
                    if (Ours(loops, dir, true, base + ".smooth.msh")) a[1] = MeshqaAngle(meshqa, base + ".smooth.msh");
                    if (Gmsh(loops, base + ".geo", base + ".gmsh.msh")) a[2] = MeshqaAngle(meshqa, base + ".gmsh.msh");
                    std::printf("%-24s ours_raw=%6.2f ours_smoothed=%6.2f gmsh=%6.2f\n", name, a[0], a[1], a[2]);
                    for (int k = 0; k < 3; k++) {
                        least[k] = std::min(least[k], a[k]);
                        sum[k] += a[k];
                    }
                    rows++;
                }
    rows = std::max(rows, 1);
    std::printf("planar_holes_vs_gmsh mean_angle_raw=%.2f mean_angle_smoothed=%.2f mean_angle_gmsh=%.2f "
                "min_angle_raw=%.2f min_angle_smoothed=%.2f min_angle_gmsh=%.2f\n",
                sum[0] / rows, sum[1] / rows, sum[2] / rows, least[0], least[1], least[2]);
    Msg_CloseHistoryFile();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return 0;
}
