// IGES rational B-spline surfaces (128) made engine surfaces and entered in the reader's surface
// table with their parameter range and class, and the records of curves on surfaces (142) and
// trimmed surfaces (144) kept for the trimming after the file is read.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "core/db/db.h"
#include "core/msg/message_output.h"
#include "engines/common/solid_curves.h"
#include "engines/common/solid_engine.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"

namespace {
constexpr double SCALE_TOL = 1e-8;
// Counts above these cannot come from a sound file; the entity is passed over.
constexpr int32_t MAX_SIDE = 4096;
constexpr int64_t MAX_POINTS = 1 << 18;

enum : int32_t { CLASS_POLYNOMIAL = 0, CLASS_RATIONAL = 5, CLASS_RATIONAL_CLOSED = 7 };

typedef bool (*MakeBSurfFn)(BSurfData* data, int32_t* surface);
typedef bool (*ScaleBCurveFn)(int32_t* curve, double factor, double tolerance);

// Grows with what the record holds, so that a count the data does not back costs nothing.
bool ReadRealList(std::vector<double>* out, int64_t count)
{
    out->clear();
    for (int64_t k = 0; k < count; k++) {
        double v = 0.0;
        // Values missing from the record cannot be defaulted: the entity is passed over.
        if (Iges_AtRecordEnd() || !Iges_ReadReal(&v, 0.0)) return false;
        out->push_back(v);
    }
    return true;
}

bool IsCurveOnSurface(int32_t type) { return type == 142; }

bool ReadRequiredInt(int32_t* v) { return !Iges_AtRecordEnd() && Iges_ReadInt(v, 0); }

}  // namespace

bool Iges_EngineReady()
{
    IgesReaderState& s = *g_iges;
    Kernel_Select(0);
    if (!s.engineTested) {
        s.engineTested = true;
        s.engineAvailable = Kernel_EnsureInterface();
    }
    return s.engineAvailable;
}

bool Iges_ReadBsplineSurface()
{
    IgesReaderState& s = *g_iges;
    if (!Iges_EngineReady()) return false;
    int32_t type, k1, k2, m1, m2, prop[5];
    if (!Iges_ReadInt(&type, 0) || !Iges_ReadInt(&k1, 0) || !Iges_ReadInt(&k2, 0) || !Iges_ReadInt(&m1, 0) ||
        !Iges_ReadInt(&m2, 0))
        return false;
    for (int32_t& p : prop)
        if (!Iges_ReadInt(&p, 0) || (p != 0 && p != 1)) return false;
    if (prop[3] == 1) Msg_PrintText(MSGF_NEWLINE, 0, "Found a Periodic Surface");
    if (prop[4] == 1) Msg_PrintText(MSGF_NEWLINE, 0, "Found a Periodic Surface");
    // Counts that make no surface, or more than any file holds, refuse the entity.
    if (k1 < 1 || k2 < 1 || k1 >= MAX_SIDE || k2 >= MAX_SIDE || m1 < 1 || m2 < 1 || m1 > SOLID_BSPLINE_MAX_DEGREE ||
        m2 > SOLID_BSPLINE_MAX_DEGREE || m1 > k1 || m2 > k2)
        return false;
    const int32_t nu = k1 + 1, nv = k2 + 1;
    const int64_t n = int64_t(nu) * nv;
    if (n > MAX_POINTS) return false;
    const bool rational = prop[2] == 0;
    std::vector<double> uKnots, vKnots, weights, xyz;
    if (!ReadRealList(&uKnots, nu + m1 + 1) || !ReadRealList(&vKnots, nv + m2 + 1) || !ReadRealList(&weights, n) ||
        !ReadRealList(&xyz, 3 * n))
        return false;
    for (const double w : weights)
        if (!(w > 0.0)) return false;
    if (s.cur.de == 1)
        for (int64_t k = 0; k < n; k++) Iges_CreatePoint(1, xyz[3 * k], xyz[3 * k + 1], xyz[3 * k + 2]);
    // The entity's transformation places the surface in model space, as it does its curves.
    for (int64_t k = 0; k < n; k++) {
        int32_t csys = 0;
        Iges_TransformPoint(s.cur.matrix, &csys, &xyz[3 * k], &xyz[3 * k + 1], &xyz[3 * k + 2]);
    }
    // File order: the u index runs fastest; point (j, i) is at i * nu + j.
    auto at = [&](int32_t j, int32_t i) { return &xyz[3 * (size_t(i) * nu + j)]; };
    bool uClosed = prop[0] == 1, vClosed = prop[1] == 1;
    bool same = true;
    for (int32_t i = 0; i < nv && same; i++) same = Iges_SameCoordinates(at(0, i), at(nu - 1, i), 1);
    uClosed = uClosed || same;
    same = true;
    for (int32_t j = 0; j < nu && same; j++) same = Iges_SameCoordinates(at(j, 0), at(j, nv - 1), 1);
    vClosed = vClosed || same;
    const double scale = Iges_GeometryScale();
    for (double v : xyz)
        if (!(std::fabs(v / scale) <= IGES_SIZE_BOX)) {
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Surface %ld being skipped, outside of Parasolid Box.",
                          long(s.cur.de));
            s.outsideBox.insert(s.cur.de);
            s.surfacesLost++;
            return true;
        }
    double range[4] = {0, 0, 0, 0};  // U(0), U(1), V(0), V(1) as the file gives them
    for (double& r : range)
        if (!Iges_ReadReal(&r, 0.0)) return false;
    if (!Iges_RecordEnds()) return false;
    if (!Iges_KnotsAgree(uKnots.data(), nu, m1 + 1, range[0], range[1]) ||
        !Iges_KnotsAgree(vKnots.data(), nv, m2 + 1, range[2], range[3]))
        return false;
    const int32_t dim = rational ? 4 : 3;
    std::vector<double> vertices(size_t(n) * dim);
    for (int32_t j = 0; j < nu; j++)
        for (int32_t i = 0; i < nv; i++) {
            double* v = &vertices[(size_t(j) * nv + i) * dim];
            for (int c = 0; c < 3; c++) v[c] = at(j, i)[c];
            if (rational) v[3] = weights[size_t(i) * nu + j];
        }
    BSurfData d{};
    d.uDegree = m1;
    d.vDegree = m2;
    d.uCount = nu;
    d.vCount = nv;
    d.vertexDim = dim;
    d.rational = rational ? 1 : 0;
    d.vertices = vertices.data();
    d.uKnotCount = static_cast<int32_t>(uKnots.size());
    d.vKnotCount = static_cast<int32_t>(vKnots.size());
    d.uKnots = uKnots.data();
    d.vKnots = vKnots.data();
    d.uClosed = uClosed ? 1 : 0;
    d.vClosed = vClosed ? 1 : 0;
    // A direction that is not closed cannot be periodic.
    d.uPeriodic = prop[3] == 1 && uClosed ? 1 : 0;
    d.vPeriodic = prop[4] == 1 && vClosed ? 1 : 0;
    // The surface as the file gives it, kept before the engine takes the knot arrays over.
    IgesReaderState::BsplineSurface kept{nu, nv, m1, m2, rational, uKnots, vKnots, weights, xyz,
                                         {range[0], range[2], range[1], range[3]}};
    auto make = KernelFirstEngineEntry<MakeBSurfFn>(SOLID_ORD_MAKE_B_SURF);
    int32_t surface = 0;
    if (make == nullptr || !make(&d, &surface)) {
        Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Parasolid Error Creating B-Spline Surface %ld", long(s.cur.de));
        s.surfacesLost++;
        return true;
    }
    // The file's numbers are model units; the engine holds the surface in its own lengths, the
    // model's over its geometry scale, as every other surface and curve of the file. A surface the
    // engine cannot scale is not made: left in model units it would stand off its size.
    if (std::fabs(scale - 1.0) > SCALE_TOL) {
        auto rescale = KernelFirstEngineEntry<ScaleBCurveFn>(SOLID_ORD_SCALE_B_CURVE);
        if (rescale == nullptr || !rescale(&surface, 1.0 / scale, s.resolution)) {
            Iges_DeleteEntity(surface);
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Parasolid Error Creating B-Spline Surface %ld",
                          long(s.cur.de));
            s.surfacesLost++;
            return true;
        }
    }
    const int32_t cls = !rational ? CLASS_POLYNOMIAL : (uClosed || vClosed) ? CLASS_RATIONAL_CLOSED : CLASS_RATIONAL;
    Iges_EnterSurface(s.cur.de, surface, cls, range[0], range[2], range[1], range[3]);
    s.bsplineSurfaces[s.cur.de] = std::move(kept);
    s.counts.n[IGES_CNT_BSURFACES]++;
    return true;
}

bool Iges_ReadCurveOnSurface()
{
    IgesReaderState& s = *g_iges;
    int32_t type, created;
    IgesReaderState::CurveOnSurface c{};
    // Every field is needed: a record that ends before one is cut.
    if (!Iges_ReadInt(&type, 0) || type != 142 || !ReadRequiredInt(&created) || !ReadRequiredInt(&c.surface) ||
        !ReadRequiredInt(&c.paramCurve) || !ReadRequiredInt(&c.modelCurve) || !ReadRequiredInt(&c.preference) ||
        !Iges_RecordEnds())
        return false;
    // The way it was created and the preferred representation are 0 to 3; the surface is one, and
    // each curve given (at least one) is a curve.
    if (created < 0 || created > 3 || c.preference < 0 || c.preference > 3) return false;
    if (!Iges_PointerFits(c.surface, Iges_IsSurfaceType)) return false;
    if (c.paramCurve == 0 && c.modelCurve == 0) return false;
    if (c.paramCurve != 0 && !Iges_PointerFits(c.paramCurve, Iges_IsCurveType)) return false;
    if (c.modelCurve != 0 && !Iges_PointerFits(c.modelCurve, Iges_IsCurveType)) return false;
    s.curvesOnSurface[s.cur.de] = c;
    s.constructionCurves.push_back(c.paramCurve);
    s.constructionCurves.push_back(c.modelCurve);
    return true;
}

bool Iges_ReadTrimmedSurface()
{
    IgesReaderState& s = *g_iges;
    s.trimmedPresent = true;
    int32_t type, n1, n2;
    IgesReaderState::Trimmed t{};
    if (!Iges_ReadInt(&type, 0) || type != 144 || !ReadRequiredInt(&t.surface) ||
        !Iges_PointerFits(t.surface, Iges_IsSurfaceType) || !ReadRequiredInt(&n1) || !ReadRequiredInt(&n2) ||
        !ReadRequiredInt(&t.outer))
        return false;
    // The outer boundary flag: 0 the surface's own boundary, 1 the curve on the surface given.
    if (n1 != 0 && n1 != 1) return false;
    if (n1 == 0) t.outer = 0;
    else if (!Iges_PointerFits(t.outer, IsCurveOnSurface)) return false;
    if (n2 < 0) return false;
    for (int32_t k = 0; k < n2; k++) {
        int32_t de = 0;
        // A count beyond the record is a broken entity, not a list of defaults.
        if (Iges_AtRecordEnd() || !Iges_ReadInt(&de, 0) || !Iges_PointerFits(de, IsCurveOnSurface)) return false;
        t.inner.push_back(de);
    }
    if (!Iges_RecordEnds()) return false;

    std::sort(t.inner.begin(), t.inner.end());
    t.inner.erase(std::unique(t.inner.begin(), t.inner.end()), t.inner.end());
    if (s.cur.de > s.highestTrimmed) s.highestTrimmed = s.cur.de;
    s.trimmed[s.cur.de] = t;
    return true;
}
