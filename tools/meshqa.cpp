// meshqa: one set of quality figures for any format-2 mesh file, so meshes of different makers are
// measured by the same code. Triangles: count, smallest and largest angle, share of triangles with
// an angle below 20 and 30 degrees, largest circumradius/inradius and smallest 2r/R, and with
// --size h the edge lengths over h; quadrilaterals: largest |angle - 90| and smallest scaled
// Jacobian; tetrahedra: smallest dihedral angle, largest radius-edge ratio, slivers (a dihedral
// angle under 5 degrees) and negative volumes. The triangles' mean ratio 4 sqrt(3) A / (sum of
// squared edges) and the quadrilaterals' smallest over largest corner Jacobian are the measures
// gmsh's own quality analysis prints, so both can be set side by side.
// With --geo out.geo the boundary of the planar mesh (its free edges, the loop of largest area the
// outline) is also written as a .geo boundary that makes gmsh keep the same boundary nodes.
//   meshqa [--size h] [--geo out.geo] file.msh
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/util/file_input.h"
#include "core/util/file_util.h"
#include "core/util/file_output.h"
#include "tools/meshdemo/geo_boundary.h"
#include "core/msg/message_output.h"
#include "core/db/model_file.h"

namespace {

// The largest mesh file read whole: tens of millions of elements.
constexpr int64_t MESHQA_MESH_MAX = int64_t(2) << 30;

constexpr double PI = 3.14159265358979323846;
using V = std::array<double, 3>;

V Sub(const V& a, const V& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double Dot(const V& a, const V& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
V Cross(const V& a, const V& b)
{
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Len(const V& a) { return std::sqrt(Dot(a, a)); }
double Angle(const V& u, const V& v)
{
    const double d = Len(u) * Len(v);
    return d > 0 ? std::acos(std::clamp(Dot(u, v) / d, -1.0, 1.0)) * 180 / PI : 0;
}

struct Mesh {
    std::unordered_map<long, V> nodes;
    std::vector<std::array<long, 3>> tri;
    std::vector<std::array<long, 4>> quad, tet;
    std::vector<std::vector<long>> hex, prism;  // corners only (8 and 6), parabolic ones too
};

// A mesh file is text: read whole (a FIFO or a device refused unopened, a file holding NUL bytes at
// its first block), then parsed. False with the reason in why.
bool Read(const char* path, Mesh* m, std::string* why)
{
    std::string text;
    char reason[128] = "";
    if (!File_ReadInput(path, MESHQA_MESH_MAX, true, &text, reason, sizeof reason)) {
        *why = File_ReasonWords(reason);
        return false;
    }
    std::istringstream f(std::move(text));
    std::string word;
    bool nodes = false, elements = false;
    *why = "it is not a well-formed format-2 mesh file";
    while (f >> word) {
        if (word == "$Nodes") {
            nodes = true;
            long n;
            if (!(f >> n) || n < 0) return false;
            for (long i = 0; i < n; i++) {
                long id;
                V p;
                if (!(f >> id >> p[0] >> p[1] >> p[2])) return false;
                m->nodes[id] = p;
            }
        } else if (word == "$Elements") {
            elements = true;
            long n;
            if (!(f >> n) || n < 0) return false;
            std::string line;
            std::getline(f, line);
            for (long i = 0; i < n; i++) {
                if (!std::getline(f, line)) return false;
                std::vector<long> v;
                const char* p = line.c_str();
                char* end;
                for (long x = std::strtol(p, &end, 10); end != p; x = std::strtol(p, &end, 10)) {
                    v.push_back(x);
                    p = end;
                }
                if (v.size() < 3 || v.size() < 3 + static_cast<size_t>(v[2])) return false;
                const size_t at = 3 + static_cast<size_t>(v[2]);
                const long type = v[1];
                const size_t count = v.size() - at;
                if (type == 2 && count == 3) m->tri.push_back({v[at], v[at + 1], v[at + 2]});
                else if (type == 3 && count == 4) m->quad.push_back({v[at], v[at + 1], v[at + 2], v[at + 3]});
                else if ((type == 4 && count == 4) || (type == 11 && count == 10))
                    m->tet.push_back({v[at], v[at + 1], v[at + 2], v[at + 3]});
                else if ((type == 5 && count == 8) || (type == 17 && count == 20))
                    m->hex.push_back(std::vector<long>(v.begin() + at, v.begin() + at + 8));
                else if ((type == 6 && count == 6) || (type == 18 && count == 15))
                    m->prism.push_back(std::vector<long>(v.begin() + at, v.begin() + at + 6));
            }
        }
    }
    if (!nodes || !elements) {
        *why = "has no $Nodes and $Elements sections: it is not a mesh file";
        return false;
    }
    return true;
}

// The closed loops of free edges (edges of one planar element only), the largest by area first
// and counter-clockwise, the holes clockwise; each point's spacing the mean of its two segments.
bool BoundaryOf(const Mesh& m, GeoBoundary* out)
{
    std::map<std::pair<long, long>, int> uses;  // undirected edge -> count
    std::map<std::pair<long, long>, bool> directed;
    auto add = [&](long a, long b) {
        uses[{std::min(a, b), std::max(a, b)}]++;
        directed[{a, b}] = true;
    };
    for (const auto& t : m.tri)
        for (int k = 0; k < 3; k++) add(t[k], t[(k + 1) % 3]);
    for (const auto& q : m.quad)
        for (int k = 0; k < 4; k++) add(q[k], q[(k + 1) % 4]);
    std::multimap<long, long> next;  // free edges in the direction their element gives
    for (const auto& [e, n] : uses) {
        if (n != 1) continue;
        if (directed.count({e.first, e.second})) next.insert({e.first, e.second});
        else next.insert({e.second, e.first});
    }
    std::vector<std::pair<double, std::vector<long>>> loops;
    while (!next.empty()) {
        auto it = next.begin();
        const long start = it->first;
        std::vector<long> loop;
        long at = start;
        while (true) {
            auto found = next.find(at);
            if (found == next.end()) return false;  // an open chain: no closed boundary
            loop.push_back(at);
            at = found->second;
            next.erase(found);
            if (at == start) break;
        }
        double area = 0;
        for (size_t i = 0; i < loop.size(); i++) {
            const V& a = m.nodes.at(loop[i]);
            const V& b = m.nodes.at(loop[(i + 1) % loop.size()]);
            area += a[0] * b[1] - b[0] * a[1];
        }
        loops.push_back({area / 2, loop});
    }
    if (loops.empty()) return false;
    std::stable_sort(loops.begin(), loops.end(),
                     [](const auto& a, const auto& b) { return std::fabs(a.first) > std::fabs(b.first); });
    for (size_t l = 0; l < loops.size(); l++) {
        std::vector<long> ids = loops[l].second;
        const bool ccw = loops[l].first > 0;
        if ((l == 0) != ccw) std::reverse(ids.begin(), ids.end());
        std::vector<double> xy, spacing;
        const size_t n = ids.size();
        for (size_t i = 0; i < n; i++) {
            const V& p = m.nodes.at(ids[i]);
            xy.push_back(p[0]);
            xy.push_back(p[1]);
            spacing.push_back(
                (Len(Sub(p, m.nodes.at(ids[(i + 1) % n]))) + Len(Sub(p, m.nodes.at(ids[(i + n - 1) % n])))) / 2);
        }
        out->loops.push_back(xy);
        out->spacing.push_back(spacing);
    }
    return true;
}

// The positions of an element's corners; false when a node is not in the mesh.
bool CornersOf(const Mesh& m, const long* ids, int n, V* p)
{
    for (int k = 0; k < n; k++) {
        const auto it = m.nodes.find(ids[k]);
        if (it == m.nodes.end()) return false;
        p[k] = it->second;
    }
    return true;
}

// Triangles: angles, the share below 20 and 30 degrees, radius ratios, the normalised shape
// measure and, for a wanted size, edges against it.
void ReportTriangles(const Mesh& m, double size, long* missing)
{
    double minAngle = 180, maxAngle = 0, maxRatio = 0, minGamma = 1e300, minEdge = 1e300, maxEdge = 0;
    double minIcn = 1e300, sumIcn = 0;
    long below20 = 0, below30 = 0;
    for (const auto& t : m.tri) {
        V p[3];
        if (!CornersOf(m, t.data(), 3, p)) {
            (*missing)++;
            continue;
        }
        double least = 180;
        for (int k = 0; k < 3; k++) {
            const double a = Angle(Sub(p[(k + 1) % 3], p[k]), Sub(p[(k + 2) % 3], p[k]));
            least = std::min(least, a);
            maxAngle = std::max(maxAngle, a);
            const double e = Len(Sub(p[(k + 1) % 3], p[k]));
            minEdge = std::min(minEdge, e);
            maxEdge = std::max(maxEdge, e);
        }
        minAngle = std::min(minAngle, least);
        if (least < 20) below20++;
        if (least < 30) below30++;
        const double a = Len(Sub(p[1], p[2])), b = Len(Sub(p[2], p[0])), c = Len(Sub(p[0], p[1]));
        const double area = Len(Cross(Sub(p[1], p[0]), Sub(p[2], p[0]))) / 2;
        const double r = 2 * area / (a + b + c), R = a * b * c / (4 * area);
        const double squares = a * a + b * b + c * c;
        const double icn = squares > 0 ? 4 * std::sqrt(3.0) * area / squares : 0;
        minIcn = std::min(minIcn, icn);
        sumIcn += icn;
        if (area > 0) {
            maxRatio = std::max(maxRatio, R / r);
            minGamma = std::min(minGamma, 2 * r / R);
        } else {
            minGamma = 0;
            maxRatio = 1e300;
        }
    }
    const double n = static_cast<double>(std::max<size_t>(m.tri.size(), 1));
    std::printf(
        "triangles=%zu min_angle=%.4f max_angle=%.4f below20=%.6f below30=%.6f max_R_over_r=%.6g min_gamma=%.6f",
        m.tri.size(), m.tri.empty() ? 0.0 : minAngle, maxAngle, below20 / n, below30 / n, maxRatio,
        m.tri.empty() ? 0.0 : minGamma);
    if (!m.tri.empty()) std::printf(" min_icn=%.6f mean_icn=%.6f", minIcn, sumIcn / n);
    if (size > 0 && !m.tri.empty())
        std::printf(" edge_over_size_min=%.4f edge_over_size_max=%.4f", minEdge / size, maxEdge / size);
}

// Quadrilaterals: corner angles against 90 degrees, the scaled Jacobian and the Jacobian ratio.
void ReportQuads(const Mesh& m, long* missing)
{
    double quadDev = 0, minJac = 1, minJacRatio = 1;
    for (const auto& q : m.quad) {
        V p[4];
        if (!CornersOf(m, q.data(), 4, p)) {
            (*missing)++;
            continue;
        }
        V normal = {0, 0, 0};
        for (int k = 0; k < 4; k++) {
            const V c = Cross(Sub(p[(k + 1) % 4], p[k]), Sub(p[(k + 3) % 4], p[k]));
            for (int i = 0; i < 3; i++) normal[i] += c[i];
        }
        // The Jacobian determinant of a bilinear quadrilateral is affine in each parameter, so
        // its extremes lie at the corners.
        double jLow = 1e300, jHigh = -1e300;
        for (int k = 0; k < 4; k++) {
            const V u = Sub(p[(k + 1) % 4], p[k]), v = Sub(p[(k + 3) % 4], p[k]);
            quadDev = std::max(quadDev, std::fabs(Angle(u, v) - 90));
            const double d = Len(u) * Len(v) * Len(normal);
            minJac = std::min(minJac, d > 0 ? Dot(Cross(u, v), normal) / d : 0.0);
            const double j = Len(normal) > 0 ? Dot(Cross(u, v), normal) / Len(normal) : 0.0;
            jLow = std::min(jLow, j);
            jHigh = std::max(jHigh, j);
        }
        minJacRatio = std::min(minJacRatio, jHigh > 0 ? jLow / jHigh : 0.0);
    }
    if (!m.quad.empty())
        std::printf(" quads=%zu max_angle_dev=%.4f min_scaled_jacobian=%.6f min_jacobian_ratio=%.6f", m.quad.size(),
                    quadDev, minJac, minJacRatio);
}

// Tetrahedra: dihedral angles (slivers below 5 degrees), the radius-edge ratio and inverted ones.
void ReportTets(const Mesh& m, long* missing)
{
    double minDihedral = 180, maxRadiusEdge = 0;
    long slivers = 0, negative = 0;
    for (const auto& t : m.tet) {
        V p[4];
        if (!CornersOf(m, t.data(), 4, p)) {
            (*missing)++;
            continue;
        }
        const double vol = Dot(Cross(Sub(p[1], p[0]), Sub(p[2], p[0])), Sub(p[3], p[0])) / 6;
        if (vol <= 0) negative++;
        // Face normals (outward or inward alike) give the dihedral angle of each edge.
        const int faces[4][3] = {{1, 2, 3}, {0, 3, 2}, {0, 1, 3}, {0, 2, 1}};
        V nrm[4];
        for (int f = 0; f < 4; f++)
            nrm[f] = Cross(Sub(p[faces[f][1]], p[faces[f][0]]), Sub(p[faces[f][2]], p[faces[f][0]]));
        double least = 180;
        for (int a = 0; a < 4; a++)
            for (int b = a + 1; b < 4; b++) least = std::min(least, 180 - Angle(nrm[a], nrm[b]));
        minDihedral = std::min(minDihedral, least);
        if (least < 5) slivers++;
        double shortest = 1e300;
        for (int a = 0; a < 4; a++)
            for (int b = a + 1; b < 4; b++) shortest = std::min(shortest, Len(Sub(p[a], p[b])));
        // Circumradius from the 4x4 system: |a|^2 terms over 12 V.
        const V a = Sub(p[1], p[0]), b = Sub(p[2], p[0]), c = Sub(p[3], p[0]);
        V num;
        const V bc = Cross(b, c), ca = Cross(c, a), ab = Cross(a, b);
        for (int i = 0; i < 3; i++) num[i] = Dot(a, a) * bc[i] + Dot(b, b) * ca[i] + Dot(c, c) * ab[i];
        const double R = std::fabs(vol) > 0 ? Len(num) / (12 * std::fabs(vol)) : 1e300;
        maxRadiusEdge = std::max(maxRadiusEdge, shortest > 0 ? R / shortest : 1e300);
    }
    if (!m.tet.empty())
        std::printf(" tets=%zu min_dihedral=%.4f max_radius_edge=%.6g slivers=%ld negative_volumes=%ld", m.tet.size(),
                    minDihedral, maxRadiusEdge, slivers, negative);
}

// Hexahedra and prisms: the smallest scaled Jacobian over the corners (the determinant of the
// three unit edge vectors at a corner, 1 for a right corner, <= 0 for an inverted one).
void ReportHexesAndPrisms(const Mesh& m, long* missing)
{
    for (int kind = 0; kind < 2; kind++) {
        const auto& list = kind == 0 ? m.hex : m.prism;
        const int per = kind == 0 ? 4 : 3;
        double least = 1e300;
        long bad = 0;
        for (const auto& e : list) {
            V p[8];
            if (!CornersOf(m, e.data(), 2 * per, p)) {
                (*missing)++;
                continue;
            }
            double worst = 1e300;
            for (int i = 0; i < per; i++) {
                const int next = (i + 1) % per, prev = (i + per - 1) % per;
                const V corners[2][4] = {{p[i], p[next], p[prev], p[i + per]},
                                         {p[i + per], p[prev + per], p[next + per], p[i]}};
                for (const auto& c : corners) {
                    const V a = Sub(c[1], c[0]), b = Sub(c[2], c[0]), d = Sub(c[3], c[0]);
                    const double l = Len(a) * Len(b) * Len(d);
                    worst = std::min(worst, l > 0 ? Dot(Cross(a, b), d) / l : 0.0);
                }
            }
            least = std::min(least, worst);
            if (worst <= 0) bad++;
        }
        if (!list.empty())
            std::printf(" %s=%zu min_scaled_jacobian_%s=%.6f inverted_%s=%ld", kind == 0 ? "hexes" : "prisms",
                        list.size(), kind == 0 ? "hex" : "prism", least, kind == 0 ? "hex" : "prism", bad);
    }
}

}  // namespace

static int ProgramMain(int argc, char** argv)
{
    double size = 0;
    const char* path = nullptr;
    const char* geo = nullptr;
    for (int i = 1; i < argc; i++) {
        if (!std::strcmp(argv[i], "--size") && i + 1 < argc) size = std::atof(argv[++i]);
        else if (!std::strcmp(argv[i], "--geo") && i + 1 < argc) geo = argv[++i];
        else path = argv[i];
    }
    if (!path) {
        std::fprintf(stderr, "usage: meshqa [--size h] [--geo out.geo] file.msh (a readable format-2 mesh file)\n");
        return 2;
    }
    Mesh m;
    std::string why;
    if (!Read(path, &m, &why)) {
        std::fprintf(stderr, "meshqa: cannot read %s: %s\n", path, why.c_str());
        return 2;
    }
    if (geo) {
        // Written whole through a temporary file beside the target, and only once there is a boundary.
        GeoBoundary b;
        std::ostringstream text;
        if (!BoundaryOf(m, &b) || !Geo_WriteBoundary(b, 0, text)) {
            std::fprintf(stderr, "meshqa: %s has no closed planar boundary to write\n", path);
            return 2;
        }
        const std::string data = text.str();
        char reason[128] = "";
        if (!FileOut_WriteAll(geo, data.data(), data.size(), 0, reason, sizeof reason)) {
            std::fprintf(stderr, "meshqa: cannot write %s: %s\n", geo, reason);
            return 2;
        }
    }
    long missing = 0;
    ReportTriangles(m, size, &missing);
    ReportQuads(m, &missing);
    ReportTets(m, &missing);
    ReportHexesAndPrisms(m, &missing);
    if (missing) std::printf(" missing_nodes=%ld", missing);
    std::printf("\n");
    return missing ? 1 : 0;
}

// The run's status: the program's own failure code, else what it printed (an error said ends 2).
int main(int argc, char** argv)
{
    Model_RemoveLeftoversIn(".");  // what killed runs left in the working folder
    return Msg_ToolStatus(ProgramMain(argc, argv));
}
