// XY plot data: gathering the curves of an XY view into point tables, and the axis arithmetic.
#include "views/xy_data.h"

#include <cmath>
#include <cstring>

#include "core/db/db.h"
#include "core/entity_types.h"
#include "core/lists/id_list.h"
#include "core/model_header.h"
#include "core/record_address.h"
#include "core/records/function_record.h"
#include "core/records/group_record.h"
#include "core/records/node_record.h"
#include "core/records/output_record.h"
#include "core/records/view_record.h"
#include "core/util/csys_transform.h"
#include "core/group_codes.h"
#include "entities/elements/elem_check.h"
#include "results/output_store.h"
#include "views/view_draw.h"
#include "views/view_draw_state.h"
#include "views/view_projection.h"
#include "views/view_record_ops.h"

namespace {

// The abort poll looks at the message queue; once every few candidates is enough to stay responsive.
constexpr int32_t XY_DATA_POLL_EVERY = 64;
// Values at or beyond this size are the store's markers of an undefined value.
constexpr float XY_UNDEFINED_VALUE = 9.98e30f;
// Ceiling for output set IDs. It stands in when the view names no last set, and it caps the X
// range of ID and set plots in View_XyCheckRanges.
constexpr int32_t XY_LAST_SET = 99999999;

int32_t XyDataPlotTypeOf(const ViewDrawState* ds) { return ds->view->item_label_mode[VIEW_ITEM_XY_AXES_STYLE]; }

// A user bound as an entity ID, kept where ID arithmetic cannot overflow.
int32_t BoundToId(double v)
{
    // The comparison is negated so that NaN lands here too; casting NaN or an oversized double to
    // int32_t would be undefined. The limits leave room for the small offsets callers apply:
    // -1000000000 - 2 and 1000000000 + 1 both fit.
    if (!(v > -1e9)) return -1000000000;
    if (v > 1e9) return 1000000000;
    return static_cast<int32_t>(std::trunc(v));
}

int32_t RoundClamp16(double v)
{
    // NaN fails both comparisons below, so it needs its own exit before the cast; infinities are
    // caught by the limits.
    if (std::isnan(v)) return 0;
    if (v > 32767.0) return 32767;
    if (v < -32768.0) return -32768;
    return static_cast<int32_t>(std::round(v));
}

// Takes 64 bits because View_XyToPixel combines a window coordinate with an offset first: 32000 +
// 32767 arrives whole as 64767 and leaves as 32767.
int32_t Clamp16(int64_t v) { return static_cast<int32_t>(v > 32767 ? 32767 : (v < -32768 ? -32768 : v)); }

// Widens X by a value without storing a point. The value comes in plain while the ranges are in
// axis space, so 1000 on a logarithmic axis counts as 3, and 0 is passed over there.
void WidenX(const ViewDrawState* ds, double plain, XyRanges* r)
{
    if (!View_XyPlottable(ds, plain, true)) return;
    const double a = View_XyToAxis(ds, plain, true);
    if (a < r->xMin) r->xMin = a;
    if (a > r->xMax) r->xMax = a;
}

bool Defined(float value) { return std::isfinite(value) && std::fabs(value) < XY_UNDEFINED_VALUE; }

// The walk over one curve: numbering, writing and the abort poll.
struct Gather {
    ViewDrawState* ds;
    int32_t tableSet;
    XyRanges* ranges;
    int32_t points = 0;
    int32_t visited = 0;
    bool failed = false;

    // True when the user cancelled.
    bool Poll()
    {
        // The flag is looked at on every call, the message queue on the 1st, 65th, 129th and so
        // on. Once set, the flag ends the walk at the next candidate without another poll.
        if (ds->abortFlag != 0) return true;
        if (visited++ % XY_DATA_POLL_EVERY != 0) return false;
        return View_PollAbort(&ds->abortFlag, ds->pollMode);
    }
    // False when the write failed.
    bool Store(int32_t entity, int32_t kind, double x, double y)
    {
        XyPointRecord rec;
        // A point without a place on its axis is skipped, which is no failure: the walk goes on
        // and the number is not used up. Point IDs in the table therefore run 1, 2, 3 without
        // gaps, however many candidates were dropped.
        if (!View_XyStorePoint(ds, &rec, points + 1, entity, kind, x, y, ranges)) return true;
        int32_t key = points + 1;
        if (!Db_Write(key, &rec, tableSet)) {
            failed = true;
            return false;
        }
        points++;
        return true;
    }
};

// The candidates of the ID and position styles: the view group's members when the group filter is
// on, else every node or element. Calls visit(id) until it returns false.
template <typename Visit> void WalkEntities(const ViewDrawState* ds, int32_t kind, int32_t after, Visit visit)
{
    const int32_t type = kind == OUT_KIND_NODAL ? DBT_NODE : DBT_ELEMENT;
    if (ds->groupShown != 0 && ds->group != nullptr) {
        const int32_t list = ds->group->listSet[kind == OUT_KIND_NODAL ? GCAT_NODE : GCAT_ELEMENT];
        // A group without a list for this kind has no members of it, so nothing is visited.
        // Falling through to the walk below would plot the whole model instead.
        if (list <= 0) return;
        for (int32_t id = IdList_Next(DBT_GROUP_LIST, list, after < -1 ? -1 : after); !Id_IsNone(id);
             id = IdList_Next(DBT_GROUP_LIST, list, id))
            if (!visit(id)) return;
        return;
    }
    // The bound is exclusive, so the walk starts one above it and never below the lowest valid ID:
    // an after of -1 starts at ID_MIN.
    const int32_t from = after + 1 < ID_MIN ? ID_MIN : after + 1;
    for (int32_t id : Db_Ids(type, SET_MAIN, from))
        if (!visit(id)) return;
}

// The vector's stored extremes, scaled, widen the Y range ("Automatic").
void WidenYByVector(const ViewDrawState* ds, const OutputVectorRecord& vec, float scale, XyRanges* r)
{
    // Undefined extremes, or a minimum above the maximum, carry no range and leave Y alone. The
    // two ends are then tested apart: on a logarithmic axis with scale 1, extremes of -3 and 500
    // leave yMin as it is and can raise yMax to about 2.7.
    if (!Defined(vec.minValue) || !Defined(vec.maxValue) || vec.minValue > vec.maxValue) return;
    const double lo = static_cast<float>(vec.minValue * scale), hi = static_cast<float>(vec.maxValue * scale);
    if (View_XyPlottable(ds, lo, false)) {
        const double a = View_XyToAxis(ds, lo, false);
        if (a < r->yMin) r->yMin = a;
    }
    if (View_XyPlottable(ds, hi, false)) {
        const double a = View_XyToAxis(ds, hi, false);
        if (a > r->yMax) r->yMax = a;
    }
}

// Widens X to the lowest and highest ID in use for the type, whether or not those entities have a
// value on the curve. A model with none of them leaves the range unchanged.
void WidenXByIdsInUse(const ViewDrawState* ds, int32_t type, XyRanges* r)
{
    const ModelHeader* h = Db_Header();
    if (h == nullptr || type < 0 || type >= MODEL_HEADER_TYPES) return;
    const int32_t lo = h->lowestId[type], hi = h->highestId[type];
    if (Id_IsNone(lo) || Id_IsNone(hi) || lo > hi) return;
    WidenX(ds, lo, r);
    WidenX(ds, hi, r);
}

// Serves two styles with one walk: X is the entity ID when nodeStyle is true, else one coordinate
// of the node or of the element's centroid. The vector's entity kind, not nodeStyle, decides
// between nodes and elements. Entities without a defined value are passed over.
void GatherById(Gather* g, int32_t curve, bool nodeStyle, bool* nodeFlag, bool* elementFlag)
{
    const ViewRecord* v = g->ds->view;
    const bool maxMin = v->item_label_mode[VIEW_ITEM_XY_X_RANGE] == XY_RANGE_MAX_MIN;
    OutputVectorRecord vec;
    if (!Out_ReadVector(v->xy_output_set[curve], v->xy_vector[curve], &vec)) return;
    const int32_t kind = vec.entityKind;
    if (kind == OUT_KIND_NODAL) *nodeFlag = true;
    else *elementFlag = true;
    const float scale = v->xy_curve_factor[curve];
    const bool byId = nodeStyle;  // XY vs ID; otherwise XY vs Position
    // User bounds take in one ID beyond either end, so a line can run on past the plot edge. For
    // 10 to 20, after is 8, the first ID considered is 9 and stop is 21. Positions have no such
    // shortcut, since their X is known only once the coordinates are read.
    const int32_t after = byId && maxMin ? BoundToId(v->xy_x_min) - 2 : -1;
    const int32_t stop = byId && maxMin ? BoundToId(v->xy_x_max) + 1 : ID_MAX;
    const int32_t axis = v->xy_position_axis;
    WalkEntities(g->ds, kind, after, [&](int32_t id) {
        if (g->Poll()) return false;
        // This relies on IDs coming in ascending order: the first one past stop ends the walk.
        if (id > stop) return false;
        float raw;
        if (!Out_GetValue(vec.dataSet, id, &raw) || !Defined(raw)) return true;
        const double y = static_cast<float>(raw * scale);
        if (byId) return g->Store(id, kind, id, y);
        double p[3];
        if (kind == OUT_KIND_NODAL) {
            NodeRecord n;
            int32_t key = id;
            if (!Db_Read(key, &n)) return true;
            p[0] = n.x, p[1] = n.y, p[2] = n.z;
        } else if (!Elem_Centroid(id, nullptr, &p[0], &p[1], &p[2])) {
            return true;
        }
        if (v->xy_csys != 0) Csys_PointFromGlobal(v->xy_csys, &p[0], &p[1], &p[2]);
        const double x = p[axis == 0 ? 0 : (axis == 1 ? 1 : 2)];
        // The bounds are compared with the plain coordinate, before any logarithm, and both ends
        // are included.
        if (maxMin && (x < v->xy_x_min || x > v->xy_x_max)) return true;
        return g->Store(id, kind, x, y);
    });
    // After a failed write or a cancel the table is incomplete, so sorting and widening are
    // skipped. View_GatherXyCurve tests both conditions again.
    if (g->failed || g->ds->abortFlag != 0) return;
    if (byId && v->item_label_mode[VIEW_ITEM_XY_X_RANGE] == XY_RANGE_AUTOMATIC)
        WidenXByIdsInUse(g->ds, kind == OUT_KIND_NODAL ? DBT_NODE : DBT_ELEMENT, g->ranges);
    // Positions arrive in entity ID order, and View_DrawXyLines joins points in table order.
    // Sorting on the keys, which begin with X, keeps the line from doubling back; ID plots are
    // ascending already.
    if (!byId) IdList_Sort(DBT_ID_SORT, g->tableSet, true, true, true, true, nullptr);
    if (v->item_label_mode[VIEW_ITEM_XY_Y_RANGE] == XY_RANGE_AUTOMATIC) WidenYByVector(g->ds, vec, scale, g->ranges);
}

// Follows one entity through the output sets, with the set's ID or its value as X. Points stay in
// set order either way. A set without the vector, or without a defined value for the entity, adds
// no point, so the line runs straight on to the next one.
void GatherBySet(Gather* g, int32_t curve, bool bySetValue)
{
    const ViewRecord* v = g->ds->view;
    const bool maxMin = v->item_label_mode[VIEW_ITEM_XY_X_RANGE] == XY_RANGE_MAX_MIN;
    int32_t first = v->xy_first_set > 0 ? v->xy_first_set : 1;
    const int32_t last = v->xy_last_set > 0 ? v->xy_last_set : XY_LAST_SET;
    int32_t stop = XY_LAST_SET;
    if (!bySetValue && maxMin) {
        const double low = std::round(v->xy_x_min - 1.0);
        // One set below the user's lower bound is included: a bound of 5 gives low = 4. The start
        // only moves up, so a higher xy_first_set still holds. The test against XY_LAST_SET comes
        // before the cast, which a huge bound would overflow.
        if (low > first) first = low > XY_LAST_SET ? XY_LAST_SET + 1 : static_cast<int32_t>(low);
        stop = BoundToId(v->xy_x_max) + 1;
    }
    const float scale = v->xy_curve_factor[curve];
    double setValue = 0.0;
    // Only the sets that exist are visited: the walk ends at the model's last output set.
    for (int32_t set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_AT_OR_AFTER, SET_MAIN, first, 1);
         !Id_IsNone(set) && set <= last; set = Db_NextId(0, DBT_OUTPUT_SET, DB_SEEK_NEXT, SET_MAIN, set, 1)) {
        if (g->Poll()) return;
        if (set > stop) break;
        if (bySetValue) {
            OutputSetRecord s;
            if (Out_ReadSet(set, &s)) setValue = s.value;
            // Set values need not rise with set IDs, so a value outside the bounds skips this set
            // and the walk goes on; stopping here could lose later sets.
            if (maxMin && (setValue < v->xy_x_min || setValue > v->xy_x_max)) continue;
        }
        OutputVectorRecord vec;
        float raw;
        if (!Out_ReadVector(set, v->xy_vector[curve], &vec) || !Out_GetValue(vec.dataSet, v->xy_entity[curve], &raw) ||
            !Defined(raw))
            continue;
        const double y = static_cast<float>(raw * scale);
        if (!g->Store(v->xy_entity[curve], vec.entityKind, bySetValue ? setValue : set, y)) return;
    }
    if (!bySetValue && v->item_label_mode[VIEW_ITEM_XY_X_RANGE] == XY_RANGE_AUTOMATIC)
        WidenXByIdsInUse(g->ds, DBT_OUTPUT_SET, g->ranges);
}

// Copies the function's points in their stored order. Each carries the function's ID as its
// entity, and the node and element flags stay untouched because no output vector is involved.
void GatherFunction(Gather* g)
{
    const ViewRecord* v = g->ds->view;
    const bool maxMin = v->item_label_mode[VIEW_ITEM_XY_X_RANGE] == XY_RANGE_MAX_MIN;
    const int32_t func = v->function_id;
    if (Id_IsNone(func)) return;
    for (int32_t id : Db_Ids(DBT_FUNCTION_POINT, func)) {
        if (g->Poll()) return;
        FunctionPointRecord p;
        int32_t key = id;
        if (!Db_Read(key, &p, func)) continue;
        if (maxMin && (p.x < v->xy_x_min || p.x > v->xy_x_max)) continue;
        if (!g->Store(func, XY_KIND_FUNCTION_POINT, p.x, p.y)) return;
    }
}

}  // namespace

bool View_XyLogAxis(int32_t plotType, bool xAxis)
{
    return xAxis ? (plotType == XY_PLOT_LOG_LOG || plotType == XY_PLOT_SEMILOG_X)
                 : (plotType == XY_PLOT_SEMILOG_Y || plotType == XY_PLOT_LOG_LOG);
}

bool View_XyPlottable(const ViewDrawState* ds, double value, bool xAxis)
{
    if (!std::isfinite(value)) return false;
    return !View_XyLogAxis(XyDataPlotTypeOf(ds), xAxis) || value > 0.0;
}

double View_XyToAxis(const ViewDrawState* ds, double value, bool xAxis)
{
    if (!View_XyLogAxis(XyDataPlotTypeOf(ds), xAxis)) return value;
    return value > 0.0 ? std::log10(value) : 1e-15;
}

bool View_XyStorePoint(const ViewDrawState* ds, XyPointRecord* record, int32_t pointNumber, int32_t entityId,
                       int32_t entityKind, double x, double y, XyRanges* r)
{
    if (!View_XyPlottable(ds, x, true) || !View_XyPlottable(ds, y, false)) return false;
    const double ax = View_XyToAxis(ds, x, true), ay = View_XyToAxis(ds, y, false);
    const float fx = static_cast<float>(ax), fy = static_cast<float>(ay);
    // Zeroing gives the carried slots not set below a fixed 0. X and Y go into the key fields as
    // raw float bits, which ReadPoint in the drawing code copies back the same way, so both sides
    // must change together.
    std::memset(record, 0, sizeof *record);
    std::memcpy(record->key1, &fx, sizeof fx);
    std::memcpy(record->key2, &fy, sizeof fy);
    record->entity = entityId;
    record->carried[0] = pointNumber;
    record->carried[2] = entityKind;
    // The ranges take the double while the table holds the float, so a point read back can lie a
    // rounding step outside them. View_DrawXyLabels allows for this with a small margin.
    if (ax < r->xMin) r->xMin = ax;
    if (ax > r->xMax) r->xMax = ax;
    if (ay < r->yMin) r->yMin = ay;
    if (ay > r->yMax) r->yMax = ay;
    return true;
}

void View_XyToPixel(int32_t left, int32_t top, int32_t right, int32_t bottom, const XyRanges& r, double x, double y,
                    int32_t* px, int32_t* py)
{
    // For left 100, right 300 and an X range of 0 to 10, x = 2.5 gives 0.25 and pixel 150. With
    // top 50, bottom 250 and the same range, y = 2.5 is measured up from the bottom and gives 200.
    const double w = r.xMax - r.xMin, h = r.yMax - r.yMin;
    const double fx = w != 0.0 && std::isfinite(w) ? (x - r.xMin) / w : 0.5;
    const double fy = h != 0.0 && std::isfinite(h) ? (y - r.yMin) / h : 0.5;
    *px = Clamp16(static_cast<int64_t>(left) + RoundClamp16(fx * (right - left)));
    *py = Clamp16(static_cast<int64_t>(bottom) - RoundClamp16(fy * (bottom - top)));
}

double View_XyTickValue(const ViewDrawState* ds, double start, int32_t k, double step, bool xAxis)
{
    const int32_t plotType = XyDataPlotTypeOf(ds);
    if (plotType < XY_PLOT_LINEAR || plotType > XY_PLOT_SEMILOG_X) return 0.0;
    if (!View_XyLogAxis(plotType, xAxis)) return start + k * step;
    // Ten ticks make up a decade, counted from the whole decade of start. From 0.3, tick 0 is 0,
    // tick 1 is log10(2), or 0.301, and tick 9 is log10(10) = 1; tick 10 opens the next decade at
    // 1 again. Ticks can lie outside the range, so View_DrawXyAxes filters them.
    const double d = std::trunc(start) + k / 10;
    const int32_t m = k % 10 + 1;
    return std::log10(m * std::pow(10.0, d));
}

void View_XyCheckRanges(int32_t viewStyle, int32_t plotType, double* xMin, double* xMax, double* yMin, double* yMax)
{
    // Applies where X is an ID on a linear axis. A low range is moved, not cut: -4 to 10 becomes 1
    // to 15, still 14 wide. On a logarithmic X axis the range holds exponents, where values below
    // 1 are ordinary.
    if ((plotType == XY_PLOT_LINEAR || plotType == XY_PLOT_SEMILOG_Y) &&
        (viewStyle == VIEW_STYLE_XY_VS_ID || viewStyle == VIEW_STYLE_XY_VS_SET)) {
        if (*xMin < 1.0) {
            *xMax += 1.0 - *xMin;
            *xMin = 1.0;
        }
        if (*xMax > XY_LAST_SET) *xMax = XY_LAST_SET;
    }
    // An empty range becomes one unit either side; where one unit is lost in the magnitude, a
    // relative margin keeps the range from staying empty.
    auto open = [](double* lo, double* hi) {
        if (*hi != *lo) return;
        const double c = *lo;
        *hi = c + 1.0, *lo = c - 1.0;
        if (*hi == *lo) *hi = c + std::fabs(c) * 1e-6, *lo = c - std::fabs(c) * 1e-6;
    };
    // A range of 7 to 7 becomes 6 to 8. At 1e17 adding 1 changes nothing in a double, so the
    // margin there is 1e11.
    open(xMin, xMax);
    open(yMin, yMax);
}

void View_XyPercentToValue(int32_t plotType, const float f[8], double xPercent, double yPercent, double* x, double* y)
{
    // With the frame from 10 to 90 percent, a point at 30 gives (30 - 10) / 80 = 0.25 across.
    // Window percentages grow downwards, so the same 30 vertically gives 1 - 0.25 = 0.75 up the Y
    // range. A frame without width or height yields X min or Y max instead of a division by zero.
    const double w = static_cast<double>(f[2]) - f[0], h = static_cast<double>(f[3]) - f[1];
    const double fx = w != 0.0 ? (xPercent - f[0]) / w : 0.0;
    const double fy = 1.0 - (h != 0.0 ? (yPercent - f[1]) / h : 0.0);
    const double ax = f[4] + (static_cast<double>(f[5]) - f[4]) * fx;
    const double ay = f[6] + (static_cast<double>(f[7]) - f[6]) * fy;
    *x = View_XyAxisValue(nullptr, plotType, ax, true);
    *y = View_XyAxisValue(nullptr, plotType, ay, false);
}

bool View_GatherXyCurve(ViewDrawState* ds, int32_t curve, int32_t tableSet, XyRanges* ranges, bool* nodeFlag,
                        bool* elementFlag)
{
    // The table is emptied before anything is checked, so an unknown curve number or style does
    // not leave an earlier plot's points behind.
    Db_DeleteSet(DBT_ID_SORT, tableSet);
    if (curve < 0 || curve >= VIEW_XY_CURVES) return true;
    const ViewRecord* v = ds->view;
    Gather g{ds, tableSet, ranges};
    switch (v->display_style) {
    case VIEW_STYLE_XY_VS_ID: GatherById(&g, curve, true, nodeFlag, elementFlag); break;
    case VIEW_STYLE_XY_VS_POSITION: GatherById(&g, curve, false, nodeFlag, elementFlag); break;
    case VIEW_STYLE_XY_VS_SET: GatherBySet(&g, curve, false); break;
    case VIEW_STYLE_XY_VS_SET_VALUE: GatherBySet(&g, curve, true); break;
    case VIEW_STYLE_XY_OF_FUNCTION: GatherFunction(&g); break;
    default: return true;
    }
    // Points stored before a failed write are still in the table; clearing them is up to the
    // caller, as View_DrawXyPlot does.
    if (g.failed) return false;
    if (ds->abortFlag != 0) return true;
    // User ranges replace what was gathered; a bound without a place on a logarithmic axis is left.
    if (v->item_label_mode[VIEW_ITEM_XY_X_RANGE] == XY_RANGE_MAX_MIN) {
        // This runs even when no point was found, so user bounds on both axes give a valid range,
        // and with it empty axes, for a curve without data.
        if (View_XyPlottable(ds, v->xy_x_min, true)) ranges->xMin = View_XyToAxis(ds, v->xy_x_min, true);
        if (View_XyPlottable(ds, v->xy_x_max, true)) ranges->xMax = View_XyToAxis(ds, v->xy_x_max, true);
    }
    if (v->item_label_mode[VIEW_ITEM_XY_Y_RANGE] == XY_RANGE_MAX_MIN) {
        if (View_XyPlottable(ds, v->xy_y_min, false)) ranges->yMin = View_XyToAxis(ds, v->xy_y_min, false);
        if (View_XyPlottable(ds, v->xy_y_max, false)) ranges->yMax = View_XyToAxis(ds, v->xy_y_max, false);
    }
    return true;
}
