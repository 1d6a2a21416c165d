// Beam diagrams of the OpenGL views: bands along the line elements whose width follows the output
// value at each end, as triangles of the shared triangle list.
#pragma once
#include <cstdint>

struct ViewDrawState;

// The view's output range from the contour vector of outputSet (into its level values); unless
// frame, also the band triangles of every visible Line2 element from its end values (display table
// of the view): same-sign ends give two triangles, opposite signs two meeting at the zero point, two
// zero ends none; a Line3 is counted but gets no band. False when the element list or the tables
// cannot be made.
bool Gl_BuildBeamDiagrams(ViewDrawState* ds, bool frame, int32_t outputSet);
