// The arc and circle commands of the Geometry menu: each locates its positions and curves and
// hands them to its apply function in geometry/curve_arcs.cpp.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/msg/strings_common.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/point_vectors.h"
#include "input/entity_dialogs.h"
#include "input/locate_dialog.h"
#include "input/vector_dialog.h"
#include "views/workplane.h"
#include "views/view_temp_draw.h"

namespace {

// Runs the arc and circle commands as short chains of prompts that end in one call building the
// curve. A chain stops at the first cancelled prompt and returns false, so nothing is built from
// partial input. Positions go through LocateNext, which keeps the last location and the next point
// ID in the model header, shared by these commands. Radii, angles and chord lengths start from the
// values in Curve_CmdSettings and are stored back once their dialog is accepted, before the curve
// is built.
constexpr int32_t P_ARC_CENTRE = 20922, P_ARC_START = 20923, P_ARC_END = 20924, P_ARC_OTHER = 20931,
                  P_ARC_TANGENT = 20932, P_CIRCLE_CENTRE = 20933, P_ON_CIRCLE = 20934, P_DIAMETER_START = 20935,
                  P_DIAMETER_END = 20936, P_CIRCLE_OTHER = 20938, P_CIRCLE_FINAL = 20940;
constexpr int32_t T_RADIUS = 20925, T_ANGLE = 20927, T_CHORD = 20929, T_CIRCLE_RADIUS = 20937, T_TANGENT_CURVE = 20941;

// Locate on the shared last location with the next point ID; a second and later location of a
// command starts from the one before, and the rubber band joins them.
bool LocateNext(HWND owner, int32_t prompt, double out[3], const double* previous)
{
    // The dialog works directly on the header's last position, which is how the next locate starts
    // where this one ended.
    ModelHeader* h = Db_Header();
    int32_t id = h->nextFreeId[DBT_POINT];
    if (!Dlg_Locate(owner, DBT_POINT, prompt, &h->lastPosition[0], &h->lastPosition[1], &h->lastPosition[2], &id))
        return false;
    // An ID chosen in the dialog becomes the next free one only if no point has it. With 12 next,
    // choosing an unused 40 moves it to 40; if point 40 exists, 12 stays.
    if (Id_IsValid(id) && !Db_RecordExists(DBT_POINT, SET_MAIN, id)) h->nextFreeId[DBT_POINT] = id;
    // The caller needs its own copy, since the next locate overwrites the header's position.
    std::memcpy(out, h->lastPosition, sizeof h->lastPosition);
    // The first location of a command passes null and draws no line.
    if (previous != nullptr) View_TempDrawLine(previous, out);
    return true;
}

}  // namespace

// ---- apply functions

// ---- commands

bool Curve_ArcCenterStartEndCmd(HWND owner)
{
    double m[3], s[3], e[3];
    // The prompts run left to right and stop at the first refusal, so the order of the operands is
    // the order the user sees. Both later bands start at the centre m, not at the position before.
    if (!LocateNext(owner, P_ARC_CENTRE, m, nullptr) || !LocateNext(owner, P_ARC_START, s, m) ||
        !LocateNext(owner, P_ARC_END, e, m))
        return false;
    return Curve_ApplyArcCenterStartEnd(m, s, e);
}

bool Curve_ArcRadiusCmd(HWND owner)
{
    double s[3], e[3];
    if (!LocateNext(owner, P_ARC_START, s, nullptr) || !LocateNext(owner, P_ARC_END, e, s)) return false;
    // The dialog edits a local copy, so cancelling leaves the kept radius alone. The circle
    // commands that take a radius use the same kept value, so one entered here is offered there.
    double r = Curve_CmdSettings()->lastRadius;
    if (!Dlg_EnterReal(owner, T_RADIUS, STR_RADIUS, &r)) return false;
    Curve_CmdSettings()->lastRadius = r;
    return Curve_ApplyArcRadius(s, e, r);
}

bool Curve_ArcAngleCmd(HWND owner)
{
    double s[3], e[3];
    if (!LocateNext(owner, P_ARC_START, s, nullptr) || !LocateNext(owner, P_ARC_END, e, s)) return false;
    // This kept angle is shared with Curve_ArcChordCmd when that asks for an angle.
    double a = Curve_CmdSettings()->lastAngle;
    if (!Dlg_EnterReal(owner, T_ANGLE, STR_ANGLE, &a)) return false;
    Curve_CmdSettings()->lastAngle = a;
    return Curve_ArcFromAngle(s, e, a);
}

// Serves two commands: chord true asks for a chord length, false for an angle. The flag goes on to
// the apply function, which needs it to read v correctly.
bool Curve_ArcChordCmd(HWND owner, bool chord)
{
    double m[3], s[3];
    if (!LocateNext(owner, P_ARC_CENTRE, m, nullptr) || !LocateNext(owner, P_ARC_START, s, m)) return false;
    CurveCmdSettings* kept = Curve_CmdSettings();
    // The pointer makes the initial value and the write-back use the same setting. Chord lengths
    // are kept in lastParallelOffset, apart from the angles.
    double* value = chord ? &kept->lastParallelOffset : &kept->lastAngle;
    double v = *value;
    if (!Dlg_EnterReal(owner, chord ? T_CHORD : T_ANGLE, chord ? LABEL_LENGTH : STR_ANGLE, &v)) return false;
    *value = v;
    return Curve_ApplyArcChord(m, s, v, chord);
}

bool Curve_ArcThreePointsCmd(HWND owner)
{
    double s[3], t[3], e[3];
    // The band follows the arc here, from start to middle point to end, and the positions are
    // passed on in that order.
    if (!LocateNext(owner, P_ARC_START, s, nullptr) || !LocateNext(owner, P_ARC_OTHER, t, s) ||
        !LocateNext(owner, P_ARC_END, e, t))
        return false;
    return Curve_ApplyArcThreePoints(s, t, e);
}

bool Curve_ArcCenterPointsCmd(HWND owner)
{
    double m[3], s[3], e[3], t[3];
    // All three later bands start at the centre. The fourth position t is asked for last and
    // passed last; swapping it with e would change which one is the arc's end.
    if (!LocateNext(owner, P_ARC_CENTRE, m, nullptr) || !LocateNext(owner, P_ARC_START, s, m) ||
        !LocateNext(owner, P_ARC_END, e, m) || !LocateNext(owner, P_ARC_OTHER, t, m))
        return false;
    return Curve_ApplyArcCenterPoints(m, s, e, t);
}

bool Curve_ArcTangentCmd(HWND owner)
{
    double s[3], e[3];
    if (!LocateNext(owner, P_ARC_START, s, nullptr) || !LocateNext(owner, P_ARC_END, e, s)) return false;
    // The vector dialog opens at the arc's start pointing along x with length 1. base is a copy,
    // so changes made there do not move s, and only the direction is used afterwards.
    double base[3] = {s[0], s[1], s[2]}, dir[3] = {1, 0, 0}, length = 1.0;
    if (!Dlg_DefineVector(owner, P_ARC_TANGENT, false, &length, base, dir)) return false;
    return Curve_ApplyArcTangent(s, e, dir);
}

bool Curve_CircleCenterPointCmd(HWND owner)
{
    // The second position is a point on the circle, so no radius is asked for and the kept radius
    // stays as it was.
    double m[3], p[3];
    if (!LocateNext(owner, P_CIRCLE_CENTRE, m, nullptr) || !LocateNext(owner, P_ON_CIRCLE, p, m)) return false;
    return Curve_ApplyCircleCenterPoint(m, p);
}

bool Curve_CircleDiameterCmd(HWND owner)
{
    // The two positions are the ends of a diameter, with the band drawn between them.
    double p[3], p2[3];
    if (!LocateNext(owner, P_DIAMETER_START, p, nullptr) || !LocateNext(owner, P_DIAMETER_END, p2, p)) return false;
    return Curve_ApplyCircleDiameter(p, p2);
}

bool Curve_CircleRadiusCmd(HWND owner)
{
    double m[3];
    if (!LocateNext(owner, P_CIRCLE_CENTRE, m, nullptr)) return false;
    // The radius is asked for after the centre, so cancelling here still leaves the centre as the
    // header's last position.
    double r = Curve_CmdSettings()->lastRadius;
    if (!Dlg_EnterReal(owner, T_CIRCLE_RADIUS, STR_RADIUS, &r)) return false;
    Curve_CmdSettings()->lastRadius = r;
    return Curve_ApplyCircleRadius(m, r);
}

bool Curve_CircleRadiusPointsCmd(HWND owner)
{
    double p1[3], p2[3];
    // Both positions lie on the circle and the radius comes last. Whether a circle of that radius
    // can pass through both is left to the apply function, whose result is returned.
    if (!LocateNext(owner, P_ON_CIRCLE, p1, nullptr) || !LocateNext(owner, P_CIRCLE_OTHER, p2, p1)) return false;
    double r = Curve_CmdSettings()->lastRadius;
    if (!Dlg_EnterReal(owner, T_CIRCLE_RADIUS, STR_RADIUS, &r)) return false;
    Curve_CmdSettings()->lastRadius = r;
    return Curve_ApplyCircleRadiusPoints(p1, p2, r);
}

bool Curve_CircleTangentCurveCmd(HWND owner)
{
    double m[3];
    if (!LocateNext(owner, P_CIRCLE_CENTRE, m, nullptr)) return false;
    int32_t curve = 0;
    // Only a curve is wanted from this shared dialog, so the outputs for its other values are
    // null.
    if (!Curve_LineParamsDialog(owner, T_TANGENT_CURVE, true, false, false, &curve, nullptr, nullptr)) return false;
    return Curve_ApplyCircleTangentCurve(m, curve);
}

bool Curve_CircleConcentricCmd(HWND owner)
{
    int32_t curve = 0;
    // No position is located here: one dialog takes both curve and radius, and the header's last
    // position is unchanged. The radius is stored only after the dialog is accepted.
    double r = Curve_CmdSettings()->lastRadius;
    if (!Curve_ConcentricParamsDialog(owner, &curve, &r)) return false;
    Curve_CmdSettings()->lastRadius = r;
    return Curve_ApplyCircleConcentric(curve, r);
}

bool Curve_CircleThreePointsCmd(HWND owner)
{
    double p1[3], p2[3], p3[3];
    // Each band joins a position to the one before it, since no centre is known yet.
    if (!LocateNext(owner, P_ON_CIRCLE, p1, nullptr) || !LocateNext(owner, P_CIRCLE_OTHER, p2, p1) ||
        !LocateNext(owner, P_CIRCLE_FINAL, p3, p2))
        return false;
    return Curve_ApplyCircleThreePoints(p1, p2, p3);
}

bool Curve_CircleCenterTwoPointsCmd(HWND owner)
{
    double m[3], p[3], q[3];
    // Both bands start at the centre m, and p precedes q in the prompts and in the call.
    if (!LocateNext(owner, P_CIRCLE_CENTRE, m, nullptr) || !LocateNext(owner, P_ON_CIRCLE, p, m) ||
        !LocateNext(owner, P_CIRCLE_OTHER, q, m))
        return false;
    return Curve_ApplyCircleCenterTwoPoints(m, p, q);
}
