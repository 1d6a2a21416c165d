// The mesh solver on standard shapes and hand meshes: Saint-Venant torsion constants, shear areas,
// shear centres and warping constants against published and thin-walled values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "entities/sections/sect_integrate.h"
#include "entities/sections/sect_shapes.h"
#include "entities/sections/sect_values.h"

namespace {

constexpr double PI = 3.14159265358979323846;

// Solver values of one shape, in sketch axes (orientation 0, shear centre and warping on).
SectionWork Solve(int32_t shape, std::initializer_list<double> dims)
{
    SectionWork w;
    w.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
    w.recompute = w.computeShearCentre = w.computeWarping = 1;
    PropertyRecord p;
    memset(&p, 0, sizeof p);
    p.optionB = static_cast<uint8_t>(shape);
    int32_t k = 0;
    for (double d : dims) p.value[SECT_V_DIM + k++] = d;
    Section_DefaultRecoveryPoints(&w, shape);
    Section_BuildShapeOutline(&w, shape, &p.value[SECT_V_DIM], 0);
    Section_ComputeShapeValues(&w, 0, &p, true);
    return w;
}

TEST(SectionSolver, Explore)
{
    for (double ratio : {1.0, 1.5, 2.0, 3.0, 4.0, 10.0}) {
        SectionWork w = Solve(SHAPE_RECT_BAR, {1, ratio});
        printf("rect %g: J/(a b^3) = %.5f Asy/A %.4f Asz/A %.4f sc %g %g W %g\n", ratio, w.result[SR_J] / ratio,
               w.result[SR_ASY] / w.result[SR_AREA], w.result[SR_ASZ] / w.result[SR_AREA], w.result[SR_SCY_C],
               w.result[SR_SCZ_C], w.result[SR_WARP]);
    }
    SectionWork c = Solve(SHAPE_CIRC_BAR, {1});
    printf("circle J %g (%g) As/A %g %g\n", c.result[SR_J], PI / 2, c.result[SR_ASY] / c.result[SR_AREA],
           c.result[SR_ASZ] / c.result[SR_AREA]);
    SectionWork t = Solve(SHAPE_CIRC_TUBE, {1, 0, 0, 0, 0, 0.05});
    const double rm = 0.975;
    printf("tube J %g thin %g exact %g\n", t.result[SR_J], 2 * PI * rm * rm * rm * 0.05, PI / 2 * (1 - std::pow(0.95, 4)));
    SectionWork ib = Solve(SHAPE_I_BEAM, {10, 6, 6, 0.3, 0.3, 0.2});
    const double h = 9.7, If = 2 * 0.3 * 216 / 12;
    printf("I W %g thin %g sc %g %g\n", ib.result[SR_WARP], If * h * h / 4, ib.result[SR_SCY_C], ib.result[SR_SCZ_C]);
    SectionWork ch = Solve(SHAPE_CHANNEL, {10, 4, 4, 0.2, 0.2, 0.2});
    const double b = 3.9, hh = 9.8, tf = 0.2, tw = 0.2;
    printf("channel sc %g %g thin e=%g cy %g\n", ch.result[SR_SCY_C], ch.result[SR_SCZ_C], 3 * b * b * tf / (6 * b * tf + hh * tw),
           ch.result[SR_CY]);
}

}  // namespace
