// Curve evaluation: the point at a parameter of every curve kind, the arc frame of arcs and
// circles, nearest points and parameters, tangents, the radius of curvature, drawing segment
// counts, the evaluation block that surface definitions load, and small planar helpers.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"

struct ViewDrawState;

// One curve loaded for repeated evaluation (owned by the surface definition that loads it).
struct CurveEvalBlock {
    int32_t curveId;
    int32_t kind;
    bool reversed;
    double pos[BSPLINE_MAX_POINTS][3];  // kinds 0 to 3: slot positions; kind 4: control points
    BsplineRecord bspline;
    double bias;
    int32_t centre;
    int32_t geometric;
    double* divisions;  // from Curve_MeshDivisions, freed with Curve_FreeDivisions
    int32_t divisionCount;
    double angle;  // kinds 1 and 2: included angle in degrees
    double radius;
    double axes[3][3];  // kinds 1 and 2: unit X, Y, Z (Z the normal)
};

// Reads a point record's position; false when it is missing.
bool Curve_ReadPoint(int32_t id, double out[3]);
// Reads a curve and its B-spline record (cleared when the curve has none); false when the curve
// is missing.
bool Curve_ReadById(int32_t curveId, CurveRecord* curve, BsplineRecord* bspline);

bool Curve_EvalPoint(const CurveRecord* c, const BsplineRecord* b, double t, double out[3]);
void Curve_ArcPlaneNormal(int32_t kind, const double pc[3], const double s[3], const double m[3], const double f[3],
                          double n[3], bool* fallback);
bool Curve_ArcGeometry(const CurveRecord* c, double n[3], double pc[3], double s[3], double e[3], double* angle,
                       double* radius);
// The chords, angle, radius and axes of an arc or circle drawn with chords of segmentAngle degrees
// (0 or less: one chord). views/view_geom_sampling.h takes the angle from a view.
void Curve_ArcSetupForChords(double segmentAngle, int32_t kind, const double (*pos)[3], int32_t* segments,
                             double* angleRad, double* radius, double axes[3][3]);
void Curve_ArcPointAtAngle(double t, double angleRad, double radius, const double axes[3][3], const double (*pos)[3],
                           double out[3]);
void Curve_LinePointInBlock(double t, const double (*pos)[3], double out[3]);
void Curve_EvalSegment(const ViewDrawState* view, int32_t kind, const double (*pos)[3], const CurveRecord* c,
                       const BsplineRecord* b, double t, double out[3], bool project);
bool Curve_EvalBlock(const CurveEvalBlock* block, double t, double out[3]);

bool Curve_NearestPoint(const double location[3], const CurveRecord* c, const BsplineRecord* b, double out[3]);
double Curve_NearestParam(const CurveRecord* c, const BsplineRecord* b, const double location[3]);
void Curve_NearestPointInRange(double from, double to, const double location[3], const CurveRecord* c,
                               const BsplineRecord* b, double out[3], double* t);
bool Curve_TangentAt(bool outward, const CurveRecord* c, const BsplineRecord* b, double location[3], double tangent[3]);
bool Curve_TangentById(bool outward, int32_t curveId, double location[3], double tangent[3]);
bool Curve_PointAndTangentById(bool outward, int32_t curveId, double t, double tangent[3]);
double Curve_RadiusAtParam(const CurveRecord* c, const BsplineRecord* b, double t, double step);
int32_t Curve_SegmentsPerCircle(int32_t controlPoints, double angleStep);
int32_t Curve_LastPointSlot(int32_t kind);
void Curve_SplineBendVector(const double (*p)[3], double t, double out[3]);
void Curve_BezierTangent(double t, const double (*p)[3], double out[3]);

double Geom_PointSegmentDistance2D(double x1, double y1, double x2, double y2, double x, double y, bool infinite,
                                   double* param);
double Geom_NearerEndDistance2D(double x1, double y1, double x2, double y2, double x, double y, double* param);
bool Geom_Circumcircle(const double p1[3], const double p2[3], const double p3[3], double centre[3], double* radius);
