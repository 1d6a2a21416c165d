// Curve and surface updates.
#include "editing/modify/mod_update_curves.h"

#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/shell.h"
#include "editing/modify/mod_messages.h"
#include "editing/modify/mod_update_frame.h"
#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "geometry/topology.h"
#include "platform/win/win.h"

namespace {

constexpr int32_t MSG_SOLID_CURVE = 11197, MSG_CURVE_USED = 11198;

bool WriteCurve(int32_t id, CurveRecord* c) { return Mod_WriteRecord(DBT_CURVE, id, c, sizeof *c); }
bool WriteSpline(int32_t id, BsplineRecord* b) { return Mod_WriteRecord(DBT_ENGINE_CURVE, id, b, sizeof *b); }

}  // namespace

int32_t Mod_SetSurfaceDivisions(const int32_t* ids, int32_t count, int32_t s, int32_t t)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        SurfaceRecord r;
        if (!Mod_ReadRecord(DBT_SURFACE, ids[i], &r, sizeof r)) continue;
        r.divisionsS = static_cast<uint8_t>(s);
        r.divisionsT = static_cast<uint8_t>(t);
        Mod_WriteRecord(DBT_SURFACE, ids[i], &r, sizeof r);
        ++n;
    }
    return n;
}

int32_t Mod_SetSplineOrder(const int32_t* ids, int32_t count, int32_t order)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(ids[i], &c, &b) || c.kind != CURVE_BSPLINE || b.count <= 0) continue;
        int32_t k = order;
        if (b.count < k) {
            Msg_Print(MSGF_ERROR, MSG_ORDER_LIMITED, static_cast<long>(b.count), Shell_EntityTypeName(DBT_CURVE),
                      static_cast<long>(ids[i]));
            k = b.count;
        }
        b.order = k;
        Spline_UniformKnots(true, &b);
        WriteSpline(ids[i], &b);
        ++n;
    }
    return n;
}

int32_t Mod_InsertKnotAt(const int32_t* ids, int32_t count, const double location[3])
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(ids[i], &c, &b) || c.kind != CURVE_BSPLINE || !Spline_IsUsable(&b)) continue;
        const double u = Curve_NearestParam(&c, &b, location);
        if (b.count + 1 > BSPLINE_MAX_POINTS || b.count + b.order + 1 > BSPLINE_MAX_KNOTS) continue;
        Spline_InsertKnot(&b, u);
        WriteSpline(ids[i], &b);
        ++n;
    }
    return n;
}

int32_t Mod_ReverseCurves(const int32_t* ids, int32_t count)
{
    int32_t n = 0;
    for (int32_t i = 0; i < count; ++i) {
        const int32_t id = ids[i];
        if (!Db_IsUnreferenced(DBT_CURVE, SET_MAIN, id)) {
            Msg_Print(MSGF_ERROR, MSG_CURVE_USED, static_cast<long>(id));
            continue;
        }
        CurveRecord c;
        BsplineRecord b;
        if (!Curve_ReadById(id, &c, &b)) continue;
        const bool hadSpline = Db_RecordExists(DBT_ENGINE_CURVE, SET_MAIN, id);
        if (c.kind == CURVE_SOLID_EDGE) {
            Msg_Print(MSGF_ERROR, MSG_SOLID_CURVE, static_cast<long>(id));
            continue;
        }
        if (!Curve_Reverse(&c, &b)) continue;
        WriteCurve(id, &c);
        if (hadSpline) WriteSpline(id, &b);
        ++n;
    }
    return n;
}
