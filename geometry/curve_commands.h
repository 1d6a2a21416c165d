// The curves the Geometry and Modify menus make and change: lines, arcs, circles, splines and
// conics, trims, joins, fillets and chamfers, each an apply function on global positions and
// curve IDs that the commands (geometry/cmd/curve_cmd.h), program files and tests call.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/curve_record.h"
#include "platform/win/win_defs.h"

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
bool Curve_ApplyArcRadius(const double s[3], const double e[3], double radius);  // negative: major arc
// value: the included angle (negative clockwise) or, with chord, the chord length (negative major).
bool Curve_ApplyArcChord(const double m[3], const double s[3], double value, bool chord);
bool Curve_ApplyArcThreePoints(const double s[3], const double t[3], const double e[3]);
bool Curve_ApplyArcCenterPoints(const double m[3], const double s[3], const double e[3], const double t[3]);
bool Curve_ApplyArcTangent(const double s[3], const double e[3], const double direction[3]);
bool Curve_ApplyCircleCenterPoint(const double m[3], const double p[3]);
bool Curve_ApplyCircleDiameter(const double p[3], const double p2[3]);
bool Curve_ApplyCircleRadius(const double m[3], double radius);  // negative: clockwise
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
bool Curve_ApplyTrim(int32_t curveId, const int32_t* cutting, int32_t count, const double removeNear[3], bool extended);
bool Curve_ApplyExtend(const int32_t* ids, int32_t count, const double location[3]);
bool Curve_ApplyBreak(const int32_t* ids, int32_t count, const double location[3]);
bool Curve_ApplyJoin(int32_t curve1, int32_t curve2, const double near[3], bool update1, bool update2);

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
bool Curve_ApplyFillet(int32_t curve1, int32_t curve2, const double location[3], double radius, bool trim1, bool trim2);
bool Curve_ApplyCircleTangent(int32_t curve1, int32_t curve2, const double location[3], double radius);
// A line between the points set back by the lengths from the lines' corner towards near.
bool Curve_ApplyChamfer(int32_t line1, int32_t line2, const double near[3], double length1, double length2, bool trim1,
                        bool trim2);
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
