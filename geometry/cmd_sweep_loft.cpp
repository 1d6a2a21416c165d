// Swept surfaces: the cubic spline pieces that stand for an arc or circle of a cross-section
// while it is carried along a path.
#include <cmath>
#include <vector>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "geometry/curve_eval.h"
#include "geometry/surface_commands.h"

namespace {

// Replaces one arc or circle in a list of curve IDs by a run of cubic splines. The arc's geometry
// gives a start point, which is turned about the axis piece by piece; the end of one piece becomes
// the start of the next. The new IDs go into the list where the arc stood, so the cross-section
// keeps its order.
constexpr double PIECE_DEGREES = 90.0;
constexpr double DEG = 3.14159265358979323846 / 180.0;

void Cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

bool Unit(double v[3])
{
    const double l = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    // Written as a negated test so that a NaN length is refused as well as zero.
    if (!(l > 0)) return false;
    for (int k = 0; k < 3; k++) v[k] /= l;
    return true;
}

}  // namespace

bool Curve_ArcToSplines(const CurveRecord* arc, std::vector<int32_t>* entries, size_t index)
{
    double axis[3], centre[3], p[3], end[3], angle = 0, radius = 0;
    if (index >= entries->size() || !Curve_ArcGeometry(arc, axis, centre, p, end, &angle, &radius)) return false;
    if (!Unit(axis)) return false;
    // 135 degrees gives 1.5, hence 2 pieces of 67.5; 100 degrees gives one piece of 100.
    const long pieces = std::lround(angle / PIECE_DEGREES);   // halves away from zero
    // Below 45 degrees the count rounds to zero and the arc's own ID stays in the list.
    if (pieces == 0) return true;
    if (pieces > 32767 || pieces < -32768) return false;
    const double phi = angle / static_cast<double>(pieces) * DEG;
    // The handle length that puts the piece's middle on the circle: (4/3) tan(phi/4) r.
    const double handle = 4.0 / 3.0 * std::tan(phi / 4.0);
    for (long i = 0; i < pieces; i++) {
        double e[3], t0[3], t1[3];
        Surf_TurnPoint(p, centre, axis, phi / DEG, e);
        const double dp[3] = {p[0] - centre[0], p[1] - centre[1], p[2] - centre[2]};
        const double de[3] = {e[0] - centre[0], e[1] - centre[1], e[2] - centre[2]};
        Cross(axis, dp, t0);
        // The operands are swapped against t0 so that this tangent points back into the piece.
        Cross(de, axis, t1);
        if (!Unit(t0) || !Unit(t1)) return false;
        double a[3], b[3];
        for (int k = 0; k < 3; k++) {
            a[k] = p[k] + handle * radius * t0[k];
            b[k] = e[k] + handle * radius * t1[k];
        }
        // Read before the call, because storing the spline takes this ID.
        const int32_t id = Db_Header()->nextFreeId[DBT_CURVE];
        if (!Ent_CreateSpline(p, a, b, e, false)) return false;
        if (i == 0)
            (*entries)[index] = id;
        else
            entries->insert(entries->begin() + static_cast<std::ptrdiff_t>(index + static_cast<size_t>(i)), id);
        for (int k = 0; k < 3; k++) p[k] = e[k];
    }
    return true;
}
