// The pole development's two directions: a radius looked up in its table (linear between the
// entries, straight on past the last) and the angle scaled from the other parameter.
#include "mesh/mesh_pole_development.h"

#include <algorithm>
#include <cmath>

namespace {

double StepOf(const PoleDevelopment* d) { return (d->far - d->pole) / (POLE_RADII - 1); }

double RadiusAt(const PoleDevelopment* d, double c)
{
    const double step = StepOf(d);
    if (step == 0) return 0;
    const double t = (c - d->pole) / step;
    if (t <= 0) return 0;
    const int32_t k = std::min(static_cast<int32_t>(t), POLE_RADII - 2);
    return d->radius[k] + (t - k) * (d->radius[k + 1] - d->radius[k]);
}

double ParamAt(const PoleDevelopment* d, double r)
{
    const double* end = d->radius + POLE_RADII;
    // The first entry not below r; past the table the last step goes on.
    int32_t k = static_cast<int32_t>(std::lower_bound(d->radius, end, r) - d->radius);
    k = std::clamp(k, 1, POLE_RADII - 1);
    const double r0 = d->radius[k - 1], r1 = d->radius[k];
    const double t = r1 > r0 ? (r - r0) / (r1 - r0) : 0;
    return d->pole + (k - 1 + t) * StepOf(d);
}

// Whether x is negated, so that the development keeps the turning sense of the face's loops: in
// (c, o) the development turns as sign(dr/dc) (r grows away from the pole), and (u, v) is (c, o)
// when the pole parameter is u, (o, c) the other way round.
bool Flipped(const PoleDevelopment* d) { return (d->poleInU != 0) != (d->far > d->pole); }

}  // namespace

void Mesh_DevelopPole(const PoleDevelopment* d, double u, double v, double* x, double* y)
{
    const double c = d->poleInU ? u : v, o = d->poleInU ? v : u;
    const double r = RadiusAt(d, c), a = d->turn * (o - d->mid);
    *x = (Flipped(d) ? -r : r) * std::cos(a);
    *y = r * std::sin(a);
}

void Mesh_UndevelopPole(const PoleDevelopment* d, double x, double y, double* u, double* v)
{
    const double r = std::hypot(x, y);
    const double a = r > 0 ? std::atan2(y, Flipped(d) ? -x : x) : 0;
    const double c = ParamAt(d, r), o = d->turn != 0 ? d->mid + a / d->turn : d->mid;
    *u = d->poleInU ? c : o;
    *v = d->poleInU ? o : c;
}
