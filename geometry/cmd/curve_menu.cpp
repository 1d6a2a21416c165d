// The curve rows of the Geometry and Modify menus: one function a row, calling the curve command
// with its constant arguments.
#include "geometry/curve_commands.h"
#include "geometry/cmd/curve_cmd.h"

void Curve_OnCurveLineProjectPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_LinePointsCmd(frame->mainWindow, true);
}
void Curve_OnCurveLineHorizontal(int32_t, CmdFrame* frame) { frame->created = Curve_LineCmd(frame->mainWindow, true); }
void Curve_OnCurveLineVertical(int32_t, CmdFrame* frame) { frame->created = Curve_LineCmd(frame->mainWindow, false); }
void Curve_OnCurveLinePerpendicular(int32_t, CmdFrame* frame)
{
    frame->created = Curve_LineAngleCmd(frame->mainWindow, false, true);
}
void Curve_OnCurveLineParallel(int32_t, CmdFrame* frame) { frame->created = Curve_LineParallelCmd(frame->mainWindow); }
void Curve_OnCurveLineOffset(int32_t, CmdFrame* frame) { frame->created = Curve_LineOffsetCmd(frame->mainWindow); }
void Curve_OnCurveLineMidline(int32_t, CmdFrame* frame) { frame->created = Curve_LineMidwayCmd(frame->mainWindow); }
void Curve_OnCurveLineAtAngle(int32_t, CmdFrame* frame)
{
    frame->created = Curve_LineAngleCmd(frame->mainWindow, true, false);
}
void Curve_OnCurveLineAngleToCurve(int32_t, CmdFrame* frame)
{
    frame->created = Curve_LineAngleCmd(frame->mainWindow, false, false);
}
void Curve_OnCurveLinePointAndTangent(int32_t, CmdFrame* frame)
{
    frame->created = Curve_LineTangentPointCmd(frame->mainWindow);
}
void Curve_OnCurveLineTangent(int32_t, CmdFrame* frame) { frame->created = Curve_LineTangentTwoCmd(frame->mainWindow); }
void Curve_OnCurveLineRectangle(int32_t, CmdFrame* frame) { frame->created = Curve_RectangleCmd(frame->mainWindow); }
void Curve_OnCurveLineContinuous(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ContinuousLinesCmd(frame->mainWindow);
}
void Curve_OnCurveLinePoints(int32_t, CmdFrame* frame) { frame->created = Curve_LineFromPointsCmd(frame->mainWindow); }
void Curve_OnCurveLineCoordinates(int32_t, CmdFrame* frame)
{
    frame->created = Curve_LinePointsCmd(frame->mainWindow, false);
}
void Curve_OnCurveLineVectored(int32_t, CmdFrame* frame) { frame->created = Curve_LineVectorCmd(frame->mainWindow); }
void Curve_OnCurveArcCenterStartEnd(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ArcCenterStartEndCmd(frame->mainWindow);
}
void Curve_OnCurveArcRadiusStartEnd(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ArcRadiusCmd(frame->mainWindow);
}
void Curve_OnCurveArcAngleStartEnd(int32_t, CmdFrame* frame) { frame->created = Curve_ArcAngleCmd(frame->mainWindow); }
void Curve_OnCurveArcAngleCenterStart(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ArcChordCmd(frame->mainWindow, false);
}
void Curve_OnCurveArcChordCenterStart(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ArcChordCmd(frame->mainWindow, true);
}
void Curve_OnCurveArcPoints(int32_t, CmdFrame* frame) { frame->created = Curve_ArcThreePointsCmd(frame->mainWindow); }
void Curve_OnCurveArcCenterAndPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ArcCenterPointsCmd(frame->mainWindow);
}
void Curve_OnCurveArcStartEndDirection(int32_t, CmdFrame* frame)
{
    frame->created = Curve_ArcTangentCmd(frame->mainWindow);
}
void Curve_OnCurveCircleRadius(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleCenterPointCmd(frame->mainWindow);
}
void Curve_OnCurveCircleDiameter(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleDiameterCmd(frame->mainWindow);
}
void Curve_OnCurveCircleCenter(int32_t, CmdFrame* frame) { frame->created = Curve_CircleRadiusCmd(frame->mainWindow); }
void Curve_OnCurveCircleTwoPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleRadiusPointsCmd(frame->mainWindow);
}
void Curve_OnCurveCirclePointTangent(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleTangentCurveCmd(frame->mainWindow);
}
void Curve_OnCurveCircleConcentric(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleConcentricCmd(frame->mainWindow);
}
void Curve_OnCurveCirclePointsOnArc(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleThreePointsCmd(frame->mainWindow);
}
void Curve_OnCurveCircleCenterAndPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleCenterTwoPointsCmd(frame->mainWindow);
}
void Curve_OnTrim(int32_t, CmdFrame* frame) { frame->created = Curve_TrimCmd(frame->mainWindow); }
void Curve_OnExtend(int32_t, CmdFrame* frame) { frame->created = Curve_ExtendCmd(frame->mainWindow); }
void Curve_OnBreak(int32_t, CmdFrame* frame) { frame->created = Curve_BreakCmd(frame->mainWindow); }
void Curve_OnJoin(int32_t, CmdFrame* frame) { frame->created = Curve_JoinCmd(frame->mainWindow); }
void Curve_OnFillet(int32_t, CmdFrame* frame) { frame->created = Curve_FilletCmd(frame->mainWindow); }
void Curve_OnChamfer(int32_t, CmdFrame* frame) { frame->created = Curve_ChamferCmd(frame->mainWindow); }
void Curve_OnCurveCircleTangentToCurves(int32_t, CmdFrame* frame)
{
    frame->created = Curve_CircleTangentCmd(frame->mainWindow);
}
void Curve_OnCurveSplineEquation(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineEquationCmd(frame->mainWindow);
}
void Curve_OnCurveSplineTangents(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineTangentsCmd(frame->mainWindow);
}
void Curve_OnCurveSplineBlend(int32_t, CmdFrame* frame) { frame->created = Curve_SplineBlendCmd(frame->mainWindow); }
void Curve_OnCurveSplineOffset(int32_t, CmdFrame* frame) { frame->created = Curve_SplineOffsetCmd(frame->mainWindow); }
void Curve_OnCurveSplineEllipse(int32_t, CmdFrame* frame) { frame->created = Curve_EllipseCmd(frame->mainWindow); }
void Curve_OnCurveSplineParabola(int32_t, CmdFrame* frame) { frame->created = Curve_ParabolaCmd(frame->mainWindow); }
void Curve_OnCurveSplineHyperbola(int32_t, CmdFrame* frame) { frame->created = Curve_HyperbolaCmd(frame->mainWindow); }
void Curve_OnCurveSplineProjectControlPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineThroughPointsCmd(frame->mainWindow, true, true);
}
void Curve_OnCurveSplineProjectPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineThroughPointsCmd(frame->mainWindow, true, false);
}
void Curve_OnCurveSplineControlPoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineThroughPointsCmd(frame->mainWindow, false, true);
}
void Curve_OnCurveSplinePoints(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineThroughPointsCmd(frame->mainWindow, false, false);
}
void Curve_OnCurveSplineMultipleCurves(int32_t, CmdFrame* frame)
{
    frame->created = Curve_SplineAlongCurvesCmd(frame->mainWindow);
}
void Curve_OnCurveSplineMidspline(int32_t, CmdFrame* frame) { frame->created = Curve_MidsplineCmd(frame->mainWindow); }
