// The model's curve defaults (spline order, axis line length) and the projection of positions onto
// the workplane, which many curve constructions share.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/shell.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_defaults.h"
#include "core/workplane_state.h"
#include "platform/res/res.h"
#include "platform/win/win.h"
#include "platform/win/win_dialog.h"

// The largest line length the Geometry Parameters dialog accepts.
constexpr double CURVE_LENGTH_LIMIT = 9.99e30;

int32_t Curve_SplineOrderSetting()
{
    GeomDefaults d;
    GeomParams_GetDefaults(&d);
    // A header from a file may hold anything: outside 3 to 10 the default order serves.
    return d.splineOrder >= 3 && d.splineOrder <= 10 ? d.splineOrder : 3;
}

double Curve_LineLengthSetting()
{
    GeomDefaults d;
    GeomParams_GetDefaults(&d);
    return std::isfinite(d.lineLength) && d.lineLength >= 0 && d.lineLength <= CURVE_LENGTH_LIMIT ? d.lineLength : 1.0;
}

void Curve_ProjectToWorkplane(const double in[3], double out[3])
{
    const WorkplaneState* w = Pick_Workplane();
    const double p[3] = {in[0], in[1], in[2]};  // in and out may be the same array
    if (!Vec_IntersectLinePlane(p, w->normal, w->origin, w->normal, &out[0], &out[1], &out[2]))
        std::memcpy(out, p, sizeof p);
}
