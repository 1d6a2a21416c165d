// The face lengths along a developed cut: the cut sampled more densely next to its ends (where a
// pole's factor changes fastest), the face sizes at its ends, and face fractions back to plane ones.
#include "mesh/bmesh_developed_cut.h"

#include <algorithm>
#include <cmath>

#include "core/records/surface_record.h"
#include "mesh/bmesh_map.h"
#include "mesh/mesh_boundary_options.h"

namespace {

constexpr double DEVELOPED_PI = 3.14159265358979323846;

double DevelopedDistance(const double a[3], const double b[3])
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The face length of the plane step `step` from (x, y) towards (tx, ty), a plane distance `length`
// away; a step longer than the cut is measured over the cut and scaled.
double FaceStep(const BoundaryRecord* boundary, double x, double y, double tx, double ty, double length, double step)
{
    if (!(length > 0) || !(step > 0)) return 0;
    const double t = std::min(step, length) / length;
    double p[3], q[3];
    if (!BMesh_PlaneToModel(boundary, x, y, p) || !BMesh_PlaneToModel(boundary, x + (tx - x) * t, y + (ty - y) * t, q))
        return 0;
    return DevelopedDistance(p, q) * step / std::min(step, length);
}

// The face size of point p's plane size measured towards t. A point a cut made has the plane size
// whose face length is its size at the face's factor there (BMesh_DevelopedPointSize), and is read
// back with that factor: next to a pole its plane size can reach the pole, and the whole step
// would measure the face's stretch towards it instead. The boundary's points are sized from their
// plane spacing: the whole step.
double EndFaceSize(const BoundaryRecord* boundary, const BoundaryPointRecord* p, const BoundaryPointRecord* t,
                   double plane)
{
    if (p->boundary) return FaceStep(boundary, p->x, p->y, t->x, t->y, plane, p->size);
    const double step = 0.1 * p->size;
    if (!(step > 0)) return 0;
    return FaceStep(boundary, p->x, p->y, t->x, t->y, plane, step) / step * p->size;
}

}  // namespace

bool BMesh_CutsDeveloped(const BoundaryRecord* boundary)
{
    const BoundaryMeshOptions* o = Mesh_CurrentBoundaryOptions();
    return boundary && o && o->poleDevelopment && o->stretchOn && o->surfaceDefinition &&
           boundary->mappingKind == BND_MAP_SURFACE;
}

bool BMesh_MeasureDevelopedCut(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                               const BoundaryPointRecord* b, DevelopedCut* cut)
{
    double prev[3] = {0, 0, 0};
    cut->along[0] = 0;
    for (int32_t i = 0; i <= BMESH_DEVELOPED_SAMPLES; i++) {
        const double t = 0.5 - 0.5 * std::cos(DEVELOPED_PI * i / BMESH_DEVELOPED_SAMPLES);
        double p[3];
        if (!BMesh_PlaneToModel(boundary, a->x + (b->x - a->x) * t, a->y + (b->y - a->y) * t, p)) return false;
        cut->t[i] = t;
        if (i > 0) cut->along[i] = cut->along[i - 1] + DevelopedDistance(prev, p);
        std::copy(p, p + 3, prev);
    }
    cut->face = cut->along[BMESH_DEVELOPED_SAMPLES];
    BMesh_DevelopedEndSizes(boundary, a, b, &cut->sizeA, &cut->sizeB);
    return cut->face > 0 && cut->sizeA > 0 && cut->sizeB > 0;
}

void BMesh_DevelopedFractionsToPlane(const DevelopedCut* cut, std::vector<double>* fractions)
{
    int32_t k = 1;
    for (double& f : *fractions) {
        if (f <= 0 || f >= 1) continue;
        const double s = f * cut->face;
        while (k < BMESH_DEVELOPED_SAMPLES && cut->along[k] < s) k++;
        const double span = cut->along[k] - cut->along[k - 1];
        f = cut->t[k - 1] + (cut->t[k] - cut->t[k - 1]) * (span > 0 ? (s - cut->along[k - 1]) / span : 0);
    }
}

void BMesh_DevelopedEndSizes(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                             const BoundaryPointRecord* b, double* faceA, double* faceB)
{
    const double plane = std::hypot(b->x - a->x, b->y - a->y);
    *faceA = EndFaceSize(boundary, a, b, plane);
    *faceB = EndFaceSize(boundary, b, a, plane);
}

double BMesh_DevelopedPointSize(const BoundaryRecord* boundary, const BoundaryPointRecord* a,
                                const BoundaryPointRecord* b, double faceA, double faceB, double f)
{
    const double graded = a->size + (b->size - a->size) * f;
    const double plane = std::hypot(b->x - a->x, b->y - a->y);
    // The face's factor at the point, over a step of a tenth of the graded size along the cut.
    const double x = a->x + (b->x - a->x) * f, y = a->y + (b->y - a->y) * f, step = 0.1 * graded;
    const double factor = FaceStep(boundary, x, y, b->x, b->y, plane * (1 - f), step) / step;
    if (!(faceA > 0) || !(faceB > 0) || !(factor > 0)) return graded;
    return (faceA + (faceB - faceA) * f) / factor;
}
