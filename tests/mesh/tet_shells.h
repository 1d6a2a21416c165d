// Closed triangulated shells built without geometry, for the tetrahedral meshing tests and the
// benchmark: a subdivided box, icospheres, a torus, and helpers to join shells.
#pragma once
#include <array>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

// Builds closed surfaces as points plus index triples and measures the volume they enclose. The
// builders give neighbouring triangles the same point index along a shared edge, so a shell is
// closed by its indices and needs no welding of coordinates. Winding carries the orientation: the
// corners run counter-clockwise seen from outside, and Volume turns that into a sign. A shell from
// one builder can be joined to another with Append, turned inside out where it is to bound a
// cavity.
struct TriShell {
    std::vector<std::array<double, 3>> points;
    std::vector<std::array<int, 3>> triangles;  // indices into points, outward normals

    // The other shell's indices are shifted by the number of points already here: after an 8-point
    // box, its triangle {0, 1, 2} becomes {8, 9, 10}. Points at equal places are not merged, so
    // the shells stay separate surfaces. With reverse, the added normals point inward and Volume
    // subtracts what that shell encloses. The other shell must not be this one, since both vectors
    // grow while other is read.
    void Append(const TriShell& other, bool reverse = false)
    {
        const int base = static_cast<int>(points.size());
        points.insert(points.end(), other.points.begin(), other.points.end());
        for (auto t : other.triangles) {
            if (reverse) std::swap(t[1], t[2]);
            triangles.push_back({t[0] + base, t[1] + base, t[2] + base});
        }
    }
    // Six times the enclosed volume (divergence theorem).
    double Volume() const
    {
        double v = 0;
        for (auto& t : triangles) {
            const auto &a = points[t[0]], &b = points[t[1]], &c = points[t[2]];
            v += a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                 a[2] * (b[0] * c[1] - b[1] * c[0]);
        }
        // The sum holds six times the signed volumes of the tetrahedra from the origin to each
        // triangle, so the value returned is the volume itself. It is negative when the normals
        // point inward, and for a closed shell it does not depend on where the origin lies.
        return v / 6.0;
    }
};

// Box [x0,x1]x[y0,y1]x[z0,z1] with n divisions a side (n x n squares a face, two triangles each).
inline TriShell BoxShell(double x0, double y0, double z0, double x1, double y1, double z1, int nx, int ny, int nz)
{
    TriShell s;
    // Keyed by integer grid position, so faces meeting at an edge or corner find the same point
    // without comparing coordinates. One division a side gives 8 points and 12 triangles, not 24
    // points.
    std::map<std::array<int, 3>, int> index;
    const int n[3] = {nx, ny, nz};
    const double lo[3] = {x0, y0, z0}, hi[3] = {x1, y1, z1};
    auto at = [&](std::array<int, 3> g) {
        auto it = index.find(g);
        if (it != index.end()) return it->second;
        std::array<double, 3> p;
        for (int d = 0; d < 3; d++) p[d] = lo[d] + (hi[d] - lo[d]) * g[d] / n[d];
        s.points.push_back(p);
        return index[g] = static_cast<int>(s.points.size()) - 1;
    };
    for (int axis = 0; axis < 3; axis++)
        for (int side = 0; side < 2; side++) {
            // The cyclic choice makes u cross v point along +axis, which the winding below relies
            // on.
            const int u = (axis + 1) % 3, v = (axis + 2) % 3;
            for (int i = 0; i < n[u]; i++)
                for (int j = 0; j < n[v]; j++) {
                    std::array<int, 3> g00{}, g10{}, g11{}, g01{};
                    for (auto* g : {&g00, &g10, &g11, &g01}) (*g)[axis] = side ? n[axis] : 0;
                    g00[u] = i, g00[v] = j;
                    g10[u] = i + 1, g10[v] = j;
                    g11[u] = i + 1, g11[v] = j + 1;
                    g01[u] = i, g01[v] = j + 1;
                    int a = at(g00), b = at(g10), c = at(g11), d = at(g01);
                    // On the low side the outward normal is -axis, so the square is walked the
                    // other way round: for z, (0,0), (0,1), (1,1) instead of (0,0), (1,0), (1,1).
                    if (side == 0) std::swap(b, d);
                    s.triangles.push_back({a, b, c});
                    s.triangles.push_back({a, c, d});
                }
        }
    return s;
}

// Each level splits every triangle of an icosahedron into four: level 0 has 12 points and 20
// triangles, level 1 has 42 and 80. The points lie on the sphere and the flat triangles inside it,
// so Volume stays below the true sphere's.
inline TriShell IcoSphere(int level, double radius, double cx = 0, double cy = 0, double cz = 0)
{
    const double t = (1 + std::sqrt(5.0)) / 2;
    std::vector<std::array<double, 3>> p = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                                            {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    std::vector<std::array<int, 3>> f = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                                         {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                                         {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                                         {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    auto norm = [&](std::array<double, 3> a) {
        const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
        return std::array<double, 3>{a[0] / l, a[1] / l, a[2] / l};
    };
    for (auto& q : p) q = norm(q);
    for (int k = 0; k < level; k++) {
        // The two triangles at an edge run along it in opposite directions; the sorted key gives
        // both the same midpoint, without which the shell would split open there.
        std::map<std::pair<int, int>, int> mid;
        auto m = [&](int a, int b) {
            auto key = std::make_pair(std::min(a, b), std::max(a, b));
            auto it = mid.find(key);
            if (it != mid.end()) return it->second;
            p.push_back(norm({p[a][0] + p[b][0], p[a][1] + p[b][1], p[a][2] + p[b][2]}));
            return mid[key] = static_cast<int>(p.size()) - 1;
        };
        std::vector<std::array<int, 3>> g;
        for (auto& tr : f) {
            int a = m(tr[0], tr[1]), b = m(tr[1], tr[2]), c = m(tr[2], tr[0]);
            // The three corner triangles and the middle one keep the parent's winding, so the
            // normals stay outward at every level.
            g.push_back({tr[0], a, c});
            g.push_back({tr[1], b, a});
            g.push_back({tr[2], c, b});
            g.push_back({a, b, c});
        }
        f.swap(g);
    }
    TriShell s;
    for (auto& q : p) s.points.push_back({cx + radius * q[0], cy + radius * q[1], cz + radius * q[2]});
    s.triangles = f;
    return s;
}

// R is the radius of the centre circle and r that of the tube. Both nu and nv must be at least 3,
// as two divisions leave no ring that encloses anything.
inline TriShell TorusShell(double R, double r, int nu, int nv)
{
    TriShell s;
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++) {
            const double u = 2 * M_PI * i / nu, v = 2 * M_PI * j / nv;
            s.points.push_back(
                {(R + r * std::cos(v)) * std::cos(u), (R + r * std::cos(v)) * std::sin(u), r * std::sin(v)});
        }
    // Relies on the points being stored with j running fastest. Wrapping closes both rings: with
    // nu = 4 and nv = 3, id(4, 0) is 0 again and id(3, 3) is 9.
    auto id = [&](int i, int j) { return ((i + nu) % nu) * nv + (j + nv) % nv; };
    for (int i = 0; i < nu; i++)
        for (int j = 0; j < nv; j++) {
            const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
            s.triangles.push_back({a, b, c});
            s.triangles.push_back({a, c, d});
        }
    // All triangles are wound alike, so the sign of the volume settles the orientation of the
    // whole shell at once.
    if (s.Volume() < 0)
        for (auto& t : s.triangles) std::swap(t[1], t[2]);
    return s;
}

// An L-shaped bracket: the union of two boxes sharing part of a face, as one closed surface.
// Built from a 3 x 3 x 1 grid of unit cells with one corner cell missing... kept simple: the
// outer box [0,2]x[0,2]x[0,1] with the cell [1,2]x[1,2]x[0,1] cut away, triangulated by cells.
inline TriShell LBracketShell()
{
    // Cells present on a 2 x 2 x 1 grid (cell (1,1) removed); faces between a present cell and
    // an absent one (or the outside) are the surface.
    TriShell s;
    std::map<std::array<int, 3>, int> index;
    auto at = [&](std::array<int, 3> g) {
        auto it = index.find(g);
        if (it != index.end()) return it->second;
        s.points.push_back({double(g[0]), double(g[1]), double(g[2])});
        return index[g] = static_cast<int>(s.points.size()) - 1;
    };
    // Positions outside the grid count as absent, including k = -1 and k = 1, which is what gives
    // each cell its bottom and top faces.
    auto present = [](int i, int j, int k) {
        return i >= 0 && j >= 0 && k == 0 && i < 2 && j < 2 && !(i == 1 && j == 1);
    };
    for (int i = 0; i < 2; i++)
        for (int j = 0; j < 2; j++) {
            if (!present(i, j, 0)) continue;
            const int c[3] = {i, j, 0};
            for (int axis = 0; axis < 3; axis++)
                for (int side = 0; side < 2; side++) {
                    int nb[3] = {c[0], c[1], c[2]};
                    nb[axis] += side ? 1 : -1;
                    // A face between two present cells is skipped from both sides, so no wall is
                    // left inside: 18 cell faces less 4 make 14 squares, or 28 triangles.
                    if (present(nb[0], nb[1], nb[2])) continue;
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    std::array<int, 3> g00{c[0], c[1], c[2]};
                    // The cell's own grid position is its low corner, so only the high side moves
                    // one step along the axis.
                    g00[axis] += side;
                    auto g10 = g00, g11 = g00, g01 = g00;
                    g10[u] += 1;
                    g11[u] += 1, g11[v] += 1;
                    g01[v] += 1;
                    int a = at(g00), b = at(g10), cc = at(g11), d = at(g01);
                    if (side == 0) std::swap(b, d);
                    s.triangles.push_back({a, b, cc});
                    s.triangles.push_back({a, cc, d});
                }
        }
    return s;
}
