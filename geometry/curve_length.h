// Curve lengths, points and parameters at distances and length fractions, and the mesh divisions
// of a curve: the element count, bias and spacing that the mesh settings on a curve (or the
// model's default sizes) give to the nodes along it.
#pragma once
#include <cstdint>

#include "core/records/curve_record.h"

struct CurveMeshSegmentsRecord;

double Curve_Length(const CurveRecord* c, const BsplineRecord* b, bool quick);
double Curve_LengthBetween(const CurveRecord* c, const BsplineRecord* b, double t1, double t2);
double Curve_ParamAtDistance(const CurveRecord* c, const BsplineRecord* b, bool fromStart, double distance);
void Curve_ParamAtLengthStep(const CurveRecord* c, const BsplineRecord* b, int32_t pieces, double* params);
bool Curve_PointAtFraction(const CurveRecord* c, const BsplineRecord* b, double fraction, double out[3]);
// direction 1: length fractions to parameters; 0: parameters to length fractions (in place).
void Curve_EvenParams(int32_t direction, const CurveRecord* c, const BsplineRecord* b, int32_t count, double* values);
double Curve_NearestEvenParam(const CurveRecord* c, const BsplineRecord* b, const double location[3]);
double Curve_BiasedParam(int32_t i, int32_t n, double bias, int32_t centre, int32_t kind, const double* explicitParams);
bool Curve_MeshDivisions(int32_t curveId, const CurveRecord* c, const BsplineRecord* b, bool onlyWhenSet, int32_t* n,
                         double* bias, int32_t* centre, int32_t* kind, double** params);
void Curve_FreeDivisions(double** params);
int32_t Curve_DivisionCount(int32_t curveId, bool countCustom);
// The number of intervals of a custom spacing record: its last interval ends at exactly 1.0, the
// ends increase, every interval has at least one element and a positive bias. 0 when it is
// damaged, so no reader sums counts past where the list should have ended.
int32_t Curve_CustomSegmentCount(const CurveMeshSegmentsRecord* rec);
bool Curve_DivisionPoint(const CurveRecord* c, const BsplineRecord* b, int32_t i, int32_t n, double bias,
                         int32_t centre, int32_t kind, const double* explicitParams, double out[3]);
