// Planar test shapes shared by the triangulator's and the boundary mesher's tests: rectangles,
// circles, divided polylines, signed loop areas, and the table of shapes that every road meshes.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using Loop = std::vector<std::pair<double, double>>;
using Loops = std::vector<Loop>;

constexpr double kPi = 3.14159265358979323846;

// A rectangle from (x0, y0) to (x1, y1), nx and ny divisions per side, counter-clockwise (or not).
inline Loop Rect(double x0, double y0, double x1, double y1, int nx, int ny, bool ccw = true)
{
    Loop l;
    for (int i = 0; i < nx; i++) l.push_back({x0 + (x1 - x0) * i / nx, y0});
    for (int i = 0; i < ny; i++) l.push_back({x1, y0 + (y1 - y0) * i / ny});
    for (int i = 0; i < nx; i++) l.push_back({x1 - (x1 - x0) * i / nx, y1});
    for (int i = 0; i < ny; i++) l.push_back({x0, y1 - (y1 - y0) * i / ny});
    if (!ccw) std::reverse(l.begin(), l.end());
    return l;
}

inline Loop Circle(double cx, double cy, double r, int n, bool ccw = true)
{
    Loop l;
    for (int i = 0; i < n; i++) {
        const double a = 2 * kPi * i / n * (ccw ? 1 : -1);
        l.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return l;
}

// Points along a polyline, each edge divided so that no division is longer than h.
inline Loop Divide(const Loop& corners, const std::function<double(double, double)>& h)
{
    Loop l;
    for (size_t i = 0; i < corners.size(); i++) {
        const auto a = corners[i], b = corners[(i + 1) % corners.size()];
        const double len = std::hypot(b.first - a.first, b.second - a.second);
        double t = 0;
        while (t < 1 - 1e-12) {
            l.push_back({a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t});
            const double step = h(a.first + (b.first - a.first) * t, a.second + (b.second - a.second) * t) / len;
            t += std::min(step, 1.0 - t);
            if (1 - t < 0.3 * step) t = 1;
        }
    }
    return l;
}

// A gear outline, counter-clockwise: teeth trapezoidal teeth rising from the root radius r0 to the
// tip radius r1, every side divided at about h.
inline Loop Gear(double r0, double r1, int teeth, double h)
{
    Loop corners;
    auto at = [&](double r, double a) { return std::pair<double, double>{r * std::cos(a), r * std::sin(a)}; };
    for (int i = 0; i < teeth; i++) {
        const double a = 2 * kPi * i / teeth, w = 2 * kPi / teeth;
        for (const auto& [r, f] : std::vector<std::pair<double, double>>{
                 {r0, 0}, {r0, 0.125}, {r0, 0.25}, {r1, 0.35}, {r1, 0.65}, {r0, 0.75}, {r0, 0.875}})
            corners.push_back(at(r, a + f * w));
    }
    return Divide(corners, [h](double, double) { return h; });
}

inline double LoopArea(const Loop& l)
{
    double a = 0;
    for (size_t i = 0; i < l.size(); i++) {
        const auto p = l[i], q = l[(i + 1) % l.size()];
        a += p.first * q.second - q.first * p.second;
    }
    return a / 2;
}

// The region's area: the outline less its holes, whichever way each is given.
inline double RegionArea(const Loops& loops)
{
    double a = std::fabs(LoopArea(loops[0]));
    for (size_t h = 1; h < loops.size(); h++) a -= std::fabs(LoopArea(loops[h]));
    return a;
}

struct PlanarShape {
    std::string name;
    Loops loops;
};

inline std::vector<PlanarShape> PlanarShapes()
{
    Loop star;
    for (int i = 0; i < 10; i++) {
        const double r = i % 2 ? 0.4 : 1.0, a = kPi / 2 + i * kPi / 5;
        star.push_back({r * std::cos(a), r * std::sin(a)});
    }
    const Loop starDivided = Divide(star, [](double, double) { return 0.05; });
    const Loop lGraded = Divide({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, [](double x, double y) {
        return 0.02 + 0.08 * std::min(1.0, std::hypot(x - 1, y - 1));
    });
    Loops fiveHoles = {Rect(0, 0, 10, 10, 40, 40)};
    for (auto c : std::vector<std::pair<double, double>>{{2.5, 2.5}, {7.5, 2.5}, {5, 5}, {2.5, 7.5}, {7.5, 7.5}})
        fiveHoles.push_back(Circle(c.first, c.second, 1.0, 24, false));
    return {
        {"square 10", {Rect(0, 0, 1, 1, 10, 10)}},
        {"square 20", {Rect(0, 0, 1, 1, 20, 20)}},
        {"square 40", {Rect(0, 0, 1, 1, 40, 40)}},
        {"square 80", {Rect(0, 0, 1, 1, 80, 80)}},
        {"clockwise square", {Rect(0, 0, 1, 1, 10, 10, false)}},
        {"strip 10x1", {Rect(0, 0, 10, 1, 100, 10)}},
        {"strip 100x0.5", {Rect(0, 0, 100, 0.5, 400, 2)}},
        {"plate with hole", {Rect(-2, -2, 2, 2, 16, 16), Circle(0, 0, 0.5, 16, false)}},
        {"hole given counter-clockwise", {Rect(-2, -2, 2, 2, 16, 16), Circle(0, 0, 0.5, 16, true)}},
        {"five holes", fiveHoles},
        {"annulus", {Circle(0, 0, 2, 64), Circle(0, 0, 1, 32, false)}},
        {"L graded 5:1", {lGraded}},
        {"star", {star}},
        {"star divided", {starDivided}},
        {"tiny square", {Rect(0, 0, 1e-6, 1e-6, 10, 10)}},
        {"huge square", {Rect(0, 0, 1e6, 1e6, 10, 10)}},
        {"2500-point circle", {Circle(0, 0, 1, 2500)}},
        {"triangle", {{{0, 0}, {1, 0}, {0, 1}}}},
    };
}
