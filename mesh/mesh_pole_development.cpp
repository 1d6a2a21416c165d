// The pole development's two directions: psi looked up in its table (linear between the entries,
// as the log of the distance next to a pole or past the table's far end) and the angle scaled
// from the other parameter, then exp of psi + i angle, or tanh of half of it: (e^z - 1) / (e^z + 1)
// is exp's plane turned by a Moebius map that brings its far end in to a point and is as
// conformal at both poles as exp is at its own, so that a pole is no sharper corner in the plane
// than on the face.
#include "mesh/mesh_pole_development.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace {

constexpr int32_t LAST = POLE_RADII - 1;

double StepOf(const PoleDevelopment* d) { return (d->far - d->pole) / LAST; }

// psi at t steps from the pole (-infinity at the pole, +infinity at a far pole); open, linear
// from psi[0] at the face's end and straight on beyond it.
double PsiAt(const PoleDevelopment* d, double t)
{
    if (d->open && t < 1) return d->psi[0] + t * (d->psi[1] - d->psi[0]);
    if (t <= 0) return -HUGE_VAL;
    if (t < 1) return d->psi[1] + d->nearLog * std::log(t);
    const int32_t top = d->bothEnds ? LAST - 1 : LAST;
    if (t >= top) {
        if (d->bothEnds) return t >= LAST ? HUGE_VAL : d->psi[top] - d->farLog * std::log(LAST - t);
        return d->psi[top] + (t - top) * (d->psi[top] - d->psi[top - 1]);
    }
    const int32_t k = std::min(static_cast<int32_t>(t), top - 1);
    return d->psi[k] + (t - k) * (d->psi[k + 1] - d->psi[k]);
}

// The steps from the pole at which psi is reached.
double StepsAt(const PoleDevelopment* d, double psi)
{
    if (d->open && psi <= d->psi[1]) return d->psi[1] > d->psi[0] ? (psi - d->psi[0]) / (d->psi[1] - d->psi[0]) : 0;
    if (psi <= d->psi[1]) return std::exp((psi - d->psi[1]) / d->nearLog);
    const int32_t top = d->bothEnds ? LAST - 1 : LAST;
    if (psi >= d->psi[top]) {
        if (d->bothEnds) return LAST - std::exp((d->psi[top] - psi) / d->farLog);
        const double slope = d->psi[top] - d->psi[top - 1];
        return slope > 0 ? top + (psi - d->psi[top]) / slope : top;
    }
    // psi[k - 1] <= psi < psi[k]
    const int32_t k = static_cast<int32_t>(std::upper_bound(d->psi + 1, d->psi + top + 1, psi) - d->psi);
    const double p0 = d->psi[k - 1], p1 = d->psi[k];
    return k - 1 + (p1 > p0 ? (psi - p0) / (p1 - p0) : 0);
}

// Whether x is negated, so that the development keeps the turning sense of the face's loops: in
// (c, o) the development turns as psi grows (away from the pole), and (u, v) is (c, o) when the
// pole parameter is u, (o, c) the other way round.
bool Flipped(const PoleDevelopment* d) { return (d->poleInU != 0) != (d->far > d->pole); }

}  // namespace

void Mesh_DevelopPole(const PoleDevelopment* d, double u, double v, double* x, double* y)
{
    const double c = d->poleInU ? u : v, o = d->poleInU ? v : u;
    const double step = StepOf(d);
    const double psi = step != 0 ? PsiAt(d, (c - d->pole) / step) : -HUGE_VAL, a = d->turn * (o - d->mid);
    std::complex<double> w;
    if (d->bothEnds) {
        w = std::isinf(psi) ? std::complex<double>(psi > 0 ? 1 : -1, 0) : std::tanh(std::complex<double>(psi, a) / 2.0);
        w *= d->scale;
    } else {
        const double r = std::isinf(psi) ? 0 : std::exp(psi);
        w = std::complex<double>(r * std::cos(a), r * std::sin(a));
    }
    *x = Flipped(d) ? -w.real() : w.real();
    *y = w.imag();
}

void Mesh_UndevelopPole(const PoleDevelopment* d, double x, double y, double* u, double* v)
{
    const std::complex<double> w(Flipped(d) ? -x : x, y);
    double psi = -HUGE_VAL, a = 0;
    if (d->bothEnds) {
        const std::complex<double> unit = w / d->scale;
        if (std::abs(unit - 1.0) < 1e-15) psi = HUGE_VAL;
        else if (std::abs(unit + 1.0) >= 1e-15) {
            const std::complex<double> z = 2.0 * std::atanh(unit);
            psi = z.real();
            a = z.imag();
        }
    } else if (std::abs(w) > 0) {
        psi = std::log(std::abs(w));
        a = std::arg(w);
    }
    const double t = std::isinf(psi) ? (psi > 0 ? LAST : 0) : StepsAt(d, psi);
    const double c = d->pole + t * StepOf(d), o = d->turn != 0 ? d->mid + a / d->turn : d->mid;
    *u = d->poleInU ? c : o;
    *v = d->poleInU ? o : c;
}
