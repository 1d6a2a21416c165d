// Curve offsets and intersections: a curve moved sideways in its own plane (the moved points
// stored as new points that belong to the caller), the meeting points of two curves, and the
// meeting point of a curve with a solid face through the current solid engine.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"

// The unit normal of the current workplane, the offset plane of a non-planar cubic spline;
// without a source installed it is the global Z axis.
void Curve_SetWorkplaneNormalSource(void (*source)(double normal[3]));

bool Curve_Offset(CurveRecord* c, BsplineRecord* b, const double side[3], double distance);
bool Curve_OffsetPoints(int32_t kind, const double side[3], double distance, const CurveRecord* c, double (*pos)[3]);
bool Curve_OffsetBSpline(const CurveRecord* c, const BsplineRecord* in, BsplineRecord* out, const double side[3],
                         double distance);

bool Curve_IntersectCurves(int32_t first, int32_t second, const double reference[3], double r1[3], double r2[3]);
bool Curve_IntersectRecords(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                            const BsplineRecord* b2, const double reference[3], double r1[3], double r2[3]);
bool Curve_IntersectByKind(const CurveRecord* c1, const CurveRecord* c2, const BsplineRecord* b1,
                           const BsplineRecord* b2, const double (*pos1)[3], const double (*pos2)[3],
                           const double reference[3], double r1[3], double r2[3]);
bool Curve_IntersectMarch(const CurveRecord* c1, const BsplineRecord* b1, const CurveRecord* c2,
                          const BsplineRecord* b2, const double reference[3], double r1[3], double r2[3]);
bool Surf_IntersectCurve(int32_t surfaceId, int32_t curveId, const double reference[3], double out[3]);
