// IGES ruled surfaces (118): a ruled surface of the program between two curves the file gave
// before it, closed by two new lines joining their ends.
#include <memory>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/model_header.h"
#include "core/lists/entity_store.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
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
    return Curve_ReadById(*id, curve.get(), bspline.get()) &&
           Curve_EvalPoint(curve.get(), bspline.get(), 0.0, start) &&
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
    return Id_IsValid(id) && Db_AccessRecord(DB_OP_WRITE, DBT_SURFACE, DB_SEEK_NONE, SET_MAIN, &id, &r, sizeof r);
}
