// One IGES trimmed surface made a sheet body: a surface without boundaries is the whole surface,
// a parameter-space rectangle the box it encloses; otherwise the boundary curves (single curves or
// composite members, in the surface's parameters or in model space) become engine curves that are
// embedded in the surface and bound the face, or are imprinted on it.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/msg/message_output.h"
#include "core/db/db.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "engines/common/solid_engine.h"
#include "engines/common/solid_sheets.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"

namespace {
typedef bool (*SPCurveFn)(int32_t surface, int32_t curve, int32_t* count, int32_t* curves);
typedef bool (*SPCurveFrom3DFn)(int32_t surface, int32_t curve, int32_t* count, int32_t* curves, double start,
                                double end, double tolerance);
typedef bool (*TrimmedFaceFn)(const TrimmedFaceData* data, int32_t* body, int32_t* face, double tolerance);
typedef bool (*ImprintFaceFn)(const TrimmedFaceData* data, int32_t* body, double tolerance);
typedef bool (*IntervalFn)(int32_t curve, double* t0, double* t1);

// One boundary piece may become this many curves on the surface.
constexpr int32_t CURVES_PER_PIECE = 10;

enum : int32_t { REP_PARAMETER = 0, REP_MODEL = 1 };

// The pieces of a boundary curve: a composite's members in list order, else the curve itself.
std::vector<int32_t> Pieces(int32_t curveDe)
{
    const IgesReaderState& s = *g_iges;
    const auto c = s.composites.find(curveDe);
    if (c != s.composites.end()) return c->second;
    return {curveDe};
}

// Which curves of the curves on the surface to use; -1 when the preference is not one IGES knows.
int32_t Representation(const IgesReaderState::Trimmed& t, int32_t cls)
{
    const IgesReaderState& s = *g_iges;
    int32_t w = REP_PARAMETER;
    if (s.o.trimCurves == 1) {
        w = REP_PARAMETER;
    } else if (s.o.trimCurves == 2) {
        w = REP_MODEL;
    } else {
        const int32_t first = t.outer > 0 ? t.outer : t.inner.empty() ? 0 : t.inner.front();
        if (first != 0) {
            const auto c = s.curvesOnSurface.find(first);
            const int32_t pref = c == s.curvesOnSurface.end() ? 0 : c->second.preference;
            if (pref < 0 || pref > 3) return -1;
            w = pref == 2 ? REP_MODEL : REP_PARAMETER;
        }
    }
    // Only B-spline surfaces (classes 0 and 5) keep a parameter-space choice.
    if (cls != 0 && cls != 5) w = REP_MODEL;
    return w;
}

// The engine curves of the boundaries in loop order (outer 0, then the inner ones): parameter-space
// curves embedded in the surface by their u and v, model-space curves embedded in it or, for
// imprinting, as they are. False when a boundary cannot be used.
bool CollectCurves(const IgesReaderState::Trimmed& t, int32_t surface, int32_t w, bool imprint,
                   std::vector<TrimCurveEntry>* entries)
{
    const IgesReaderState& s = *g_iges;
    auto embed3d = KernelFirstEngineEntry<SPCurveFrom3DFn>(SOLID_ORD_MAKE_SP_CURVE_FROM_3D);
    auto embed2d = KernelFirstEngineEntry<SPCurveFn>(SOLID_ORD_MAKE_SP_CURVE);
    const double scale = Iges_GeometryScale();
    const double tolerance = Iges_EngineTolerance();
    std::vector<int32_t> boundaries;
    if (t.outer > 0) boundaries.push_back(t.outer);
    boundaries.insert(boundaries.end(), t.inner.begin(), t.inner.end());
    int32_t loop = t.outer > 0 ? 0 : 1;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    for (const int32_t boundary : boundaries) {
        const auto cos = s.curvesOnSurface.find(boundary);
        if (cos == s.curvesOnSurface.end()) return false;
        const int32_t chosen = w == REP_PARAMETER ? cos->second.paramCurve : cos->second.modelCurve;
        if (chosen == 0) return false;
        for (const int32_t piece : Pieces(chosen)) {
            const auto reg = s.curves.find(piece);
            if (reg == s.curves.end()) return false;
            double t0 = 0.0, t1 = 1.0;
            int32_t handle = reg->second.engineCurve;
            const auto large = s.largeSplines.find(piece);
            if (handle != 0 && w == REP_PARAMETER && large != s.largeSplines.end()) {
                // The registered engine curve is in model space: the surface's parameters take
                // one made as the file gives the curve.
                if (!Iges_MakeLargeCurve(large->second, false, &handle)) return false;
                t0 = large->second.t0;
                t1 = large->second.t1;
            } else if (handle != 0) {
                // A curve the file gave the engine directly: its own interval.
                auto interval = KernelFirstEngineEntry<IntervalFn>(SOLID_ORD_B_CURVE_GET_INTERVAL);
                if (interval == nullptr || !interval(handle, &t0, &t1)) return false;
            } else if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) {
                return false;
            } else if (w == REP_PARAMETER
                           ? !Kernel_CurveToUVBSpline(curve.get(), bspline.get(), &t0, &t1, &handle)
                           : !Kernel_CurveToBSpline(curve.get(), bspline.get(), &t0, &t1, scale, &handle)) {
                return false;
            }
            if (imprint) {
                TrimCurveEntry e{};
                e.loop = loop;
                e.curve = handle;
                e.start = t0;
                e.end = t1;
                entries->push_back(e);
                continue;
            }
            int32_t count = 0, made[CURVES_PER_PIECE] = {};
            const bool embedded = w == REP_PARAMETER
                                      ? embed2d != nullptr && embed2d(surface, handle, &count, made)
                                      : embed3d != nullptr && embed3d(surface, handle, &count, made, t0, t1, tolerance);
            if (!embedded || count < 1 || count > CURVES_PER_PIECE) return false;
            for (int32_t k = 0; k < count; k++) {
                TrimCurveEntry e{};
                e.loop = loop;
                e.curve = made[k];
                e.start = 0.0;
                e.end = 1.0;
                entries->push_back(e);
            }
        }
        loop++;
    }
    return true;
}

// An outer boundary of four straight parameter-space segments along the axes: the box they
// enclose (u low, v low, u high, v high). False when the boundary is anything else.
bool RectangleBox(int32_t paramCurve, double box[4])
{
    const IgesReaderState& s = *g_iges;
    constexpr double EQ = 1e-8;
    const auto members = s.composites.find(paramCurve);
    if (members == s.composites.end() || members->second.size() != 4) return false;
    double x[4], y[4], ex[4], ey[4];
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    for (size_t k = 0; k < 4; k++) {
        const auto reg = s.curves.find(members->second[k]);
        // A straight segment: a line, or a B-spline of two control points or of control points
        // along one parameter line running one way (a writer may give a side the knots of the
        // edge it bounds).
        if (reg == s.curves.end() || reg->second.id == 0 ||
            !Curve_ReadById(reg->second.id, curve.get(), bspline.get()) ||
            !(curve->kind == CURVE_LINE || (curve->kind == CURVE_BSPLINE && bspline->count >= 2)))
            return false;
        const bool line = curve->kind == CURVE_LINE;
        double a[3], b[3];
        if (!Curve_ReadPoint(line ? curve->point[0] : bspline->point[0], a) ||
            !Curve_ReadPoint(line ? curve->point[1] : bspline->point[bspline->count - 1], b) || a[2] != 0.0 ||
            b[2] != 0.0)
            return false;
        if (!line && bspline->count > 2) {
            const int c = std::fabs(a[0] - b[0]) < EQ ? 0 : std::fabs(a[1] - b[1]) < EQ ? 1 : -1;
            if (c < 0) return false;
            double last = a[1 - c];
            for (int32_t j = 1; j < bspline->count; j++) {
                double q[3];
                if (!Curve_ReadPoint(bspline->point[j], q) || q[2] != 0.0 || std::fabs(q[c] - a[c]) >= EQ) return false;
                // Each control point on from the last towards the end.
                if ((q[1 - c] - last) * (b[1 - c] - a[1 - c]) < -EQ) return false;
                last = q[1 - c];
            }
        }
        x[k] = a[0];
        y[k] = a[1];
        ex[k] = b[0];
        ey[k] = b[1];
    }
    // The four sides of one axis-parallel box, each once, in any order and either direction (a
    // face of the B-rep form gives a seam's parameter curve in its edge's direction, not its
    // loop's).
    auto eq = [](double p, double q) { return std::fabs(p - q) < EQ; };
    const double lo[2] = {std::min({x[0], x[1], x[2], x[3]}), std::min({y[0], y[1], y[2], y[3]})};
    const double hi[2] = {std::max({x[0], x[1], x[2], x[3]}), std::max({y[0], y[1], y[2], y[3]})};
    if (!(hi[0] - lo[0] >= EQ) || !(hi[1] - lo[1] >= EQ)) return false;
    bool side[4] = {false, false, false, false};  // bottom, top, left, right
    for (size_t k = 0; k < 4; k++) {
        const bool spansX = (eq(x[k], lo[0]) && eq(ex[k], hi[0])) || (eq(x[k], hi[0]) && eq(ex[k], lo[0]));
        const bool spansY = (eq(y[k], lo[1]) && eq(ey[k], hi[1])) || (eq(y[k], hi[1]) && eq(ey[k], lo[1]));
        int32_t which = -1;
        if (spansX && eq(y[k], ey[k])) which = eq(y[k], lo[1]) ? 0 : eq(y[k], hi[1]) ? 1 : -1;
        else if (spansY && eq(x[k], ex[k])) which = eq(x[k], lo[0]) ? 2 : eq(x[k], hi[0]) ? 3 : -1;
        if (which < 0 || side[which]) return false;
        side[which] = true;
    }
    box[0] = lo[0], box[1] = lo[1], box[2] = hi[0], box[3] = hi[1];
    return true;
}

// An outer boundary in the parameter space of a surface of revolution (x the generatrix's
// parameter, y the angle) that runs round the whole surface: straight segments along the sides of
// the box of the generatrix's whole range and the surface's whole turn, each side it touches
// covered end to end. The sides it leaves out are poles (a sphere's boundary is its seam twice).
bool CoversRevolution(int32_t paramCurve, const IgesReaderState::Surface& e)
{
    const IgesReaderState& s = *g_iges;
    const auto members = s.composites.find(paramCurve);
    if (members == s.composites.end() || members->second.empty() || !(e.generatrixRange > 0.0)) return false;
    std::vector<std::array<double, 4>> segments;
    double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    for (int32_t de : members->second) {
        const auto reg = s.curves.find(de);
        if (reg == s.curves.end() || reg->second.id == 0 || !Curve_ReadById(reg->second.id, curve.get(), bspline.get()))
            return false;
        // A straight piece: a line, or a B-spline of two control points.
        const bool line = curve->kind == CURVE_LINE, straight = curve->kind == CURVE_BSPLINE && bspline->count == 2;
        if (!line && !straight) return false;
        const int32_t* ends = line ? curve->point : bspline->point;
        double a[3], b[3];
        if (!Curve_ReadPoint(ends[0], a) || !Curve_ReadPoint(ends[1], b)) return false;
        segments.push_back({a[0], a[1], b[0], b[1]});
        for (int k = 0; k < 2; k++) {
            lo[k] = std::min({lo[k], a[k], b[k]});
            hi[k] = std::max({hi[k], a[k], b[k]});
        }
    }
    const double turn = std::fabs(e.range[2] - e.range[0]), scale = std::max(1.0, std::max(e.generatrixRange, turn));
    const double eq = 1e-7 * scale;
    if (std::fabs(hi[0] - lo[0] - e.generatrixRange) > eq || std::fabs(hi[1] - lo[1] - turn) > eq) return false;
    // Covered length on each side: x = lo, x = hi, y = lo, y = hi.
    double covered[4] = {0, 0, 0, 0};
    for (const auto& g : segments) {
        const bool alongY = std::fabs(g[0] - g[2]) <= eq, alongX = std::fabs(g[1] - g[3]) <= eq;
        if (alongY && (std::fabs(g[0] - lo[0]) <= eq || std::fabs(g[0] - hi[0]) <= eq))
            covered[std::fabs(g[0] - lo[0]) <= eq ? 0 : 1] += std::fabs(g[3] - g[1]);
        else if (alongX && (std::fabs(g[1] - lo[1]) <= eq || std::fabs(g[1] - hi[1]) <= eq))
            covered[std::fabs(g[1] - lo[1]) <= eq ? 2 : 3] += std::fabs(g[2] - g[0]);
        else
            return false;
    }
    const double side[4] = {hi[1] - lo[1], hi[1] - lo[1], hi[0] - lo[0], hi[0] - lo[0]};
    for (int k = 0; k < 4; k++)
        if (covered[k] != 0.0 && std::fabs(covered[k] - side[k]) > eq) return false;
    return (covered[0] > 0 && covered[1] > 0) || (covered[2] > 0 && covered[3] > 0);
}
}  // namespace

bool Iges_FindTrimmed(int32_t de, const IgesReaderState::Trimmed** trimmed, const IgesReaderState::Surface** surface)
{
    IgesReaderState& s = *g_iges;
    const auto found = s.trimmed.find(de);
    if (found == s.trimmed.end()) return false;
    const auto surf = s.surfaces.find(found->second.surface);
    if (surf == s.surfaces.end()) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Underlying Surface %ld not available.", long(found->second.surface));
        return false;
    }
    *trimmed = &found->second;
    *surface = &surf->second;
    return true;
}

bool Iges_TrimSurface(int32_t de)
{
    IgesReaderState& s = *g_iges;
    const bool brepFace = s.faces.count(de) != 0;
    if (brepFace) {
        bool made = false;
        if (Iges_MakeBoxFace(de, &made)) return made;
    }
    const IgesReaderState::Trimmed* found = nullptr;
    const IgesReaderState::Surface* surface = nullptr;
    if (!Iges_FindTrimmed(de, &found, &surface)) return false;
    const IgesReaderState::Trimmed& t = *found;
    const IgesReaderState::Surface& e = *surface;
    char title[64];
    std::snprintf(title, sizeof title, brepFace ? "IGES 510 - %ld" : "IGES 144 - %ld", long(de));
    // The sheet makers leave their surface as it is, so the stored surface serves every trimmed
    // surface on it.
    if (t.outer <= 0 && t.inner.empty()) return Iges_SheetOverBox(e.handle, e.range, title);
    int32_t w = Representation(t, e.cls);
    if (w < 0) return false;
    bool imprint = e.cls == 7 || (e.cls == 5 && s.o.trimCurves == 2);
    TrimmedFaceData d{};
    d.surface = e.handle;
    d.outerLoops = t.outer > 0 ? 1 : 0;
    d.innerLoops = static_cast<int32_t>(t.inner.size());
    d.uLow = e.range[0];
    d.uHigh = e.range[2];
    d.vLow = e.range[1];
    d.vHigh = e.range[3];
    const double tolerance = Iges_EngineTolerance();
    // So does one on a closed B-spline surface, whose model-space curves run along its seams.
    const bool closedSpline = e.cls == IGES_CLASS_BSPLINE_CLOSED && s.bsplineSurfaces.count(t.surface) != 0;
    if ((w == REP_PARAMETER || closedSpline) && e.cls != 2 && e.cls != 8 && t.inner.empty() && t.outer > 0) {
        // An axis-parallel rectangle of the parameter space is a sheet over that box.
        const auto cos = s.curvesOnSurface.find(t.outer);
        double box[4];
        if (cos != s.curvesOnSurface.end() && RectangleBox(cos->second.paramCurve, box) &&
            Iges_SheetOverBox(e.handle, box, title))
            return true;
    }
    if (e.cls == IGES_CLASS_REVOLVED && t.inner.empty() && t.outer > 0) {
        // A boundary round the whole surface of revolution: the sheet over its whole box (the
        // file's parameters are not the engine's, so the curves cannot trim it as they stand).
        const auto cos = s.curvesOnSurface.find(t.outer);
        if (cos != s.curvesOnSurface.end() && CoversRevolution(cos->second.paramCurve, e))
            return Iges_SheetOverBox(e.handle, e.range, title);
    }
    for (int attempt = 0; attempt < 2; attempt++) {
        std::vector<TrimCurveEntry> entries;
        if (CollectCurves(t, e.handle, w, imprint, &entries) && !entries.empty()) {
            d.curveCount = static_cast<int32_t>(entries.size());
            d.curves = entries.data();
            int32_t body = 0, face = 0;
            if (imprint) {
                auto make = KernelFirstEngineEntry<ImprintFaceFn>(SOLID_ORD_MAKE_IMPRINT_TRIMMED_FACE);
                if (make != nullptr && make(&d, &body, tolerance)) {
                    // Where the curves divide nothing the imprint keeps the whole sheet: a face of
                    // the B-rep form must lie within its loops. Where the file tells the face's
                    // area the sheet is judged by it once made; else by the box of its loops'
                    // curves, but on a closed B-spline surface, whose seams alone may bound the
                    // whole sheet (a sphere's loop is one meridian) and span less than it.
                    double fileArea = 0.0;
                    if (!brepFace || Iges_FileFaceArea(de, &fileArea) || e.cls == IGES_CLASS_BSPLINE_CLOSED ||
                        Iges_WithinLoops(de, body))
                        return Iges_FinishSheet(body, title);
                    Iges_DeleteEntity(body);
                }
                Msg_PrintText(MSGF_NEWLINE, 0, "Failing Imprint Trim ");
            } else {
                auto make = KernelFirstEngineEntry<TrimmedFaceFn>(SOLID_ORD_MAKE_TRIMMED_FACE);
                if (make != nullptr && make(&d, &body, &face, tolerance)) return Iges_FinishSheet(body, title);
            }
        }
        if (imprint) break;
        imprint = true;
        w = REP_MODEL;
    }
    // The fitted face leaves out the holes: a face of the B-rep form is bounded by its loops or
    // not made.
    return !brepFace && Iges_TrimSurfaceByEdges(de);
}

namespace {
// Carries the points of a parameter curve (a line or a B-spline curve) into the engine surface's
// parameters, once; false for a curve of another kind.
bool MapParameterCurve(int32_t curveDe, const double map[4], bool swapped = false)
{
    IgesReaderState& s = *g_iges;
    if (s.mappedCurves.count(curveDe) != 0) return true;
    const auto large = s.largeSplines.find(curveDe);
    if (large != s.largeSplines.end()) {
        std::vector<double>& xyz = large->second.xyz;
        for (size_t k = 0; k + 2 < xyz.size(); k += 3) {
            const double x = swapped ? xyz[k + 1] : xyz[k], y = swapped ? xyz[k] : xyz[k + 1];
            xyz[k] = map[0] * x + map[1];
            xyz[k + 1] = map[2] * y + map[3];
        }
        s.mappedCurves.insert(curveDe);
        return true;
    }
    const auto reg = s.curves.find(curveDe);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(reg->second.id, curve.get(), bspline.get())) return false;
    std::vector<int32_t> points;
    if (curve->kind == CURVE_LINE) points = {curve->point[0], curve->point[1]};
    else if (curve->kind == CURVE_BSPLINE) points.assign(bspline->point, bspline->point + bspline->count);
    else return false;
    // Each point once, though a curve may name one twice (a closed B-spline).
    std::sort(points.begin(), points.end());
    points.erase(std::unique(points.begin(), points.end()), points.end());
    for (const int32_t id : points) {
        PointRecord p;
        int32_t key = id;
        if (id <= 0 || !Db_Read(key, &p)) return false;
        const double x = swapped ? p.y : p.x, y = swapped ? p.x : p.y;
        p.x = map[0] * x + map[1];
        p.y = map[2] * y + map[3];
        key = id;
        if (!Db_Write(key, &p)) return false;
    }
    s.mappedCurves.insert(curveDe);
    return true;
}
}  // namespace

namespace {
// The trimmed surface or face de made of its boundaries' parameter curves, carried by the map
// (u' = a u + b, v' = c v + d of the file's u and v, traded first when swapped) into the engine
// surface's parameters; true when the sheet was saved under title.
bool TrimByMappedParameters(int32_t de, const double map[4], bool swapped, const char* title)
{
    IgesReaderState& s = *g_iges;
    const IgesReaderState::Trimmed* found = nullptr;
    const IgesReaderState::Surface* surface = nullptr;
    if (!Iges_FindTrimmed(de, &found, &surface)) return false;
    const IgesReaderState::Trimmed& t = *found;
    const IgesReaderState::Surface& e = *surface;
    std::vector<int32_t> boundaries;
    if (t.outer > 0) boundaries.push_back(t.outer);
    boundaries.insert(boundaries.end(), t.inner.begin(), t.inner.end());
    for (const int32_t boundary : boundaries) {
        const auto cos = s.curvesOnSurface.find(boundary);
        if (cos == s.curvesOnSurface.end() || cos->second.paramCurve == 0) return false;
        for (const int32_t piece : Pieces(cos->second.paramCurve))
            if (!MapParameterCurve(piece, map, swapped)) return false;
    }
    std::vector<TrimCurveEntry> entries;
    if (!CollectCurves(t, e.handle, REP_PARAMETER, false, &entries) || entries.empty()) return false;
    TrimmedFaceData d{};
    d.surface = e.handle;
    d.outerLoops = t.outer > 0 ? 1 : 0;
    d.innerLoops = static_cast<int32_t>(t.inner.size());
    d.uLow = e.range[0];
    d.uHigh = e.range[2];
    d.vLow = e.range[1];
    d.vHigh = e.range[3];
    d.curveCount = static_cast<int32_t>(entries.size());
    d.curves = entries.data();
    auto make = KernelFirstEngineEntry<TrimmedFaceFn>(SOLID_ORD_MAKE_TRIMMED_FACE);
    int32_t body = 0, face = 0;
    return make != nullptr && make(&d, &body, &face, Iges_EngineTolerance()) && Iges_FinishSheet(body, title);
}
}  // namespace

bool Iges_TrimFaceByParameters(int32_t de)
{
    IgesReaderState& s = *g_iges;
    const IgesReaderState::Trimmed* found = nullptr;
    const IgesReaderState::Surface* surface = nullptr;
    if (s.faces.count(de) == 0 || !Iges_FindTrimmed(de, &found, &surface) || !surface->mapped) return false;
    char title[64];
    std::snprintf(title, sizeof title, "IGES 510 - %ld", long(de));
    return TrimByMappedParameters(de, surface->uvMap, false, title);
}

bool Iges_TrimRevolvedByParameters(int32_t de)
{
    IgesReaderState& s = *g_iges;
    const IgesReaderState::Trimmed* found = nullptr;
    const IgesReaderState::Surface* surface = nullptr;
    if (s.faces.count(de) != 0 || !Iges_FindTrimmed(de, &found, &surface)) return false;
    const IgesReaderState::Surface& e = *surface;
    if (e.cls != IGES_CLASS_REVOLVED || !(e.generatrixSpan > 0.0)) return false;
    // The file's angle (its v) is the engine's u; the generatrix's parameter over its span (the
    // file's u, from its origin) runs over the engine curve's interval along v.
    std::vector<int32_t> boundaries;
    if (found->outer > 0) boundaries.push_back(found->outer);
    boundaries.insert(boundaries.end(), found->inner.begin(), found->inner.end());
    double x0 = 0.0;
    if (!Iges_RevolvedOrigin(e, boundaries, &x0, nullptr)) return false;
    const double c = (e.range[3] - e.range[1]) / e.generatrixSpan;
    const double map[4] = {1.0, 0.0, c, e.range[1] - c * x0};
    char title[64];
    std::snprintf(title, sizeof title, "IGES 144 - %ld", long(de));
    return TrimByMappedParameters(de, map, true, title);
}
