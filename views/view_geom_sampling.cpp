/*
 * Turns curves into the points and chords a view draws. Arc setup is forwarded with the view's
 * chord angle, or 0 without a view; splines are sampled in the plane first, then mapped to window
 * pixels.
 */
#include "views/view_geom_sampling.h"

#include <vector>

#include "geometry/curve_eval.h"
#include "geometry/spline_math.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"

void Curve_ArcSetup(const ViewDrawState* view, int32_t kind, const double (*pos)[3], int32_t* segments,
                    double* angleRad, double* radius, double axes[3][3])
{
    Curve_ArcSetupForChords(view != nullptr ? view->segmentAngle : 0.0, kind, pos, segments, angleRad, radius, axes);
}

void Spline_SamplePolyline(const BsplineRecord* b, int32_t m, ViewDrawState* view, const double (*ctrl)[3])
{
    // The point buffer holds pointBufferSize pairs of window coordinates.
    if (view == nullptr || view->pointBuffer == nullptr || m < 1 || m > view->pointBufferSize) return;
    std::vector<double> xy(2 * static_cast<size_t>(m));
    // The vector is one flat run of x, y pairs, so it can pass as m rows of two. A failed sampling
    // leaves the point buffer untouched.
    double(*plane)[2] = reinterpret_cast<double(*)[2]>(xy.data());
    if (!Spline_SamplePlane(b, m, ctrl, plane)) return;
    for (int32_t i = 0; i < m; i++)
        View_ModelToScreen(view, plane[i][0], plane[i][1], &view->pointBuffer[2 * i], &view->pointBuffer[2 * i + 1]);
}
