// Coordinate-system store and construction from definition points.
#include "entities/csys/csys_store.h"

#include <cstring>

#include "core/db/db.h"
#include "core/display.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/msg/msg_common.h"
#include "core/record_address.h"
#include "core/records/csys_record.h"
#include "core/util/vec_math.h"
#include "entities/entity_hooks.h"

namespace {

constexpr int32_t REF_KIND_CSYS = 9;  // raises counter 3: systems defined in this one

}  // namespace

bool Csys_Store(int32_t id, CsysRecord* record, bool announce)
{
    if (!Entities_WriteRecord(DBT_CSYS, id, record)) return false;
    Db_AdjustRefCounts(DBT_CSYS, SET_MAIN, record->refCsys, 0, 1, REF_KIND_CSYS, 1);
    Display_GrowModelExtents(record->origin[0], record->origin[1], record->origin[2]);
    if (announce) {
        char name[21];
        Msg_Print(MSGF_HILITE, MSG_ENTITY_CREATED, Entities_TypeName(DBT_CSYS, name), static_cast<long>(id));
    }
    return true;
}

void Csys_AxisFromAngles(double baseX, double baseY, double baseZ, const double angles[3], int32_t axis, double* x,
                         double* y, double* z, bool addBase)
{
    double m[3][3];
    Vec_RotationFromAngles(angles[0], angles[1], angles[2], m);
    if (axis < 0 || axis > 2) axis = 0;
    double v[3] = {m[axis][0], m[axis][1], m[axis][2]};
    Vec_Unit(&v[0], &v[1], &v[2]);
    *x = v[0] + (addBase ? baseX : 0.0);
    *y = v[1] + (addBase ? baseY : 0.0);
    *z = v[2] + (addBase ? baseZ : 0.0);
}

void Csys_FromDefinition(int32_t method, double p[9], CsysRecord* record)
{
    const double o[3] = {p[0], p[1], p[2]};
    double u[3] = {p[3] - o[0], p[4] - o[1], p[5] - o[2]};
    double w[3] = {p[6] - o[0], p[7] - o[1], p[8] - o[2]};
    if (method == CSYS_METHOD_YZ_LOCATE || method == CSYS_METHOD_YZ_AXES) {
        // A lies on Y and B in YZ: X = Y x (YZ plane) and the Y point lies in the XY plane.
        double n[3];
        Vec_Cross(u, w, &n[0], &n[1], &n[2]);
        for (int32_t k = 0; k < 3; ++k) {
            p[6 + k] = p[3 + k];
            p[3 + k] = o[k] + n[k];
        }
    } else if (method == CSYS_METHOD_ZX_LOCATE || method == CSYS_METHOD_ZX_AXES) {
        // A lies on Z and B in ZX: Y = Z x (ZX plane), X = Y x Z.
        double yv[3], xv[3];
        Vec_Cross(u, w, &yv[0], &yv[1], &yv[2]);
        Vec_Cross(yv, u, &xv[0], &xv[1], &xv[2]);
        for (int32_t k = 0; k < 3; ++k) {
            p[3 + k] = o[k] + xv[k];
            p[6 + k] = o[k] + yv[k];
        }
    }
    for (int32_t k = 0; k < 3; ++k) record->origin[k] = o[k];
    double rows[3][3] = {{p[0], p[1], p[2]}, {p[3], p[4], p[5]}, {p[6], p[7], p[8]}};
    Vec_PointsToAxes(rows);
    Vec_AnglesFromRotation(rows, &record->angles[0], &record->angles[1], &record->angles[2]);
    for (int32_t r = 0; r < 3; ++r)
        for (int32_t k = 0; k < 3; ++k) p[3 * r + k] = rows[r][k];
}
