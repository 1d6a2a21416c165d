// This engine's curve rules (a record's range cut out, kernel intervals, a long edge re-fitted
// to at most 110 control points) and the curve makers only it has: the bare line, the trimmed
// circle, the elliptical arc, the scaled copy and B-spline surface records.
#include <cmath>
#include <algorithm>
#include <utility>
#include <vector>

#include "core/model_header.h"
#include "engines/common/solid_curves.h"
#include "engines/paraengine/para_internal.h"
#include "platform/occ/occ.h"

extern const SolidCurveRules SOLID_ENGINE_CURVE_RULES = {
    /*readsRange*/ true,
    /*unitInterval*/ false, /*straightLine*/ false, /*maxPoles*/ 110, /*refitLarger*/ true,
    /*dimFromFlag*/ false,  /*arcFromPoints*/ false};

// A straight segment from start to end over the parameters 0 to its length.
PARA_EXPORT bool Solid_MakeLine(int32_t* curve, const double start[3], const double end[3])
{
    if (curve == nullptr || start == nullptr || end == nullptr) return false;
    int32_t made = 0;
    if (Occ_MakeLineCurve(start, end, &made) != OCC_OK) return false;
    *curve = made;
    return true;
}

namespace {
bool Finite3(const double* p)
{
    return p != nullptr && std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]);
}
bool Normalise(double v[3])
{
    const double len = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    for (int i = 0; i < 3; ++i) v[i] /= len;
    return true;
}
}  // namespace

// The circle about normal through start, trimmed from start (parameter 0) to end, anticlockwise.
PARA_EXPORT bool Solid_MakeArc(const double centre[3], const double normal[3], double radius, const double start[3],
                               const double end[3], double* t0, double* t1, int32_t* curve)
{
    if (t0 == nullptr || t1 == nullptr || curve == nullptr || !Finite3(centre) || !Finite3(start) || !Finite3(end))
        return false;
    const double ref[3] = {start[0] - centre[0], start[1] - centre[1], start[2] - centre[2]};
    int32_t circle = 0, arc = 0;
    if (Occ_MakeCircleCurve(centre, normal, ref, radius, &circle) != OCC_OK) return false;
    double t = 0.0;
    const bool ok =
        Occ_CurveParameter(circle, end, &t) == OCC_OK && t > 1e-12 && Occ_CurveTrim(circle, 0.0, t, &arc) == OCC_OK;
    Occ_Delete(circle);
    if (!ok) return false;
    *t0 = 0.0;
    *t1 = t;
    *curve = arc;
    return true;
}

// An elliptical arc as a B-spline; lengths in model units, divided by the model's factor in the
// caller's arrays; start and end are replaced by their points on the ellipse.
PARA_EXPORT bool Solid_MakeEllipse(double centre[3], double major[3], double second[3], double majorRadius,
                                   double minorRadius, double start[3], double end[3], int32_t* curve)
{
    if (curve == nullptr || !Finite3(centre) || !Finite3(major) || !Finite3(second) || !Finite3(start) || !Finite3(end))
        return false;
    // A model whose geometry scale factor was never set works in kernel units, as the other
    // entries take it.
    const void* header = Solid_Registration().header;
    const double raw = header != nullptr ? ModelHeader_GeomScale(header) : 1.0;
    const double g = raw > 0.0 && std::isfinite(raw) ? raw : 1.0;
    for (int i = 0; i < 3; ++i) {
        centre[i] /= g;
        start[i] /= g;
        end[i] /= g;
    }
    majorRadius /= g;
    minorRadius /= g;
    if (!Normalise(major) || !Normalise(second)) return false;
    double normal[3] = {major[1] * second[2] - major[2] * second[1], major[2] * second[0] - major[0] * second[2],
                        major[0] * second[1] - major[1] * second[0]};
    if (!Normalise(normal)) return false;
    int32_t ellipse = 0;
    if (Occ_MakeEllipseCurve(centre, normal, major, majorRadius, minorRadius, &ellipse) != OCC_OK) return false;
    double a = 0.0, b = 2.0 * M_PI;
    const double gap = std::sqrt((start[0] - end[0]) * (start[0] - end[0]) + (start[1] - end[1]) * (start[1] - end[1]) +
                                 (start[2] - end[2]) * (start[2] - end[2]));
    bool ok = true;
    if (gap > 1e-8) {
        ok = Occ_CurveParameter(ellipse, start, &a) == OCC_OK && Occ_CurveParameter(ellipse, end, &b) == OCC_OK &&
             Occ_CurveEval(ellipse, a, start) == OCC_OK && Occ_CurveEval(ellipse, b, end) == OCC_OK;
        if (a > b) std::swap(a, b);  // the arc that does not cross the seam
    }
    int32_t made = 0;
    ok = ok && b - a > 1e-12 && Occ_CurveToBCurve(ellipse, a, b, &made) == OCC_OK;
    Occ_Delete(ellipse);
    if (!ok) return false;
    *curve = made;
    return true;
}

// The curve or surface replaced by its copy scaled about the origin (no unit conversion of its
// own): the IGES reader brings the surfaces it made of model coordinates into kernel units so.
PARA_EXPORT bool Solid_ScaleBCurve(int32_t* curve, double factor, double)
{
    if (curve == nullptr) return false;
    const int32_t cls = Occ_Class(*curve);
    if (cls != OCC_CLASS_CURVE && cls != OCC_CLASS_SURFACE) return false;
    int32_t scaled = 0;
    const int32_t rc = cls == OCC_CLASS_CURVE ? Occ_CurveScale(*curve, factor, &scaled)
                                              : Occ_SurfaceScale(*curve, factor, &scaled);
    if (rc != OCC_OK) return false;
    Occ_Delete(*curve);
    *curve = scaled;
    return true;
}

// A B-spline surface from the record. The caller's arrays change: rational vertices become
// homogeneous and the heads of the knot arrays hold the distinct knots (a bad record is refused
// before anything changes).
PARA_EXPORT bool Solid_MakeBSurf(BSurfData* data, int32_t* surface)
{
    if (data == nullptr || surface == nullptr || !SolidCurve_CheckBSurf(*data)) return false;
    BSurfData& d = *data;
    std::vector<double> uk, vk;
    std::vector<int32_t> um, vm;
    SolidCurve_CompressKnots(d.uKnots, d.uKnotCount, &uk, &um);
    SolidCurve_CompressKnots(d.vKnots, d.vKnotCount, &vk, &vm);
    if (d.rational) {
        const int64_t n = static_cast<int64_t>(d.uCount) * d.vCount;
        for (int64_t i = 0; i < n; ++i)
            for (int c = 0; c < 3; ++c) d.vertices[i * 4 + c] *= d.vertices[i * 4 + 3];
    }
    std::copy(uk.begin(), uk.end(), d.uKnots);
    std::copy(vk.begin(), vk.end(), d.vKnots);
    OccNurbsForm form;
    form.degree[0] = d.uDegree;
    form.degree[1] = d.vDegree;
    form.count[0] = d.uCount;
    form.count[1] = d.vCount;
    form.dim = d.vertexDim;
    form.rational = d.rational != 0;
    form.vertices = d.vertices;
    form.knots[0] = static_cast<int32_t>(uk.size());
    form.knots[1] = static_cast<int32_t>(vk.size());
    form.knot[0] = d.uKnots;
    form.knot[1] = d.vKnots;
    form.mult[0] = um.data();
    form.mult[1] = vm.data();
    int32_t made = 0;
    if (Occ_MakeBSurface(form, &made) != OCC_OK) return false;
    *surface = made;
    return true;
}

// A sheet body of one face over the box (u low, v low, u high, v high), each pair put in order in
// the caller's array first.
PARA_EXPORT bool Solid_MakeBodyFromBSurf(int32_t surface, double box[4], int32_t* body)
{
    if (box == nullptr || body == nullptr) return false;
    if (box[0] > box[2]) std::swap(box[0], box[2]);
    if (box[1] > box[3]) std::swap(box[1], box[3]);
    int32_t made = 0;
    if (Occ_SurfaceSheet(surface, box, &made) != OCC_OK) return false;
    // A sheet round its whole surface is split at its seams, as every other body the engine makes.
    int32_t split = 0, warnings = 0;
    if (Occ_HasSeams(made) && Occ_SplitClosedFaces(made, &split, &warnings) == OCC_OK &&
        Occ_Adopt(made, split) != OCC_OK)
        Occ_Delete(split);
    *body = made;
    return true;
}
