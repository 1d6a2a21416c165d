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
bool AreaOfLoop(const AreaRule& rule, const std::vector<int32_t>& curves, double* out)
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
    const double tolerance = 1e-6 * std::max(size, 1e-300);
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

bool Iges_FileFaceArea(int32_t de, double* area)
{
    const IgesReaderState& s = *g_iges;
    const auto face = s.faces.find(de);
    if (face == s.faces.end()) return false;
    const auto a = s.analytic.find(face->second.surface);
    if (a == s.analytic.end()) return false;  // a B-spline surface: its area element is the spline's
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
        if (!AreaOfLoop(rule, curves, &value)) return false;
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
