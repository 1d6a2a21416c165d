// The line commands of the Geometry menu: each gathers its positions and curves through the
// standard dialogs and hands them to its apply function in geometry/curve_lines.cpp.
#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/entity_store.h"
#include "core/model_header.h"
#include "core/msg/message_output.h"
#include "core/records/curve_record.h"
#include "core/records/point_record.h"
#include "core/util/vec_math.h"
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"
#include "geometry/curve_eval.h"
#include "geometry/geom_messages.h"
#include "geometry/point_vectors.h"
#include "input/locate_dialog.h"
#include "core/msg/message_ask.h"
#include "input/param_dialogs.h"
#include "input/vector_dialog.h"
#include "views/workplane.h"
#include "platform/win/win_dialog.h"
#include "views/view_temp_draw.h"

namespace {

constexpr int32_t MSG_CLOSE_LINES = 15061;
constexpr int32_t P_HORIZONTAL = 20732, P_VERTICAL = 20733, P_FIRST_PROJ = 20734, P_SECOND_PROJ = 20735,
                  P_FIRST = 20944, P_SECOND = 20945, P_START = 20946, P_NEXT = 20947, P_VECTOR = 20736,
                  P_ANGLE_ORIGIN = 20737, T_ANGLE_X = 20738, T_ANGLE_CURVE = 20739, T_PERPENDICULAR = 20910,
                  P_PERP_ORIGIN = 20911, P_SIDE = 22469, T_PARALLEL = 20913, P_PARALLEL_SIDE = 20914,
                  T_LINES_OFFSET = 20915, P_OFFSET_VECTOR = 20916, T_TANGENT_POINT = 20917, P_LINES_TANGENT_END = 20918,
                  P_TANGENT_SIDE = 20919, T_TANGENT_TWO = 20920, P_TANGENT_NEAR = 20921, P_CORNER1 = 21016,
                  P_CORNER2 = 21017;

bool CreateLine(const double a[3], const double b[3])
{
    return Ent_CreateLine(a[0], a[1], a[2], b[0], b[1], b[2], true);
}

double LineLength() { return Curve_LineLengthSetting(); }

// Locate on the shared last location with the next point ID shown; the ID chosen there becomes
// the next point ID when it is free.
bool LocateNew(HWND owner, int32_t prompt, double out[3])
{
    ModelHeader* h = Db_Header();
    // The dialog edits a copy of the ID, so a cancel leaves the model's next free ID alone.
    int32_t id = h->nextFreeId[DBT_POINT];
    // The coordinates point straight into the header, so an accepted location is where the next
    // locate dialog starts.
    if (!Dlg_Locate(owner, DBT_POINT, prompt, &h->lastPosition[0], &h->lastPosition[1], &h->lastPosition[2], &id))
        return false;
    // An invalid ID, or one that an existing point already has, is ignored and the next free ID
    // stays as it was.
    if (Id_IsValid(id) && !Db_RecordExists(DBT_POINT, SET_MAIN, id)) h->nextFreeId[DBT_POINT] = id;
    std::memcpy(out, h->lastPosition, sizeof h->lastPosition);
    return true;
}

// Locate on a copy of start, without an ID field: the last location stays as it was.
bool LocateCopy(HWND owner, int32_t prompt, const double start[3], double out[3])
{
    double p[3] = {start[0], start[1], start[2]};
    if (!Dlg_Locate(owner, 0, prompt, &p[0], &p[1], &p[2], nullptr)) return false;
    std::memcpy(out, p, sizeof p);
    return true;
}

// Gets the line's ends through its first two point IDs. On false, a and b may be partly filled and
// must not be used.
bool ReadLineEnds(int32_t lineId, double a[3], double b[3])
{
    CurveRecord c;
    BsplineRecord bs;
    return Curve_ReadById(lineId, &c, &bs) && Curve_ReadPoint(c.point[0], a) && Curve_ReadPoint(c.point[1], b);
}

}  // namespace

// ---- apply functions

// ---- commands

bool Curve_LineCmd(HWND owner, bool horizontal)
{
    double p[3];
    if (!LocateNew(owner, horizontal ? P_HORIZONTAL : P_VERTICAL, p)) return false;
    ModelHeader* h = Db_Header();
    // The projected point goes back into the last position, so the line and the next locate dialog
    // both start on the workplane.
    Curve_ProjectToWorkplane(p, h->lastPosition);
    return Curve_ApplyAxisLine(h->lastPosition, horizontal, LineLength());
}

// The second dialog opens at the first point, because LocateNew has stored it as the last
// position. Cancelling there creates no line but keeps that new position.
bool Curve_LinePointsCmd(HWND owner, bool projected)
{
    double a[3], b[3];
    if (!LocateNew(owner, projected ? P_FIRST_PROJ : P_FIRST, a)) return false;
    if (!LocateNew(owner, projected ? P_SECOND_PROJ : P_SECOND, b)) return false;
    return Curve_ApplyLinePoints(a, b, projected);
}

// Three forms share this command: an angle from the workplane X axis, an angle from a curve, and a
// perpendicular to a curve. No kind flag is set, so the dialog does not restrict the kind of
// curve.
bool Curve_LineAngleCmd(HWND owner, bool fromWorkplaneX, bool perpendicular)
{
    LineParamsBlock block{};
    if (fromWorkplaneX) {
        block.flags = LPF_PRESET | LPF_ANGLE;
        block.titleId = T_ANGLE_X;
    } else if (perpendicular) {
        block.flags = LPF_CURVE1;
        block.titleId = T_PERPENDICULAR;
    } else {
        block.flags = LPF_PRESET | LPF_ANGLE | LPF_CURVE1;
        block.titleId = T_ANGLE_CURVE;
    }
    CurveCmdSettings* s = Curve_CmdSettings();
    // Set for the perpendicular form too, where it is neither shown nor read and is later replaced
    // by 90.
    block.value1 = s->lastAngle;
    double origin[3], side[3] = {0, 0, 0};
    if (!LocateNew(owner, perpendicular ? P_PERP_ORIGIN : P_ANGLE_ORIGIN, origin)) return false;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    // A side has to be picked only when there is a reference curve. The dialog starts at the
    // origin, which LocateNew has just made the last position.
    if (!fromWorkplaneX && !LocateCopy(owner, P_SIDE, Db_Header()->lastPosition, side)) return false;
    // The fixed 90 is not remembered: after a line at 30 degrees and then a perpendicular, the
    // next angle dialog still offers 30. The angle is stored after the side is picked, so a cancel
    // there keeps the old one.
    if (perpendicular) block.value1 = 90.0;
    else s->lastAngle = block.value1;
    // Curve ID 0 stands for measuring from the workplane X axis; side is then left at zero.
    return Curve_ApplyLineAngle(origin, fromWorkplaneX ? 0 : block.curve1, side, block.value1, LineLength());
}

bool Curve_LineParallelCmd(HWND owner)
{
    LineParamsBlock block{};
    block.flags = LPF_PRESET | LPF_OFFSET | LPF_LINE | LPF_CURVE1;
    block.titleId = T_PARALLEL;
    CurveCmdSettings* s = Curve_CmdSettings();
    block.value2 = s->lastParallelOffset;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    // Stored before the side is picked, so the new offset is remembered even if the next dialog is
    // cancelled.
    s->lastParallelOffset = block.value2;
    double side[3];
    if (!LocateCopy(owner, P_PARALLEL_SIDE, Db_Header()->lastPosition, side)) return false;
    return Curve_ApplyLineParallel(block.curve1, block.value2, side);
}

bool Curve_LineOffsetCmd(HWND owner)
{
    LineParamsBlock block{};
    block.flags = LPF_LINE | LPF_CURVE1;
    block.titleId = T_LINES_OFFSET;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    double a[3], b[3];
    // The ends are needed because the vector dialog gets the line's first end as its base.
    if (!ReadLineEnds(block.curve1, a, b)) return false;
    double length = 1.0, dir[3] = {1, 0, 0};
    if (!Dlg_DefineVector(owner, P_OFFSET_VECTOR, false, &length, a, dir)) return false;
    // The dialog gives length and direction apart, and the apply function takes their product:
    // length 2.5 along (0, 1, 0) becomes (0, 2.5, 0).
    const double v[3] = {length * dir[0], length * dir[1], length * dir[2]};
    return Curve_ApplyLineOffset(block.curve1, v);
}

// LPF_LINE applies to both fields, and ReadParams refuses the same line twice, so two different
// straight curves reach the apply function.
bool Curve_LineMidwayCmd(HWND owner)
{
    LineParamsBlock block{};
    block.flags = LPF_CURVE1 | LPF_LINE | LPF_CURVE2;
    block.titleId = TITLE_MIDWAY;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    return Curve_ApplyLineMidway(block.curve1, block.curve2);
}

bool Curve_LineTangentPointCmd(HWND owner)
{
    LineParamsBlock block{};
    block.flags = LPF_CURVE1 | LPF_ARC;
    block.titleId = T_TANGENT_POINT;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    double p[3], s[3];
    if (!LocateCopy(owner, P_LINES_TANGENT_END, Db_Header()->lastPosition, p)) return false;
    CurveRecord c;
    BsplineRecord b;
    if (!Curve_ReadById(block.curve1, &c, &b)) return false;
    double t[3] = {0, 0, 0};
    // The side dialog starts at the curve's third point. If that cannot be read, t is cleared
    // again, as the failed read may have changed it, and the dialog starts at the global origin.
    if (!Curve_ReadPoint(c.point[2], t)) std::memset(t, 0, sizeof t);
    if (!LocateCopy(owner, P_TANGENT_SIDE, t, s)) return false;
    return Curve_ApplyLineTangentPoint(block.curve1, p, s);
}

// Both curves must be arcs or circles and must differ. The location picked near the wanted tangent
// is passed on to choose among the possible lines.
bool Curve_LineTangentTwoCmd(HWND owner)
{
    LineParamsBlock block{};
    block.flags = LPF_CURVE1 | LPF_ARC | LPF_CURVE2;
    block.titleId = T_TANGENT_TWO;
    if (Curve_RunLineParams(owner, &block) != IDOK) return false;
    double m[3];
    if (!LocateCopy(owner, P_TANGENT_NEAR, Db_Header()->lastPosition, m)) return false;
    return Curve_ApplyLineTangentTwo(block.curve1, block.curve2, m);
}

// The second corner's dialog opens at the first corner, which LocateNew has stored as the last
// position.
bool Curve_RectangleCmd(HWND owner)
{
    double a[3], b[3];
    if (!LocateNew(owner, P_CORNER1, a)) return false;
    if (!LocateNew(owner, P_CORNER2, b)) return false;
    return Curve_ApplyRectangle(a, b);
}

// Draws a chain of lines, each starting where the one before ended. Picking A, B and C creates AB
// and BC, and a yes to the closing question adds CA.
bool Curve_ContinuousLinesCmd(HWND owner)
{
    double start[3], previous[3], q[3];
    if (!LocateNew(owner, P_START, start)) return false;
    // start is kept unchanged for the closing line, while previous moves along the chain.
    std::memcpy(previous, start, sizeof start);
    // Cancel is the normal way to end the chain. A line that cannot be created ends it too, and
    // the closing question follows in both cases.
    while (LocateNew(owner, P_NEXT, q)) {
        if (!CreateLine(previous, q)) break;
        // Shows the new segment at once, while the next locate dialog is open.
        View_TempDrawLine(previous, q);
        std::memcpy(previous, q, sizeof q);
    }
    // Without a closing line the command returns false, also when the loop has created lines.
    if (Msg_Ask(MB_YESNO, MSG_CLOSE_LINES) != 1) return false;
    return CreateLine(previous, start);
}

bool Curve_LineVectorCmd(HWND owner)
{
    double base[3], dir[3] = {1, 0, 0}, length = LineLength();
    // The vector starts at the last position; base is a copy, so the header is not changed through
    // it.
    std::memcpy(base, Db_Header()->lastPosition, sizeof base);
    if (!Dlg_DefineVector(owner, P_VECTOR, false, &length, base, dir)) return false;
    // From base (1, 2, 0), length 3 along (0, 1, 0) gives the end (1, 5, 0).
    const double e[3] = {base[0] + length * dir[0], base[1] + length * dir[1], base[2] + length * dir[2]};
    return CreateLine(base, e);
}
