// The end offsets of a beam as the real constants of a Vandor file hold them: in the axes the
// reader builds from the beam's two nodes, its third node and the offsets' own difference, so that
// ends offset unequally come back as they were.
#include <cmath>

#include "core/util/vec_math.h"
#include "interfaces/vandor/vnd_write_internal.h"

bool Vnd_OffsetsInBeamAxes(const ElementRecord& e, const double third[3], double offsets[6])
{
    double pa[3], pb[3];
    if (!Vnd_ReadNodeAt(e.node[0], pa) || !Vnd_ReadNodeAt(e.node[1], pb)) return false;
    double a[3], b[3];
    for (int k = 0; k < 3; ++k) a[k] = pb[k] - pa[k], b[k] = third[k] - pa[k];
    const double L = Vec_Length(a[0], a[1], a[2]);
    if (L <= 0.0) return false;
    // The nodes' axes: e1 along the beam, e2 toward the third node, e3 their cross product.
    double e1[3] = {a[0] / L, a[1] / L, a[2] / L}, e2[3], e3[3];
    const double along = Vec_Dot(b, e1);
    for (int k = 0; k < 3; ++k) e2[k] = b[k] - along * e1[k];
    const double l2 = Vec_Length(e2[0], e2[1], e2[2]);
    if (l2 <= 0.0) return false;
    for (double& c : e2) c /= l2;
    Vec_Cross(e1, e2, &e3[0], &e3[1], &e3[2]);
    // The axis between the offset ends, in the nodes' axes.
    double l[3];
    for (int k = 0; k < 3; ++k) l[k] = a[k] + e.offsetB[k] - e.offsetA[k];
    const double ll = Vec_Length(l[0], l[1], l[2]);
    if (ll <= 0.0) return false;
    const double x1 = Vec_Dot(l, e1) / ll, x2 = Vec_Dot(l, e2) / ll, x3 = Vec_Dot(l, e3) / ll;
    const double r13 = std::sqrt(x1 * x1 + x3 * x3);
    if (x1 <= 0.0 || r13 <= 0.0) return false;
    // The differences of the ends' y and z that turn the nodes' axes into the offset ends' axes
    // as the reader turns them, and that turn's axes.
    const double dz = L * x3 / r13, s2 = L * x1 / r13, dy = x2 * s2, s1 = L * x1;
    const double X[3] = {s1 / L, dy / s2, s1 * dz / (L * s2)};
    const double Y[3] = {-dy / L, s1 / s2, -dy * dz / (L * s2)};
    const double Z[3] = {-dz / L, 0.0, s2 / L};
    const double* ends[2] = {e.offsetA, e.offsetB};
    for (int k = 0; k < 2; ++k) {
        const double n[3] = {Vec_Dot(ends[k], e1), Vec_Dot(ends[k], e2), Vec_Dot(ends[k], e3)};
        offsets[3 * k] = Vec_Dot(n, X);
        offsets[3 * k + 1] = Vec_Dot(n, Y);
        offsets[3 * k + 2] = Vec_Dot(n, Z);
    }
    return true;
}
