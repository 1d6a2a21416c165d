// The curve commands of the Geometry and Modify menus: their dialogs, the values the dialogs keep
// from one use to the next while the program runs, and the menu dispatch. Each command gathers
// its input and hands it to an apply function of geometry/curve_commands.h.
#pragma once
#include <cstdint>

#include "core/command_frame.h"
#include "geometry/curve_commands.h"
#include "platform/win/win_defs.h"

// What dialog 154 shows and checks.
enum : uint32_t {
    LPF_CURVE1 = 0x0001,
    LPF_LINE = 0x0002,
    LPF_ARC = 0x0004,
    LPF_SPLINE = 0x0008,
    LPF_CURVE2 = 0x0010,
    LPF_NO_SPLINE = 0x0020,
    LPF_ANGLE = 0x0100,
    LPF_OFFSET = 0x1000,
    LPF_RADIUS = 0x2000,
    LPF_PRESET = 0x8000,
};

struct LineParamsBlock {
    uint32_t flags;
    int32_t titleId;
    int32_t curve1;
    int32_t curve2;
    double value1;  // angle in degrees
    double value2;  // offset or radius
};

// The values kept from one use of the dialogs to the next while the program runs.
struct CurveCmdSettings {
    double lastAngle;           // 90.0 at start-up
    double lastParallelOffset;  // 1.0 at start-up; also the chord length of arcs
    double lastRadius;          // 1.0 at start-up: arcs by radius, circles by radius
};

CurveCmdSettings* Curve_CmdSettings();
void Curve_CmdReset();
// Dialog 154 on the block; IDOK or IDCANCEL.
intptr_t Curve_LineParamsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Curve_RunLineParams(HWND owner, LineParamsBlock* block);
bool Curve_LineParamsDialog(HWND owner, int32_t titleId, bool noSplines, bool splinesWithOffset, bool arcsOnly,
                            int32_t* curve1, int32_t* curve2, double* offset);
bool Curve_ConcentricParamsDialog(HWND owner, int32_t* curve, double* radius);
intptr_t Curve_LineFromPointsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Curve_TrimDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_TrimDlgRead(HWND dlg, bool full);
intptr_t Curve_JoinDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_JoinDlgRead(HWND dlg, bool full);
void Curve_ModifyReset();
intptr_t Curve_FilletDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_FilletDlgRead(HWND dlg, bool readTrim, bool full);
intptr_t Curve_TangentCircleDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Curve_ChamferDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_ChamferDlgRead(HWND dlg, bool full);
void Curve_FilletReset();
double* Curve_FilletRadius();  // shared by the fillet, the tangent circle and the ellipse radii

intptr_t Curve_SplineBlendDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_SplineBlendDlgRead(HWND dlg, bool all);
void Curve_SplineBlendDlgLabels(HWND dlg);
intptr_t Curve_SplineEquationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_LineCmd(HWND owner, bool horizontal);
bool Curve_LinePointsCmd(HWND owner, bool projected);
bool Curve_LineAngleCmd(HWND owner, bool fromWorkplaneX, bool perpendicular);
bool Curve_LineParallelCmd(HWND owner);
bool Curve_LineOffsetCmd(HWND owner);
bool Curve_LineMidwayCmd(HWND owner);
bool Curve_LineTangentPointCmd(HWND owner);
bool Curve_LineTangentTwoCmd(HWND owner);
bool Curve_RectangleCmd(HWND owner);
bool Curve_ContinuousLinesCmd(HWND owner);
bool Curve_LineFromPointsCmd(HWND owner);
bool Curve_LineVectorCmd(HWND owner);
bool Curve_MidsplineCmd(HWND owner);
bool Curve_ArcCenterStartEndCmd(HWND owner);
bool Curve_ArcRadiusCmd(HWND owner);
bool Curve_ArcAngleCmd(HWND owner);
bool Curve_ArcChordCmd(HWND owner, bool chord);
bool Curve_ArcThreePointsCmd(HWND owner);
bool Curve_ArcCenterPointsCmd(HWND owner);
bool Curve_ArcTangentCmd(HWND owner);
bool Curve_CircleCenterPointCmd(HWND owner);
bool Curve_CircleDiameterCmd(HWND owner);
bool Curve_CircleRadiusCmd(HWND owner);
bool Curve_CircleRadiusPointsCmd(HWND owner);
bool Curve_CircleTangentCurveCmd(HWND owner);
bool Curve_CircleConcentricCmd(HWND owner);
bool Curve_CircleThreePointsCmd(HWND owner);
bool Curve_CircleCenterTwoPointsCmd(HWND owner);
bool Curve_TrimCmd(HWND owner);
bool Curve_ExtendCmd(HWND owner);
bool Curve_BreakCmd(HWND owner);
bool Curve_JoinCmd(HWND owner);
bool Curve_FilletCmd(HWND owner);
bool Curve_ChamferCmd(HWND owner);
bool Curve_CircleTangentCmd(HWND owner);
bool Curve_SplineTangentsCmd(HWND owner);
bool Curve_SplineEquationCmd(HWND owner);
bool Curve_SplineBlendCmd(HWND owner);
bool Curve_SplineOffsetCmd(HWND owner);
bool Curve_EllipseCmd(HWND owner);
bool Curve_ParabolaCmd(HWND owner);
bool Curve_HyperbolaCmd(HWND owner);
bool Curve_SplineThroughPointsCmd(HWND owner, bool project, bool controlPoints);
bool Curve_SplineAlongCurvesCmd(HWND owner);
// The commands of the menu rows (the command table names them by ID).
void Curve_OnCurveLineProjectPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineHorizontal(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineVertical(int32_t id, CmdFrame* frame);
void Curve_OnCurveLinePerpendicular(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineParallel(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineOffset(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineMidline(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineAtAngle(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineAngleToCurve(int32_t id, CmdFrame* frame);
void Curve_OnCurveLinePointAndTangent(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineTangent(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineRectangle(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineContinuous(int32_t id, CmdFrame* frame);
void Curve_OnCurveLinePoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineCoordinates(int32_t id, CmdFrame* frame);
void Curve_OnCurveLineVectored(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcCenterStartEnd(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcRadiusStartEnd(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcAngleStartEnd(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcAngleCenterStart(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcChordCenterStart(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcCenterAndPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveArcStartEndDirection(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleRadius(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleDiameter(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleCenter(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleTwoPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveCirclePointTangent(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleConcentric(int32_t id, CmdFrame* frame);
void Curve_OnCurveCirclePointsOnArc(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleCenterAndPoints(int32_t id, CmdFrame* frame);
void Curve_OnTrim(int32_t id, CmdFrame* frame);
void Curve_OnExtend(int32_t id, CmdFrame* frame);
void Curve_OnBreak(int32_t id, CmdFrame* frame);
void Curve_OnJoin(int32_t id, CmdFrame* frame);
void Curve_OnFillet(int32_t id, CmdFrame* frame);
void Curve_OnChamfer(int32_t id, CmdFrame* frame);
void Curve_OnCurveCircleTangentToCurves(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineEquation(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineTangents(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineBlend(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineOffset(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineEllipse(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineParabola(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineHyperbola(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineProjectControlPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineProjectPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineControlPoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplinePoints(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineMultipleCurves(int32_t id, CmdFrame* frame);
void Curve_OnCurveSplineMidspline(int32_t id, CmdFrame* frame);
