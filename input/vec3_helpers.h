// Three-component vector helpers over plain double[3] arrays that the plane, vector and workplane
// dialogs share: copy, cross product and normalising in place.
#pragma once
#include "core/util/vec_math.h"

inline void Vec3_Copy(double d[3], const double s[3]) { d[0] = s[0], d[1] = s[1], d[2] = s[2]; }
inline void Vec3_Cross(const double a[3], const double b[3], double out[3])
{
    Vec_Cross(a, b, &out[0], &out[1], &out[2]);
}
inline void Vec3_Unit(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }
