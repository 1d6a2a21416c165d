// Topology lists of curves, surfaces and volumes (program records and solid entities alike), curve
// end points, the end-to-end join test, in-place curve reversal and the hand-over of a B-spline to
// the approximation library. List arrays carry an engine flag: 0 a heap block, otherwise the index
// plus 1 of the engine whose memory it is; the free operations return it to that engine.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"
#include "core/records/nlib_bspline_record.h"
#include "core/records/surface_record.h"

bool Surf_GetCurves(int32_t surfaceId, int32_t* engineFlag, int32_t* count, int32_t** list);
void Surf_FreeCurves(int32_t engineFlag, int32_t* list);
bool Surf_GetOrientedCurves(int32_t surfaceId, int32_t* engineFlag, int32_t* loops, int32_t* count, int32_t** list);
bool Surf_BoundaryPointList(int32_t surfaceId, int32_t* engineFlag, int32_t* count, int32_t** list);
bool Surf_GetPoints(int32_t surfaceId, bool centres, int32_t* engineFlag, int32_t* count, int32_t** list);
void Surf_FreePoints(int32_t engineFlag, int32_t* list);
bool Curve_GetPoints(int32_t curveId, bool centres, int32_t* engineFlag, int32_t* count, int32_t** list);
void Curve_FreePoints(int32_t engineFlag, int32_t* list);
int32_t Curve_EndPointsOfRecord(const CurveRecord* curve, const BsplineRecord* bspline, bool start);
bool Curve_EndPoints(int32_t curveId, int32_t* start, int32_t* end);
bool Vol_GetSurfaces(int32_t id, int32_t* engineFlag, int32_t* count, int32_t** list);
void Vol_FreeSurfaces(int32_t engineFlag, int32_t* list);
bool Vol_GetCurves(int32_t id, int32_t* engineFlag, int32_t* count, int32_t** list);
void Vol_FreeCurves(int32_t engineFlag, int32_t* list);
bool Curve_JoinEnds(const CurveRecord* a, const CurveRecord* b, bool* aAtStart, bool* bAtEnd, int32_t surfaceId,
                    const SurfaceRecord* surface, int32_t curveA, int32_t curveB, bool closedAllowed, bool* closed);
bool Curve_Reverse(CurveRecord* curve, BsplineRecord* bspline);
bool Curve_ToLibraryCurve(const BsplineRecord* bspline, NlibBsplineRecord* out);
