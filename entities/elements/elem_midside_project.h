// Moving a new midside node onto the curve or surface it lies on, with the optional limit on how
// far that may bend its edge; shared by element order conversion and the solid meshers.
#pragma once
#include <cstdint>

// Moves point p (the midside node of the edge from a to b) to q; with limit, where the edge would
// then turn by more than limitAngle degrees from its chord at either end, only so far along p-q
// that it turns by exactly limitAngle at its more bent end (p stays when q is within 1e-8 of it or
// when no such point exists).
void Elem_LimitMidsideMove(const double a[3], const double b[3], double p[3], const double q[3], bool limit,
                           double limitAngle);

// Moves point p (between edge ends a and b) onto curve (type 4) or surface (type 5) geometryId as
// Elem_LimitMidsideMove does; p stays for any other type or where the geometry cannot be read or
// projected on.
void Elem_ProjectMidsideNode(const double a[3], const double b[3], double p[3], int32_t geometryType,
                             int32_t geometryId, bool limit, double limitAngle);
