// Moving a new midside node onto the curve or surface it lies on.
#include "entities/elements/elem_midside_project.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/db/db_typed.h"
#include "core/entity_types.h"
#include "core/records/curve_record.h"
#include "core/records/surface_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_eval.h"
#include "geometry/surf_definition.h"

void Elem_LimitMidsideMove(const double a[3], const double b[3], double p[3], const double q[3], bool limit,
                           double limitAngle)
{
    if (!limit) {
        for (int d = 0; d < 3; d++) p[d] = q[d];
        return;
    }
    double pq[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double move = std::sqrt(pq[0] * pq[0] + pq[1] * pq[1] + pq[2] * pq[2]);
    if (move < 1e-8) return;
    double ab[3], aq[3], ba[3], bq[3];
    for (int d = 0; d < 3; d++) {
        ab[d] = b[d] - a[d];
        aq[d] = q[d] - a[d];
        ba[d] = a[d] - b[d];
        bq[d] = q[d] - b[d];
    }
    const double alphaA = Vec_AngleBetween(ab, aq), alphaB = Vec_AngleBetween(ba, bq);
    if (std::max(alphaA, alphaB) <= limitAngle) {
        for (int d = 0; d < 3; d++) p[d] = q[d];
        return;
    }
    // Along p-q to where the line from the more bent end E meets it at limitAngle to the chord.
    const double* e = alphaA > alphaB ? a : b;
    double pe[3] = {e[0] - p[0], e[1] - p[1], e[2] - p[2]};
    const double theta = Vec_AngleBetween(pe, pq);
    const double s = std::sin((180.0 - limitAngle - theta) * M_PI / 180.0);
    if (std::fabs(s) < 1e-8) return;
    const double lengthPE = std::sqrt(pe[0] * pe[0] + pe[1] * pe[1] + pe[2] * pe[2]);
    const double step = std::sin(limitAngle * M_PI / 180.0) * lengthPE / s;
    for (int d = 0; d < 3; d++) p[d] += pq[d] / move * step;
}

void Elem_ProjectMidsideNode(const double a[3], const double b[3], double p[3], int32_t geometryType,
                             int32_t geometryId, bool limit, double limitAngle)
{
    double q[3];
    if (geometryType == DBT_SURFACE) {
        SurfaceRecord s;
        int32_t key = geometryId;
        if (!Db_Read(key, &s)) return;
        if (!Surf_ProjectPoint(p, 1e-8, geometryId, &s, q)) return;
    } else if (geometryType == DBT_CURVE) {
        CurveRecord c;
        int32_t key = geometryId;
        if (!Db_Read(key, &c)) return;
        BsplineRecord b;
        std::memset(&b, 0, sizeof b);
        key = geometryId;
        if (c.kind == CURVE_BSPLINE && !Db_ReadAs(DBT_ENGINE_CURVE, key, &b)) std::memset(&b, 0, sizeof b);
        // The nearest point straight from the curve (a solid edge's engine projects onto the edge
        // itself); through its nearest parameter where that cannot answer.
        if (!Curve_NearestPoint(p, &c, &b, q) && !Curve_EvalPoint(&c, &b, Curve_NearestParam(&c, &b, p), q)) return;
    } else {
        return;
    }
    Elem_LimitMidsideMove(a, b, p, q, limit, limitAngle);
}
