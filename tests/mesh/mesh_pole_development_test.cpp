// The development of a face round its pole: face parameters come back from the plane as they went
// in, a loop keeps its turning sense in the plane whichever parameter holds the pole and at
// whichever end of its range, and a pole is one point of the plane (both poles of a face that
// closes at both ends).
#include <gtest/gtest.h>

#include <cmath>

#include "mesh/mesh_pole_development.h"

namespace {

// A development whose radius grows as a power of the distance from the pole (and, closing at both
// ends, of the distance from the far end).
PoleDevelopment Development(bool poleInU, double pole, double far, bool bothEnds)
{
    PoleDevelopment d;
    d.mid = 0.7;
    d.pole = pole;
    d.far = far;
    d.turn = 1.3;
    d.poleInU = poleInU ? 1 : 0;
    d.bothEnds = bothEnds ? 1 : 0;
    d.nearLog = d.farLog = 1.4;
    const int32_t last = POLE_RADII - 1;
    for (int32_t i = 1; i < last; i++)
        d.psi[i] = 1.4 * std::log(static_cast<double>(i) / (bothEnds ? last - i : last)) + std::log(2.0);
    d.psi[last] = std::log(2.0);
    return d;
}

}  // namespace

TEST(PoleDevelopment, ParametersComeBackAndLoopsKeepTheirSense)
{
    const struct {
        bool poleInU;
        double pole, far;
        bool bothEnds;
    } CASES[] = {{false, -1.5, 0.4, false}, {false, 0.4, -1.5, false}, {true, -1.5, 0.4, false},
                 {true, 0.4, -1.5, false},  {false, -1.5, 0.4, true},  {true, 0.4, -1.5, true}};
    for (const auto& c : CASES) {
        SCOPED_TRACE(::testing::Message() << "pole in u " << c.poleInU << ", pole " << c.pole << ", far " << c.far
                                          << ", both ends " << c.bothEnds);
        const PoleDevelopment d = Development(c.poleInU, c.pole, c.far, c.bothEnds);
        // A small loop, counter-clockwise in (u, v), about a point away from the pole; the other
        // parameter reaches nearly half a turn either side of mid.
        for (const double offset : {0.05, 0.5, 0.95}) {
            const double pc = c.pole + offset * (c.far - c.pole), po = d.mid + 0.9 * 3.14159 / d.turn * (offset - 0.5);
            const double cu = c.poleInU ? pc : po, cv = c.poleInU ? po : pc;
            const double loop[3][2] = {{cu, cv}, {cu + 0.01, cv}, {cu, cv + 0.01}};
            double plane[3][2];
            for (int k = 0; k < 3; k++) {
                Mesh_DevelopPole(&d, loop[k][0], loop[k][1], &plane[k][0], &plane[k][1]);
                double u = 0, v = 0;
                Mesh_UndevelopPole(&d, plane[k][0], plane[k][1], &u, &v);
                EXPECT_NEAR(u, loop[k][0], 1e-9);
                EXPECT_NEAR(v, loop[k][1], 1e-9);
            }
            const double area = (plane[1][0] - plane[0][0]) * (plane[2][1] - plane[0][1]) -
                                (plane[2][0] - plane[0][0]) * (plane[1][1] - plane[0][1]);
            EXPECT_GT(area, 0);
        }
        // The poles are single points of the plane, whatever the other parameter.
        for (const double end : {c.pole, c.far}) {
            if (end == c.far && !c.bothEnds) continue;
            double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
            Mesh_DevelopPole(&d, c.poleInU ? end : 0.2, c.poleInU ? 0.2 : end, &x0, &y0);
            Mesh_DevelopPole(&d, c.poleInU ? end : 1.1, c.poleInU ? 1.1 : end, &x1, &y1);
            EXPECT_EQ(x0, x1);
            EXPECT_EQ(y0, y1);
        }
    }
}
