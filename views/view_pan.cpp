// Pan between two window positions, toolbar pan and View Center.
#include "views/view_pan.h"

#include <cmath>

#include "core/records/view_record.h"
#include "input/locate_dialog.h"
#include "platform/win/win.h"
#include "views/view_caches.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_options.h"
#include "views/view_position.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"
#include "views/view_redraw.h"
#include "views/view_windows.h"
#include "views/xy_data.h"

namespace {

// Moves what a view shows while keeping its scale: model views get a new center, XY plots get
// explicit axis limits that are shifted or recentred. View_ToolbarPan turns a button into two
// positions for View_PanBetween, and View_Center asks for a target and hands it to View_CenterAt.
// Both of these workers read the view of slot 0, change the copy, write it back, carry the change
// to other windows under allViews, and redraw at the end. A model view's position is saved before
// its center changes, and its perspective caches are dropped before the record is written.
bool PanIsXyPlot(const ViewRecord& v) { return v.display_style >= VIEW_STYLE_XY_VS_ID; }
// The toolbar steps reach beyond the window (Alt: a whole width), so only finite positions are asked.
bool UsablePanPercent(double percent) { return std::isfinite(percent) && std::fabs(percent) <= 1e6; }

// Walks the slots from fromSlot to toSlot, both included, in either direction: (3, 1) visits 3, 2,
// 1. Because (0, 1) would run upwards through both slots, callers check the window count first.
// The visitor returns true to have its changed record written; false leaves the stored record
// alone.
template <typename Visit> void ForViews(int32_t fromSlot, int32_t toSlot, Visit visit)
{
    const int32_t step = fromSlot <= toSlot ? 1 : -1;
    for (int32_t slot = fromSlot; slot != toSlot + step; slot += step) {
        const HWND window = View_WindowOfSlot(slot);
        const int32_t viewId = View_IdOfSlot(slot);
        ViewRecord v;
        // Minimized windows are passed over, so their views keep their old position even under
        // allViews.
        if (window == 0 || viewId <= 0 || Win_IsIconic(window) || !View_ReadRecord(viewId, &v)) continue;
        if (visit(viewId, &v)) View_WriteRecord(viewId, &v);
    }
}

// The shift of an XY plot's ranges that moves the value under from to to (stored axis scale).
void ShiftXy(ViewRecord* v, const double from[2], const double to[2])
{
    double xf, yf, xt, yt;
    // Both positions are converted with the same drawn ranges, so the difference of the two values
    // is the exact shift in axis units.
    View_XyPercentToValue(0, v->xy_plot_ranges, from[0], from[1], &xf, &yf);
    View_XyPercentToValue(0, v->xy_plot_ranges, to[0], to[1], &xt, &yt);
    const int32_t type = v->item_label_mode[VIEW_ITEM_XY_AXES_STYLE];
    v->item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_MAX_MIN;
    v->item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_MAX_MIN;
    // With drawn limits 0 to 100, the value 50 under from and 60 under to, both limits move by
    // -10. The axis then runs from -10 to 90, which puts 50 where 60 was.
    v->xy_x_min = View_XyAxisValue(nullptr, type, v->xy_plot_ranges[4] - xt + xf, true);
    v->xy_x_max = View_XyAxisValue(nullptr, type, v->xy_plot_ranges[5] - xt + xf, true);
    v->xy_y_min = View_XyAxisValue(nullptr, type, v->xy_plot_ranges[6] - yt + yf, false);
    v->xy_y_max = View_XyAxisValue(nullptr, type, v->xy_plot_ranges[7] - yt + yf, false);
    View_XyCheckRanges(v->display_style, type, &v->xy_x_min, &v->xy_x_max, &v->xy_y_min, &v->xy_y_max);
}

// An XY plot centred on the value at a window position, its drawn spans kept.
void CenterXy(ViewRecord* v, double xPercent, double yPercent)
{
    double xp, yp;
    View_XyPercentToValue(0, v->xy_plot_ranges, xPercent, yPercent, &xp, &yp);
    const int32_t type = v->item_label_mode[VIEW_ITEM_XY_AXES_STYLE];
    // Half of the drawn span on each side keeps the scale: limits 20 to 60 centred on 50 become 30
    // to 70.
    const double hx = (static_cast<double>(v->xy_plot_ranges[5]) - v->xy_plot_ranges[4]) / 2.0;
    const double hy = (static_cast<double>(v->xy_plot_ranges[7]) - v->xy_plot_ranges[6]) / 2.0;
    v->item_label_mode[VIEW_ITEM_XY_X_RANGE] = XY_RANGE_MAX_MIN;
    v->item_label_mode[VIEW_ITEM_XY_Y_RANGE] = XY_RANGE_MAX_MIN;
    v->xy_x_min = View_XyAxisValue(nullptr, type, xp - hx, true);
    v->xy_x_max = View_XyAxisValue(nullptr, type, xp + hx, true);
    v->xy_y_min = View_XyAxisValue(nullptr, type, yp - hy, false);
    v->xy_y_max = View_XyAxisValue(nullptr, type, yp + hy, false);
    View_XyCheckRanges(v->display_style, type, &v->xy_x_min, &v->xy_x_max, &v->xy_y_min, &v->xy_y_max);
}

}  // namespace

bool View_PanBetween(const double from[2], const double to[2], bool snap, bool allViews)
{
    // Positions are checked before a record is read, so a NaN or an absurdly large value cannot
    // reach a stored center or range.
    if (!UsablePanPercent(from[0]) || !UsablePanPercent(from[1]) || !UsablePanPercent(to[0]) ||
        !UsablePanPercent(to[1]))
        return false;
    if (View_WindowCount() <= 0) return false;
    const HWND window = View_WindowOfSlot(0);
    const int32_t viewId = View_IdOfSlot(0);
    ViewRecord v;
    if (window == 0 || viewId <= 0 || !View_ReadRecord(viewId, &v)) return false;
    const int32_t last = View_WindowCount() - 1;
    if (PanIsXyPlot(v)) {
        ShiftXy(&v, from, to);
        View_WriteRecord(viewId, &v);
        // The walk stops at slot 1 because slot 0 is already written; visiting it again would
        // shift the active plot twice.
        if (allViews && last >= 1)
            ForViews(last, 1, [&](int32_t, ViewRecord* o) {
                if (!PanIsXyPlot(*o)) return false;
                ShiftXy(o, from, to);
                return true;
            });
        View_Redraw(viewId, allViews, false);
        return true;
    }
    // Has to come before the center changes, so that the position saved is the one being left.
    View_SavePosition(&v);
    int32_t fx, fy, tx, ty;
    View_PercentToClient(window, from[0], from[1], &fx, &fy);
    View_PercentToClient(window, to[0], to[1], &tx, &ty);
    // The draw state serves only to convert the two pixels; it is released right away.
    ViewRecord copy = v;
    ViewDrawState ds;
    // Drawing gets its own copy of the record, so nothing it changes there ends up in v. If the
    // draw state cannot be set up, the center stays as it is and the function still redraws and
    // returns true.
    if (View_BeginDraw(window, &ds, &copy, false) >= 0) {
        double a[3], b[3];
        int32_t picked = 0;
        View_ScreenToModel3D(&ds, snap, fx, fy, 0, &a[0], &a[1], &a[2], &picked);
        View_ScreenToModel3D(&ds, snap, tx, ty, 0, &b[0], &b[1], &b[2], &picked);
        View_EndDraw(window, &ds);
        // The center moves against the drag. If from lies over model x 2 and to over x 5, the
        // center's x drops by 3, and the point at 2 appears where 5 was.
        for (int32_t k = 0; k < 3; k++) v.center[k] += a[k] - b[k];
    }
    View_DropPerspectiveCaches(&v, viewId);
    View_WriteRecord(viewId, &v);
    // The other model views receive the finished center itself, not the shift, so they all end up
    // looking at the same point.
    if (allViews && last >= 1)
        ForViews(last, 1, [&](int32_t otherId, ViewRecord* o) {
            if (PanIsXyPlot(*o)) return false;
            View_SavePosition(o);
            for (int32_t k = 0; k < 3; k++) o->center[k] = v.center[k];
            View_DropPerspectiveCaches(o, otherId);
            return true;
        });
    View_Redraw(viewId, allViews, false);
    return true;
}

void View_ToolbarPan(int32_t command, int32_t modifier)
{
    static const double kStep[4] = {10.0, 25.0, 50.0, 100.0};
    // A modifier outside 0 to 3 gives a step of 0, which makes both positions the same.
    const double step = modifier >= 0 && modifier <= 3 ? kStep[modifier] : 0.0;
    const double from[2] = {50.0, 50.0};
    double to[2] = {50.0, 50.0};
    // The picture follows the button: left with no modifier moves what is at 50 to 40. Vertical
    // percentages grow downwards, so up subtracts.
    switch (command - VIEW_CMD_TOOLBAR_PAN_LEFT) {
    case 0: to[0] -= step; break;
    case 1: to[0] += step; break;
    case 2: to[1] -= step; break;
    case 3: to[1] += step; break;
    default: return;
    }
    View_PanBetween(from, to, false, false);
}

void View_CenterAt(const double point[3], double xPercent, double yPercent, bool allViews)
{
    if (View_WindowCount() <= 0) return;
    const int32_t viewId = View_IdOfSlot(0);
    ViewRecord v;
    if (viewId <= 0 || !View_ReadRecord(viewId, &v)) return;
    const bool xy = PanIsXyPlot(v);
    // The kind of the active view decides which views take part: for an XY plot the model views
    // are refused, and the other way round. point is used for model views alone, the two
    // percentages for plots alone.
    const auto apply = [&](int32_t id, ViewRecord* r) {
        if (PanIsXyPlot(*r) != xy) return false;
        if (xy) {
            CenterXy(r, xPercent, yPercent);
        } else {
            View_SavePosition(r);
            for (int32_t k = 0; k < 3; k++) r->center[k] = point[k];
            View_DropPerspectiveCaches(r, id);
        }
        return true;
    };
    if (apply(viewId, &v)) View_WriteRecord(viewId, &v);
    if (allViews && View_WindowCount() > 1) ForViews(0, View_WindowCount() - 1, apply);
    View_Redraw(viewId, allViews, false);
}

void View_Center(HWND parent)
{
    if (View_WindowCount() <= 0 || View_WindowOfSlot(0) == 0) return;
    ViewRecord v;
    const int32_t viewId = View_IdOfSlot(0);
    if (viewId <= 0 || !View_ReadRecord(viewId, &v)) return;
    double p[3] = {v.center[0], v.center[1], v.center[2]};
    // For a plot the proposed position is the middle of the box held in the first four range
    // values; edges at 10 and 90 give 50. A model view proposes its present center instead.
    double xp = (static_cast<double>(v.xy_plot_ranges[0]) + v.xy_plot_ranges[2]) / 2.0;
    double yp = (static_cast<double>(v.xy_plot_ranges[1]) + v.xy_plot_ranges[3]) / 2.0;
    if (PanIsXyPlot(v)) {
        if (!View_SelectPositionDialog(parent, &xp, &yp, VIEW_STR_XY_CENTER_SUFFIX)) return;
    } else if (!Dlg_Locate(parent, 0, VIEW_STR_CENTER_SUFFIX, &p[0], &p[1], &p[2], nullptr)) {
        return;
    }
    View_CenterAt(p, xp, yp, View_AllViews());
}
