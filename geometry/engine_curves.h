// Program curves and solid-engine curves: whether a curve is a circular arc, a program arc as an
// engine curve, engine edges stored as program lines, arcs and B-splines, and how far a boundary
// reaches from a point.
#pragma once
#include <cstdint>

struct CurveRecord;
struct BsplineRecord;
struct BoundaryRecord;

// Ten samples at k/9: a closed curve is no arc; otherwise every circle through three consecutive
// samples must share the first one's centre within 1% of the length (at least 1e-8).
bool Kernel_CurveIsArc(const CurveRecord* curve, const BsplineRecord* bspline);
// The engine curve of a program arc (through its start, middle and end, in engine units).
bool Kernel_ArcToBCurve(const CurveRecord* curve, const BsplineRecord* bspline, int32_t* engineCurve);
// Stores the program curve of a solid edge (curveId's own edge, or edgeHandle with curveId 0): a
// straight edge with known ends as a line, an arc as an arc, otherwise the engine's line or
// B-spline in model units. False when the edge cannot be read or converted, or its B-spline has
// more control points or knots than a curve record holds.
bool Kernel_EdgeToCurve(int32_t curveId, int32_t edgeHandle);
// The largest distance from point of the boundary's curves, sampled at both ends of a line and in
// steps of 0.05 on other kinds; 0 for an empty boundary.
void Kernel_BoundaryReach(const BoundaryRecord* boundary, const double point[3], double* distance);
