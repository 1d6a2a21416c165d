// The area of an IGES B-spline surface (128) as the file gives it, in model units: its points and
// first derivatives from the file's knots, weights and control points, and Gauss quadrature of the
// area element over each knot span. The sheets the engine makes of the surface are judged by it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "solids/iges/iges_state.h"

namespace {
// Gauss-Legendre nodes and weights of order 8 on [-1, 1].
constexpr double BSA_X[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                             0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr double BSA_W[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                             0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};
// Each knot span is cut in this many pieces, each integrated at the eight nodes.
constexpr int32_t BSA_CUTS = 4;

// The span of t (knots[span] <= t < knots[span + 1], the last span taking its end) and the
// degree + 1 basis functions and their derivatives there.
bool BsaBasis(const std::vector<double>& knots, int32_t count, int32_t degree, double t, int32_t* span,
              std::vector<double>* n, std::vector<double>* dn)
{
    int32_t k = degree;
    while (k < count - 1 && !(t < knots[size_t(k) + 1])) k++;
    *span = k;
    const int32_t p = degree;
    // The triangular table of the basis of every degree up to p.
    std::vector<double> left(size_t(p) + 1), right(size_t(p) + 1), prev;
    n->assign(size_t(p) + 1, 0.0);
    (*n)[0] = 1.0;
    for (int32_t j = 1; j <= p; j++) {
        if (j == p) prev = *n;  // the basis of degree p - 1, for the derivatives
        left[size_t(j)] = t - knots[size_t(k + 1 - j)];
        right[size_t(j)] = knots[size_t(k + j)] - t;
        double saved = 0.0;
        for (int32_t r = 0; r < j; r++) {
            const double den = right[size_t(r) + 1] + left[size_t(j - r)];
            const double temp = den != 0.0 ? (*n)[size_t(r)] / den : 0.0;
            (*n)[size_t(r)] = saved + right[size_t(r) + 1] * temp;
            saved = left[size_t(j - r)] * temp;
        }
        (*n)[size_t(j)] = saved;
    }
    dn->assign(size_t(p) + 1, 0.0);
    if (p == 0) return true;
    if (p == 1) prev = {1.0};
    // N'(i, p) = p / (t(i+p) - t(i)) N(i, p-1) - p / (t(i+p+1) - t(i+1)) N(i+1, p-1), over the
    // basis functions i = k - p ... k; prev holds N(k-p+1 ... k, p-1).
    for (int32_t r = 0; r <= p; r++) {
        const int32_t i = k - p + r;
        double d = 0.0;
        if (r >= 1) {
            const double den = knots[size_t(i + p)] - knots[size_t(i)];
            if (den != 0.0) d += p * prev[size_t(r) - 1] / den;
        }
        if (r < p) {
            const double den = knots[size_t(i + p + 1)] - knots[size_t(i + 1)];
            if (den != 0.0) d -= p * prev[size_t(r)] / den;
        }
        (*dn)[size_t(r)] = d;
    }
    return true;
}

// The length of the cross product of the surface's first derivatives at (u, v).
bool BsaElement(const IgesReaderState::BsplineSurface& b, double u, double v, double* out)
{
    int32_t su = 0, sv = 0;
    std::vector<double> nu, dnu, nv, dnv;
    if (!BsaBasis(b.uKnots, b.uCount, b.uDegree, u, &su, &nu, &dnu) ||
        !BsaBasis(b.vKnots, b.vCount, b.vDegree, v, &sv, &nv, &dnv))
        return false;
    double a[3] = {0, 0, 0}, au[3] = {0, 0, 0}, av[3] = {0, 0, 0}, w = 0.0, wu = 0.0, wv = 0.0;
    for (int32_t r = 0; r <= b.vDegree; r++) {
        const int32_t i = sv - b.vDegree + r;
        for (int32_t q = 0; q <= b.uDegree; q++) {
            const int32_t j = su - b.uDegree + q;
            const size_t at = size_t(i) * size_t(b.uCount) + size_t(j);
            const double weight = b.rational ? b.weights[at] : 1.0;
            const double f = nu[size_t(q)] * nv[size_t(r)] * weight, fu = dnu[size_t(q)] * nv[size_t(r)] * weight,
                         fv = nu[size_t(q)] * dnv[size_t(r)] * weight;
            for (int c = 0; c < 3; c++) {
                const double x = b.xyz[3 * at + size_t(c)];
                a[c] += f * x, au[c] += fu * x, av[c] += fv * x;
            }
            w += f, wu += fu, wv += fv;
        }
    }
    if (!(w > 0.0)) return false;
    double du[3], dv[3];
    for (int c = 0; c < 3; c++) {
        const double p = a[c] / w;
        du[c] = (au[c] - wu * p) / w;
        dv[c] = (av[c] - wv * p) / w;
    }
    const double x = du[1] * dv[2] - du[2] * dv[1], y = du[2] * dv[0] - du[0] * dv[2], z = du[0] * dv[1] - du[1] * dv[0];
    *out = std::sqrt(x * x + y * y + z * z);
    return std::isfinite(*out);
}

// The integral of f over [a, b], cut at the knots inside it and in BSA_CUTS pieces between them.
template <typename F>
bool BsaIntegrate(const std::vector<double>& knots, double a, double b, F f, double* out)
{
    const double sign = b < a ? -1.0 : 1.0;
    if (b < a) std::swap(a, b);
    std::vector<double> cuts{a};
    for (const double k : knots)
        if (k > a && k < b && k > cuts.back()) cuts.push_back(k);
    cuts.push_back(b);
    double sum = 0.0;
    for (size_t s = 0; s + 1 < cuts.size(); s++) {
        const double h = (cuts[s + 1] - cuts[s]) / BSA_CUTS;
        for (int32_t c = 0; c < BSA_CUTS; c++) {
            const double mid = cuts[s] + (c + 0.5) * h, half = 0.5 * h;
            for (int q = 0; q < 8; q++) {
                double value = 0.0;
                if (!f(mid + half * BSA_X[q], &value)) return false;
                sum += BSA_W[q] * half * value;
            }
        }
    }
    *out = sign * sum;
    return true;
}
}  // namespace

bool Iges_BsplineStripArea(const IgesReaderState::BsplineSurface& b, double u0, double u, double v, double* out)
{
    return BsaIntegrate(b.uKnots, u0, u, [&](double s, double* f) { return BsaElement(b, s, v, f); }, out);
}

bool Iges_BsplineBoxArea(const IgesReaderState::BsplineSurface& b, const double box[4], double* out)
{
    return BsaIntegrate(
        b.vKnots, box[1], box[3], [&](double v, double* f) { return Iges_BsplineStripArea(b, box[0], box[2], v, f); },
        out);
}
