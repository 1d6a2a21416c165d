// IGES surfaces as engine surfaces in the reader's surface table: the plane (108) under trimmed
// surfaces, and the surfaces swept from curves the file gave before them: the surface of
// revolution (120) turned from its start to its terminate angle, and the tabulated cylinder (122)
// along its generatrix.
#include <cmath>
#include <memory>

#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "engines/common/solid_engine.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"
#include "solids/binding/engine_binding.h"
#include "solids/binding/engine_entries.h"
#include "solids/binding/engine_table.h"

namespace {
typedef bool (*RevSurfFn)(int32_t profile, const double point[3], const double dir[3], int32_t* surface);
typedef bool (*TabulatedSurfFn)(int32_t curve, const double vec[3], int32_t* surface);
typedef bool (*PlanarSurfFn)(double origin[3], double normal[3], double dir[3], double size, int32_t* plane,
                             uint8_t sheet, double width, double height);

enum : int32_t { CLASS_REVOLVED = 2, CLASS_TABULATED = 3 };
enum : int32_t { SWEPT_KIND_LINE = 0, SWEPT_KIND_ARC = 1, SWEPT_KIND_BSPLINE = 4 };

struct ProgramCurve {
    std::unique_ptr<CurveRecord> curve = std::make_unique<CurveRecord>();
    std::unique_ptr<BsplineRecord> bspline = std::make_unique<BsplineRecord>();
};

// The program curve the reader made for a curve entity; false when it made none.
bool ReadRegistered(int32_t de, ProgramCurve* out)
{
    const IgesReaderState& s = *g_iges;
    const auto reg = s.curves.find(de);
    return reg != s.curves.end() && Curve_ReadById(reg->second.id, out->curve.get(), out->bspline.get());
}

// An engine curve of a program curve, in engine units, with its parameter interval.
bool ToEngine(const ProgramCurve& c, double* t0, double* t1, int32_t* handle)
{
    *t0 = 0.0;
    *t1 = 1.0;
    return Kernel_CurveToBSpline(c.curve.get(), c.bspline.get(), t0, t1, Iges_GeometryScale(), handle);
}

}  // namespace

bool Iges_EnterPlane(const double abcd[4], double size)
{
    IgesReaderState& s = *g_iges;
    if (!Iges_EngineReady()) return false;
    double n[3] = {abcd[0], abcd[1], abcd[2]};
    const double nn = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (!(nn > 1e-30) || !std::isfinite(nn) || !std::isfinite(abcd[3])) return false;
    // The point of A x + B y + C z = D nearest the origin, and an in-plane axis across the normal.
    double origin[3], dir[3];
    for (int c = 0; c < 3; c++) origin[c] = abcd[3] * n[c] / nn;
    const bool alongZ = std::fabs(n[2]) * std::fabs(n[2]) > 0.5 * nn;
    dir[0] = alongZ ? 1.0 : -n[1];
    dir[1] = alongZ ? 0.0 : n[0];
    dir[2] = 0.0;
    auto make = KernelFirstEngineEntry<PlanarSurfFn>(SOLID_ORD_MAKE_PLANAR_SURFACE);
    int32_t plane = 0;
    if (make == nullptr || !make(origin, n, dir, 0.0, &plane, 0, 0.0, 0.0) || plane == 0) return false;
    // The range is the display square about the origin (a plane no trimmed surface uses stays the
    // square of lines the plane converter draws).
    const double half = (std::isfinite(size) && size > 0.0 ? size : 0.0) / 2.0 / Iges_GeometryScale();
    Iges_EnterSurface(s.cur.de, plane, IGES_CLASS_PLANE, -half, -half, half, half);
    return true;
}

bool Iges_ReadSurfaceOfRevolution()
{
    IgesReaderState& s = *g_iges;
    int32_t type, axisDe, generatrixDe;
    double sa, ta;
    if (!Iges_ReadInt(&type, 0) || !Iges_ReadInt(&axisDe, 0) || !Iges_ReadInt(&generatrixDe, 0) ||
        !Iges_ReadReal(&sa, 0.0) || !Iges_ReadReal(&ta, 0.0))
        return false;
    if (!s.o.surfaces) return Iges_MakeRevolvedSurface(axisDe, generatrixDe, sa, ta);
    // The engine sheet stands on its own: the axis and generatrix served it only.
    s.constructionCurves.push_back(axisDe);
    s.constructionCurves.push_back(generatrixDe);
    s.revolutions.push_back({s.cur, axisDe, generatrixDe, sa, ta});
    return true;
}

namespace {
// p through the 3 x 4 matrix m (rows R | T).
void Transform(const std::vector<double>& m, double p[3])
{
    double q[3];
    for (int r = 0; r < 3; r++) q[r] = m[4 * r] * p[0] + m[4 * r + 1] * p[1] + m[4 * r + 2] * p[2] + m[4 * r + 3];
    for (int r = 0; r < 3; r++) p[r] = q[r];
}

// One surface of revolution of the current entry made an engine surface; false when it cannot be.
bool MakeRevolution(const IgesReaderState::Revolution& rev)
{
    IgesReaderState& s = *g_iges;
    ProgramCurve axis, generatrix;
    if (!ReadRegistered(rev.axisDe, &axis) || !ReadRegistered(rev.generatrixDe, &generatrix)) return false;
    if (!Iges_EngineReady()) return false;
    // The axis and the generatrix are in the surface's definition space when it has a matrix.
    const std::vector<double>* matrix = nullptr;
    if (rev.entry.matrix != 0) {
        const auto m = s.rawMatrices.find(rev.entry.matrix);
        if (m == s.rawMatrices.end()) return false;
        matrix = &m->second;
    }
    double a0[3], a1[3], dir[3];
    if (!Curve_EvalPoint(axis.curve.get(), axis.bspline.get(), 0.0, a0) ||
        !Curve_EvalPoint(axis.curve.get(), axis.bspline.get(), 1.0, a1))
        return false;
    if (matrix != nullptr) {
        Transform(*matrix, a0);
        Transform(*matrix, a1);
    }
    for (int c = 0; c < 3; c++) dir[c] = a1[c] - a0[c];
    const double len = std::sqrt(dir[0] * dir[0] + dir[1] * dir[1] + dir[2] * dir[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return false;
    for (double& d : dir) d /= len;
    const double scale = Iges_GeometryScale();
    for (double& a : a0) a /= scale;
    double t0 = 0.0, t1 = 1.0;
    int32_t profile = 0;
    if (matrix == nullptr) {
        if (!ToEngine(generatrix, &t0, &t1, &profile)) return false;
    } else {
        // Through a matrix only a straight generatrix (cylinders and cones) is taken.
        typedef bool (*LineFn)(const double points[6], int32_t* curve);
        auto line = KernelFirstEngineEntry<LineFn>(SOLID_ORD_MAKE_B_CURVE_FROM_LINE);
        double ends[6];
        if (generatrix.curve->kind != SWEPT_KIND_LINE || line == nullptr ||
            !Curve_EvalPoint(generatrix.curve.get(), generatrix.bspline.get(), 0.0, ends) ||
            !Curve_EvalPoint(generatrix.curve.get(), generatrix.bspline.get(), 1.0, ends + 3))
            return false;
        Transform(*matrix, ends);
        Transform(*matrix, ends + 3);
        for (double& e : ends) e /= scale;
        if (!line(ends, &profile)) return false;
    }
    auto make = KernelFirstEngineEntry<RevSurfFn>(SOLID_ORD_MAKE_REV_SURF);
    int32_t surface = 0;
    if (make == nullptr || !make(profile, a0, dir, &surface)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Revolved Surface %ld", long(s.cur.de));
        return false;
    }
    // The angle runs along u from the generatrix, the generatrix's own parameter along v: the
    // sheet covers the turn from the start angle to the terminate angle.
    Iges_EnterSurface(s.cur.de, surface, CLASS_REVOLVED, rev.sa, t0, rev.ta, t1);
    s.counts.n[IGES_CNT_REVOLVED]++;
    Msg_PrintText(MSGF_NEWLINE, 0, "Created Revolved Surface %ld", long(s.cur.de));
    return true;
}
}  // namespace

void Iges_MakeRevolutions()
{
    IgesReaderState& s = *g_iges;
    for (const IgesReaderState::Revolution& rev : s.revolutions) {
        s.cur = rev.entry;
        if (!MakeRevolution(rev))
            Msg_PrintText(MSGF_ERROR | MSGF_NEWLINE, 0, "Unable to Convert Entity %ld (Type %ld)", long(rev.entry.de),
                          long(rev.entry.type));
    }
    s.revolutions.clear();
}

bool Iges_ReadTabulatedCylinder()
{
    IgesReaderState& s = *g_iges;
    if (!s.o.surfaces) return true;
    if (!Iges_EngineReady()) return false;
    int32_t type, directrixDe;
    if (!Iges_ReadInt(&type, 0) || type != 122 || !Iges_ReadInt(&directrixDe, 0)) return false;
    s.constructionCurves.push_back(directrixDe);
    ProgramCurve directrix;
    if (!ReadRegistered(directrixDe, &directrix)) return false;
    const int32_t kind = directrix.curve->kind;
    if (kind != SWEPT_KIND_LINE && kind != SWEPT_KIND_ARC && kind != SWEPT_KIND_BSPLINE) return false;
    double p0[3], end[3];
    if (!Curve_EvalPoint(directrix.curve.get(), directrix.bspline.get(), 0.0, p0)) return false;
    for (double& e : end)
        if (!Iges_ReadReal(&e, 0.0)) return false;
    double d[3];
    const double scale = Iges_GeometryScale();
    for (int c = 0; c < 3; c++) d[c] = (end[c] - p0[c]) / scale;
    const double length = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    double t0, t1;
    int32_t curve = 0;
    if (!ToEngine(directrix, &t0, &t1, &curve)) return false;
    auto make = KernelFirstEngineEntry<TabulatedSurfFn>(SOLID_ORD_MAKE_TABULATED_SURF);
    int32_t surface = 0;
    if (make == nullptr || !make(curve, d, &surface)) {
        Msg_PrintText(MSGF_NEWLINE, 0, "Failed to Create Tabulated Cylindrical Surface %ld", long(s.cur.de));
        return false;
    }
    // The directrix's parameter along u, the distance along the generatrix along v.
    Iges_EnterSurface(s.cur.de, surface, CLASS_TABULATED, t0, 0.0, t1, length);
    s.counts.n[IGES_CNT_TABULATED]++;
    Msg_PrintText(MSGF_NEWLINE, 0, "Created Tabulated Cylindrical Surface %ld", long(s.cur.de));
    return true;
}
