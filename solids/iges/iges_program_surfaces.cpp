// Program surfaces of IGES entities: the ruled surface (118) between two curves the file gave
// before it, closed by two new lines joining their ends, and the revolved surface (120, Read
// Surfaces off) between the generatrix turned to its start and terminate angles and two arcs.
#include <cmath>
#include <memory>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "solids/iges/iges_state.h"

namespace {
// The curve's ends in model space; false when the reader made no program curve for it.
bool Ends(int32_t de, int32_t* id, double start[3], double end[3])
{
    const IgesReaderState& s = *g_iges;
    const auto reg = s.curves.find(de);
    if (reg == s.curves.end() || reg->second.id == 0) return false;
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    *id = reg->second.id;
    return Curve_ReadById(*id, curve.get(), bspline.get()) && Curve_EvalPoint(curve.get(), bspline.get(), 0.0, start) &&
           Curve_EvalPoint(curve.get(), bspline.get(), 1.0, end);
}

// A new line from a to b on the layer. Its ends are in model space already, so the surface
// entity's matrix is not applied to them again.
bool NewLine(int32_t layer, const double a[3], const double b[3], int32_t* id)
{
    IgesReaderState& s = *g_iges;
    CurveRecord c;
    Ent_InitRecord(DBT_CURVE, &c);
    c.kind = CURVE_LINE;
    c.layer = layer;
    const int32_t matrix = s.cur.matrix;
    s.cur.matrix = 0;
    bool ok = true;
    for (int k = 0; k < 2 && ok; k++) {
        const double* p = k == 0 ? a : b;
        c.point[k] = Iges_NextFreeId(DBT_POINT);
        ok = Id_IsValid(c.point[k]) && Iges_CreatePoint(layer, p[0], p[1], p[2]);
    }
    s.cur.matrix = matrix;
    return ok && Iges_WriteCurve(&c, id);
}
}  // namespace

bool Iges_ReadRuledSurface()
{
    IgesReaderState& s = *g_iges;
    SurfaceRecord r;
    Ent_InitRecord(DBT_SURFACE, &r);
    r.kind = SURF_RULED;
    // The model's default surface divisions (linear s and t).
    if (const ModelHeader* h = Db_Header()) {
        const uint8_t* counts = reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS;
        r.divisionsS = counts[0];
        r.divisionsT = counts[1];
    }
    Iges_EntityColor(&r.color);
    Iges_EntityLayer(&r.layer);
    int32_t type, firstDe, secondDe, dirflg;
    if (!Iges_ReadInt(&type, 0) || !Iges_ReadInt(&firstDe, 0) || !Iges_ReadInt(&secondDe, 0) ||
        !Iges_ReadInt(&dirflg, 0))
        return false;
    int32_t first = 0, second = 0;
    double s1[3], e1[3], s2[3], e2[3];
    // Curves the reader skipped or has not met make nothing; the pass goes on.
    const auto found = [&](int32_t de) {
        const auto reg = s.curves.find(de);
        return reg != s.curves.end() && reg->second.id != 0;
    };
    if (!found(firstDe) || !found(secondDe)) return true;
    if (!Ends(firstDe, &first, s1, e1) || !Ends(secondDe, &second, s2, e2)) return false;
    // DIRFLG 0: the second curve runs the other way round the surface.
    const double* a = dirflg == 0 ? e2 : s2;
    const double* b = dirflg == 0 ? s2 : e2;
    int32_t line1 = 0, line2 = 0;
    if (!NewLine(r.layer, e1, a, &line1) || !NewLine(r.layer, b, s1, &line2)) return false;
    r.curve[0] = first;
    r.curve[1] = line1;
    r.curve[2] = second;
    r.curve[3] = line2;
    r.reversed[2] = dirflg == 0 ? 1 : 0;
    s.counts.n[IGES_CNT_RULED]++;
    int32_t id = Iges_NextFreeId(DBT_SURFACE);
    return Id_IsValid(id) && Db_Write(id, &r);
}

namespace {
constexpr double DEG_PER_RAD = 57.29577951308232;

// A copy of a program curve turned by degrees about the axis through base along the unit axis:
// every point (or B-spline control point) a new point record. The copy gets the next free ID.
bool TurnedCopy(int32_t curveId, double degrees, const double base[3], const double axis[3], int32_t* copyId)
{
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(curveId, curve.get(), bspline.get())) return false;
    auto turn = [&](int32_t* pointId) {
        if (*pointId == 0) return true;
        PointRecord p{};
        int32_t key = *pointId;
        if (!Db_Read(key, &p)) return false;
        const double at[3] = {p.x, p.y, p.z};
        Vec_RotateAboutAxis(degrees, base, axis, at, &p.x, &p.y, &p.z);
        p.refCount[0] = p.refCount[1] = p.refCount[2] = p.refCount[3] = 0;
        int32_t id = Iges_NextFreeId(DBT_POINT);
        if (!Id_IsValid(id) || !Db_Write(id, &p)) return false;
        *pointId = id;
        return true;
    };
    for (int32_t& id : curve->point)
        if (!turn(&id)) return false;
    if (curve->kind == CURVE_BSPLINE) {
        // The shape lies in the control points: they turn with the curve.
        if (bspline->count < 2 || bspline->count > BSPLINE_MAX_POINTS) return false;
        for (int32_t k = 0; k < bspline->count; k++)
            if (!turn(&bspline->point[k])) return false;
        *copyId = Iges_NextFreeId(DBT_CURVE);
        return Id_IsValid(*copyId) && Ent_StoreCurve(*copyId, curve.get(), bspline.get(), false);
    }
    return Iges_WriteCurve(curve.get(), copyId);
}

// An arc about the axis from a point turned by sweep degrees, its points on the layer (in model
// space already: the entity's matrix is not applied again).
bool NewArc(int32_t layer, const double from[3], double sweep, const double base[3], const double axis[3], int32_t* id)
{
    IgesReaderState& s = *g_iges;
    double d[3], centre[3], mid[3], end[3];
    for (int c = 0; c < 3; c++) d[c] = from[c] - base[c];
    const double along = d[0] * axis[0] + d[1] * axis[1] + d[2] * axis[2];
    for (int c = 0; c < 3; c++) centre[c] = base[c] + along * axis[c];
    Vec_RotateAboutAxis(sweep / 2, base, axis, from, &mid[0], &mid[1], &mid[2]);
    Vec_RotateAboutAxis(sweep, base, axis, from, &end[0], &end[1], &end[2]);
    CurveRecord c;
    Ent_InitRecord(DBT_CURVE, &c);
    c.kind = CURVE_ARC;
    c.layer = layer;
    const double* points[4] = {centre, from, mid, end};
    const int32_t matrix = s.cur.matrix;
    s.cur.matrix = 0;
    bool ok = true;
    for (int k = 0; k < 4 && ok; k++) {
        c.point[k] = Iges_NextFreeId(DBT_POINT);
        ok = Id_IsValid(c.point[k]) && Iges_CreatePoint(layer, points[k][0], points[k][1], points[k][2]);
    }
    s.cur.matrix = matrix;
    return ok && Iges_WriteCurve(&c, id);
}
}  // namespace

bool Iges_MakeRevolvedSurface(int32_t axisDe, int32_t generatrixDe, double sa, double ta)
{
    IgesReaderState& s = *g_iges;
    SurfaceRecord r;
    Ent_InitRecord(DBT_SURFACE, &r);
    r.kind = SURF_REVOLVED;
    Iges_EntityColor(&r.color);
    Iges_EntityLayer(&r.layer);
    int32_t axisId = 0, generatrix = 0;
    double a0[3], a1[3], g0[3], g1[3];
    if (!Ends(axisDe, &axisId, a0, a1) || !Ends(generatrixDe, &generatrix, g0, g1)) return true;
    double axis[3];
    for (int c = 0; c < 3; c++) axis[c] = a1[c] - a0[c];
    const double len = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    if (!(len > 0.0) || !std::isfinite(len)) return true;
    for (double& a : axis) a /= len;
    const double saDeg = sa * DEG_PER_RAD, sweep = (ta - sa) * DEG_PER_RAD;
    uint8_t linearT = 4, perTurn = 16;
    if (const ModelHeader* h = Db_Header()) {
        const uint8_t* counts = reinterpret_cast<const uint8_t*>(h) + MODEL_HEADER_HATCH_COUNTS;
        linearT = counts[1];
        perTurn = counts[2];
    }
    const double divisions = std::round(sweep * perTurn / 360.0);
    r.divisionsS = divisions <= 2 || !std::isfinite(divisions) ? 2 : divisions > 255 ? 255 : uint8_t(divisions);
    r.divisionsT = linearT;
    int32_t start = generatrix, end = 0;
    if (std::fabs(sa) > 1e-15 && !TurnedCopy(generatrix, saDeg, a0, axis, &start)) return false;
    if (!TurnedCopy(generatrix, ta * DEG_PER_RAD, a0, axis, &end)) return false;
    double s0[3], s1[3];
    auto curve = std::make_unique<CurveRecord>();
    auto bspline = std::make_unique<BsplineRecord>();
    if (!Curve_ReadById(start, curve.get(), bspline.get()) || !Curve_EvalPoint(curve.get(), bspline.get(), 0.0, s0) ||
        !Curve_EvalPoint(curve.get(), bspline.get(), 1.0, s1))
        return false;
    int32_t arc1 = 0, arc2 = 0;
    if (!NewArc(r.layer, s1, sweep, a0, axis, &arc1) || !NewArc(r.layer, s0, sweep, a0, axis, &arc2)) return false;
    r.curve[0] = arc1;
    r.curve[1] = end;
    r.curve[2] = arc2;
    r.curve[3] = start;
    r.reversed[1] = 1;
    r.reversed[2] = 1;
    s.counts.n[IGES_CNT_REVOLVED]++;
    int32_t id = Iges_NextFreeId(DBT_SURFACE);
    return Id_IsValid(id) && Db_Write(id, &r);
}
