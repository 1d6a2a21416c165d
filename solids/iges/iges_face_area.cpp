// The area of a face of the B-rep form as its file gives it, told apart from the sheet made of it:
// a plane's from the vector area of its loops' edge curves, an analytic surface's from its loops'
// curves in the surface's parameters by Green's theorem over the surface's area element. A sheet
// whose area is not the file's is not the face.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "core/records/curve_record.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"

namespace {
using AreaVec = std::array<double, 3>;
constexpr double AREA_DEG = M_PI / 180.0;
constexpr int32_t AREA_SAMPLES = 256;  // per curve, and half as many for the extrapolation

// Points of a registered curve at n + 1 equal steps of its parameter.
bool AreaSample(int32_t curveDe, int32_t n, std::vector<AreaVec>* out)
{
    const IgesReaderState& s = *g_iges;
    const IgesReaderState::LargeSpline* file = nullptr;
    if (const auto large = s.largeSplines.find(curveDe); large != s.largeSplines.end()) file = &large->second;
    else if (const auto read = s.fileSplines.find(curveDe); read != s.fileSplines.end()) file = &read->second;
    if (file != nullptr) {
        out->resize(size_t(n) + 1);
        for (int32_t k = 0; k <= n; k++) {
            double p[3];
            if (!Iges_EvalLargeCurve(*file, double(k) / n, p)) return false;
            (*out)[size_t(k)] = {p[0], p[1], p[2]};
        }
        return true;
    }
    const auto reg = s.curves.find(curveDe);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) return false;
    out->resize(size_t(n) + 1);
    for (int32_t k = 0; k <= n; k++) {
        double p[3];
        if (!Curve_EvalPoint(curve.get(), bspline.get(), double(k) / n, p)) return false;
        (*out)[size_t(k)] = {p[0], p[1], p[2]};
    }
    return true;
}

// What one piece adds to its loop's integral over the polyline of its samples: the vector area
// (planes) or the line integral of -G(v) du of the surface's area element (the others).
struct AreaRule {
    bool plane;
    int32_t type;
    double radius, minor, sine;
    double G(double v) const
    {
        switch (type) {
        case 192: return radius * v;
        case 194: return radius * v + 0.5 * v * v * sine;
        case 196: return radius * radius * std::sin(v * AREA_DEG);
        case 198: return minor * (radius * v * AREA_DEG + minor * std::sin(v * AREA_DEG));
        default: return 0.0;
        }
    }
    AreaVec Along(const std::vector<AreaVec>& p, int32_t step) const
    {
        AreaVec sum = {0, 0, 0};
        for (size_t k = 0; k + size_t(step) < p.size(); k += size_t(step)) {
            const AreaVec& a = p[k];
            const AreaVec& b = p[k + size_t(step)];
            if (plane) {
                sum[0] += 0.5 * (a[1] * b[2] - a[2] * b[1]);
                sum[1] += 0.5 * (a[2] * b[0] - a[0] * b[2]);
                sum[2] += 0.5 * (a[0] * b[1] - a[1] * b[0]);
            } else {
                // u in degrees; the area element's turn in radians.
                sum[0] -= 0.5 * (G(a[1]) + G(b[1])) * (b[0] - a[0]) * AREA_DEG;
            }
        }
        return sum;
    }
};

double AreaDistance(const AreaVec& a, const AreaVec& b)
{
    return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// The loop's integral: its pieces chained end to start (each taken forward or reversed as the
// chain needs), each piece's sum extrapolated from two step sizes. False when they do not close.
bool AreaOfLoop(const AreaRule& rule, const std::vector<int32_t>& curves, double chain, double* out)
{
    struct Piece {
        std::vector<AreaVec> p;
        AreaVec value;
    };
    std::vector<Piece> pieces;
    double size = 0.0;
    for (const int32_t de : curves) {
        Piece piece;
        if (!AreaSample(de, AREA_SAMPLES, &piece.p)) return false;
        const AreaVec fine = rule.Along(piece.p, 1), coarse = rule.Along(piece.p, 2);
        for (int c = 0; c < 3; c++) piece.value[c] = (4.0 * fine[c] - coarse[c]) / 3.0;
        for (size_t k = 1; k < piece.p.size(); k++) size += AreaDistance(piece.p[k - 1], piece.p[k]);
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) return false;
    const double tolerance = chain * std::max(size, 1e-300);
    std::vector<bool> used(pieces.size(), false);
    AreaVec sum = pieces[0].value;
    used[0] = true;
    AreaVec start = pieces[0].p.front(), end = pieces[0].p.back();
    for (size_t n = 1; n < pieces.size(); n++) {
        size_t next = pieces.size();
        bool reversed = false;
        for (size_t k = 0; k < pieces.size() && next == pieces.size(); k++) {
            if (used[k]) continue;
            if (AreaDistance(pieces[k].p.front(), end) < tolerance) next = k;
            else if (AreaDistance(pieces[k].p.back(), end) < tolerance) next = k, reversed = true;
        }
        if (next == pieces.size()) return false;
        used[next] = true;
        for (int c = 0; c < 3; c++) sum[c] += reversed ? -pieces[next].value[c] : pieces[next].value[c];
        end = reversed ? pieces[next].p.front() : pieces[next].p.back();
    }
    if (AreaDistance(start, end) >= tolerance) return false;
    *out = rule.plane ? std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) : std::fabs(sum[0]);
    return true;
}
}  // namespace

namespace {
bool BsplineFaceArea(const IgesReaderState::BsplineSurface& b, const IgesReaderState::Face& face, double* area);
}  // namespace

bool Iges_CurveEnds(int32_t curveDe, double a[3], double b[3])
{
    std::vector<AreaVec> p;
    if (!AreaSample(curveDe, 1, &p) || p.size() != 2) return false;
    for (int c = 0; c < 3; c++) a[c] = p[0][c], b[c] = p[1][c];
    return true;
}

bool Iges_PiecesRetrace(const std::vector<int32_t>& pieces, int32_t* first, int32_t* second)
{
    const size_t n = pieces.size();
    if (n < 2) return false;
    constexpr int32_t FINE = 64, COARSE = 8;
    for (size_t i = 0; i < n; i++) {
        const int32_t a = pieces[i], b = pieces[(i + 1) % n];
        if (a == b && n == 2) continue;
        std::vector<AreaVec> pa, pb;
        if (!AreaSample(a, FINE, &pa) || !AreaSample(b, COARSE, &pb)) continue;
        double length = 0.0;
        for (size_t k = 1; k < pa.size(); k++) length += AreaDistance(pa[k - 1], pa[k]);
        if (!(length > 0.0)) continue;
        const double near = 1e-3 * length;
        // The next piece starts where this one ends and ends where it starts ...
        if (AreaDistance(pb.front(), pa.back()) > near || AreaDistance(pb.back(), pa.front()) > near) continue;
        // ... and every point of it lies on this one.
        bool over = true;
        for (const AreaVec& q : pb) {
            double d = HUGE_VAL;
            for (size_t k = 1; k < pa.size() && d > near; k++) {
                const AreaVec& u = pa[k - 1];
                const AreaVec& v = pa[k];
                double uv[3], uq[3], dot = 0.0, len2 = 0.0;
                for (int c = 0; c < 3; c++) uv[c] = v[c] - u[c], uq[c] = q[c] - u[c], dot += uv[c] * uq[c], len2 += uv[c] * uv[c];
                const double t = len2 > 0.0 ? std::clamp(dot / len2, 0.0, 1.0) : 0.0;
                const AreaVec f = {u[0] + t * uv[0], u[1] + t * uv[1], u[2] + t * uv[2]};
                d = std::min(d, AreaDistance(f, q));
            }
            if (d > near) {
                over = false;
                break;
            }
        }
        if (!over) continue;
        *first = a;
        *second = b;
        return true;
    }
    return false;
}

int Iges_AtPole(const IgesPoles& poles, double x)
{
    for (int k = 0; k < poles.count; k++)
        if (std::fabs(x - poles.x[k]) <= poles.tolerance) return k;
    return -1;
}

bool Iges_RevolvedOrigin(const IgesReaderState::Surface& e, const std::vector<int32_t>& boundaries, double* x0,
                         IgesPoles* poles)
{
    const IgesReaderState& s = *g_iges;
    *x0 = 0.0;
    const double span = e.generatrixSpan > 0.0 ? e.generatrixSpan : e.generatrixRange;
    if (!(span > 0.0)) return false;
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (const int32_t b : boundaries) {
        const auto cos = s.curvesOnSurface.find(b);
        if (cos == s.curvesOnSurface.end() || cos->second.paramCurve == 0) continue;
        const auto composite = s.composites.find(cos->second.paramCurve);
        const std::vector<int32_t> pieces =
            composite != s.composites.end() ? composite->second : std::vector<int32_t>{cos->second.paramCurve};
        for (const int32_t de : pieces) {
            std::vector<AreaVec> p;
            if (!AreaSample(de, 16, &p)) continue;
            for (const AreaVec& q : p) lo = std::min(lo, q[0]), hi = std::max(hi, q[0]);
        }
    }
    // From 0 unless the curves lie in the range from an arc's start angle (either way round).
    const double eps = 1e-6 * std::max(1.0, span);
    std::vector<double> from{0.0};
    if (e.generatrixArc)
        from.insert(from.end(), {e.generatrixAngle, e.generatrixAngle + 2.0 * M_PI, e.generatrixAngle - 2.0 * M_PI});
    bool found = !(lo <= hi);
    for (const double f : from)
        if (!found && lo >= f - eps && hi <= f + span + eps) *x0 = f, found = true;
    if (poles != nullptr) {
        poles->count = 0;
        poles->tolerance = eps;
        if (e.poleAtStart) poles->x[poles->count++] = *x0;
        if (e.poleAtEnd) poles->x[poles->count++] = *x0 + span;
    }
    return found;
}

namespace {
// The image in model space on a surface of revolution (of a line or arc) of the parameter curves
// pieces, the generatrix's parameter counted from x0: each piece's points at steps + 1 equal steps
// of its parameter, the pieces one after another. False when it cannot be told.
bool RevolvedImage(const IgesReaderState::Surface& e, double x0, const std::vector<int32_t>& pieces, int32_t steps,
                   std::vector<std::vector<AreaVec>>* out)
{
    const IgesReaderState& s = *g_iges;
    if (!(e.generatrixSpan > 0.0) || e.generatrixDe == 0) return false;
    const auto reg = s.curves.find(e.generatrixDe);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) return false;
    const double* a = e.axisDir;
    // The generatrix's point at x turned by y about the axis.
    const auto image = [&](double x, double y, AreaVec* to) {
        double p[3];
        if (!Curve_EvalPoint(curve.get(), bspline.get(), (x - x0) / e.generatrixSpan, p)) return false;
        double d[3];
        for (int c = 0; c < 3; c++) d[c] = p[c] - e.axisPoint[c];
        const double along = d[0] * a[0] + d[1] * a[1] + d[2] * a[2];
        const double cross[3] = {a[1] * d[2] - a[2] * d[1], a[2] * d[0] - a[0] * d[2], a[0] * d[1] - a[1] * d[0]};
        const double co = std::cos(y), si = std::sin(y);
        for (int c = 0; c < 3; c++)
            (*to)[size_t(c)] = e.axisPoint[c] + d[c] * co + cross[c] * si + a[c] * along * (1.0 - co);
        return true;
    };
    out->clear();
    for (const int32_t de : pieces) {
        std::vector<AreaVec> p;
        if (!AreaSample(de, steps, &p)) return false;
        for (AreaVec& q : p)
            if (!image(q[0], q[1], &q)) return false;
        out->push_back(std::move(p));
    }
    return true;
}

// The distance of q from the polyline p.
double OffPolyline(const AreaVec& q, const std::vector<AreaVec>& p)
{
    double d = HUGE_VAL;
    for (size_t k = 1; k < p.size(); k++) {
        const AreaVec& u = p[k - 1];
        const AreaVec& v = p[k];
        double uv[3], uq[3], dot = 0.0, len2 = 0.0;
        for (int c = 0; c < 3; c++) uv[c] = v[c] - u[c], uq[c] = q[c] - u[c], dot += uv[c] * uq[c], len2 += uv[c] * uv[c];
        const double t = len2 > 0.0 ? std::clamp(dot / len2, 0.0, 1.0) : 0.0;
        d = std::min(d, AreaDistance({u[0] + t * uv[0], u[1] + t * uv[1], u[2] + t * uv[2]}, q));
    }
    if (p.size() == 1) d = AreaDistance(p[0], q);
    return d;
}
}  // namespace

bool Iges_RevolvedImageLength(const IgesReaderState::Surface& e, double x0, const std::vector<int32_t>& pieces,
                              double* length)
{
    constexpr int32_t STEPS = 64;
    std::vector<std::vector<AreaVec>> image;
    if (!RevolvedImage(e, x0, pieces, STEPS, &image)) return false;
    double sum = 0.0;
    for (const std::vector<AreaVec>& p : image)
        for (size_t k = 1; k < p.size(); k++) sum += AreaDistance(p[k - 1], p[k]);
    *length = sum;
    return true;
}

bool Iges_RevolvedImageOff(const IgesReaderState::Surface& e, double x0, const std::vector<int32_t>& params,
                           const std::vector<int32_t>& models, double near, double* off)
{
    // The model-space curves finely enough that their chords stand off them far less than any
    // departure judged (a circle in 512 chords: 2e-6 of its length).
    constexpr int32_t MODEL_STEPS = 512, IMAGE_STEPS = 32;
    std::vector<std::vector<AreaVec>> image;
    if (!RevolvedImage(e, x0, params, IMAGE_STEPS, &image)) return false;
    std::vector<std::vector<AreaVec>> model;
    for (const int32_t de : models) {
        std::vector<AreaVec> p;
        if (!AreaSample(de, MODEL_STEPS, &p)) return false;
        model.push_back(std::move(p));
    }
    if (model.empty()) return false;
    // Each point is looked for first on the piece the last one lay on: a long loop of many
    // pieces is searched whole only where a point lies off that piece by more than near.
    double worst = 0.0;
    size_t last = 0;
    for (const std::vector<AreaVec>& piece : image)
        for (const AreaVec& q : piece) {
            double d = OffPolyline(q, model[last]);
            for (size_t k = 0; k < model.size() && d > near; k++)
                if (const double dk = OffPolyline(q, model[k]); dk < d) d = dk, last = k;
            worst = std::max(worst, d);
        }
    *off = worst;
    return true;
}

double Iges_CurveLength(const std::vector<int32_t>& pieces)
{
    constexpr int32_t STEPS = 64;
    double sum = 0.0;
    for (const int32_t de : pieces) {
        std::vector<AreaVec> p;
        if (!AreaSample(de, STEPS, &p)) return -1.0;
        for (size_t k = 1; k < p.size(); k++) sum += AreaDistance(p[k - 1], p[k]);
    }
    return sum;
}

bool Iges_LoopGap(const std::vector<int32_t>& curves, const double period[2], double* gap, double* length,
                  const IgesPoles* poles, const double scale[2])
{
    constexpr int32_t STEPS = 16;  // enough for the loop's length to judge a gap by
    // Parameters in degrees count as the lengths they turn through on the surface.
    const double su = scale != nullptr ? scale[0] : 1.0, sv = scale != nullptr ? scale[1] : 1.0;
    const auto measured = [su, sv](const AreaVec& a, const AreaVec& b) {
        const double du = (a[0] - b[0]) * su, dv = (a[1] - b[1]) * sv, dw = a[2] - b[2];
        return std::sqrt(du * du + dv * dv + dw * dw);
    };
    std::vector<std::array<AreaVec, 2>> ends;
    double size = 0.0;
    for (const int32_t de : curves) {
        std::vector<AreaVec> p;
        if (!AreaSample(de, STEPS, &p)) return false;
        for (size_t k = 1; k < p.size(); k++) size += measured(p[k - 1], p[k]);
        ends.push_back({p.front(), p.back()});
    }
    if (ends.empty()) return false;
    // A step across a seam of a closed surface is a whole period in its parameters.
    // A step in the angle along a pole stays on one point of the surface.
    const auto apart = [period, poles, su, sv](const AreaVec& a, const AreaVec& b) {
        double d[3] = {std::fabs(a[0] - b[0]), std::fabs(a[1] - b[1]), std::fabs(a[2] - b[2])};
        for (int c = 0; c < 2; c++)
            if (period != nullptr && period[c] > 0.0) d[c] = std::min(d[c], std::fabs(d[c] - period[c]));
        if (poles != nullptr && Iges_AtPole(*poles, a[0]) >= 0 && Iges_AtPole(*poles, a[0]) == Iges_AtPole(*poles, b[0]))
            d[1] = 0.0;
        d[0] *= su, d[1] *= sv;
        return std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    };
    // The pieces in any order, each either way round: on from each end to the nearest free end.
    std::vector<bool> used(ends.size(), false);
    used[0] = true;
    const AreaVec start = ends[0][0];
    AreaVec end = ends[0][1];
    double widest = 0.0;
    for (size_t n = 1; n < ends.size(); n++) {
        size_t next = 0;
        int side = 0;
        double nearest = HUGE_VAL;
        for (size_t k = 0; k < ends.size(); k++)
            for (int j = 0; j < 2 && !used[k]; j++)
                if (const double d = apart(ends[k][j], end); d < nearest) nearest = d, next = k, side = j;
        used[next] = true;
        widest = std::max(widest, nearest);
        end = ends[next][1 - side];
    }
    *gap = std::max(widest, apart(start, end));
    // Or in the order given, the first piece either way round (a nearer free end may not be the
    // next piece's where a loop touches itself).
    for (int first = 0; first < 2; first++) {
        const AreaVec from = ends[0][first];
        AreaVec at = ends[0][1 - first];
        double most = 0.0;
        for (size_t k = 1; k < ends.size(); k++) {
            const double d0 = apart(ends[k][0], at), d1 = apart(ends[k][1], at);
            most = std::max(most, std::min(d0, d1));
            at = d0 <= d1 ? ends[k][1] : ends[k][0];
        }
        *gap = std::min(*gap, std::max(most, apart(from, at)));
    }
    *length = size;
    return true;
}

bool Iges_FileFaceArea(int32_t de, double* area, double chain)
{
    const IgesReaderState& s = *g_iges;
    const auto face = s.faces.find(de);
    if (face == s.faces.end()) return false;
    const auto spline = s.bsplineSurfaces.find(face->second.surface);
    if (spline != s.bsplineSurfaces.end()) return BsplineFaceArea(spline->second, face->second, area);
    const auto a = s.analytic.find(face->second.surface);
    if (a == s.analytic.end()) return false;
    AreaRule rule{a->second.type == 190, a->second.type, a->second.radius, a->second.minor,
                  std::sin(a->second.angle * AREA_DEG)};
    // The parameters of the parameterised forms only, and no matrix that could scale them.
    if (!rule.plane && (a->second.form != 1 || a->second.matrix != 0)) return false;
    std::vector<double> loops;
    for (const int32_t loopDe : face->second.loops) {
        const auto loop = s.loops.find(loopDe);
        if (loop == s.loops.end()) return false;
        std::vector<int32_t> curves;
        for (const IgesReaderState::LoopUse& use : loop->second) {
            if (rule.plane) {
                if (use.type == 1) continue;
                const auto list = s.edgeLists.find(use.list);
                if (list == s.edgeLists.end() || size_t(use.index) > list->second.size()) return false;
                curves.push_back(list->second[size_t(use.index) - 1].curve);
            } else {
                if (use.paramCurves.empty()) return false;
                curves.insert(curves.end(), use.paramCurves.begin(), use.paramCurves.end());
            }
        }
        double value = 0.0;
        if (!AreaOfLoop(rule, curves, chain, &value)) return false;
        loops.push_back(value);
    }
    if (loops.empty()) return false;
    // The outer loop bounds the most; the others are holes in it.
    std::sort(loops.begin(), loops.end());
    double sum = loops.back();
    for (size_t k = 0; k + 1 < loops.size(); k++) sum -= loops[k];
    *area = sum;
    return sum > 0.0;
}

namespace {
// The area element of a surface of revolution over the file's parameters (x along the generatrix,
// y the angle in radians): dA = r(x) |C'(x)| dx dy, with r the distance of the generatrix point
// from the axis. G(x) = integral of r |C'| from 0 to x, tabulated with its derivative and read by
// cubic Hermite interpolation; the line integral of -G(x) dy round a loop is the area it bounds.
struct RevolvedRule {
    std::vector<double> g, dg;
    double span = 0.0;  // the generatrix's parameter range in the file, from 0
    double step = 0.0;
    double G(double x) const
    {
        const double t = std::clamp(x / step, 0.0, double(g.size() - 1));
        const size_t k = std::min(size_t(t), g.size() - 2);
        const double h = t - double(k), h2 = h * h, h3 = h2 * h;
        return (2 * h3 - 3 * h2 + 1) * g[k] + (h3 - 2 * h2 + h) * step * dg[k] + (-2 * h3 + 3 * h2) * g[k + 1] +
               (h3 - h2) * step * dg[k + 1];
    }
};

constexpr int32_t REV_CELLS = 512;
// Gauss-Legendre nodes and weights of order 8 on [-1, 1].
constexpr double GAUSS_X[8] = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290, -0.1834346424956498,
                               0.1834346424956498,  0.5255324099163290,  0.7966664774136267,  0.9602898564975363};
constexpr double GAUSS_W[8] = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873, 0.3626837833783620,
                               0.3626837833783620, 0.3137066458778873, 0.2223810344533745, 0.1012285362903763};

bool MakeRevolvedRule(const IgesReaderState::Surface& e, RevolvedRule* rule)
{
    const IgesReaderState& s = *g_iges;
    if (!(e.generatrixSpan > 0.0) || e.generatrixDe == 0) return false;
    const auto reg = s.curves.find(e.generatrixDe);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) return false;
    // A line or an arc runs at one speed: its length over its parameter range.
    auto at = [&](double t, AreaVec* p) { return Curve_EvalPoint(curve.get(), bspline.get(), t, p->data()); };
    auto length = [&](int32_t n) {
        double sum = 0.0;
        AreaVec a, b;
        if (!at(0.0, &a)) return -1.0;
        for (int32_t k = 1; k <= n; k++) {
            if (!at(double(k) / n, &b)) return -1.0;
            sum += AreaDistance(a, b);
            a = b;
        }
        return sum;
    };
    const double l1 = length(2048), l2 = length(4096);
    if (!(l1 > 0.0) || !(l2 > 0.0)) return false;
    const double speed = (4.0 * l2 - l1) / 3.0 / e.generatrixSpan;
    auto radius = [&](double x, double* r) {
        AreaVec p;
        if (!at(x / e.generatrixSpan, &p)) return false;
        double d[3], along = 0.0;
        for (int c = 0; c < 3; c++) d[c] = p[size_t(c)] - e.axisPoint[c], along += d[c] * e.axisDir[c];
        double sq = 0.0;
        for (int c = 0; c < 3; c++) sq += (d[c] - along * e.axisDir[c]) * (d[c] - along * e.axisDir[c]);
        *r = std::sqrt(sq);
        return true;
    };
    rule->span = e.generatrixSpan;
    rule->step = e.generatrixSpan / REV_CELLS;
    rule->g.assign(REV_CELLS + 1, 0.0);
    rule->dg.assign(REV_CELLS + 1, 0.0);
    for (int32_t k = 0; k <= REV_CELLS; k++) {
        double r = 0.0;
        if (!radius(k * rule->step, &r)) return false;
        rule->dg[size_t(k)] = speed * r;
        if (k == 0) continue;
        const double a = (k - 1) * rule->step, mid = a + 0.5 * rule->step, half = 0.5 * rule->step;
        double cell = 0.0;
        for (int q = 0; q < 8; q++) {
            if (!radius(mid + half * GAUSS_X[q], &r)) return false;
            cell += GAUSS_W[q] * half * speed * r;
        }
        rule->g[size_t(k)] = rule->g[size_t(k) - 1] + cell;
    }
    return true;
}

// The loop integral of -G(x, y) dy over the parameter curves of one boundary (chained end to
// start), each piece's sum extrapolated from two step sizes; false when they do not close or G
// cannot be told. G is asked only where a piece moves in y.
template <typename Rule>
bool GreenLoop(const Rule& G, const std::vector<int32_t>& curves, double* out, const IgesPoles* poles = nullptr)
{
    struct Piece {
        std::vector<AreaVec> p;
        double value;
    };
    bool told = true;
    auto along = [&](const std::vector<AreaVec>& p, const std::vector<double>& g, size_t step) {
        double sum = 0.0;
        for (size_t k = 0; k + step < p.size(); k += step)
            sum -= 0.5 * (g[k] + g[k + step]) * (p[k + step][1] - p[k][1]);
        return sum;
    };
    std::vector<Piece> pieces;
    double size = 0.0;
    for (const int32_t de : curves) {
        Piece piece;
        if (!AreaSample(de, AREA_SAMPLES * 4, &piece.p)) return false;
        bool moves = false;
        for (size_t k = 1; k < piece.p.size() && !moves; k++) moves = piece.p[k][1] != piece.p[0][1];
        std::vector<double> g(piece.p.size(), 0.0);
        for (size_t k = 0; moves && told && k < piece.p.size(); k++) told = G(piece.p[k][0], piece.p[k][1], &g[k]);
        if (!told) return false;
        piece.value = (4.0 * along(piece.p, g, 1) - along(piece.p, g, 2)) / 3.0;
        for (size_t k = 1; k < piece.p.size(); k++) size += AreaDistance(piece.p[k - 1], piece.p[k]);
        pieces.push_back(std::move(piece));
    }
    if (pieces.empty()) return false;
    const double tolerance = 1e-6 * std::max(size, 1e-300);
    // A step along a pole (the angle changing where the generatrix meets the axis) joins two
    // pieces at one point of the surface; it adds -G dy at the pole's x.
    const auto poleStep = [&](const AreaVec& from, const AreaVec& to, double* add) {
        if (poles == nullptr) return false;
        const int k = Iges_AtPole(*poles, from[0]);
        if (k < 0 || Iges_AtPole(*poles, to[0]) != k) return false;
        double g = 0.0;
        if (!G(poles->x[k], from[1], &g)) return false;
        *add = -g * (to[1] - from[1]);
        return true;
    };
    std::vector<bool> used(pieces.size(), false);
    double sum = pieces[0].value;
    used[0] = true;
    const AreaVec start = pieces[0].p.front();
    AreaVec end = pieces[0].p.back();
    for (size_t n = 1; n < pieces.size(); n++) {
        size_t next = pieces.size();
        bool reversed = false;
        double step = 0.0;
        for (size_t k = 0; k < pieces.size() && next == pieces.size(); k++) {
            if (used[k]) continue;
            if (AreaDistance(pieces[k].p.front(), end) < tolerance) next = k;
            else if (AreaDistance(pieces[k].p.back(), end) < tolerance) next = k, reversed = true;
        }
        for (size_t k = 0; k < pieces.size() && next == pieces.size(); k++) {
            if (used[k]) continue;
            if (poleStep(end, pieces[k].p.front(), &step)) next = k;
            else if (poleStep(end, pieces[k].p.back(), &step)) next = k, reversed = true;
        }
        if (next == pieces.size()) return false;
        used[next] = true;
        sum += step + (reversed ? -pieces[next].value : pieces[next].value);
        end = reversed ? pieces[next].p.front() : pieces[next].p.back();
    }
    if (AreaDistance(start, end) >= tolerance) {
        double step = 0.0;
        if (!poleStep(end, start, &step)) return false;
        sum += step;
    }
    *out = std::fabs(sum);
    return true;
}
}  // namespace

namespace {
// A trimmed surface on a B-spline surface: its outer boundary's parameter curves (or the
// surface's box where the surface's own boundary is its outer one) less its inner ones'.
bool BsplineTrimmedArea(const IgesReaderState::BsplineSurface& b, const IgesReaderState::Trimmed& t, double* area)
{
    const IgesReaderState& s = *g_iges;
    const auto G = [&b](double u, double v, double* g) { return Iges_BsplineStripArea(b, b.range[0], u, v, g); };
    std::vector<double> loops;
    if (t.outer <= 0) {
        double whole = 0.0;
        if (!Iges_BsplineBoxArea(b, b.range, &whole)) return false;
        loops.push_back(whole);
    }
    std::vector<int32_t> boundaries = t.inner;
    if (t.outer > 0) boundaries.push_back(t.outer);
    for (const int32_t de : boundaries) {
        const auto cos = s.curvesOnSurface.find(de);
        if (cos == s.curvesOnSurface.end() || cos->second.paramCurve == 0) return false;
        const auto composite = s.composites.find(cos->second.paramCurve);
        const std::vector<int32_t> pieces =
            composite != s.composites.end() ? composite->second : std::vector<int32_t>{cos->second.paramCurve};
        double value = 0.0;
        if (!GreenLoop(G, pieces, &value)) return false;
        loops.push_back(value);
    }
    std::sort(loops.begin(), loops.end());
    double sum = loops.back();
    for (size_t k = 0; k + 1 < loops.size(); k++) sum -= loops[k];
    *area = sum;
    return sum > 0.0;
}
}  // namespace

namespace {
// A face of the B-rep form on a B-spline surface: its loops' parameter curves, which are in the
// surface's own parameters, the outer loop less the others.
bool BsplineFaceArea(const IgesReaderState::BsplineSurface& b, const IgesReaderState::Face& face, double* area)
{
    const IgesReaderState& s = *g_iges;
    const auto G = [&b](double u, double v, double* g) { return Iges_BsplineStripArea(b, b.range[0], u, v, g); };
    std::vector<double> loops;
    for (const int32_t loopDe : face.loops) {
        const auto loop = s.loops.find(loopDe);
        if (loop == s.loops.end()) return false;
        std::vector<int32_t> curves;
        for (const IgesReaderState::LoopUse& use : loop->second) {
            if (use.type == 1) continue;
            if (use.paramCurves.empty()) return false;
            curves.insert(curves.end(), use.paramCurves.begin(), use.paramCurves.end());
        }
        double value = 0.0;
        if (!GreenLoop(G, curves, &value)) return false;
        loops.push_back(value);
    }
    if (loops.empty()) return false;
    std::sort(loops.begin(), loops.end());
    double sum = loops.back();
    for (size_t k = 0; k + 1 < loops.size(); k++) sum -= loops[k];
    *area = sum;
    return sum > 0.0;
}
}  // namespace

bool Iges_FileTrimmedArea(int32_t de, double* area)
{
    const IgesReaderState& s = *g_iges;
    const auto t = s.trimmed.find(de);
    if (t == s.trimmed.end() || s.faces.count(de) != 0) return false;
    if (t->second.outer <= 0) {
        const auto spline = s.bsplineSurfaces.find(t->second.surface);
        return spline != s.bsplineSurfaces.end() && BsplineTrimmedArea(spline->second, t->second, area);
    }
    const auto e = s.surfaces.find(t->second.surface);
    if (e == s.surfaces.end()) return false;
    std::vector<int32_t> boundaries{t->second.outer};
    boundaries.insert(boundaries.end(), t->second.inner.begin(), t->second.inner.end());
    std::vector<double> loops;
    if (e->second.cls == IGES_CLASS_PLANE) {
        // A plane's: the vector area of its boundaries' model-space curves.
        const AreaRule plane{true, 190, 0.0, 0.0, 0.0};
        for (const int32_t b : boundaries) {
            const auto cos = s.curvesOnSurface.find(b);
            if (cos == s.curvesOnSurface.end() || cos->second.modelCurve == 0) return false;
            const auto composite = s.composites.find(cos->second.modelCurve);
            const std::vector<int32_t> pieces =
                composite != s.composites.end() ? composite->second : std::vector<int32_t>{cos->second.modelCurve};
            double value = 0.0;
            if (!AreaOfLoop(plane, pieces, IGES_AREA_CHAIN, &value)) return false;
            loops.push_back(value);
        }
        std::sort(loops.begin(), loops.end());
        double sum = loops.back();
        for (size_t k = 0; k + 1 < loops.size(); k++) sum -= loops[k];
        *area = sum;
        return sum > 0.0;
    }
    const auto spline = s.bsplineSurfaces.find(t->second.surface);
    if (spline != s.bsplineSurfaces.end()) return BsplineTrimmedArea(spline->second, t->second, area);
    if (e->second.cls != IGES_CLASS_REVOLVED) return false;
    RevolvedRule rule;
    if (!MakeRevolvedRule(e->second, &rule)) return false;
    double x0 = 0.0;
    IgesPoles poles;
    if (!Iges_RevolvedOrigin(e->second, boundaries, &x0, &poles)) return false;
    const auto G = [&rule, x0](double x, double, double* g) {
        *g = rule.G(x - x0);
        return true;
    };
    for (const int32_t b : boundaries) {
        const auto cos = s.curvesOnSurface.find(b);
        if (cos == s.curvesOnSurface.end() || cos->second.paramCurve == 0) return false;
        const auto composite = s.composites.find(cos->second.paramCurve);
        const std::vector<int32_t> pieces =
            composite != s.composites.end() ? composite->second : std::vector<int32_t>{cos->second.paramCurve};
        double value = 0.0;
        if (!GreenLoop(G, pieces, &value, &poles)) return false;
        loops.push_back(value);
    }
    std::sort(loops.begin(), loops.end());
    double sum = loops.back();
    for (size_t k = 0; k + 1 < loops.size(); k++) sum -= loops[k];
    *area = sum;
    return sum > 0.0;
}
