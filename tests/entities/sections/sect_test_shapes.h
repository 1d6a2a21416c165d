// The section tests' helper: one standard shape built and computed as the property commands do.
#pragma once
#include <cstring>
#include <initializer_list>

#include "entities/sections/sect_shapes.h"
#include "entities/sections/sect_values.h"

// The shape with dimensions D1.. in order; solve runs the mesh solver with shear centre and
// warping on. The work holds the outline, the result block and the computed property copy.
inline SectionWork ShapeWork(int32_t shape, std::initializer_list<double> dims, int32_t orientation, bool solve)
{
    SectionWork w;
    w.points.assign(SECT_STANDARD_POINTS, SectionPoint{});
    if (solve) w.recompute = w.computeShearCentre = w.computeWarping = 1;
    PropertyRecord p;
    memset(&p, 0, sizeof p);
    p.optionB = static_cast<uint8_t>(shape);
    int32_t k = 0;
    for (double d : dims) p.value[SECT_V_DIM + k++] = d;
    Section_DefaultRecoveryPoints(&w, shape);
    Section_BuildShapeOutline(&w, shape, &p.value[SECT_V_DIM], orientation);
    Section_ComputeShapeValues(&w, 0, &p, true);
    return w;
}
