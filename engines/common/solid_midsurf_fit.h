// Recognition of cylinders and cones among faces of any surface type: circles fitted through rows
// of three surface points at ten stations along one parameter direction must line up on one axis
// with equal (cylinder) or steadily growing (cone) radii. Kernel units and the kit's parameters.
#pragma once
#include <cstdint>
#include <functional>

// A point of a surface at (u, v); false when it cannot be evaluated.
typedef std::function<bool(double u, double v, double xyz[3])> SolidMidSampler;

// The circle through three points: its centre and the mean distance of the points from it.
// False for collinear or coincident points.
bool SolidMid_CircleOf(const double a[3], const double b[3], const double c[3], double centre[3], double* radius);

// box: u low, u high, v low, v high. A cylinder: a point on its axis, the unit axis, the radius.
bool SolidMid_FitCylinder(const SolidMidSampler& eval, const double box[4], double point[3], double dir[3],
                          double* radius);
// A cone: the point on the axis at the wide end, the unit axis pointing the way the radius grows,
// the radius there and the half-angle (radians).
bool SolidMid_FitCone(const SolidMidSampler& eval, const double box[4], double point[3], double dir[3], double* radius,
                      double* halfAngle);

// The same over a face's surface and parameter box.
bool Ps_FitCylinderToFace(int32_t face, double point[3], double dir[3], double* radius);
bool Ps_FitConeToFace(int32_t face, double point[3], double dir[3], double* radius, double* halfAngle);
