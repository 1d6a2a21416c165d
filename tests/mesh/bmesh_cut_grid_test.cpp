// The cut search's grid against the whole scan it replaces: over random point sets (a square, a
// thin strip, a line, far clusters, large coordinates, several loops) every segment that the
// segment test finds meeting a random query (short cuts, long ones, rays far out of the grid,
// vertical and horizontal ones, strict and not) is among the grid's, and every point within a
// random distance of a query is among the points the grid gives near it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"
#include "mesh/bmesh_cut_grid.h"

namespace {

struct GridCase {
    std::string name;
    double w, h;      // the extent the points are drawn from
    double scale;     // multiplies every coordinate
    bool clustered;   // two tight clusters at opposite corners
    int32_t loops;    // the points split into this many closed loops
    int32_t points;
};

TEST(BMeshCutGrid, FindsEverySegmentAndPointTheWholeScanFinds)
{
    const GridCase cases[] = {
        {"square", 1, 1, 1, false, 1, 400},   {"thin strip", 1, 0, 1, false, 1, 300},
        {"line", 0, 1, 1, false, 1, 200},     {"far clusters", 1, 1, 1, true, 1, 300},
        {"large coordinates", 1, 0.5, 2e3, false, 1, 500}, {"several loops", 1, 1, 1, false, 7, 350},
        {"few points", 1, 1, 1, false, 1, 3},
    };
    std::mt19937 random(17);
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::uniform_real_distribution<double> unit(0, 1);
        std::vector<double> xy;
        for (int32_t i = 0; i < c.points; i++) {
            double x = unit(random) * c.w, y = unit(random) * c.h;
            if (c.clustered) {
                const double corner = i % 2 ? 1 : 0;
                x = corner + (x - 0.5) * 1e-3;
                y = corner + (y - 0.5) * 1e-3;
            }
            xy.push_back(x * c.scale);
            xy.push_back(y * c.scale);
        }
        // Every third point of the first loop repeats a grid line, so that segments lie along cell
        // edges and cross cells at their corners.
        for (int32_t i = 0; i < c.points; i += 3) xy[2 * static_cast<size_t>(i)] = xy[0];
        std::vector<int32_t> next(static_cast<size_t>(c.points));
        const int32_t per = c.points / c.loops;
        for (int32_t i = 0; i < c.points; i++) {
            const int32_t loop = std::min(i / per, c.loops - 1), first = loop * per;
            const int32_t last = loop == c.loops - 1 ? c.points - 1 : first + per - 1;
            next[static_cast<size_t>(i)] = i == last ? first : i + 1;
        }
        BMeshCutGrid grid;
        BMesh_BuildCutGrid(xy.data(), c.loops == 1 ? nullptr : next.data(), c.points, &grid);
        auto point = [&](int32_t i) { return &xy[2 * static_cast<size_t>(i)]; };
        const double span = std::max(c.w, c.h) * c.scale;
        for (int32_t q = 0; q < 400; q++) {
            // A query from a point of the set or a random place, to another point, a near place,
            // or far out to the side as the inside ray runs.
            double a[2], b[2];
            const int32_t pa = static_cast<int32_t>(random() % c.points), pb = static_cast<int32_t>(random() % c.points);
            a[0] = q % 2 ? point(pa)[0] : (unit(random) * 1.4 - 0.2) * span;
            a[1] = q % 2 ? point(pa)[1] : (unit(random) * 1.4 - 0.2) * span;
            switch (q % 5) {
            case 0: b[0] = point(pb)[0], b[1] = point(pb)[1]; break;
            case 1: b[0] = a[0] + span * 0.02 * (unit(random) - 0.5), b[1] = a[1] + span * 0.02 * (unit(random) - 0.5); break;
            case 2: b[0] = span + 1, b[1] = span * unit(random); break;
            case 3: b[0] = a[0], b[1] = a[1] + span * (unit(random) - 0.5); break;
            default: b[0] = a[0] + span * (unit(random) - 0.5), b[1] = a[1]; break;
            }
            const std::vector<int32_t> found = BMesh_GridSegmentsToMeet(&grid, a, b);
            const std::set<int32_t> listed(found.begin(), found.end());
            ASSERT_EQ(listed.size(), found.size()) << "a segment listed twice";
            bool crossed = false;
            for (int32_t i = 0; i < c.points; i++) {
                const double* p = point(i);
                const double* r = point(grid.next[static_cast<size_t>(i)]);
                int32_t touching = 0;
                const bool strict = Geom_SegmentsIntersect2D(a, b, p, r, true, true, nullptr);
                crossed = crossed || strict;
                if (strict || Geom_SegmentsIntersect2D(a, b, p, r, false, false, &touching)) {
                    ASSERT_TRUE(listed.count(i)) << "query " << q << " misses segment " << i;
                }
            }
            EXPECT_EQ(BMesh_GridCrossesSegment(&grid, a, b), crossed) << "query " << q;
            // The points within a pad of the query: from none to a tenth of the span.
            const double pad = span * 0.1 * unit(random) * unit(random);
            std::vector<int32_t> near;
            BMesh_GridPointsNear(&grid, a, b, pad, &near);
            const std::set<int32_t> listedPoints(near.begin(), near.end());
            for (int32_t i = 0; i < c.points; i++) {
                const double* p = point(i);
                if (Geom_PointSegmentDistance2D(a[0], a[1], b[0], b[1], p[0], p[1], false, nullptr) <= pad) {
                    ASSERT_TRUE(listedPoints.count(i)) << "query " << q << " misses point " << i;
                }
            }
        }
    }
}

}  // namespace
