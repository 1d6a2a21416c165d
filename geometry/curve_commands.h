// Curve commands of the Geometry menu: each command gathers its input through the standard
// dialogs and hands it to an apply function that tests call directly. Owns the curve-parameters
// dialog (154) and its block, the line-from-points dialog (153), and the program-wide last
// angle and last parallel offset.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/curve_record.h"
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
    double value1;   // angle in degrees
    double value2;   // offset or radius
};

// The values kept from one use of the dialogs to the next while the program runs.
struct CurveCmdSettings {
    double lastAngle;            // 90.0 at start-up
    double lastParallelOffset;   // 1.0 at start-up; also the chord length of arcs
    double lastRadius;           // 1.0 at start-up: arcs by radius, circles by radius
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

// The model's spline order (3 to 10) and horizontal/vertical line length, their defaults when the
// header holds something else.
int32_t Curve_SplineOrderSetting();
double Curve_LineLengthSetting();

// Moves a global position onto the current workplane along its normal.
void Curve_ProjectToWorkplane(const double in[3], double out[3]);

// ---- apply functions: positions are global; every created curve is announced as created.
// Horizontal (along the workplane X axis) or vertical (Y axis) line of length 2 * halfLength
// centred on the projection of p.
bool Curve_ApplyAxisLine(const double p[3], bool horizontal, double halfLength);
bool Curve_ApplyLinePoints(const double a[3], const double b[3], bool projected);
// Line of the given length from the projected origin at angle degrees about the workplane normal:
// from the workplane X axis when curveId is 0, else from the curve's tangent at the point nearest
// the origin, turned towards the side location.
bool Curve_ApplyLineAngle(const double origin[3], int32_t curveId, const double side[3], double angle, double length);
bool Curve_ApplyLineParallel(int32_t lineId, double offset, const double side[3]);
bool Curve_ApplyLineOffset(int32_t lineId, const double vector[3]);
bool Curve_ApplyLineMidway(int32_t line1, int32_t line2);
bool Curve_ApplyLineTangentPoint(int32_t curveId, const double end[3], const double side[3]);
bool Curve_ApplyLineTangentTwo(int32_t curve1, int32_t curve2, const double near[3]);
bool Curve_ApplyRectangle(const double a[3], const double b[3]);
// Line between two stored points; the same point twice is refused as a zero-length line.
bool Curve_ApplyLineFromPoints(int32_t from, int32_t to);
bool Curve_ApplyMidspline(int32_t curve1, int32_t curve2);

// ---- arc and circle constructors. An arc stores centre, start, a point on it and end; any two of
// them coinciding is refused. A circle starts at p and turns about m towards q.
bool Curve_ArcThroughPoints(const double a[3], const double b[3], const double c[3], const double d[3], bool report);
bool Curve_CircleFromPoints(const double m[3], const double p[3], const double q[3], bool report);
// Arc from s to e over alpha degrees, counter-clockwise about the workplane normal (clockwise when
// negative), both ends projected onto the workplane.
bool Curve_ArcFromAngle(const double s[3], const double e[3], double alpha);

bool Curve_ApplyArcCenterStartEnd(const double m[3], const double s[3], const double e[3]);
bool Curve_ApplyArcRadius(const double s[3], const double e[3], double radius);   // negative: major arc
// value: the included angle (negative clockwise) or, with chord, the chord length (negative major).
bool Curve_ApplyArcChord(const double m[3], const double s[3], double value, bool chord);
bool Curve_ApplyArcThreePoints(const double s[3], const double t[3], const double e[3]);
bool Curve_ApplyArcCenterPoints(const double m[3], const double s[3], const double e[3], const double t[3]);
bool Curve_ApplyArcTangent(const double s[3], const double e[3], const double direction[3]);
bool Curve_ApplyCircleCenterPoint(const double m[3], const double p[3]);
bool Curve_ApplyCircleDiameter(const double p[3], const double p2[3]);
bool Curve_ApplyCircleRadius(const double m[3], double radius);   // negative: clockwise
bool Curve_ApplyCircleRadiusPoints(const double p1[3], const double p2[3], double radius);
bool Curve_ApplyCircleConcentric(int32_t curveId, double radius);
bool Curve_ApplyCircleThreePoints(const double p1[3], const double p2[3], const double p3[3]);
bool Curve_ApplyCircleCenterTwoPoints(const double m[3], const double p[3], const double q[3]);
bool Curve_ApplyCircleTangentCurve(const double m[3], int32_t curveId);

// ---- end changes. Curve_ModifyEnds moves the end (newEnd) or the start (newStart) of the stored
// curve to the positions given; both split it, the part between the two positions removed. The
// records are the caller's copies of the stored curve and change with it. False when the curve
// is of a kind that cannot change, misses a point, or a record cannot be stored; a B-spline split
// past its control-point capacity is reported and leaves the model as it was.
bool Curve_ModifyEnds(int32_t curveId, CurveRecord* c, BsplineRecord* b, bool newEnd, bool newStart,
                      const double end[3], const double start[3]);
void Curve_LerpPoint(double t, const double a[3], const double b[3], double out[3]);

// Removes the piece of the curve between the cutting curves that holds removeNear.
bool Curve_ApplyTrim(int32_t curveId, const int32_t* cutting, int32_t count, const double removeNear[3],
                     bool extended);
bool Curve_ApplyExtend(const int32_t* ids, int32_t count, const double location[3]);
bool Curve_ApplyBreak(const int32_t* ids, int32_t count, const double location[3]);
bool Curve_ApplyJoin(int32_t curve1, int32_t curve2, const double near[3], bool update1, bool update2);
intptr_t Curve_TrimDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_TrimDlgRead(HWND dlg, bool full);
intptr_t Curve_JoinDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_JoinDlgRead(HWND dlg, bool full);
void Curve_ModifyReset();

// ---- fillet, chamfer and tangent circle
// The plane of two curves: an arc's or circle's own, else through the first curve's ends and a
// sample of the second off their line. False when the curves lie on one line.
bool Curve_WorkingPlane(int32_t curve1, int32_t curve2, double point[3], double normal[3]);
bool Curve_FilletCenterError(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                             const BsplineRecord* b2, const double centre[3], double radius, double* error);
bool Curve_FilletCenterStep(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                            const BsplineRecord* b2, double centre[3], const double normal[3]);
void Curve_RefineFilletCenter(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                              const BsplineRecord* b2, double centre[3], const double location[3],
                              const double normal[3], double radius);
// An arc of the radius tangent to both curves with its centre near the location; trimmed curves
// end at the tangent points.
bool Curve_ApplyFillet(int32_t curve1, int32_t curve2, const double location[3], double radius, bool trim1,
                       bool trim2);
bool Curve_ApplyCircleTangent(int32_t curve1, int32_t curve2, const double location[3], double radius);
// A line between the points set back by the lengths from the lines' corner towards near.
bool Curve_ApplyChamfer(int32_t line1, int32_t line2, const double near[3], double length1, double length2,
                        bool trim1, bool trim2);
intptr_t Curve_FilletDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_FilletDlgRead(HWND dlg, bool readTrim, bool full);
intptr_t Curve_TangentCircleDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
intptr_t Curve_ChamferDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_ChamferDlgRead(HWND dlg, bool full);
void Curve_FilletReset();
double* Curve_FilletRadius();   // shared by the fillet, the tangent circle and the ellipse radii

// ---- single splines and conics (cubic Bezier splines)
// The inner control points of the cubic through p0..p3 at chord-length parameters.
void Curve_BezierInnerPoints(const double p0[3], const double p1[3], const double p2[3], const double p3[3],
                             double q1[3], double q2[3]);
// x(t), y(t), z(t) = p t^3 + q t^2 + r t + s: the twelve coefficients axis by axis.
bool Curve_ApplySplineEquation(const double coef[12]);
bool Curve_ApplySplineBlend(int32_t curve1, int32_t curve2, const double near1[3], const double near2[3],
                            double factor);
bool Curve_ApplySplineOffset(int32_t curveId, const double side[3], double distance);
bool Curve_ApplyEllipse(const double centre[3], const double axis[3], double r1, double r2);
bool Curve_ApplyParabola(const double vertex[3], const double focus[3], const double endNear[3]);
bool Curve_ApplyHyperbola(const double vertex[3], const double toFocus[3], double angle, double h,
                          const double endNear[3]);
intptr_t Curve_SplineBlendDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
bool Curve_SplineBlendDlgRead(HWND dlg, bool all);
void Curve_SplineBlendDlgLabels(HWND dlg);
intptr_t Curve_SplineEquationDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);

// ---- splines through positions and along curves
// Four positions: a cubic Bezier (through them, or on them as control points); five to 110: a
// B-spline of the model's spline order (lowered to the count when above it).
bool Curve_ApplySplineThroughPoints(const double (*pts)[3], int32_t count, bool project, bool controlPoints);
// The curves joined end to end from the lowest ID, in walk order; false (and the message) when
// they branch.
bool Curve_ChainCurves(const int32_t* ids, int32_t count, std::vector<int32_t>* chain);
// An interpolating B-spline through points sampled along the chain; false without a curve when
// the samples would exceed a B-spline's 110 control points.
bool Curve_ApplySplineAlongCurves(const int32_t* ids, int32_t count);

// ---- commands (owner: the window that owns their dialogs)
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

// Runs the curve command of a Geometry or Modify menu ID; false when id is none of them.
// created: the command's result (what the dispatcher's repetition keeps).
bool Curve_RunMenuCommand(int32_t id, HWND owner, bool* created);
