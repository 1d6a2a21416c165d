// The patch test through the CalculiX road as a user meets it (a program file's File Export ABAQUS,
// tools/peers/ccx_solve.py run by the program, File Neutral Read, the saved model's output listed by
// dbtool): plates of every kind (Quad4, Tria3, Quad8, Tria6) and solids of every kind (Brick8,
// Brick20, Wedge6, Tetra4, Tetra10) loaded by the consistent nodal forces of a uniform stress
// (tension, shear, both at once), lying along the global planes, turned in their plane or tilted out
// of the global planes, on regular and skewed meshes and gmsh's plate with a round hole, with their
// rotations free or held, come back within 0.5 % of the exact linear field at every node (on the holed
// plate their plate stresses too). The cases are a table that gives every kind
// each stress state and orientation and both meshes and holds, not their full product. Quad4 and
// Tria3 plates go to NASTRAN-95 on their COSMIC export as well, which gives the same field; a plate
// along no global plane whose turns are held about the global axes bends (the holds against rigid
// motion would turn it out of its plane), and its judge is NASTRAN-95; a turn held about one global
// axis off its normal and off its plane holds nothing of it. A uniform rise of temperature expands
// every kind freely. Nodal forces that are no uniform line load (the end corners alone of a side of
// several rows, the forces along curved sides) send the plates as written, and the road says so.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tests/interfaces/abaqus/abq_ccx_road.h"
#include "tests/support/shared_data.h"
#include "tests/support/tarko_child.h"

namespace abq_ccx_patch {

using namespace abq_ccx_road;

constexpr double PT_E = 200000, PT_NU = 0.3, PT_T = 2;

// A uniform rise of temperature: its free expansion, alpha times the rise.
constexpr double PT_ALPHA = 1.2e-5, PT_RISE = 100;

using Tensor = std::array<std::array<double, 3>, 3>;

enum PtStress { PT_TENSION, PT_SHEAR, PT_MIXED, PT_WARM };
enum PtLie { PT_ALIGNED, PT_TURNED, PT_TILTED };

const char* const PT_STRESS_NAMES[] = {"tension", "shear", "mixed", "warmed"};

// The turns held at every plate node, as bits of the global axes (X 1, Y 2, Z 4).
constexpr int PT_FREE = 0, PT_RX = 1, PT_RY = 2, PT_RZ = 4, PT_ALL = 7;
const char* const PT_LIE_NAMES[] = {"aligned", "turned", "tilted"};

// The body's axes: along the global ones, turned 30 degrees about Z, or tilted 35 degrees about X
// and then turned 20 degrees about Z (no axis in a global plane).
std::array<Vec3, 3> PtAxes(PtLie lie)
{
    const double pi = std::acos(-1.0);
    if (lie == PT_ALIGNED) return {Vec3{1, 0, 0}, Vec3{0, 1, 0}, Vec3{0, 0, 1}};
    const double a = (lie == PT_TURNED ? 30 : 20) * pi / 180, b = lie == PT_TILTED ? 35 * pi / 180 : 0;
    // R = Rz(a) Rx(b): its columns are the body's axes.
    const Vec3 x{std::cos(a), std::sin(a), 0};
    const Vec3 y{-std::sin(a) * std::cos(b), std::cos(a) * std::cos(b), std::sin(b)};
    return {x, y, Cross(x, y)};
}

// The stress in the body's axes (a plate's plane is its first two), as a global tensor.
Tensor PtStressTensor(PtStress s, PtLie lie)
{
    double local[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};
    if (s == PT_TENSION) local[0][0] = 60;
    if (s == PT_SHEAR) local[0][1] = local[1][0] = 40;
    if (s == PT_MIXED) local[0][0] = 60, local[1][1] = -30, local[0][1] = local[1][0] = 25;
    const auto axes = PtAxes(lie);
    const double r[3][3] = {{axes[0].x, axes[1].x, axes[2].x}, {axes[0].y, axes[1].y, axes[2].y},
                            {axes[0].z, axes[1].z, axes[2].z}};
    Tensor g{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                for (int l = 0; l < 3; ++l) g[i][j] += r[i][k] * local[k][l] * r[j][l];
    return g;
}

Vec3 PtApply(const Tensor& t, Vec3 v)
{
    return {t[0][0] * v.x + t[0][1] * v.y + t[0][2] * v.z, t[1][0] * v.x + t[1][1] * v.y + t[1][2] * v.z,
            t[2][0] * v.x + t[2][1] * v.y + t[2][2] * v.z};
}

// The strain of the stress in an isotropic body.
Tensor PtStrain(const Tensor& s)
{
    const double trace = s[0][0] + s[1][1] + s[2][2];
    Tensor e{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i][j] = ((1 + PT_NU) * s[i][j] - (i == j ? PT_NU * trace : 0)) / PT_E;
    return e;
}

// A mesh: nodes by ID, elements (topology name and nodes), the faces or sides on the border with
// their shape kind (nodes along them), and the nodes held (node -> held translations as "xyz" bits).
struct PtMesh {
    std::map<int, Vec3> nodes;
    std::vector<std::pair<std::string, std::vector<int>>> elements;
    std::vector<std::vector<int>> border;  // sides of plates (2 or 3 nodes), faces of solids (3, 4, 6, 8)
    bool plate = true;
    Vec3 normal{0, 0, 0};  // where given, the plate's sides run anticlockwise about it (holes too)
};

// The places and weights of Gauss points on a reference side, triangle or square.
struct PtPoint {
    double r, s, w;
};
std::vector<PtPoint> PtGauss(int corners)
{
    const double g = std::sqrt(0.6);
    const double p[3] = {-g, 0, g}, w[3] = {5.0 / 9, 8.0 / 9, 5.0 / 9};
    std::vector<PtPoint> out;
    if (corners == 2)
        for (int i = 0; i < 3; ++i) out.push_back({p[i], 0, w[i]});
    if (corners == 4)
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) out.push_back({p[i], p[j], w[i] * w[j]});
    if (corners == 3) {  // exact to the fourth degree
        const double a = 0.445948490915965, b = 0.091576213509771;
        const double wa = 0.223381589678011 / 2, wb = 0.109951743655322 / 2;
        out = {{a, a, wa}, {1 - 2 * a, a, wa}, {a, 1 - 2 * a, wa}, {b, b, wb}, {1 - 2 * b, b, wb}, {b, 1 - 2 * b, wb}};
    }
    return out;
}

// The shape functions and their derivatives on a side (line) or face of n nodes at (r, s).
void PtShape(int n, bool line, double r, double s, std::vector<double>& N, std::vector<double>& dr,
             std::vector<double>& ds)
{
    N.assign(n, 0), dr.assign(n, 0), ds.assign(n, 0);
    if (n == 2) N = {(1 - r) / 2, (1 + r) / 2}, dr = {-0.5, 0.5};
    if (n == 3 && line) {
        // a three-node side along r in [-1, 1] (ends, then the middle)
        N = {r * (r - 1) / 2, r * (r + 1) / 2, 1 - r * r}, dr = {r - 0.5, r + 0.5, -2 * r};
    }
    if (n == 3 && !line) N = {1 - r - s, r, s}, dr = {-1, 1, 0}, ds = {-1, 0, 1};
    if (n == 4) {
        const double a[4] = {-1, 1, 1, -1}, b[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            N[i] = (1 + a[i] * r) * (1 + b[i] * s) / 4;
            dr[i] = a[i] * (1 + b[i] * s) / 4, ds[i] = b[i] * (1 + a[i] * r) / 4;
        }
    }
    if (n == 8) {
        const double a[4] = {-1, 1, 1, -1}, b[4] = {-1, -1, 1, 1};
        for (int i = 0; i < 4; ++i) {
            N[i] = (1 + a[i] * r) * (1 + b[i] * s) * (a[i] * r + b[i] * s - 1) / 4;
            dr[i] = a[i] * (1 + b[i] * s) * (2 * a[i] * r + b[i] * s) / 4;
            ds[i] = b[i] * (1 + a[i] * r) * (a[i] * r + 2 * b[i] * s) / 4;
        }
        N[4] = (1 - r * r) * (1 - s) / 2, dr[4] = -r * (1 - s), ds[4] = -(1 - r * r) / 2;
        N[5] = (1 + r) * (1 - s * s) / 2, dr[5] = (1 - s * s) / 2, ds[5] = -s * (1 + r);
        N[6] = (1 - r * r) * (1 + s) / 2, dr[6] = -r * (1 + s), ds[6] = (1 - r * r) / 2;
        N[7] = (1 - r) * (1 - s * s) / 2, dr[7] = -(1 - s * s) / 2, ds[7] = -s * (1 - r);
    }
    if (n == 6) {  // triangle in (r, s), corners then midsides 1-2, 2-3, 3-1
        const double t = 1 - r - s;
        N = {t * (2 * t - 1), r * (2 * r - 1), s * (2 * s - 1), 4 * t * r, 4 * r * s, 4 * s * t};
        dr = {-(4 * t - 1), 4 * r - 1, 0, 4 * (t - r), 4 * s, -4 * s};
        ds = {-(4 * t - 1), 0, 4 * s - 1, -4 * r, 4 * r, 4 * (t - s)};
    }
}

// The consistent nodal forces of the stress on the mesh's border: each side's or face's traction
// (stress times its outward normal, times the thickness on plates) integrated with its shapes.
std::map<int, Vec3> PtForces(const PtMesh& m, const Tensor& stress, Vec3 centre)
{
    std::map<int, Vec3> f;
    for (const auto& side : m.border) {
        const int n = int(side.size());
        const bool line = m.plate;
        const int corners = line ? 2 : (n == 3 || n == 6 ? 3 : 4);
        // The outward normal from the centre of the side (sides and faces are flat).
        Vec3 mid{0, 0, 0};
        for (const int id : side) mid = mid + (1.0 / n) * m.nodes.at(id);
        for (const auto& g : PtGauss(corners)) {
            std::vector<double> N, dr, ds;
            PtShape(n, line, g.r, g.s, N, dr, ds);
            Vec3 a{0, 0, 0}, b{0, 0, 0};
            for (int i = 0; i < n; ++i) a = a + dr[i] * m.nodes.at(side[i]), b = b + ds[i] * m.nodes.at(side[i]);
            Vec3 normal;
            double measure;
            if (line) {
                // In the plate's plane, across the side, away from the plate's centre.
                measure = std::sqrt(Dot(a, a));
                const Vec3 out = mid - centre, along = (1 / measure) * a;
                normal = Dot(m.normal, m.normal) > 0 ? Unit(Cross(along, m.normal)) : Unit(out - Dot(out, along) * along);
                measure *= PT_T;
            } else {
                const Vec3 c = Cross(a, b);
                measure = std::sqrt(Dot(c, c));
                normal = (1 / measure) * c;
                if (Dot(normal, mid - centre) < 0) normal = -1.0 * normal;
            }
            const Vec3 t = PtApply(stress, normal);
            for (int i = 0; i < n; ++i) f[side[i]] = f[side[i]] + (g.w * measure * N[i]) * t;
        }
    }
    return f;
}

// A plate of 40 x 20 in its own (u, v), cells nx x ny of the kind, nodes of a lattice of half cells
// for quadratic kinds; skewed: the inner corners moved and those of the border moved along it.
PtMesh PtPlate(const std::string& kind, int nx, int ny, bool skewed, PtLie lie, bool curved = false)
{
    PtMesh m;
    const bool quadratic = kind == "Quad8" || kind == "Tria6";
    const int k = quadratic ? 2 : 1, cols = k * nx + 1, rows = k * ny + 1;
    const double lx = 40, ly = 20;
    auto id = [&](int i, int j) { return j * cols + i + 1; };
    std::map<int, std::pair<double, double>> uv;
    for (int j = 0; j < rows; j += k)
        for (int i = 0; i < cols; i += k) {
            double u = lx * i / (cols - 1), v = ly * j / (rows - 1);
            if (skewed) {
                const double du = lx / nx * 0.22 * std::sin(1.7 * i + 0.9 * j + 0.3),
                             dv = ly / ny * 0.2 * std::cos(1.3 * i - 2.1 * j);
                if (i > 0 && i < cols - 1) u += du;
                if (j > 0 && j < rows - 1) v += dv;
            }
            uv[id(i, j)] = {u, v};
        }
    // A lone skewed four-node cell: its corners moved, no two sides parallel.
    if (skewed && nx == 1 && ny == 1 && !quadratic) uv = {{id(0, 0), {0, 0}}, {id(1, 0), {20, 0}}, {id(1, 1), {26, 9}}, {id(0, 1), {3, 11}}};
    // Curved: every node amid a side moved off its chord (across it by up to a tenth of the side).
    auto mid = [&](int a, int b, int c) {
        if (!uv.count(c)) {
            uv[c] = {(uv[a].first + uv[b].first) / 2, (uv[a].second + uv[b].second) / 2};
            if (curved) {
                const double du = uv[b].first - uv[a].first, dv = uv[b].second - uv[a].second;
                const double bow = 0.1 * std::sin(0.7 * c + 0.4);
                uv[c].first -= bow * dv, uv[c].second += bow * du;
            }
        }
        return c;
    };
    for (int j = 0; j + k < rows; j += k)
        for (int i = 0; i + k < cols; i += k) {
            const int a = id(i, j), b = id(i + k, j), c = id(i + k, j + k), d = id(i, j + k);
            if (kind == "Quad4") m.elements.push_back({kind, {a, b, c, d}});
            if (kind == "Tria3") m.elements.push_back({kind, {a, b, c}}), m.elements.push_back({kind, {a, c, d}});
            if (kind == "Quad8")
                m.elements.push_back({kind, {a, b, c, d, mid(a, b, id(i + 1, j)), mid(b, c, id(i + 2, j + 1)),
                                             mid(c, d, id(i + 1, j + 2)), mid(d, a, id(i, j + 1))}});
            if (kind == "Tria6") {
                const int ab = mid(a, b, id(i + 1, j)), bc = mid(b, c, id(i + 2, j + 1)), ac = mid(a, c, id(i + 1, j + 1)),
                          cd = mid(c, d, id(i + 1, j + 2)), da = mid(d, a, id(i, j + 1));
                m.elements.push_back({kind, {a, b, c, ab, bc, ac}});
                m.elements.push_back({kind, {a, c, d, ac, cd, da}});
            }
        }
    // The border's sides: (ends, middle) along each edge of the rectangle.
    auto side = [&](int i0, int j0, int di, int dj) {
        if (quadratic) m.border.push_back({id(i0, j0), id(i0 + 2 * di, j0 + 2 * dj), id(i0 + di, j0 + dj)});
        else m.border.push_back({id(i0, j0), id(i0 + di, j0 + dj)});
    };
    for (int i = 0; i + k < cols; i += k) side(i, 0, k == 2 ? 1 : 1, 0), side(i, rows - 1, 1, 0);
    for (int j = 0; j + k < rows; j += k) side(0, j, 0, 1), side(cols - 1, j, 0, 1);
    const auto axes = PtAxes(lie);
    const Vec3 origin{10, -5, 3};
    for (const auto& [n, p] : uv) m.nodes[n] = origin + p.first * axes[0] + p.second * axes[1];
    return m;
}

// A plate of 40 x 20 in its own (u, v) with a hole of radius 5 amid it, meshed by gmsh (cells of
// about 4, quadrilaterals recombined; quadratic kinds of the second order, their nodes amid the
// hole's sides on its circle); empty where gmsh is missing or fails.
PtMesh PtHoledPlate(const std::string& kind, PtLie lie)
{
    PtMesh m;
    if (std::system("command -v gmsh >/dev/null 2>&1") != 0) return m;
    TempFolder dir;
    const bool quads = kind == "Quad4" || kind == "Quad8", quadratic = kind == "Quad8" || kind == "Tria6";
    std::ofstream(dir.File("holed.geo"))
        << "Point(1) = {0, 0, 0, 4};\nPoint(2) = {40, 0, 0, 4};\nPoint(3) = {40, 20, 0, 4};\n"
           "Point(4) = {0, 20, 0, 4};\nPoint(5) = {20, 10, 0, 2};\nPoint(6) = {25, 10, 0, 2};\n"
           "Point(7) = {15, 10, 0, 2};\nLine(1) = {1, 2};\nLine(2) = {2, 3};\nLine(3) = {3, 4};\n"
           "Line(4) = {4, 1};\nCircle(5) = {6, 5, 7};\nCircle(6) = {7, 5, 6};\n"
           "Curve Loop(1) = {1, 2, 3, 4};\nCurve Loop(2) = {5, 6};\nPlane Surface(1) = {1, 2};\n"
        << (quads ? "Recombine Surface{1};\n" : "") << "Mesh.SecondOrderIncomplete = 1;\n";
    std::vector<std::string> args{"-2", "-format", "msh2", "-o", "holed.msh", "holed.geo"};
    if (quadratic) args.insert(args.begin() + 1, {"-order", "2"});
    if (RunBuiltProgram("/usr/bin/gmsh", dir.path, args).status != 0) return m;
    std::ifstream in(dir.File("holed.msh"));
    std::map<int, std::pair<double, double>> uv;
    const std::map<int, std::pair<const char*, int>> types{{2, {"Tria3", 3}}, {3, {"Quad4", 4}}, {9, {"Tria6", 6}},
                                                           {16, {"Quad8", 8}}};
    for (std::string line; std::getline(in, line);) {
        int count = 0;
        if (line == "$Nodes" && in >> count)
            for (int i = 0; i < count; ++i) {
                int id;
                double x, y, z;
                in >> id >> x >> y >> z;
                uv[id] = {x, y};
            }
        if (line == "$Elements" && in >> count)
            for (int i = 0; i < count; ++i) {
                int id, type, tags;
                in >> id >> type >> tags;
                for (int t = 0, skip; t < tags; ++t) in >> skip;
                const auto found = types.find(type);
                const int n = found != types.end() ? found->second.second : type == 1 ? 2 : type == 8 ? 3 : type == 15 ? 1 : 0;
                std::vector<int> nodes(n);
                for (int& v : nodes) in >> v;
                if (found != types.end() && found->second.first == kind) m.elements.push_back({kind, nodes});
            }
    }
    // The border: the sides of one element, as the element runs them (anticlockwise: gmsh's plane
    // surface faces +Z).
    std::map<std::pair<int, int>, std::vector<int>> sides;
    for (const auto& [topo, nodes] : m.elements) {
        const int corners = topo == "Tria3" || topo == "Tria6" ? 3 : 4;
        for (int k = 0; k < corners; ++k) {
            const int a = nodes[k], b = nodes[(k + 1) % corners];
            const auto key = std::make_pair(std::min(a, b), std::max(a, b));
            if (sides.count(key)) sides.erase(key);
            else sides[key] = quadratic ? std::vector<int>{a, b, nodes[corners + k]} : std::vector<int>{a, b};
        }
    }
    for (const auto& [key, side] : sides) m.border.push_back(side);
    const auto axes = PtAxes(lie);
    const Vec3 origin{10, -5, 3};
    m.normal = axes[2];
    for (const auto& [n, p] : uv) {
        bool used = false;
        for (const auto& [topo, nodes] : m.elements) used = used || std::find(nodes.begin(), nodes.end(), n) != nodes.end();
        if (used) m.nodes[n] = origin + p.first * axes[0] + p.second * axes[1];
    }
    return m;
}

// A block of 20 x 10 x 10 in its own axes, 2 x 2 x 2 bricks given as the kind; skewed: the inner
// node moved and the nodes amid the faces moved within them.
PtMesh PtBlock(const std::string& kind, bool skewed, PtLie lie)
{
    PtMesh m;
    m.plate = false;
    const int n = 2;
    std::map<std::array<int, 3>, Vec3> at;  // lattice corner -> place in the block's axes
    auto cid = [&](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
    std::map<int, Vec3> local;
    for (int k = 0; k <= n; ++k)
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                Vec3 p{20.0 * i / n, 10.0 * j / n, 10.0 * k / n};
                if (skewed) {
                    if (i == 1) p.x += 2.1 * std::sin(1.0 + j + 2 * k);
                    if (j == 1) p.y += 1.3 * std::cos(0.5 + i + k);
                    if (k == 1) p.z += 1.1 * std::sin(2.0 + 2 * i + j);
                }
                local[cid(i, j, k)] = p;
            }
    int next = cid(n, n, n) + 1;
    std::map<std::pair<int, int>, int> mids;
    const bool quadratic = kind == "Brick20" || kind == "Tetra10" || kind == "Wedge15";
    auto mid = [&](int a, int b) {
        const auto key = std::make_pair(std::min(a, b), std::max(a, b));
        if (!mids.count(key)) mids[key] = next, local[next] = 0.5 * (local[a] + local[b]), ++next;
        return mids[key];
    };
    std::map<std::vector<int>, std::vector<int>> faces;  // sorted corners -> face nodes (corners, midsides)
    auto face = [&](std::vector<int> corners) {
        std::vector<int> nodes = corners;
        if (quadratic)
            for (size_t i = 0; i < corners.size(); ++i) nodes.push_back(mid(corners[i], corners[(i + 1) % corners.size()]));
        std::vector<int> key = corners;
        std::sort(key.begin(), key.end());
        if (faces.count(key)) faces.erase(key);
        else faces[key] = nodes;
    };
    auto element = [&](const std::string& topo, std::vector<int> corners, std::vector<std::pair<int, int>> edges) {
        std::vector<int> nodes = corners;
        if (quadratic)
            for (const auto& e : edges) nodes.push_back(mid(corners[e.first], corners[e.second]));
        m.elements.push_back({topo, nodes});
    };
    const std::vector<std::pair<int, int>> brickEdges = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {0, 4}, {1, 5},
                                                         {2, 6}, {3, 7}, {4, 5}, {5, 6}, {6, 7}, {7, 4}};
    const std::vector<std::pair<int, int>> wedgeEdges = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 4},
                                                         {2, 5}, {3, 4}, {4, 5}, {5, 3}};
    const std::vector<std::pair<int, int>> tetEdges = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
    for (int k = 0; k < n; ++k)
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int c[8] = {cid(i, j, k),         cid(i + 1, j, k),         cid(i + 1, j + 1, k),
                                  cid(i, j + 1, k),     cid(i, j, k + 1),         cid(i + 1, j, k + 1),
                                  cid(i + 1, j + 1, k + 1), cid(i, j + 1, k + 1)};
                if (kind == "Brick8" || kind == "Brick20") {
                    element(kind, {c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]}, brickEdges);
                    face({c[0], c[3], c[2], c[1]}), face({c[4], c[5], c[6], c[7]}), face({c[0], c[1], c[5], c[4]});
                    face({c[1], c[2], c[6], c[5]}), face({c[2], c[3], c[7], c[6]}), face({c[3], c[0], c[4], c[7]});
                } else if (kind == "Wedge6" || kind == "Wedge15") {
                    for (const auto& t : {std::array<int, 3>{0, 1, 2}, std::array<int, 3>{0, 2, 3}}) {
                        element(kind, {c[t[0]], c[t[1]], c[t[2]], c[t[0] + 4], c[t[1] + 4], c[t[2] + 4]}, wedgeEdges);
                        face({c[t[0]], c[t[2]], c[t[1]]}), face({c[t[0] + 4], c[t[1] + 4], c[t[2] + 4]});
                        for (int s = 0; s < 3; ++s) {
                            const int a = t[s], b = t[(s + 1) % 3];
                            face({c[a], c[b], c[b + 4], c[a + 4]});
                        }
                    }
                } else {
                    // Six tetrahedra about the diagonal c0-c6, the same way in every brick.
                    const int path[6][2] = {{1, 2}, {2, 3}, {3, 7}, {7, 4}, {4, 5}, {5, 1}};
                    for (const auto& p : path) {
                        std::vector<int> t = {c[0], c[p[0]], c[p[1]], c[6]};
                        // Base anticlockwise seen from the apex.
                        const Vec3 a = local[t[1]] - local[t[0]], b = local[t[2]] - local[t[0]],
                                   d = local[t[3]] - local[t[0]];
                        if (Dot(Cross(a, b), d) < 0) std::swap(t[1], t[2]);
                        element(kind, t, tetEdges);
                        face({t[0], t[1], t[2]}), face({t[0], t[1], t[3]}), face({t[1], t[2], t[3]}), face({t[0], t[2], t[3]});
                    }
                }
            }
    for (const auto& [key, nodes] : faces) m.border.push_back(nodes);
    const auto axes = PtAxes(lie);
    const Vec3 origin{10, -5, 3};
    for (const auto& [id, p] : local) m.nodes[id] = origin + p.x * axes[0] + p.y * axes[1] + p.z * axes[2];
    return m;
}

// The model text: the mesh, three nodes held against the rigid motions (all translations at the
// first node, two at a node along the body's first axis, one at a node off it), every rotation
// held at every node where asked, and the consistent forces of the stress.
struct PtModel {
    std::string text;
    std::map<int, Vec3> exact;
    double largest = 0;
    int third = 0;  // the node held along one axis alone, against the turn about the other two's line
    size_t elements = 0;
};

PtModel PtModelOf(const PtMesh& m, const Tensor& stress, int turns, bool warm = false, bool offSupports = false)
{
    PtModel out;
    if (m.nodes.empty()) return out;
    Vec3 centre{0, 0, 0};
    for (const auto& [n, p] : m.nodes) centre = centre + (1.0 / m.nodes.size()) * p;
    // The three held nodes: the first, the farthest from it, the farthest from their line.
    const int a = m.nodes.begin()->first;
    int b = a, c = a;
    double far = 0;
    for (const auto& [n, p] : m.nodes)
        if (Dot(p - m.nodes.at(a), p - m.nodes.at(a)) > far) far = Dot(p - m.nodes.at(a), p - m.nodes.at(a)), b = n;
    const Vec3 ab = Unit(m.nodes.at(b) - m.nodes.at(a));
    far = 0;
    for (const auto& [n, p] : m.nodes) {
        const Vec3 d = p - m.nodes.at(a), off = d - Dot(d, ab) * ab;
        if (Dot(off, off) > far) far = Dot(off, off), c = n;
    }
    auto largestAxis = [](Vec3 v, int skip) {
        const double w[3] = {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
        int best = skip == 0 ? 1 : 0;
        for (int i = 0; i < 3; ++i)
            if (i != skip && w[i] > w[best]) best = i;
        return best;
    };
    // b holds the two axes other than the one along ab; c the axis along the turn about ab.
    const int along = largestAxis(ab, -1);
    const Vec3 turn = Cross(ab, m.nodes.at(c) - m.nodes.at(a));
    const int cAxis = largestAxis(turn, -1);
    std::map<int, std::array<bool, 3>> held;
    held[a] = {true, true, true};
    held[b] = {along != 0, along != 1, along != 2};
    held[c][cAxis] = true;
    out.third = c;
    // The exact field: the strain's displacement plus the rigid motion that the holds keep at zero.
    Tensor e = PtStrain(stress);
    if (warm)
        for (int i = 0; i < 3; ++i) e[i][i] += PT_ALPHA * PT_RISE;
    std::vector<std::array<double, 7>> rows;  // [t (3), w (3)] . row = -strain part
    for (const auto& [n, h] : held)
        for (int k = 0; k < 3; ++k) {
            if (!h[k]) continue;
            const Vec3 x = m.nodes.at(n) - centre;
            const Vec3 dir{k == 0 ? 1.0 : 0.0, k == 1 ? 1.0 : 0.0, k == 2 ? 1.0 : 0.0};
            const Vec3 xe = Cross(x, dir);
            const Vec3 strained = PtApply(e, x);
            rows.push_back({dir.x, dir.y, dir.z, xe.x, xe.y, xe.z, -Dot(strained, dir)});
        }
    // Six equations, six unknowns: Gauss with pivots.
    for (int col = 0; col < 6; ++col) {
        int p = col;
        for (int r = col; r < 6; ++r)
            if (std::fabs(rows[r][col]) > std::fabs(rows[p][col])) p = r;
        std::swap(rows[col], rows[p]);
        for (int r = 0; r < 6; ++r)
            if (r != col) {
                const double f = rows[r][col] / rows[col][col];
                for (int k = col; k < 7; ++k) rows[r][k] -= f * rows[col][k];
            }
    }
    double rigid[6];
    for (int i = 0; i < 6; ++i) rigid[i] = rows[i][6] / rows[i][i];
    const Vec3 t{rigid[0], rigid[1], rigid[2]}, w{rigid[3], rigid[4], rigid[5]};
    for (const auto& [n, p] : m.nodes) {
        const Vec3 x = p - centre;
        out.exact[n] = PtApply(e, x) + t + Cross(w, x);
        out.largest = std::max(out.largest, std::sqrt(Dot(out.exact[n], out.exact[n])));
    }
    std::ostringstream s;
    s.precision(15);
    s << "title Patch\nmaterial 1 E=" << PT_E << " nu=" << PT_NU << (warm ? " alpha=" + std::to_string(PT_ALPHA) : "")
      << "\n";
    s << (m.plate ? "property 1 PLATE 1 " + std::to_string(PT_T) : std::string("property 1 SOLID 1")) << "\n";
    for (const auto& [n, p] : m.nodes) s << "node " << n << " " << p.x << " " << p.y << " " << p.z << "\n";
    int id = 0;
    out.elements = m.elements.size();
    for (const auto& [topo, nodes] : m.elements) {
        s << "element " << ++id << (m.plate ? " PLATE " : " SOLID ") << topo << " 1";
        for (const int n : nodes) s << " " << n;
        s << "\n";
    }
    s << "constraintset 1 title=Held\n";
    for (const auto& [n, p] : m.nodes) {
        const auto h = held.count(n) ? held.at(n) : std::array<bool, 3>{false, false, false};
        const int t = m.plate && !(offSupports && held.count(n)) ? turns : PT_FREE;
        if (!h[0] && !h[1] && !h[2] && !t) continue;
        s << "constraint 1 " << n << " " << h[0] << h[1] << h[2] << (t & PT_RX ? 1 : 0) << (t & PT_RY ? 1 : 0)
          << (t & PT_RZ ? 1 : 0) << "\n";
    }
    s << "loadset 1 title=Stress\n";
    for (const auto& [n, f] : PtForces(m, stress, centre))
        if (!warm) s << "load 1 force " << n << " " << f.x << " " << f.y << " " << f.z << "\n";
    if (warm)
        for (const auto& [n, p] : m.nodes) s << "load 1 temperature " << n << " " << PT_RISE << "\n";
    out.text = s.str();
    return out;
}

// The same model exported as a COSMIC deck by a program file of its own and solved by NASTRAN-95 in
// another process: its nodal translations (node -> X, Y, Z), empty (with a failure) where it
// refused the deck or gave none. *have is false where the judge is not beside the checkout.
std::map<int, Vec3> PtNastran(const std::string& text, bool* have)
{
    std::map<int, Vec3> out;
    *have = Shared_Has("judges/nastran95/run");
    if (!*have) {
        static bool said = false;  // once a run: the NASTRAN-95 legs are left out
        if (!said) std::printf("%s\n", Shared_Needs("judges/nastran95/run", "NASTRAN-95, the judge of the COSMIC export").c_str());
        said = true;
        return out;
    }
    TempFolder dir;
    EXPECT_EQ(BuildModelFromText(text, dir.File("plate.mod")), "");
    std::ofstream(dir.File("cosmic.prg")) << "#DELAY(1)\n{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nplate.inp<OK>\n"
                                             "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written)\n";
    const TarkoRun run = RunTarko(dir.path, {"plate.mod", "-P", "cosmic.prg"});
    EXPECT_EQ(run.status, 0) << run.out;
    RunBuiltProgram(Shared_Path("judges/nastran95/run"), dir.path, {"plate.inp"});
    const TarkoRun disp = RunBuiltProgram(
        "/usr/bin/python3", dir.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py", "displacements", "plate.out"});
    EXPECT_EQ(disp.status, 0) << disp.out;
    std::istringstream rows(disp.out);
    for (int p = 0, c = 0; rows >> p >> c;) {
        double v = 0;
        rows >> v;
        if (c == 1) out[p].x = v;
        if (c == 2) out[p].y = v;
        if (c == 3) out[p].z = v;
    }
    return out;
}

struct PtCase {
    const char* kind;
    PtStress stress;
    PtLie lie;
    bool skewed;
    int turns;  // PT_FREE, PT_ALL or the bits of single axes
    int nx = 4, ny = 2;
    bool curved = false;  // quadratic kinds: the nodes amid the sides off their chords
    bool loss = false;    // the road cannot hold the turns as the plate does: it names a loss
    bool reduced = false;  // bricks written as C3D8R (the export's reduced integration of solids)
    bool offSupports = false;  // the turns held at the nodes off the three supports alone
    bool holed = false;        // gmsh's plate with a hole (see PtHoledPlate), not the lattice
};

// A row of gmsh's holed plate.
PtCase PtHoled(const char* kind, PtStress stress, PtLie lie, int turns = PT_FREE)
{
    PtCase c{kind, stress, lie, true, turns};
    c.holed = true;
    return c;
}

// The export's keys with the reduced integration of solids chosen.
constexpr const char* PT_REDUCED_KEYS =
    "<@14016><SP><OK>\nbeam.inp<OK>\n<@13001><SP><@19511>1<@12002><SP>\n<@14003><SP><OK>\n<OK>\n";

// A plate along no global plane whose turns are held about the global axes at every node: the
// holds of the three nodes held against rigid motion would turn it out of its plane, which the held
// turns forbid, so it bends, and its answer is no longer the exact free field: NASTRAN-95's on the
// same mesh judges it.
bool PtTiltedHolds(const PtCase& c) { return c.turns == PT_ALL && c.lie == PT_TILTED; }

// The largest distance of the translations GOT from the model's exact ones over the largest exact
// displacement (a node missing counts as a failure).
double PtWorst(const PtModel& model, const std::map<int, Vec3>& got)
{
    double worst = 0;
    for (const auto& [n, want] : model.exact) {
        const auto g = got.find(n);
        if (g == got.end()) return 1e9;
        const Vec3 d = g->second - want;
        const double error = std::sqrt(Dot(d, d)) / model.largest;
        worst = std::isnan(error) ? 1e9 : std::max(worst, error);
    }
    return worst;
}

PtModel PtModelOfCase(const PtCase& c)
{
    const std::string kind = c.kind;
    const bool plate = kind == "Quad4" || kind == "Tria3" || kind == "Quad8" || kind == "Tria6";
    const PtMesh mesh = c.holed ? PtHoledPlate(kind, c.lie)
                        : plate ? PtPlate(kind, c.nx, c.ny, c.skewed, c.lie, c.curved)
                                : PtBlock(kind, c.skewed, c.lie);
    return PtModelOf(mesh, PtStressTensor(c.stress, c.lie), c.turns, c.stress == PT_WARM, c.offSupports);
}

// The road's nodal translations; the road's log and the program's output.
std::map<int, Vec3> PtSolve(const PtModel& model, std::string* road, std::string* said, int wantRoad = 0,
                            bool reduced = false, std::map<int, double>* mises = nullptr)
{
    TempFolder dir;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, model.text, "<@14002><SP><OK>", road, "",
                                                   reduced ? PT_REDUCED_KEYS : CCX_ROAD_STRUCTURAL, said, wantRoad));
    std::map<int, Vec3> got;
    for (const auto& [key, v] : values) {
        const auto [set, vec, node] = key;
        if (mises && set == 1 && (vec == 7033 || vec == 7233 || vec == 7433))  // top, mid, bottom
            (*mises)[(vec - 7033) / 200 * 1000000 + node] = v;  // face 0, 1, 2 by millions
        if (set != 1 || vec < 2 || vec > 4) continue;
        (vec == 2 ? got[node].x : vec == 3 ? got[node].y : got[node].z) = v;
    }
    return got;
}

void PtExpect(const PtCase& c)
{
    const std::string name = std::string(c.kind) + " " + PT_STRESS_NAMES[c.stress] + " " + PT_LIE_NAMES[c.lie] +
                             (c.skewed ? " skewed" : " regular") + (c.curved ? " curved" : "") +
                             (c.turns == PT_ALL ? " turns held" : c.turns ? " turn " + std::string(c.turns == PT_RX ? "X" : c.turns == PT_RY ? "Y" : c.turns == PT_RZ ? "Z" : "XY") + " held" : "") + " " +
                             (c.holed ? "holed" : std::to_string(c.nx) + " x " + std::to_string(c.ny)) + (c.reduced ? " C3D8R" : "") +
                             (c.offSupports ? " off the supports" : "");
    SCOPED_TRACE(name);
    std::string road, said;
    PtModel model = PtModelOfCase(c);
    if (model.exact.empty()) {
        std::printf("%-50s not tried: gmsh is not installed or did not mesh the plate\n", name.c_str());
        return;
    }
    std::map<int, double> mises;
    const auto got = PtSolve(model, &road, &said, c.loss || PtTiltedHolds(c) ? 4 : 0, c.reduced, &mises);
    if (c.holed) {
        // The plate stresses read back: the uniform stress's at the top, middle and bottom of every
        // element (once 17 % off near the loaded nodes where the cells went in a form that is
        // quadratic through the thickness); a free expansion's none, against the stress that holding
        // it would take.
        const Tensor t = PtStressTensor(c.stress, PT_ALIGNED);
        const double want = std::sqrt(t[0][0] * t[0][0] + t[1][1] * t[1][1] - t[0][0] * t[1][1] + 3 * t[0][1] * t[0][1]);
        const double scale = c.stress == PT_WARM ? PT_E * PT_ALPHA * PT_RISE : want;
        double off = mises.empty() ? 1 : 0;
        for (const auto& [key, v] : mises) off = std::max(off, std::fabs(v - want) / scale);
        EXPECT_EQ(mises.size(), 3 * model.elements) << road;
        std::printf("%-50s plate stresses' largest error %.3g %%\n", name.c_str(), 100 * off);
        EXPECT_LT(off, 0.005) << "plate stresses read back, " << mises.size() << " values\n" << road;
    }
    if (c.reduced) EXPECT_NE(road.find("(C3D8R) in another form"), std::string::npos) << road;
    if (c.loss) {
        // Held as CalculiX holds them, and said to be no answer of the model's.
        EXPECT_NE(said.find("lost:"), std::string::npos) << said;
        EXPECT_NE(said.find("status 4"), std::string::npos) << said;
        // How far CalculiX's holds, as written, leave the answer from NASTRAN-95's on the same mesh.
        bool have = false;
        const std::string kind = c.kind;
        const auto nastran = kind == "Quad4" || kind == "Tria3" ? PtNastran(model.text, &have) : std::map<int, Vec3>{};
        if (have) {
            for (auto& [n, u] : model.exact) u = nastran.count(n) ? nastran.at(n) : Vec3{NAN, NAN, NAN};
            std::printf("%-50s named as a loss (%.3g %% off NASTRAN-95)\n", name.c_str(), 100 * PtWorst(model, got));
        } else {
            std::printf("%-50s named as a loss\n", name.c_str());
        }
        return;
    }
    // NASTRAN-95 on the COSMIC export of the four-node and three-node plates: the same exact field,
    // and where held turns bend the plate, the judge of the road's answer.
    bool have = false;
    const std::string kind = c.kind;
    const auto nastran = kind == "Quad4" || kind == "Tria3" ? PtNastran(model.text, &have) : std::map<int, Vec3>{};
    const double judge = have ? PtWorst(model, nastran) : 0.0;
    if (PtTiltedHolds(c)) {
        if (!have) return;  // no judge of a bent plate here
        for (auto& [n, u] : model.exact) u = nastran.count(n) ? nastran.at(n) : Vec3{NAN, NAN, NAN};
    }
    const double worst = PtWorst(model, got);
    std::printf("%-50s largest nodal error %.3g %% of the largest displacement%s\n", name.c_str(), 100 * worst,
                have ? (PtTiltedHolds(c) ? ", judged by NASTRAN-95" : ", NASTRAN-95 " + std::to_string(100 * judge) + " %")
                           .c_str()
                     : "");
    if (have && !PtTiltedHolds(c)) EXPECT_LT(judge, 0.005) << "NASTRAN-95 on the COSMIC export";
    // The bent plate: two plate elements' bending on a coarse mesh, within 2 % (1.5 % on the skewed
    // Quad4 of 4 by 2); the exact field within 0.5 %.
    EXPECT_LT(worst, PtTiltedHolds(c) ? 0.02 : 0.005) << road;
    // Turns held about axes off the tilted plate's normal: CalculiX's reaction forces there lack a
    // part of its equations' forces, a loss named once; the translations stand.
    // The held turns hold the turn about the normal too, which CalculiX holds as a stiffness in the
    // plate's plane: its answer is not the plate's (on a holed gmsh mesh 3.6-5.6 % off NASTRAN-95's),
    // named as a loss of the answer, not of the constraint forces alone.
    if (PtTiltedHolds(c)) {
        EXPECT_NE(said.find("lost: the constraint forces and moments"), std::string::npos) << said;
        EXPECT_NE(said.find("hold the plate's turn about its normal too"), std::string::npos) << said;
    } else
        EXPECT_EQ(said.find("lost:"), std::string::npos) << said;
    EXPECT_EQ(said.find("point loads"), std::string::npos) << said;
    EXPECT_EQ(said.find("go as the deck gives them"), std::string::npos) << said;
}

// Every kind meets every stress state and every orientation, each on both meshes and both holds
// somewhere in its rows; a plate along no global plane whose turns are held bends, and NASTRAN-95
// judges it (see PtTiltedHolds). A turn held about one global axis neither along nor across the
// normal of a tilted plate holds nothing of the plate (its free turn about the normal takes it):
// the exact field (once 59 % off); two such turns hold one turn across the normal, which the road
// cannot hold alone (CalculiX holds every turn of a node whose one turn is held in a local system):
// a named loss, at every node and at the nodes off the supports alone, the distance of the answer
// from NASTRAN-95's printed. A uniform rise of temperature expands the plate freely (once
// 1.3 % short on plates given to CalculiX as parts). Sides bowed off their chords take the
// consistent forces of a uniform stress along their curve, which the parts along them take as
// their own curve's (once no line load the road could tell: the plates went as written, and as
// point loads on the refined form where they also bent, 4.6 % off; six-node triangles once stopped
// as a spurious mode).
const PtCase PT_PLATES[] = {
    {"Quad4", PT_TENSION, PT_ALIGNED, false, PT_ALL},   {"Quad4", PT_SHEAR, PT_TURNED, true, PT_FREE},
    {"Quad4", PT_MIXED, PT_TILTED, true, PT_FREE},      {"Quad4", PT_MIXED, PT_ALIGNED, false, PT_FREE},
    {"Quad4", PT_MIXED, PT_TILTED, true, PT_ALL},       {"Quad4", PT_SHEAR, PT_TILTED, false, PT_RZ},
    {"Quad4", PT_WARM, PT_TILTED, true, PT_FREE},       {"Quad4", PT_TENSION, PT_TILTED, false, PT_RX | PT_RY, 4, 2, false, true},
    {"Quad4", PT_TENSION, PT_TILTED, false, PT_RX | PT_RY, 4, 2, false, true, false, true},
    // A lone cell of no parallelogram: its corner forces leave its sides' line loads one free
    // combination, whose split a uniform stress tells (a split of least norm came 18.7 % off sheared).
    {"Quad4", PT_SHEAR, PT_ALIGNED, true, PT_FREE, 1, 1},
    {"Tria3", PT_SHEAR, PT_ALIGNED, true, PT_ALL},      {"Tria3", PT_MIXED, PT_TURNED, false, PT_FREE},
    {"Tria3", PT_TENSION, PT_TILTED, true, PT_FREE},    {"Tria3", PT_SHEAR, PT_TURNED, false, PT_ALL},
    {"Tria3", PT_MIXED, PT_TILTED, true, PT_RX},        {"Tria3", PT_WARM, PT_ALIGNED, false, PT_FREE},
    {"Tria3", PT_SHEAR, PT_TILTED, true, PT_RX | PT_RY, 4, 2, false, true},
    {"Tria3", PT_SHEAR, PT_TILTED, true, PT_RX | PT_RY, 4, 2, false, true, false, true},
    {"Quad8", PT_MIXED, PT_ALIGNED, true, PT_FREE},     {"Quad8", PT_TENSION, PT_TURNED, true, PT_ALL},
    {"Quad8", PT_SHEAR, PT_TILTED, false, PT_FREE},     {"Quad8", PT_SHEAR, PT_TURNED, false, PT_ALL, 4, 1},
    {"Quad8", PT_TENSION, PT_TILTED, false, PT_RZ},     {"Quad8", PT_WARM, PT_TURNED, true, PT_FREE, 4, 1},
    {"Quad8", PT_MIXED, PT_TILTED, true, PT_FREE, 4, 1, true},
    {"Tria6", PT_TENSION, PT_ALIGNED, false, PT_FREE},  {"Tria6", PT_SHEAR, PT_TURNED, true, PT_ALL},
    {"Tria6", PT_MIXED, PT_TILTED, true, PT_FREE},      {"Tria6", PT_MIXED, PT_ALIGNED, false, PT_ALL},
    {"Tria6", PT_SHEAR, PT_TILTED, true, PT_RY},        {"Tria6", PT_WARM, PT_TILTED, false, PT_FREE},
    {"Tria6", PT_SHEAR, PT_TILTED, false, PT_FREE, 4, 2, true},
    // gmsh's plate with a round hole: under tension the nodes along the unloaded sides are given
    // forces of the digits' noise (2E-14) across the plane, once taken for bending and refused as a
    // mechanism. The hole in chords is one run of sides whose forces no one line load gives: they
    // are a uniform stress's side by side (once point loads, its four-node cells of no
    // parallelogram went as CalculiX's own four-node shell: 1.4 % off mixed, 4.8 % sheared; every
    // other form tried, three-node parts about a centre tied or free, bent too stiffly wherever
    // the plates bend: in their plane, curved, in a frequency step after the loads).
    PtHoled("Tria3", PT_TENSION, PT_TILTED),            PtHoled("Tria6", PT_TENSION, PT_TILTED),
    PtHoled("Quad8", PT_MIXED, PT_ALIGNED),             PtHoled("Quad4", PT_WARM, PT_TILTED),
    PtHoled("Quad4", PT_MIXED, PT_ALIGNED),             PtHoled("Tria6", PT_MIXED, PT_ALIGNED),
};

const PtCase PT_SOLIDS[] = {
    {"Brick8", PT_MIXED, PT_TILTED, true, false},   {"Brick8", PT_SHEAR, PT_ALIGNED, false, false},
    {"Brick20", PT_TENSION, PT_TURNED, true, false}, {"Brick20", PT_MIXED, PT_ALIGNED, false, false},
    {"Wedge6", PT_SHEAR, PT_TILTED, true, false},   {"Wedge6", PT_TENSION, PT_ALIGNED, false, false},
    {"Tetra4", PT_MIXED, PT_TURNED, true, false},   {"Tetra4", PT_SHEAR, PT_TILTED, false, false},
    {"Tetra10", PT_TENSION, PT_TILTED, true, false}, {"Tetra10", PT_SHEAR, PT_TURNED, false, false},
    {"Wedge15", PT_MIXED, PT_TURNED, true, false},
    // Bricks of one integration point: parallelepipeds as C3D8I, distorted bricks as C3D8 (as C3D8I
    // they came 1.15 % off).
    {"Brick8", PT_MIXED, PT_TILTED, true, PT_FREE, 4, 2, false, false, true},
    {"Brick8", PT_SHEAR, PT_TURNED, false, PT_FREE, 4, 2, false, false, true},
};

}  // namespace abq_ccx_patch

using namespace abq_ccx_patch;

TEST(AbqCcxPatchTable, EveryPlateKindUnderAUniformStressComesBackAsTheExactField)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const PtCase& c : PT_PLATES) PtExpect(c);
}

TEST(AbqCcxPatchTable, EverySolidKindUnderAUniformStressComesBackAsTheExactField)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const PtCase& c : PT_SOLIDS) PtExpect(c);
}

// Forces at the two end corners alone of a side of several rows (its inner nodes free) are no
// uniform line load: on the refined form of the plates they would be point loads of another
// answer (once 6 to 40 % off), so the plates go as written and the road says so once; one row
// across they are one, spread along the side. Either way the stretch one element away from the
// loads is NASTRAN-95's on the same mesh (CQUAD4, CTRIA3) within 2 %.
TEST(AbqCcxPatchTable, CornerOnlyLoadsOfSeveralRowsAreTheFourNodeModels)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const char* kind : {"Quad4", "Tria3"})
        for (const int rows : {1, 2, 5}) {
            SCOPED_TRACE(std::string(kind) + ", " + std::to_string(rows) + " rows");
            PtMesh m = PtPlate(kind, 10, rows, false, PT_ALIGNED);
            PtModel model = PtModelOf(m, PtStressTensor(PT_TENSION, PT_ALIGNED), PT_FREE);
            // The tension's end load P = 60 * 20 * 2 at the far end's two corners alone.
            std::string text = model.text.substr(0, model.text.find("loadset 1"));
            const int cols = 11, corner = cols, far = cols * (rows + 1);
            text += "loadset 1 title=Corners\nload 1 force " + std::to_string(corner) + " 1200 0 0\nload 1 force " +
                    std::to_string(far) + " 1200 0 0\nload 1 force 1 -1200 0 0\nload 1 force " +
                    std::to_string(cols * rows + 1) + " -1200 0 0\n";
            TempFolder dir;
            std::string road, said;
            const auto values =
                CcxRoadValues(CcxRoadSolve(dir, text, "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said));
            const auto v = values.find({1, 2, corner});
            ASSERT_NE(v, values.end()) << road;
            const bool written = said.find("go as the deck gives them") != std::string::npos;
            EXPECT_EQ(written, rows > 1) << said;
            EXPECT_EQ(said.find("lost:"), std::string::npos) << said;
            bool have = false;
            const auto nastran = PtNastran(text, &have);
            if (have) {
                double road = 0, judge = 0;
                for (int j = 0; j <= rows; ++j) {
                    const int n = j * cols + 10, first = j * cols + 2;
                    const auto r = values.find({1, 2, n}), r0 = values.find({1, 2, first});
                    ASSERT_NE(r, values.end());
                    ASSERT_TRUE(nastran.count(n) && nastran.count(first)) << "NASTRAN-95 gave no translation at " << n;
                    road += r->second - r0->second, judge += nastran.at(n).x - nastran.at(first).x;
                }
                std::printf("%s corner loads, %d rows: stretch one element away %.6g, NASTRAN-95 %.6g (%+.2f %%)%s\n", kind,
                            rows, road, judge, 100 * (road / judge - 1), written ? ", the plates as written" : "");
                EXPECT_NEAR(road / judge, 1, 0.02);
            }
            if (rows == 1) {
                // One row: the exact stretch of the tension, 60 / E over 40.
                const auto a = values.find({1, 2, 1});
                ASSERT_NE(a, values.end());
                EXPECT_NEAR((v->second - a->second) / (60.0 / PT_E * 40), 1, 0.005) << road;
            }
        }
}

// A force in the plates' plane at a node inside a cantilever of 10 x 4 cells (40 x 20, clamped at
// its root) is a point load of the four-node model: the plates go as written, said once, and the
// stretch an element away from it and at the tip is NASTRAN-95's on the same mesh (CQUAD4, CTRIA3)
// within 2 % (on the refined form 3 to 4 % and 18 to 23 % off). Where the plates also bend (a
// force across them at the tip, or the inside force itself tipped 3 degrees out of the plane) the
// refined form stays, and the road names the point load a loss; the tipped force's deflection
// across the plates is then NASTRAN-95's within 2 % (as written, CalculiX's own three-node shells
// came 54 % short at status 0).
TEST(AbqCcxPatchTable, InPlaneForcesInsideThePlatesAreTheFourNodeModels)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int cols = 11, inside = 2 * cols + 6;
    enum { IN_PLANE, BENT_TOO, TIPPED };
    for (const char* kind : {"Quad4", "Tria3"})
        for (const int load : {IN_PLANE, BENT_TOO, TIPPED}) {
            SCOPED_TRACE(std::string(kind) + (load == BENT_TOO ? ", bent too" : load == TIPPED ? ", tipped" : ""));
            const bool bends = load != IN_PLANE;
            const PtModel model = PtModelOf(PtPlate(kind, 10, 4, false, PT_ALIGNED), PtStressTensor(PT_TENSION, PT_ALIGNED),
                                            PT_FREE);
            std::string text = model.text.substr(0, model.text.find("constraintset 1"));
            text += "constraintset 1 title=Root\n";
            for (int j = 0; j <= 4; ++j) text += "constraint 1 " + std::to_string(j * cols + 1) + " 111111\n";
            text += "loadset 1 title=Inside\nload 1 force " + std::to_string(inside) +
                    (load == TIPPED ? " 0 99.8630 5.2336\n" : " 0 100 0\n");
            if (load == BENT_TOO) text += "load 1 force " + std::to_string(3 * cols) + " 0 0 1\n";
            TempFolder dir;
            std::string road, said;
            const auto values = CcxRoadValues(
                CcxRoadSolve(dir, text, "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, bends ? 4 : 0));
            EXPECT_NE(said.find("nodal forces in the plates' plane at 1 node (" + std::to_string(inside) +
                                ") inside the shells"), std::string::npos) << said;
            EXPECT_EQ(said.find("lost:") != std::string::npos, bends) << said;
            if (load == BENT_TOO) continue;
            if (load == IN_PLANE) EXPECT_NE(said.find("go as the deck gives them"), std::string::npos) << said;
            bool have = false;
            const auto nastran = PtNastran(text, &have);
            if (!have) continue;
            if (load == TIPPED) {
                for (const int n : {inside, 5 * cols}) {
                    const auto w = values.find({1, 4, n});
                    ASSERT_NE(w, values.end()) << road;
                    ASSERT_TRUE(nastran.count(n)) << "NASTRAN-95 gave no translation at " << n;
                    std::printf("%s force inside tipped: node %d along Z %.6g, NASTRAN-95 %.6g (%+.2f %%)\n", kind, n,
                                w->second, nastran.at(n).z, 100 * (w->second / nastran.at(n).z - 1));
                    EXPECT_NEAR(w->second / nastran.at(n).z, 1, 0.02) << road;
                }
                continue;
            }
            for (const int n : {inside - 1, inside + 1, inside + 5}) {
                const auto v = values.find({1, 3, n});
                ASSERT_NE(v, values.end()) << road;
                ASSERT_TRUE(nastran.count(n)) << "NASTRAN-95 gave no translation at " << n;
                std::printf("%s force inside: node %d along Y %.6g, NASTRAN-95 %.6g (%+.2f %%)\n", kind, n, v->second,
                            nastran.at(n).y, 100 * (v->second / nastran.at(n).y - 1));
                EXPECT_NEAR(v->second / nastran.at(n).y, 1, 0.02) << road;
            }
        }
}

// A skewed plate tilted out of the global planes under the consistent forces of a uniform stress,
// one border node's force tipped a degree across the plate: the part across stays at its node and
// the rest of the border is the stress's line load, so the plates keep their refined form, and every
// node's translation is NASTRAN-95's on the same mesh within 2 % of the largest (0.5 % and 0.8 %).
// Once every border force went as a point load in the plane: with the plates as written 4.8 % and
// 14 % off on a gmsh mesh at status 0, on the refined form refused as a mechanism (the loads' work
// 76.4 against twice the strain energy 183.8).
TEST(AbqCcxPatchTable, AForceTippedAcrossATiltedPlateLeavesItsLineLoads)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    // With a force in the plane besides at node 3 of the first side, that node alone is a point
    // load, named (every border force once was one, and the plates were refused as a mechanism),
    // and an element away from it the plates are NASTRAN-95's within the 5 % the loss says.
    for (const char* kind : {"Quad4", "Tria3"})
        for (const bool besides : {false, true}) {
            SCOPED_TRACE(std::string(kind) + (besides ? ", a force besides" : ""));
            const PtMesh mesh = PtPlate(kind, 10, 4, true, PT_TILTED);
            const PtModel model = PtModelOf(mesh, PtStressTensor(PT_MIXED, PT_TILTED), PT_FREE);
            // Node 6 amid the first side: its force tipped by a degree about the side.
            std::istringstream lines(model.text);
            std::ostringstream text;
            text.precision(15);
            const Vec3 normal = PtAxes(PT_TILTED)[2];
            for (std::string line; std::getline(lines, line);) {
                Vec3 f;
                int n = 0;
                const bool force = std::sscanf(line.c_str(), "load 1 force %d %lf %lf %lf", &n, &f.x, &f.y, &f.z) == 4;
                if (force && n == 6) {
                    const Vec3 tipped = f + std::tan(M_PI / 180) * std::sqrt(Dot(f, f)) * normal;
                    text << "load 1 force 6 " << tipped.x << " " << tipped.y << " " << tipped.z << "\n";
                } else if (besides && force && n == 3) {
                    const Vec3 more = f + 0.3 * std::sqrt(Dot(f, f)) * PtAxes(PT_TILTED)[0];
                    text << "load 1 force 3 " << more.x << " " << more.y << " " << more.z << "\n";
                } else {
                    text << line << "\n";
                }
            }
            ASSERT_NE(text.str(), model.text + "\n");
            TempFolder dir;
            std::string road, said;
            const auto values = CcxRoadValues(
                CcxRoadSolve(dir, text.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, besides ? 4 : 0));
            EXPECT_EQ(said.find("go as the deck gives them"), std::string::npos) << said;
            if (!besides) EXPECT_NE(road.find("nodal forces at 1 border nodes of shells (6)"), std::string::npos) << road;
            EXPECT_EQ(said.find("lost: nodal forces in the plates' plane at 1 node (3)") != std::string::npos, besides) << said;
            bool have = false;
            const auto nastran = PtNastran(text.str(), &have);
            if (!have) continue;
            double worst = 0, largest = 0;
            for (const auto& [n, judge] : nastran) {
                Vec3 got{0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    const auto v = values.find({1, 2 + k, n});
                    ASSERT_NE(v, values.end()) << road;
                    (k == 0 ? got.x : k == 1 ? got.y : got.z) = v->second;
                }
                // Beside a point load the refined form stretches otherwise: judged an element away.
                const Vec3 off = mesh.nodes.at(n) - mesh.nodes.at(3);
                if (!besides || std::sqrt(Dot(off, off)) > 6)
                    worst = std::max(worst, std::sqrt(Dot(got - judge, got - judge)));
                largest = std::max(largest, std::sqrt(Dot(judge, judge)));
            }
            std::printf("%s skewed and tilted, a border force tipped a degree%s: worst node %.3g %% of the largest\n", kind,
                        besides ? " and one in the plane besides" : "", 100 * worst / largest);
            // A point load of the refined form an element and more away: the loss says up to 5 %
            // (3.9 % and 4.2 % here).
            EXPECT_LT(worst, (besides ? 0.05 : 0.02) * largest) << road;
        }
    // gmsh's holed plate of six-node triangles, whose sides round the hole bow along it: its border
    // forces are the stress's line loads all the same, and in the plane the answer is the exact
    // field (once every border force went as a point load of the refined form, 4.6 % off, status 4).
    PtModel model = PtModelOfCase(PtHoled("Tria6", PT_MIXED, PT_ALIGNED));
    if (model.exact.empty()) return;
    std::istringstream lines(model.text);
    std::ostringstream text;
    text.precision(15);
    bool tipped = false;
    for (std::string line; std::getline(lines, line);) {
        Vec3 f;
        int n = 0;
        if (!tipped && std::sscanf(line.c_str(), "load 1 force %d %lf %lf %lf", &n, &f.x, &f.y, &f.z) == 4 &&
            std::sqrt(Dot(f, f)) > 1e-6) {
            tipped = true;
            text << "load 1 force " << n << " " << f.x << " " << f.y << " " << std::tan(M_PI / 180) * std::sqrt(Dot(f, f))
                 << "\n";
        } else {
            text << line << "\n";
        }
    }
    ASSERT_TRUE(tipped);
    model.text = text.str();
    std::string road, said;
    auto got = PtSolve(model, &road, &said);
    EXPECT_EQ(said.find("lost:"), std::string::npos) << said;
    EXPECT_EQ(said.find("go as the deck gives them"), std::string::npos) << said;
    for (auto& [n, u] : got) u.z = 0;  // the tipped part bends the plate: the plane's answer is judged
    const double worst = PtWorst(model, got);
    std::printf("Tria6 holed, a border force tipped a degree: in the plane %.3g %% of the largest\n", 100 * worst);
    EXPECT_LT(worst, 0.005) << road;
}

// A lone node moved in the plates' plane (the tip corner of a cantilever of 10 x 4 cells, 40 x 20,
// clamped at its root) moves them as a point load would: the plates go as written, said once, and
// every node's translation is NASTRAN-95's on the same mesh (CQUAD4, CTRIA3) within 0.5 % of the
// largest (on the refined form 4.9 % and 6.0 % off at status 0). Where they also bend (a force across
// them) the refined form stays, and the road names the moved node a loss.
TEST(AbqCcxPatchTable, ALoneNodeMovedInThePlaneIsTheFourNodeModels)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    // With its neighbour along the tip held across the strip, the node the road adds between the
    // two moves as the edge does (half the corner's motion), and the corner is a point all the same
    // (its other side free): CalculiX's own four-node shells came 1.0 % off NASTRAN-95's, its
    // three-node ones exact, where the refined form with that node held at rest came 26 % and 18 %.
    const int cols = 11, tip = 5 * cols;
    for (const char* kind : {"Quad4", "Tria3"})
        for (const bool neighbour : {false, true})
            for (const bool bends : {false, true}) {
                SCOPED_TRACE(std::string(kind) + (bends ? ", bent too" : "") + (neighbour ? ", its neighbour held" : ""));
                const PtModel model =
                    PtModelOf(PtPlate(kind, 10, 4, false, PT_ALIGNED), PtStressTensor(PT_TENSION, PT_ALIGNED), PT_FREE);
                std::string text = model.text.substr(0, model.text.find("constraintset 1"));
                text += "constraintset 1 title=Root\n";
                for (int j = 0; j <= 4; ++j) text += "constraint 1 " + std::to_string(j * cols + 1) + " 111111\n";
                if (neighbour) text += "constraint 1 " + std::to_string(tip - cols) + " 010000\n";
                text += "loadset 1 title=Moved\nload 1 displacement " + std::to_string(tip) + " 0 0.01 0\n";
                if (bends) text += "load 1 force " + std::to_string(3 * cols) + " 0 0 1\n";
                TempFolder dir;
                std::string road, said;
                const auto values = CcxRoadValues(
                    CcxRoadSolve(dir, text, "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, bends ? 4 : 0));
                EXPECT_NE(said.find("translations in the plates' plane enforced at 1 node (" + std::to_string(tip) + ")"),
                          std::string::npos)
                    << said;
                EXPECT_EQ(said.find("lost:") != std::string::npos, bends) << said;
                if (bends) continue;
                EXPECT_NE(said.find("go as the deck gives them"), std::string::npos) << said;
                // NASTRAN-95 asks for a load set with a load: a force on a held freedom of the root,
                // which moves nothing.
                bool have = false;
                const auto nastran = PtNastran(text + "load 1 force 1 0 1 0\n", &have);
                if (!have) continue;
                double worst = 0, largest = 0;
                for (const auto& [n, judge] : nastran) {
                    if (n > 5 * cols) continue;
                    Vec3 got{0, 0, 0};
                    for (int k = 0; k < 3; ++k) {
                        const auto v = values.find({1, 2 + k, n});
                        ASSERT_NE(v, values.end()) << road;
                        (k == 0 ? got.x : k == 1 ? got.y : got.z) = v->second;
                    }
                    worst = std::max(worst, std::sqrt(Dot(got - judge, got - judge)));
                    largest = std::max(largest, std::sqrt(Dot(judge, judge)));
                }
                std::printf("%s, a lone node moved in the plane%s: worst node %.3g %% of the largest, NASTRAN-95's %.6g\n",
                            kind, neighbour ? " by its held neighbour" : "", 100 * worst / largest, largest);
                EXPECT_LT(worst, (neighbour ? 0.02 : 0.005) * largest) << road;
            }
}

// A cantilever of cells skewed throughout (40 x 20, clamped at its root) under a force across it in
// its plane at a tip corner: a point load, so the plates go as written (CalculiX's own four-node
// shells), and the tip's deflection is NASTRAN-95's on the same mesh (CQUAD4) within 4 % on 10 x 4
// cells and 2.5 % on 20 x 8 (1.6 % and 1.5 % long, 3.1 % on 5 x 2; three-node parts of the skewed
// cells about a free centre came 3.8 % and 2.3 % short, 8.5 % on 5 x 2, about a tied one 6.8 % and
// 3.7 %).
TEST(AbqCcxPatchTable, ASkewedCantileverBentInItsPlaneIsNastran95sCquad4)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const auto& [nx, within] : {std::pair{10, 0.04}, std::pair{20, 0.025}}) {
        const int ny = nx * 2 / 5, cols = nx + 1, tip = cols * (ny + 1);
        SCOPED_TRACE(std::to_string(nx) + " x " + std::to_string(ny));
        const PtModel model = PtModelOf(PtPlate("Quad4", nx, ny, true, PT_ALIGNED), PtStressTensor(PT_TENSION, PT_ALIGNED),
                                        PT_FREE);
        std::string text = model.text.substr(0, model.text.find("constraintset 1"));
        text += "constraintset 1 title=Root\n";
        for (int j = 0; j <= ny; ++j) text += "constraint 1 " + std::to_string(j * cols + 1) + " 111111\n";
        text += "loadset 1 title=Tip\nload 1 force " + std::to_string(tip) + " 0 -100 0\n";
        TempFolder dir;
        std::string road, said;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, text, "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said));
        EXPECT_NE(said.find("go as the deck gives them"), std::string::npos) << said;
        EXPECT_EQ(said.find("lost:"), std::string::npos) << said;
        const auto v = values.find({1, 3, tip});
        ASSERT_NE(v, values.end()) << road;
        bool have = false;
        const auto nastran = PtNastran(text, &have);
        if (!have) continue;
        ASSERT_TRUE(nastran.count(tip)) << "NASTRAN-95 gave no translation at " << tip;
        std::printf("skewed cantilever %d x %d: tip along Y %.6g, NASTRAN-95 %.6g (%+.2f %%)\n", nx, ny, v->second,
                    nastran.at(tip).y, 100 * (v->second / nastran.at(tip).y - 1));
        EXPECT_NEAR(v->second / nastran.at(tip).y, 1, within) << road;
    }
}

// A cantilever plate of 10 x 4 cells (40 x 20, 2 thick, clamped at its root) pulled in its plane at
// a tip corner in a static step, then a frequency step: as the modes bend the plates, the refined
// form stays, and the first four frequencies are the plate's own, within 0.5 % of NASTRAN-95's on
// the same model meshed 40 x 16 (its CQUAD4 converged), regular, skewed, tilted or of triangles
// (as written, CalculiX's own shells came 2.6 % high in the second mode, twisting, 5.4 % skewed and
// tilted, 68 % of triangles; NASTRAN-95 on the 10 x 4 cells is itself 5.2 % low there, and its
// CTRIA3 7.7 % high in the fourth).
TEST(AbqCcxPatchTable, AFrequencyStepAfterAPullInThePlaneVibratesAsThePlate)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    if (!Shared_Has("judges/nastran95/run"))
        GTEST_SKIP() << Shared_Needs("judges/nastran95/run", "NASTRAN-95, the judge of the plate's frequencies");
    auto cantilever = [](const char* kind, int nx, int ny, bool skewed, PtLie lie) {
        const PtModel model = PtModelOf(PtPlate(kind, nx, ny, skewed, lie), PtStressTensor(PT_TENSION, lie), PT_FREE);
        std::string text = model.text.substr(0, model.text.find("constraintset 1"));
        text.insert(text.find("\nproperty 1"), " rho=7.85e-09");
        text += "constraintset 1 title=Root\n";
        for (int j = 0; j <= ny; ++j) text += "constraint 1 " + std::to_string(j * (nx + 1) + 1) + " 111111\n";
        const Vec3 pull = 100.0 * PtAxes(lie)[1];
        std::ostringstream load;
        load.precision(15);
        load << "loadset 1 title=Pull\nload 1 force " << nx + 1 << " " << pull.x << " " << pull.y << " " << pull.z
             << "\n";
        return text + load.str();
    };
    // NASTRAN-95's modes of a COSMIC export (a deck of modes, its own process): Hz.
    auto nastran = [](const std::string& text) {
        TempFolder dir;
        EXPECT_EQ(BuildModelFromText(text, dir.File("plate.mod")), "");
        const TarkoRun deck = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/nasdeck", dir.path,
                                              {"plate.mod", "plate.inp", "14", "0", "2"});
        EXPECT_EQ(deck.status, 0) << deck.err;
        RunBuiltProgram(Shared_Path("judges/nastran95/run"), dir.path, {"plate.inp"});
        const TarkoRun roots =
            RunBuiltProgram("/usr/bin/python3", dir.path,
                            {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py",
                             "eigenvalues", "plate.out"});
        EXPECT_EQ(roots.status, 0) << roots.out;
        std::vector<double> hz;
        std::istringstream lines(roots.out);
        for (double v = 0; lines >> v;) hz.push_back(std::sqrt(v) / (2 * std::acos(-1.0)));
        return hz;
    };
    const std::vector<double> judge = nastran(cantilever("Quad4", 40, 16, false, PT_ALIGNED));
    ASSERT_GE(judge.size(), 4u);
    const struct {
        const char* kind;
        bool skewed;
        PtLie lie;
    } meshes[] = {{"Quad4", false, PT_ALIGNED}, {"Quad4", true, PT_TILTED}, {"Tria3", false, PT_TURNED}};
    for (const auto& m : meshes) {
        SCOPED_TRACE(std::string(m.kind) + (m.skewed ? " skewed " : " ") + PT_LIE_NAMES[m.lie]);
        const std::string text = cantilever(m.kind, 10, 4, m.skewed, m.lie);
        // The static step through the program's export, the frequency step after it in the deck,
        // then the road and the read back in another run.
        TempFolder dir;
        ASSERT_EQ(BuildModelFromText(text, dir.File("beam.mod")), "");
        std::ofstream(dir.File("export.prg"))
            << "{FTM}" << CCX_ROAD_STRUCTURAL << "<@14002><SP><OK>\n<Esc>\n#ECHO(written)\n";
        const TarkoRun exported = RunTarko(dir.path, {"beam.mod", "-P", "export.prg"});
        ASSERT_EQ(exported.status, 0) << exported.out;
        std::ofstream(dir.File("beam.inp"), std::ios::app) << "*STEP\n*FREQUENCY\n4\n*END STEP\n";
        std::ofstream(dir.File("road.prg"))
            << "#EXECW(0, \"/usr/bin/python3 " << TARKO_SOURCE_DIR
            << "/tools/peers/ccx_solve.py beam.inp\")\n"
               "{~1035}\nbeam.neu<OK>\n<@11401>0<OK>\n{FA}solved.mod<OK>\n#ECHO(road done)\n";
        const TarkoRun run = RunTarko(dir.path, {"beam.mod", "-P", "road.prg"});
        // The pull's corner is a point load on the refined form: named (status 4).
        EXPECT_NE(run.out.find("ended with exit status 4"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("frequency steps, whose modes bend the plates"), std::string::npos) << run.out;
        const TarkoRun dump = RunBuiltProgram(std::string(TARKO_BINARY_DIR) + "/tools/dbtool", dir.path,
                                              {"output", "solved.mod", "--values"});
        const std::vector<double> hz = CcxRoadSetValues(dump.out, "Mode");
        ASSERT_EQ(hz.size(), 4u) << dump.out << run.out;
        const std::vector<double> same = nastran(text);
        for (size_t k = 0; k < 4; ++k) {
            std::printf(
                "%s%s %s, after a pull: mode %zu %.6g Hz, NASTRAN-95 %.6g at 40 x 16 (%+.2f %%), %.6g on the same "
                "cells\n",
                m.kind, m.skewed ? " skewed" : "", PT_LIE_NAMES[m.lie], k + 1, hz[k], judge[k],
                100 * (hz[k] / judge[k] - 1), k < same.size() ? same[k] : 0.0);
            EXPECT_NEAR(hz[k] / judge[k], 1, 0.005);
        }
    }
}

// The patch test with every node off the three supports in a rectangular system of its own (turned
// 30 degrees about Z, 10 about Y and 20 about X), in which the export gives their loads: judged in
// global components they are the uniform line loads of the stress, spread along the sides as the
// global ones are (as point loads on the plates as written a skewed Quad4 came 1.7 % off).
TEST(AbqCcxPatchTable, LoadsInTheNodesOwnSystemsSpreadAsGlobalOnes)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const PtCase cases[] = {{"Quad4", PT_MIXED, PT_ALIGNED, true, PT_FREE, 6, 3},
                            {"Tria3", PT_SHEAR, PT_TURNED, false, PT_FREE}};
    for (const PtCase& c : cases) {
        SCOPED_TRACE(c.kind);
        PtModel model = PtModelOfCase(c);
        std::istringstream in(model.text);
        std::ostringstream out;
        std::string held;
        for (std::string line; std::getline(in, line);)
            if (line.rfind("constraint 1 ", 0) == 0) held += " " + line.substr(13, line.find(' ', 13) - 13) + " ";
        in.clear(), in.seekg(0);
        for (std::string line; std::getline(in, line);) {
            out << line;
            if (line.rfind("title ", 0) == 0) out << "\ncsys 3 rect 0 0 0 20 10 30";
            if (line.rfind("node ", 0) == 0) {
                const std::string id = line.substr(5, line.find(' ', 5) - 5);
                if (held.find(" " + id + " ") == std::string::npos) out << " 0 out=3";
            }
            out << "\n";
        }
        model.text = out.str();
        TempFolder dir;
        std::string road, said;
        const auto values =
            CcxRoadValues(CcxRoadSolve(dir, model.text, "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said));
        std::map<int, Vec3> got;
        for (const auto& [key, v] : values) {
            const auto [set, vec, node] = key;
            if (set == 1 && vec >= 2 && vec <= 4) (vec == 2 ? got[node].x : vec == 3 ? got[node].y : got[node].z) = v;
        }
        std::ifstream deck(dir.File("beam.inp"));
        std::stringstream written;
        written << deck.rdbuf();
        EXPECT_NE(written.str().find("*TRANSFORM"), std::string::npos) << "the export wrote no node system";
        const double worst = PtWorst(model, got);
        std::printf("%s loads in the nodes' own system: largest nodal error %.3g %% of the largest displacement\n",
                    c.kind, 100 * worst);
        EXPECT_LT(worst, 0.005) << road;
        EXPECT_EQ(said.find("point loads"), std::string::npos) << said;
        EXPECT_EQ(said.find("go as the deck gives them"), std::string::npos) << said;
    }
}

// A curved panel (radius 100, 10 degrees wide, 100 long, 1 thick) of 8 x 8 cells clamped along its
// straight sides under the nodal forces of a pressure of 0.001 (its quarter of every cell's at each
// corner): the road gives the pressure to the shells' refined form as it takes it, said once, and
// the middle's deflection is NASTRAN-95's on the same mesh within 2 % (as point loads at the
// refined form's corners the panel of triangles came 15 % soft). The constraint forces at the
// clamps, whose shells' normal lies along no global axis, are named lost.
TEST(AbqCcxPatchTable, CurvedPanelsUnderTheNodalForcesOfAPressureBendAsNastran95)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const int n = 8;
    const double pi = std::acos(-1.0), angle = 10 * pi / 180, r = 100, length = 100, q = 0.001;
    auto id = [&](int i, int j) { return j * (n + 1) + i + 1; };
    for (const char* kind : {"Tria3", "Quad4"}) {
        SCOPED_TRACE(kind);
        std::ostringstream t;
        t.precision(15);
        t << "title Panel\nmaterial 1 E=200000 nu=0.3\nproperty 1 PLATE 1 1\n";
        for (int j = 0; j <= n; ++j)
            for (int i = 0; i <= n; ++i) {
                const double a = -angle / 2 + angle * i / n;
                t << "node " << id(i, j) << " " << r * std::sin(a) << " " << r * std::cos(a) << " " << length * j / n << "\n";
            }
        int e = 0;
        for (int j = 0; j < n; ++j)
            for (int i = 0; i < n; ++i) {
                const int c[4] = {id(i, j), id(i + 1, j), id(i + 1, j + 1), id(i, j + 1)};
                if (std::string(kind) == "Quad4")
                    t << "element " << ++e << " PLATE Quad4 1 " << c[0] << " " << c[1] << " " << c[2] << " " << c[3] << "\n";
                else
                    t << "element " << ++e << " PLATE Tria3 1 " << c[0] << " " << c[1] << " " << c[2] << "\nelement " << ++e
                      << " PLATE Tria3 1 " << c[0] << " " << c[2] << " " << c[3] << "\n";
            }
        t << "constraintset 1 title=Sides\n";
        for (int j = 0; j <= n; ++j) t << "constraint 1 " << id(0, j) << " 111111\nconstraint 1 " << id(n, j) << " 111111\n";
        t << "loadset 1 title=Pressure\n";
        const double cell = q * (r * angle / n) * (length / n);
        for (int j = 0; j <= n; ++j)
            for (int i = 1; i < n; ++i) {
                const double a = -angle / 2 + angle * i / n, w = j == 0 || j == n ? 0.5 : 1.0;
                t << "load 1 force " << id(i, j) << " " << -cell * w * std::sin(a) << " " << -cell * w * std::cos(a) << " 0\n";
            }
        TempFolder dir;
        std::string road, said;
        const auto values =
            CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said, 4));
        EXPECT_NE(said.find("consistent loads of a uniform pressure of"), std::string::npos) << said;
        // The clamped sides hold turns about axes off their shells' normal, where CalculiX's reaction
        // forces lack a part of its equations' forces (their sum came 24 % short of the loads): named.
        double held = 0, loaded = 0;
        for (const auto& [key, value] : values)
            if (std::get<1>(key) == 53) held += value;
        for (int j = 0; j <= n; ++j)
            for (int i = 1; i < n; ++i)
                loaded += cell * (j == 0 || j == n ? 0.5 : 1.0) * std::cos(-angle / 2 + angle * i / n);
        std::printf("%s curved panel: constraint forces along Y %.6g against the loads' %.6g\n", kind, held, loaded);
        EXPECT_NE(said.find("lost: the constraint forces and moments at 18 nodes"), std::string::npos) << said;
        const int middle = id(n / 2, n / 2);
        const auto v = values.find({1, 3, middle});
        ASSERT_NE(v, values.end()) << road;
        bool have = false;
        const auto nastran = PtNastran(t.str(), &have);
        if (!have) continue;
        ASSERT_TRUE(nastran.count(middle)) << "NASTRAN-95 gave no translation at " << middle;
        std::printf("%s curved panel under a pressure's nodal forces: middle along Y %.6g, NASTRAN-95 %.6g (%+.2f %%)\n",
                    kind, v->second, nastran.at(middle).y, 100 * (v->second / nastran.at(middle).y - 1));
        EXPECT_NEAR(v->second / nastran.at(middle).y, 1, 0.02) << road;
    }
}

// A NASTRAN plate whose grids hold their turn about the normal (PS=6, as a COSMIC deck holds what
// its plates do not carry): a cantilever of 10 by 2 CQUAD4, 100 x 20, clamped at its root and
// sheared in its plane at its tip, imported in the COSMIC dialect, exported as ABAQUS and solved
// through the road in one program file. The held turns mean nothing to the plate: the tip comes
// back within 2 % of the cantilever's closed form with shear (P L^3 / 3 E I + P L / (5/6) G A) and
// within 5 % of NASTRAN-95 on the deck itself, whose CQUAD4 on this mesh bends 3.6 % stiff in
// their plane (tied by equations of the turn it came back four orders of magnitude short).
TEST(AbqCcxPatchTable, NastranPlateHoldingItsDrillingTurnsShearsAsNastran95)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    std::ostringstream deck;
    deck << "ID DRILL,PLATE\nSOL 1\nTIME 5\nCEND\nTITLE = SHEARED CANTILEVER\nSPC = 1\nLOAD = 1\n"
            "DISPLACEMENT = ALL\nBEGIN BULK\n";
    char line[96];
    for (int j = 0; j <= 2; ++j)
        for (int i = 0; i <= 10; ++i) {
            std::snprintf(line, sizeof line, "GRID    %-8d        %-8.1f%-8.1f0.0             6\n", 1 + i + 11 * j,
                          10.0 * i, 10.0 * j);
            deck << line;
        }
    for (int j = 0, e = 1; j < 2; ++j)
        for (int i = 0; i < 10; ++i, ++e) {
            const int a = 1 + i + 11 * j;
            std::snprintf(line, sizeof line, "CQUAD4  %-8d1       %-8d%-8d%-8d%-8d\n", e, a, a + 1, a + 12, a + 11);
            deck << line;
        }
    deck << "PSHELL  1       1       1.      1               1\nMAT1    1       200000.         .3\n"
            "SPC1    1       123456  1       12      23\n"
            "FORCE   1       11              25.     0.      1.      0.\n"
            "FORCE   1       22              50.     0.      1.      0.\n"
            "FORCE   1       33              25.     0.      1.      0.\nENDDATA\n";
    TempFolder judge;
    std::ofstream(judge.File("drill.inp")) << deck.str();
    RunBuiltProgram(Shared_Path(SHARED_NASTRAN95_RUN), judge.path, {"drill.inp"});
    const TarkoRun disp = RunBuiltProgram(
        "/usr/bin/python3", judge.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py", "displacements", "drill.out"});
    ASSERT_EQ(disp.status, 0) << disp.out;
    std::istringstream rows(disp.out);
    double nastran = 0;
    for (int p = 0, c = 0; rows >> p >> c;) {
        double v = 0;
        rows >> v;
        if (p == 22 && c == 2) nastran = v;
    }
    ASSERT_GT(nastran, 0) << disp.out;
    TempFolder dir;
    std::ofstream(dir.File("deck.nid")) << deck.str();
    std::string road, said;
    const auto values =
        CcxRoadValues(CcxRoadSolve(dir, "title \"Empty\"\n", "<@14002><SP><OK>", &road,
                                   "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n", CCX_ROAD_STRUCTURAL, &said));
    const auto tip = values.find({1, 3, 22});
    ASSERT_NE(tip, values.end()) << said << road;
    const double closed = 100 * std::pow(100, 3) / (3 * 200000 * (20.0 * 20 * 20 / 12)) +
                          100 * 100 / (5.0 / 6 * (200000 / 2.6) * 20);
    std::printf("tip of the sheared cantilever holding its drilling turns: %.6g, closed form %.6g (%+.2f %%), "
                "NASTRAN-95 %.6g (%+.2f %%)\n",
                tip->second, closed, 100 * (tip->second / closed - 1), nastran, 100 * (tip->second / nastran - 1));
    EXPECT_NEAR(tip->second / closed, 1, 0.02) << road;
    EXPECT_NEAR(tip->second / nastran, 1, 0.05) << road;
    EXPECT_NE(road.find("passed over"), std::string::npos) << road;
    EXPECT_EQ(road.find("*EQUATION"), std::string::npos) << road;
}

// An RBE2 of every freedom from a node off the tip of a cantilever plate (20 x 4 CQUAD4, clamped at
// its root) to the tip's five grids, the node pulled, pushed out of the plate and turned about the
// plate's axis: read from a COSMIC deck, exported as ABAQUS and solved on the road, and exported as a
// COSMIC deck and solved by NASTRAN-95, each leg its own process. The road once stopped on the
// coupled turns of the shell nodes (exit 3) after an export of status 0.
TEST(AbqCcxPatchTable, Rbe2OfTheTurnsOfPlateNodesSolvesAsNastran95)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    SHARED_SKIP_UNLESS(SHARED_NASTRAN95_RUN, SHARED_NASTRAN95);
    const int nx = 20, ny = 4, ref = (nx + 1) * (ny + 1) + 1;
    auto grid = [](int i, int j) { return j * (nx + 1) + i + 1; };
    std::ostringstream deck;
    deck << "ID STRIP,FORMS\nAPP DISPLACEMENT\nSOL 1,0\nTIME 5\nCEND\nTITLE = STRIP\nSPC = 1\nLOAD = 2\n"
            "DISP = ALL\nBEGIN BULK\n";
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) deck << "GRID," << grid(i, j) << ",," << 100.0 * i / nx << "," << 10.0 * j / ny << ",0.\n";
    for (int j = 0, e = 1; j < ny; ++j)
        for (int i = 0; i < nx; ++i, ++e)
            deck << "CQUAD4," << e << ",1," << grid(i, j) << "," << grid(i + 1, j) << "," << grid(i + 1, j + 1) << ","
                 << grid(i, j + 1) << "\n";
    deck << "GRID," << ref << ",,110.,5.,0.\n";
    for (int j = 0; j <= ny; ++j) deck << "SPC1,1,123456," << grid(0, j) << "\n";
    deck << "PSHELL,1,1,1.,1,,1\nMAT1,1,200000.,,0.3\nRBE2,100," << ref << ",123456";
    for (int j = 0; j <= ny; ++j) deck << "," << grid(nx, j);
    deck << "\nFORCE,2," << ref << ",,1.,0.,0.,1.\nMOMENT,2," << ref << ",,100.,1.,0.,0.\nFORCE,2," << ref
         << ",,100.,1.,0.,0.\nENDDATA\n";
    const std::string import = "#DELAY(1)\n{FIM}<@14001><SP><@19000>C<OK>\ndeck.nid<OK>\n";
    // The judge: the COSMIC export of the imported model.
    TempFolder judge;
    std::ofstream(judge.File("deck.nid")) << deck.str();
    EXPECT_EQ(BuildModelFromText("title \"Empty\"\n", judge.File("plate.mod")), "");
    std::ofstream(judge.File("cosmic.prg")) << import << "{FTM}<@14001><SP><@19000>C<@19001>1<OK>\nplate.inp<OK>\n"
                                                        "<OK>\n<OK>\n<OK>\n<OK>\n<OK>\n#ECHO(written)\n";
    const TarkoRun exported = RunTarko(judge.path, {"plate.mod", "-P", "cosmic.prg"});
    ASSERT_EQ(exported.status, 0) << exported.out;
    RunBuiltProgram(Shared_Path(SHARED_NASTRAN95_RUN), judge.path, {"plate.inp"});
    const TarkoRun disp = RunBuiltProgram(
        "/usr/bin/python3", judge.path,
        {std::string(TARKO_SOURCE_DIR) + "/tests/interfaces/nastran/cosmic_listing.py", "displacements", "plate.out"});
    ASSERT_EQ(disp.status, 0) << disp.out;
    std::map<int, Vec3> nastran;
    std::istringstream rows(disp.out);
    for (int p = 0, c = 0; rows >> p >> c;) {
        double v = 0;
        rows >> v;
        (c == 1 ? nastran[p].x : c == 3 ? nastran[p].z : v) = v;
    }
    ASSERT_TRUE(nastran.count(ref)) << disp.out;
    // The road.
    TempFolder dir;
    std::ofstream(dir.File("deck.nid")) << deck.str();
    std::string road, said;
    const auto values = CcxRoadValues(
        CcxRoadSolve(dir, "title \"Empty\"\n", "<@14002><SP><OK>", &road, import, CCX_ROAD_STRUCTURAL, &said));
    // Along X (the pull) and Z (the push and the turn), at the tip's grids and the RBE2's node: the
    // largest difference over the largest of NASTRAN-95's.
    double worst[2] = {0, 0}, largest[2] = {0, 0};
    for (int j = 0; j <= ny + 1; ++j) {
        const int n = j <= ny ? grid(nx, j) : ref;
        for (int k = 0; k < 2; ++k) {
            const auto got = values.find({1, k == 0 ? 2 : 4, n});
            ASSERT_NE(got, values.end()) << said << road;
            const double want = k == 0 ? nastran[n].x : nastran[n].z;
            worst[k] = std::max(worst[k], std::fabs(got->second - want));
            largest[k] = std::max(largest[k], std::fabs(want));
        }
    }
    std::printf("RBE2 at the tip of a cantilever plate: largest difference from NASTRAN-95 along X %.3f %%, along Z "
                "%.3f %%\n", 100 * worst[0] / largest[0], 100 * worst[1] / largest[1]);
    EXPECT_LT(worst[0] / largest[0], 0.01) << road;
    EXPECT_LT(worst[1] / largest[1], 0.01) << road;
    EXPECT_NE(road.find("stiff beams"), std::string::npos) << road;
}

// A body held at three nodes against its six rigid motions under the forces of a uniform stress,
// whose resultant and moment are zero (or warmed uniformly), with the hold of the third node left
// out: it is free to turn about the line of the other two, a motion the loads do no work on, so
// their work is still twice the strain energy. CalculiX solves it without a word (the turn's size is its rounding's); the road
// refuses it by name, ends 1 and writes no results. The export and the road each run in their own
// process.
TEST(AbqCcxPatchTable, ABodyFreeToTurnUnderBalancedLoadsIsRefusedAsAMechanism)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const PtCase cases[] = {{"Quad4", PT_MIXED, PT_ALIGNED, false, PT_FREE},
                            {"Brick8", PT_SHEAR, PT_TILTED, true, PT_FREE},
                            {"Tetra10", PT_TENSION, PT_TURNED, false, PT_FREE},
                            {"Brick8", PT_WARM, PT_ALIGNED, false, PT_FREE}};
    for (const PtCase& c : cases) {
        SCOPED_TRACE(c.kind);
        const PtModel model = PtModelOfCase(c);
        std::string text = model.text;
        const std::string hold = "constraint 1 " + std::to_string(model.third) + " ";
        const size_t at = text.find(hold);
        ASSERT_NE(at, std::string::npos) << text;
        text.erase(at, text.find('\n', at) + 1 - at);
        TempFolder dir;
        EXPECT_EQ(BuildModelFromText(text, dir.File("beam.mod")), "");
        std::ofstream(dir.File("export.prg")) << "{FTM}" << CCX_ROAD_STRUCTURAL << "<@14002><SP><OK>\n<Esc>\n#ECHO(written)\n";
        const TarkoRun exported = RunTarko(dir.path, {"beam.mod", "-P", "export.prg"});
        ASSERT_EQ(exported.status, 0) << exported.out;
        const TarkoRun road = RunBuiltProgram(
            "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "beam.inp"});
        EXPECT_EQ(road.status, 1) << road.out;
        EXPECT_NE(road.out.find("the model is a mechanism or has a spurious mode"), std::string::npos) << road.out;
        EXPECT_EQ(road.out.find("CalculiX solved"), std::string::npos) << road.out;
        EXPECT_FALSE(std::ifstream(dir.File("beam.neu")).good());
    }
}

// A cantilever block of three bricks, 100 long and of a section of 20 by 20, written as C3D8R,
// held at its root and loaded across at its tip: the road gives its parallelepipeds as C3D8I, which
// bend within a few per cent of beam theory (as CalculiX's C3D8R the block came 22 times too soft).
TEST(AbqCcxPatchTable, ACantileverBlockOfReducedBricksBendsAsBeamTheory)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    std::ostringstream t;
    t << "title Block\nmaterial 1 E=" << PT_E << " nu=" << PT_NU << "\nproperty 1 SOLID 1\n";
    auto id = [](int i, int j, int k) { return 1 + i + 4 * (j + 2 * k); };
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 4; ++i) t << "node " << id(i, j, k) << " " << 100 * i << " " << 20 * j << " " << 20 * k << "\n";
    for (int i = 0; i < 3; ++i)
        t << "element " << i + 1 << " SOLID Brick8 1 " << id(i, 0, 0) << " " << id(i + 1, 0, 0) << " " << id(i + 1, 1, 0)
          << " " << id(i, 1, 0) << " " << id(i, 0, 1) << " " << id(i + 1, 0, 1) << " " << id(i + 1, 1, 1) << " "
          << id(i, 1, 1) << "\n";
    t << "constraintset 1 title=Root\n";
    // The root held along the block at its four nodes, across at its lower two and along Z at one:
    // its section free to contract, as beam theory's is.
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j)
            t << "constraint 1 " << id(0, j, k) << " 1" << (j == 0) << (j == 0 && k == 0) << "000\n";
    t << "loadset 1 title=Tip\n";
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j) t << "load 1 force " << id(3, j, k) << " 0 25 0\n";
    TempFolder dir;
    std::string road, said;
    const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "", PT_REDUCED_KEYS, &said));
    double tip = 0;
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 2; ++j) {
            const auto v = values.find({1, 3, id(3, j, k)});
            ASSERT_NE(v, values.end()) << said << road;
            tip += v->second / 4;
        }
    // Bending and shear (a shear factor of 5/6).
    const double theory = 100 * std::pow(300, 3) / (3 * PT_E * std::pow(20, 4) / 12) +
                          100 * 300 / (5.0 / 6 * PT_E / (2 * (1 + PT_NU)) * 400);
    std::printf("cantilever block of three C3D8R bricks: tip %.6g, beam theory %.6g (%+.2f %%)\n", tip, theory,
                100 * (tip / theory - 1));
    EXPECT_NEAR(tip / theory, 1, 0.05) << road;
    EXPECT_NE(road.find("3 parallelepipeds as C3D8I"), std::string::npos) << road;
}

// A cantilever of four beams (their own stiffness on the road) whose root is held along all but its
// twist, or clamped: a torque at the tip turns the free twist without end, which CalculiX solves
// without a word, and the road's probe of every rotation of the beam nodes refuses it by name
// (end 1, no results); its clamped twin, a tip moment on a clamped root, and the free twist under a
// force across the tip alone (a motion the loads do not reach, which changes nothing of their
// answer) solve, the tip as beam theory. The export and the road of a refused deck each run in
// their own process.
TEST(AbqCcxPatchTable, ABeamFreeToTurnWhereItsLoadsTurnItIsRefusedAndItsHeldTwinSolves)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    const double E = 210000, I = std::pow(20.0, 4) / 12, L = 1000;
    struct Row {
        const char* name;
        const char* root;  // held freedoms of the root, as the model writes them
        const char* loads;
        bool mechanism;
        double tip;  // the tip's translation along Y
    } rows[] = {
        {"twist free, tip torque", "111011", "load 1 force 5 0 100 0\nload 1 moment 5 1000 0 0\n", true, 0},
        {"clamped, tip torque", "111111", "load 1 force 5 0 100 0\nload 1 moment 5 1000 0 0\n", false,
         100 * L * L * L / (3 * E * I)},
        {"clamped, tip moment", "111111", "load 1 moment 5 0 0 50000\n", false, 50000 * L * L / (2 * E * I)},
        {"twist free, tip force", "111011", "load 1 force 5 0 100 0\n", false, 100 * L * L * L / (3 * E * I)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        std::ostringstream t;
        t << "title Twist\nmaterial 1 E=" << E << " nu=0.3\nproperty 1 BEAM 1 400 " << I << " " << I << " 0 "
          << 0.1406 * std::pow(20.0, 4) << "\n";
        for (int i = 0; i < 5; ++i) t << "node " << i + 1 << " " << 250 * i << " 0 0\n";
        for (int i = 1; i <= 4; ++i) t << "element " << i << " BEAM Line2 1 " << i << " " << i + 1 << " orient=0,0,1\n";
        t << "constraintset 1 title=Root\nconstraint 1 1 " << r.root << "\nloadset 1 title=Tip\n" << r.loads;
        TempFolder dir;
        if (r.mechanism) {
            EXPECT_EQ(BuildModelFromText(t.str(), dir.File("beam.mod")), "");
            std::ofstream(dir.File("export.prg")) << "{FTM}" << CCX_ROAD_STRUCTURAL << "<@14002><SP><OK>\n<Esc>\n"
                                                     "#ECHO(written)\n";
            const TarkoRun exported = RunTarko(dir.path, {"beam.mod", "-P", "export.prg"});
            ASSERT_EQ(exported.status, 0) << exported.out;
            const TarkoRun road = RunBuiltProgram(
                "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "beam.inp"});
            EXPECT_EQ(road.status, 1) << road.out;
            EXPECT_NE(road.out.find("the model is a mechanism or has a spurious mode"), std::string::npos) << road.out;
            EXPECT_FALSE(std::ifstream(dir.File("beam.neu")).good());
            std::printf("%-24s refused as a mechanism\n", r.name);
            continue;
        }
        std::string road;
        const auto values = CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road));
        const auto tip = values.find({1, 3, 5});
        ASSERT_NE(tip, values.end()) << road;
        std::printf("%-24s tip %.6g against beam theory %.6g (%+.4f %%)\n", r.name, tip->second, r.tip,
                    100 * (tip->second / r.tip - 1));
        EXPECT_NEAR(tip->second / r.tip, 1, 1e-4) << road;
        EXPECT_NE(road.find("check: the supports of step 1 probed apart"), std::string::npos) << road;
    }
}

// A plate of 2 x 2 Quad4 clamped along one side and a line of four beams standing on its free
// corner along the plate's normal, their top held along X, Y and Z alone: the beams' twist is held
// by nothing (the plate has no stiffness against its turn about its normal; NASTRAN-95 finds a zero
// on its diagonal), which CalculiX's knot of beam and shell would hold by its brick. A moment about
// the normal at a beam node turns it: refused by name before CalculiX runs (end 1, no results).
// Under a force across the beams alone the twist is not moved: solved, the free twist named.
TEST(AbqCcxPatchTable, ABeamTwistOnlyAPlatesTurnHoldsIsRefusedWhereItsLoadsTurnIt)
{
    if (CcxRoadMissing()) GTEST_SKIP() << "ccx (CalculiX) is not installed: the road to it is not tried";
    for (const bool twisted : {true, false}) {
        SCOPED_TRACE(twisted ? "twisted" : "pushed");
        std::ostringstream t;
        t << "title Knot\nmaterial 1 E=200000 nu=0.3\nproperty 1 PLATE 1 2\nproperty 2 BEAM 1 100 833.333 833.333 0 1406\n";
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i) t << "node " << 3 * j + i + 1 << " " << 10 * i << " " << 10 * j << " 0\n";
        for (int k = 1; k <= 4; ++k) t << "node " << 100 + k << " 20 20 " << 25 * k << "\n";
        int e = 0;
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 2; ++i)
                t << "element " << ++e << " PLATE Quad4 1 " << 3 * j + i + 1 << " " << 3 * j + i + 2 << " " << 3 * j + i + 5
                  << " " << 3 * j + i + 4 << "\n";
        for (int k = 0; k < 4; ++k)
            t << "element " << ++e << " BEAM Line2 2 " << (k == 0 ? 9 : 100 + k) << " " << 101 + k << " orient=1,0,0\n";
        t << "constraintset 1 title=Held\nconstraint 1 1 111111\nconstraint 1 4 111111\nconstraint 1 7 111111\n"
             "constraint 1 104 111000\nloadset 1 title=Load\nload 1 force 102 1 0 0\n"
          << (twisted ? "load 1 moment 102 0 0 1000\n" : "");
        TempFolder dir;
        if (twisted) {
            EXPECT_EQ(BuildModelFromText(t.str(), dir.File("beam.mod")), "");
            std::ofstream(dir.File("export.prg")) << "{FTM}" << CCX_ROAD_STRUCTURAL << "<@14002><SP><OK>\n<Esc>\n"
                                                     "#ECHO(written)\n";
            const TarkoRun exported = RunTarko(dir.path, {"beam.mod", "-P", "export.prg"});
            ASSERT_EQ(exported.status, 0) << exported.out;
            const TarkoRun road = RunBuiltProgram(
                "/usr/bin/python3", dir.path, {std::string(TARKO_SOURCE_DIR) + "/tools/peers/ccx_solve.py", "beam.inp"});
            EXPECT_EQ(road.status, 1) << road.out;
            EXPECT_NE(road.out.find("is a mechanism its loads move"), std::string::npos) << road.out;
            EXPECT_NE(road.out.find("the turn about the shells' normal at 1 node (9)"), std::string::npos) << road.out;
            EXPECT_NE(road.out.find("moments about that axis at 1 node (102)"), std::string::npos) << road.out;
            EXPECT_FALSE(std::ifstream(dir.File("beam.neu")).good());
            continue;
        }
        std::string road, said;
        const auto values =
            CcxRoadValues(CcxRoadSolve(dir, t.str(), "<@14002><SP><OK>", &road, "", CCX_ROAD_STRUCTURAL, &said));
        EXPECT_NE(said.find("the turn about the shells' normal at 1 node (9)"), std::string::npos) << said;
        EXPECT_NE(said.find("the results stand"), std::string::npos) << said;
        const auto push = values.find({1, 2, 102});
        ASSERT_NE(push, values.end()) << road;
        EXPECT_GT(push->second, 0) << road;
    }
}
