// Curves sampled for drawing in a view: the chords of arcs and circles at the view's chord angle,
// and B-spline points mapped into the view's point buffer. The geometry they evaluate is the
// model's (geometry/curve_eval.h, geometry/spline_math.h); the view supplies the angle and mapping.
#pragma once
#include <cstdint>

struct BsplineRecord;
struct ViewDrawState;

// Curve_ArcSetupForChords at the view's chord angle (one chord without a view).
void Curve_ArcSetup(const ViewDrawState* view, int32_t kind, const double (*pos)[3], int32_t* segments,
                    double* angleRad, double* radius, double axes[3][3]);
// Window pixel points 0 .. m - 1 into the view's point buffer (view-plane X and Y of the positions).
void Spline_SamplePolyline(const BsplineRecord* b, int32_t m, ViewDrawState* view, const double (*ctrl)[3]);
