// Magnify, zoom box, toolbar zoom and UnZoom on model views and XY plots.
#include "views/view_zoom.h"

#include <algorithm>
#include <cmath>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/msg/message_output.h"
#include "core/record_address.h"
#include "core/records/view_record.h"
#include "core/util/vec_math.h"
#include "platform/win/win.h"
#include "views/view_autoscale.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_options.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

// Each command reads the record of the active view from slot 0, changes that copy, writes it back
// and asks for a redraw, so an early return leaves the database as it was. Model views change
// centre and scale, while XY plots get new axis limits worked out from xy_plot_ranges, whose first
// four entries are the plot frame in percent of the window and whose last four are the axis limits
// as drawn. With allViews the same change goes through ForOtherZoomViews to the other windows. The
// position saved before a model zoom is what View_UnZoom later swaps back.
bool ZoomIsXyPlot(const ViewRecord& v) { return v.display_style >= VIEW_STYLE_XY_VS_ID; }
int32_t PlotType(const ViewRecord& v) { return v.item_label_mode[VIEW_ITEM_XY_AXES_STYLE]; }

// Both callers store explicit limits in the record first; this mode makes the plot use them in
// place of an automatic range.
void SetMaxMin(ViewRecord* v)
{
    v->item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_MAX_MIN;
    v->item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_MAX_MIN;
}

// Calls visit(viewId, record) for every other open, non-minimised window's view (last slot down
// to 1) and stores the record when visit returns true.
template <typename Visit> void ForOtherZoomViews(Visit visit)
{
    // Slot 0 is left out because callers change and write the active view themselves. With one
    // window open the loop starts at 0 and does not run.
    for (int32_t slot = View_WindowCount() - 1; slot >= 1; slot--) {
        const HWND window = View_WindowOfSlot(slot);
        const int32_t viewId = View_IdOfSlot(slot);
        ViewRecord v;
        if (window == 0 || viewId <= 0 || Win_IsIconic(window) || !View_ReadRecord(viewId, &v)) continue;
        if (visit(viewId, &v)) View_WriteRecord(viewId, &v);
    }
}

// On false the outputs may be partly filled, so callers return without using them.
bool ReadActiveForZoom(int32_t* viewId, ViewRecord* v)
{
    if (View_WindowCount() <= 0) return false;
    *viewId = View_IdOfSlot(0);
    return *viewId > 0 && View_ReadRecord(*viewId, v);
}

// Both ends count as valid, so a corner exactly on the window edge is accepted.
bool UsableZoomPercent(double percent) { return std::isfinite(percent) && percent >= 0.0 && percent <= 100.0; }

// The XY ranges of a zoom rectangle: in, the values at its corners; out, the values that put the
// plot's present frame into the rectangle.
void ZoomXy(ViewRecord* v, const double c[4], bool zoomIn)
{
    const int32_t type = PlotType(*v);
    double x1, y1, x2, y2;
    if (zoomIn) {
        // The corners may come in any order; min and max below sort the values so that the limits
        // never end up reversed.
        View_XyPercentToValue(type, v->xy_plot_ranges, c[0], c[1], &x1, &y1);
        View_XyPercentToValue(type, v->xy_plot_ranges, c[2], c[3], &x2, &y2);
        v->xy_x_min = std::min(x1, x2);
        v->xy_x_max = std::max(x1, x2);
        v->xy_y_min = std::min(y1, y2);
        v->xy_y_max = std::max(y1, y2);
    } else {
        // Zoom out pretends that the rectangle is the plot frame with the present limits, then
        // asks which values fall on the real frame's corners. On a linear axis with frame 10 to 90
        // percent, limits 0 to 10 and rectangle 30 to 70, one percent is 0.25 units, so the new
        // limits are -5 and 15.
        const float frame[8] = {static_cast<float>(std::min(c[0], c[2])),
                                static_cast<float>(std::min(c[1], c[3])),
                                static_cast<float>(std::max(c[0], c[2])),
                                static_cast<float>(std::max(c[1], c[3])),
                                v->xy_plot_ranges[4],
                                v->xy_plot_ranges[5],
                                v->xy_plot_ranges[6],
                                v->xy_plot_ranges[7]};
        // Percent runs downward from the top of the window, so the upper frame corner gives the Y
        // maximum and the lower one the minimum.
        View_XyPercentToValue(type, frame, v->xy_plot_ranges[0], v->xy_plot_ranges[1], &v->xy_x_min, &v->xy_y_max);
        View_XyPercentToValue(type, frame, v->xy_plot_ranges[2], v->xy_plot_ranges[3], &v->xy_x_max, &v->xy_y_min);
    }
    SetMaxMin(v);
    View_XyCheckRanges(v->display_style, type, &v->xy_x_min, &v->xy_x_max, &v->xy_y_min, &v->xy_y_max);
}

}  // namespace

void View_ScaleXyRanges(ViewRecord* v, double r)
{
    // Scaling works on the drawn axis limits, and View_XyAxisValue converts the results
    // afterwards. With limits 0 to 10 and r 0.5 the centre is 5 and the drawn limits become 2.5
    // and 7.5; r above 1 widens the range.
    const int32_t type = PlotType(*v);
    const double xc = (static_cast<double>(v->xy_plot_ranges[4]) + v->xy_plot_ranges[5]) / 2.0;
    const double yc = (static_cast<double>(v->xy_plot_ranges[6]) + v->xy_plot_ranges[7]) / 2.0;
    v->xy_x_min = View_XyAxisValue(nullptr, type, xc + (v->xy_plot_ranges[4] - xc) * r, true);
    v->xy_x_max = View_XyAxisValue(nullptr, type, xc + (v->xy_plot_ranges[5] - xc) * r, true);
    v->xy_y_min = View_XyAxisValue(nullptr, type, yc + (v->xy_plot_ranges[6] - yc) * r, false);
    v->xy_y_max = View_XyAxisValue(nullptr, type, yc + (v->xy_plot_ranges[7] - yc) * r, false);
    SetMaxMin(v);
    View_XyCheckRanges(v->display_style, type, &v->xy_x_min, &v->xy_x_max, &v->xy_y_min, &v->xy_y_max);
}

void View_MagnifyApply(double magnification, bool allViews, bool savePosition)
{
    int32_t viewId;
    ViewRecord v;
    if (!ReadActiveForZoom(&viewId, &v)) return;
    View_SetAllViews(allViews);
    // savePosition concerns the active view alone; the other views save theirs in the visitor
    // below.
    if (savePosition) View_SavePosition(&v);
    v.scale = magnification;
    View_WriteRecord(viewId, &v);
    if (allViews)
        ForOtherZoomViews([&](int32_t, ViewRecord* o) {
            View_SavePosition(o);
            o->scale = magnification;
            return true;
        });
    View_Redraw(viewId, allViews, false);
}

void View_MagnifyXyPlot(double factor, bool allViews)
{
    int32_t viewId;
    ViewRecord v;
    // An active model view ends the command here, even if allViews is set and XY plots are open in
    // other windows.
    if (!ReadActiveForZoom(&viewId, &v) || !ZoomIsXyPlot(v)) return;
    const auto apply = [factor](ViewRecord* r) {
        // Zero is a request for automatic ranges, not a scale: as a factor it would collapse both
        // limits onto the centre.
        if (factor == 0.0) {
            r->item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_AUTO_GROUP;
            r->item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_AUTO_GROUP;
        } else {
            View_ScaleXyRanges(r, factor);
        }
    };
    apply(&v);
    View_WriteRecord(viewId, &v);
    if (allViews)
        ForOtherZoomViews([&](int32_t, ViewRecord* o) {
            if (!ZoomIsXyPlot(*o)) return false;
            apply(o);
            return true;
        });
    View_Redraw(viewId, allViews, false);
}

bool View_ZoomApply(const double c[4], bool zoomIn, bool allViews)
{
    for (int32_t i = 0; i < 4; i++)
        if (!UsableZoomPercent(c[i])) return false;
    int32_t viewId;
    ViewRecord v;
    if (!ReadActiveForZoom(&viewId, &v)) return false;
    const HWND window = View_WindowOfSlot(0);
    int32_t x1, y1, x2, y2;
    // The area test is made in pixels because two slightly different percentages can land on the
    // same pixel.
    View_PercentToClient(window, c[0], c[1], &x1, &y1);
    View_PercentToClient(window, c[2], c[3], &x2, &y2);
    // A rectangle of no width or height in pixels gives no zoom (and would divide by zero).
    if (x1 == x2 || y1 == y2) {
        Msg_Print(MSGF_ERROR | MSGF_BOX, VIEW_MSG_INVALID_AREA);
        return false;
    }
    // XY plots return from this branch before View_SavePosition, so their zoom cannot be taken
    // back with the saved position.
    if (ZoomIsXyPlot(v)) {
        ZoomXy(&v, c, zoomIn);
        View_WriteRecord(viewId, &v);
        if (allViews)
            ForOtherZoomViews([&](int32_t, ViewRecord* o) {
                if (!ZoomIsXyPlot(*o)) return false;
                ZoomXy(o, c, zoomIn);
                return true;
            });
        View_Redraw(viewId, allViews, false);
        return true;
    }
    View_SavePosition(&v);
    // The draw state serves only to convert the middle pixel; it is released right away.
    ViewRecord copy = v;
    ViewDrawState ds;
    // p starts at the present centre, so if the block below is not entered, the zoom changes the
    // scale and leaves the centre where it is.
    double p[3] = {v.center[0], v.center[1], v.center[2]};
    if (View_BeginDraw(window, &ds, &copy, false) >= 0) {
        double q[3];
        int32_t picked = 0;
        View_ScreenToModel3D(&ds, false, (x1 + x2) / 2, (y1 + y2) / 2, 0, &q[0], &q[1], &q[2], &picked);
        // The picked point is moved along the viewing direction onto the plane through the old
        // centre, so zooming in shifts the centre across the screen but not in depth.
        const double* dir = ds.matrix + 6;
        if (!Vec_IntersectLinePlane(q, dir, v.center, dir, &p[0], &p[1], &p[2]))
            for (int32_t k = 0; k < 3; k++) p[k] = q[k];
        View_EndDraw(window, &ds);
    }
    const double dx = std::fabs(c[2] - c[0]), dy = std::fabs(c[3] - c[1]);
    if (zoomIn) {
        // The larger side decides, so the whole rectangle stays visible: 50 by 25 percent doubles
        // the scale. The pixel test above ensures that the divisor is not zero.
        v.scale = v.scale * 100.0 / std::max(dx, dy);
        for (int32_t k = 0; k < 3; k++) v.center[k] = p[k];
    } else {
        // Here the smaller side decides, so that the present picture fits inside the rectangle: 50
        // by 25 percent gives a quarter of the scale.
        const double m = v.scale * std::min(dx, dy) / 100.0;
        const double ratio = v.scale != 0.0 ? m / v.scale : 0.0;
        for (int32_t k = 0; k < 3; k++) v.center[k] = v.center[k] + (v.center[k] - p[k]) * ratio;
        v.scale = m;
    }
    View_DropPerspectiveCaches(&v, viewId);
    View_WriteRecord(viewId, &v);
    if (allViews)
        ForOtherZoomViews([&](int32_t otherId, ViewRecord* o) {
            // Other model views take the active view's finished centre and scale instead of
            // applying the rectangle to their own position.
            if (ZoomIsXyPlot(*o)) return false;
            View_SavePosition(o);
            for (int32_t k = 0; k < 3; k++) o->center[k] = v.center[k];
            o->scale = v.scale;
            View_DropPerspectiveCaches(o, otherId);
            return true;
        });
    View_Redraw(viewId, allViews, false);
    return true;
}

void View_ToolbarZoom(int32_t command, int32_t modifier)
{
    if (modifier == 3) {
        // The All Views setting is cleared just for the autoscale and then put back, so the user's
        // choice survives.
        const bool all = View_AllViews();
        View_SetAllViews(false);
        View_Autoscale(false);
        View_SetAllViews(all);
        return;
    }
    int32_t viewId;
    ViewRecord v;
    if (!ReadActiveForZoom(&viewId, &v)) return;
    if (modifier < 0 || modifier > 2) return;
    const bool in = command == VIEW_CMD_TOOLBAR_ZOOM_IN;
    static const double kIn[3] = {1.1, 1.5, 2.0};
    // These are the reciprocals of kIn, so one step in and one step out with the same modifier
    // cancel.
    static const double kOut[3] = {0.9090909090909091, 0.6666666666666666, 0.5};
    if (ZoomIsXyPlot(v)) {
        // The tables are swapped for plots because a smaller range looks larger: zooming in with
        // modifier 2 halves the range, while a model view doubles its scale.
        View_ScaleXyRanges(&v, in ? kOut[modifier] : kIn[modifier]);
    } else {
        View_SavePosition(&v);
        // A zero scale would stay zero under multiplication, so it restarts from 1.
        if (std::fabs(v.scale) < 1e-15) v.scale = 1.0;
        v.scale *= in ? kIn[modifier] : kOut[modifier];
    }
    View_WriteRecord(viewId, &v);
    View_Redraw(viewId, false, false);
}

void View_UnZoom(bool allViews)
{
    if (View_WindowCount() <= 0) return;
    const int32_t viewId = View_IdOfSlot(0);
    if (viewId <= 0) return;
    // Swapping instead of copying keeps the position being left, so a second UnZoom returns to it.
    const auto swap = [](ViewRecord* r) {
        for (int32_t k = 0; k < 3; k++) std::swap(r->center[k], r->saved_center[k]);
        std::swap(r->scale, r->saved_scale);
    };
    ViewRecord v;
    if (View_ReadRecord(viewId, &v) && !ZoomIsXyPlot(v)) {
        swap(&v);
        View_WriteRecord(viewId, &v);
    }
    if (allViews)
        ForOtherZoomViews([&](int32_t, ViewRecord* o) {
            swap(o);
            return true;
        });
    View_Redraw(viewId, allViews, false);
}
