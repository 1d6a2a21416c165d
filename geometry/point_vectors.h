// The three-vector helpers (Pt_) several geometry files share: difference, cross product, length,
// distance, normalising and rotation of points held as double[3], over the core vector routines.
#pragma once

#include "core/util/vec_math.h"

inline void Pt_Sub(const double a[3], const double b[3], double out[3])
{
    for (int i = 0; i < 3; i++) out[i] = a[i] - b[i];
}
inline void Pt_Cross(const double a[3], const double b[3], double out[3])
{
    Vec_Cross(a, b, &out[0], &out[1], &out[2]);
}
inline double Pt_Length(const double v[3]) { return Vec_Length(v[0], v[1], v[2]); }
inline double Pt_Dist(const double a[3], const double b[3])
{
    return Vec_Length(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}
inline void Pt_Unit(double v[3]) { Vec_Normalize(&v[0], &v[1], &v[2], true); }
// Scales v to unit length; false (v unchanged) when its length is zero or not a number.
inline bool Pt_MakeUnit(double v[3])
{
    const double l = Vec_Length(v[0], v[1], v[2]);
    if (!(l > 0)) return false;
    for (int k = 0; k < 3; k++) v[k] /= l;
    return true;
}
inline void Pt_Rotate(double angle, const double base[3], const double axis[3], const double p[3], double out[3])
{
    Vec_RotateAboutAxis(angle, base, axis, p, &out[0], &out[1], &out[2]);
}
