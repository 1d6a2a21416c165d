// Script functions that build geometry: points and lines, arcs and circles. Owns the shared
// creators the families store through (a failed store leaves none of its points behind) and the
// install function that hands the families' handlers to the signature table.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/basic/basic.h"

// Installs the handlers of the geometry-building families.
void Api_InstallGeom();

// A line between two locations: two new points and a kind-0 curve, announced. 0 when the
// locations coincide (message 10382) or a store fails; nothing is left behind on failure.
int32_t Api_CreateLineBetween(int32_t colour, int32_t layer, const double p[3], const double q[3]);
// An arc by centre, start, a point on it and end: four new points and a kind-1 curve. 0 when two
// of the locations coincide (message 10391 with announce) or a store fails, leaving nothing behind.
int32_t Api_CreateArc(int32_t colour, int32_t layer, const double centre[3], const double start[3], const double on[3],
                      const double end[3], bool announce);

// The three (or more) doubles a script passed by reference.
inline const double* Geom_Loc(const BasArg& a) { return static_cast<const double*>(a.ptr); }
// Shared helpers of the geometry families: small vector steps on three doubles.
void Geom_Sub(const double a[3], const double b[3], double out[3]);
double Geom_Len(const double v[3]);
double Geom_Dist(const double a[3], const double b[3]);
void Geom_Cross(const double a[3], const double b[3], double out[3]);
void Geom_Normalize(double v[3]);  // unit length; a vector up to 1e-15 long stays as it is
// The centre of the circle through a, b and c from the bisectors of the chords a-b and b-c in
// their plane; false when the bisectors do not meet.
bool Geom_BisectorCentre(const double a[3], const double b[3], const double c[3], double out[3]);
void Geom_Project(const double in[3], double out[3]);  // onto the workplane along its normal
const double* Geom_WorkplaneNormal();
const double* Geom_WorkplaneXAxis();
bool Geom_Finite(const double* v, int32_t n);  // no NaN or infinity among n values
void Geom_Rotate(const double point[3], const double base[3], const double axis[3], double degrees, double out[3]);
// Stores points at the locations under the next free IDs; on a failed store the points already
// stored are removed and false is returned.
bool Geom_StorePoints(int32_t count, const double (*loc)[3], int32_t* ids);
void Geom_RemovePoints(int32_t count, const int32_t* ids);
bool Geom_ReadPoint(int32_t id, double out[3]);
// The members of a script list in ascending order.
std::vector<int32_t> Geom_ListMembers(int32_t list);
// A circle about the centre from the start, its plane and sense fixed by a third location: five
// new points and a kind-2 curve. 0 when the locations do not fix a circle (message 10391 with
// announce) or a store fails, leaving nothing behind.
int32_t Api_CreateCircle(int32_t colour, int32_t layer, const double centre[3], const double start[3],
                         const double third[3], bool announce);
// Stores the centre, the start and the three quarter points and the circle on them, no checks.
int32_t Api_StoreCircle(int32_t colour, int32_t layer, const double (*loc)[3], bool announce);
// A cubic spline on four control points: four new points and a kind-3 curve; 0 when a store
// fails, leaving nothing behind.
int32_t Api_CreateCubicSpline(int32_t colour, int32_t layer, const double (*ctrl)[3], bool announce);
// Closes the script's spline input list: called when a script run ends.
void Api_GeomRunEnded();
// Projects a curve onto a solid through the solid's engine, along the face normals or along the
// direction; -1 when the engine made the projection, else 0.
int32_t Api_ProjectCurveOntoSolid(int32_t curveId, int32_t solidId, const double direction[3], bool alongNormal,
                                  uint8_t flag);
