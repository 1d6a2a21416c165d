// Fuzz target for the engines' B-spline curve and surface records: a record built from the input
// (degrees, counts, flags, range, vertices and knots, with arrays as long as the record says) goes
// through Solid_MakeBCurve or Solid_MakeBSurf with the first engine's rules; a curve that is made
// goes back through the edge conversion, a surface into a sheet body; or a trimmed-face record
// (loop counts, loop numbers and curve handles from the input, over lines between input points on
// a plane) through Solid_MakeTrimmedFace. A refusal is the expected answer to a bad record; any crash, sanitizer report
// or a converted record that breaks its own layout is a fault.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engines/common/solid_curves.h"
#include "engines/common/solid_sheets.h"
#include "platform/occ/occ.h"

extern "C" bool Solid_MakeBCurve(const BCurveData* data, int32_t* curve);
extern "C" bool Solid_ConvertEdgeToTARKOCurve(int32_t edge, BCurveData* out);
extern "C" bool Solid_ReverseBCurve(int32_t curve);
extern "C" bool Solid_MakeBSurf(BSurfData* data, int32_t* surface);
extern "C" bool Solid_MakeBodyFromBSurf(int32_t surface, double box[4], int32_t* body);
extern "C" bool Solid_MakeTrimmedFace(const TrimmedFaceData* data, int32_t* body, int32_t* face, double tolerance);

// The model side of a new sheet's hand-over: nothing to report to.
extern "C" bool Solid_SaveBody(int32_t, const char*, int32_t) { return true; }
extern "C" bool Solid_FacetBody(int32_t, double, const void*) { return true; }
extern "C" int32_t Solid_SetScale(int32_t, double) { return 0; }

// The engine heap of this program.
extern "C" bool Solid_Alloc(int32_t size, void** block)
{
    *block = size > 0 ? std::malloc(static_cast<size_t>(size)) : nullptr;
    return *block != nullptr;
}
extern "C" bool Solid_Free(void* block)
{
    std::free(block);
    return true;
}

namespace {
struct Reader {
    const uint8_t* p;
    size_t n;
    size_t at = 0;
    uint8_t Byte() { return at < n ? p[at++] : 0; }
    double Real()
    {
        double d = 0.0;
        if (n == 0) return d;
        uint8_t b[8];
        for (uint8_t& x : b) x = p[(at++) % n];
        std::memcpy(&d, b, 8);
        return d;
    }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Reader r{data, size};
    BCurveData d{};
    d.degree = static_cast<int8_t>(r.Byte());
    d.vertexCount = static_cast<int8_t>(r.Byte());
    d.rational = r.Byte() & 1;
    d.vertexDim = d.rational ? 4 : 3;
    if (r.Byte() & 1) d.vertexDim = 7 - d.vertexDim;  // a dimension that disagrees with the flag
    d.knotCount = d.vertexCount + d.degree + 1 + static_cast<int8_t>(r.Byte()) % 3;
    const uint8_t mode = r.Byte();
    d.periodic = mode & 1;
    d.closed = (mode >> 1) & 1;
    d.start = (mode & 4) ? r.Real() : 0.0;
    d.end = (mode & 4) ? r.Real() : 1.0;
    const int32_t nv = d.vertexCount > 0 ? d.vertexCount * d.vertexDim : 0;
    const int32_t nk = d.knotCount > 0 ? d.knotCount : 0;
    std::vector<double> v(static_cast<size_t>(nv) + 1), k(static_cast<size_t>(nk) + 1);
    const bool plain = mode & 8;  // small whole numbers, sorted knots: records that mostly pass
    for (double& x : v) x = plain ? static_cast<double>(r.Byte() % 16) + 0.5 : r.Real();
    double run = 0.0;
    for (double& x : k) x = plain ? (run += (r.Byte() % 3) * 0.25) : r.Real();
    d.vertices = v.data();
    d.knots = k.data();

    Occ_Start();
    if ((mode & 0xE0) == 0xE0) {
        // A trimmed-face record: up to 8 curves, each a line between two input points (or a
        // handle from the input), on the plane z = 0.
        const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, x[3] = {1, 0, 0};
        TrimmedFaceData t{};
        Occ_MakePlaneSurface(o, n, x, &t.surface);
        if (r.Byte() & 1) t.surface = static_cast<int8_t>(r.Byte());
        t.outerLoops = static_cast<int8_t>(r.Byte()) % 3;
        t.innerLoops = static_cast<int8_t>(r.Byte()) % 4;
        const int32_t count = r.Byte() % 9;
        std::vector<TrimCurveEntry> entries(static_cast<size_t>(count) + 1);
        for (int32_t i = 0; i < count; ++i) {
            TrimCurveEntry& e = entries[static_cast<size_t>(i)];
            e.loop = static_cast<int8_t>(r.Byte()) % 4;
            const double a[3] = {static_cast<double>(r.Byte() % 8), static_cast<double>(r.Byte() % 8), 0};
            const double b[3] = {static_cast<double>(r.Byte() % 8), static_cast<double>(r.Byte() % 8), 0};
            if (r.Byte() & 1) e.curve = static_cast<int8_t>(r.Byte());
            else Occ_MakeLineCurve(a, b, &e.curve);
        }
        t.curveCount = count;
        t.curves = entries.data();
        int32_t body = 0, face = 0;
        Solid_MakeTrimmedFace(&t, &body, &face, plain ? 1e-6 : r.Real());
        Occ_End();
        return 0;
    }
    if (mode & 16) {
        // The same bytes read as a surface record, with a v direction of its own.
        BSurfData sd{};
        sd.uDegree = d.degree;
        sd.vDegree = 1 + r.Byte() % 3;
        sd.uCount = d.vertexCount;
        sd.vCount = sd.vDegree + 1 + (mode >> 5);
        sd.rational = d.rational;
        sd.vertexDim = d.vertexDim;
        const int64_t ns = sd.uCount > 0 && sd.vCount > 0 ? int64_t(sd.uCount) * sd.vCount * sd.vertexDim : 0;
        std::vector<double> sv(static_cast<size_t>(ns) + 1);
        for (size_t i = 0; i < sv.size(); ++i) sv[i] = v[i % v.size()];
        std::vector<double> vk(static_cast<size_t>(sd.vCount + sd.vDegree + 1));
        for (size_t i = 0; i < vk.size(); ++i) vk[i] = static_cast<double>(i / (sd.vDegree + 1));
        sd.vertices = sv.data();
        sd.uKnotCount = d.knotCount;
        sd.vKnotCount = static_cast<int32_t>(vk.size());
        sd.uKnots = k.data();
        sd.vKnots = vk.data();
        int32_t surf = 0, sheet = 0;
        double box[4] = {r.Real(), r.Real(), r.Real(), r.Real()};
        if (Solid_MakeBSurf(&sd, &surf)) Solid_MakeBodyFromBSurf(surf, box, &sheet);
        Occ_End();
        return 0;
    }
    int32_t curve = 0;
    if (Solid_MakeBCurve(&d, &curve)) {
        BCurveData out{};
        if (Solid_ConvertEdgeToTARKOCurve(curve, &out)) {
            if (out.kind == SOLID_CURVE_KIND_BSPLINE) {
                if (out.vertexCount < 2 || out.vertexCount > 110 || out.degree < 1 || out.knots == nullptr)
                    std::abort();
                for (int32_t i = 0; i + 1 < out.vertexCount + out.degree + 1; ++i)
                    if (out.knots[i + 1] < out.knots[i]) std::abort();
                Solid_Free(out.knots);
            }
            Solid_Free(out.vertices);
        }
        Solid_ReverseBCurve(curve);
    }
    Occ_End();
    return 0;
}
