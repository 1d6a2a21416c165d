// XY plot data: a view in one of the XY styles (6 to 10) shows curves instead of the model. This
// module turns a view's curve settings into point tables (sort lists of type 79, one set per
// curve) with their shared data ranges, and holds the arithmetic every XY operation shares: the
// logarithmic axis space, values to pixels and window percentages back to values, tick values and
// the correction of user ranges. No state of its own.
#pragma once
#include <cstdint>

#include "core/lists/id_list_records.h"

struct ViewDrawState;

// Plot Type (label mode of "XY Axes Style"): which axes are logarithmic.
enum : int32_t { XY_PLOT_LINEAR = 0, XY_PLOT_SEMILOG_Y = 1, XY_PLOT_LOG_LOG = 2, XY_PLOT_SEMILOG_X = 3 };
// Axis Range (label modes of "XY X Range/Grid" and "XY Y Range/Grid").
enum : int32_t { XY_RANGE_AUTOMATIC = 0, XY_RANGE_AUTO_GROUP = 1, XY_RANGE_MAX_MIN = 2 };
// Draw items of the XY plot in a view record.
enum : int32_t {
    VIEW_ITEM_XY_TITLES = 52,
    VIEW_ITEM_XY_LEGEND = 53,
    VIEW_ITEM_XY_X_RANGE = 55,
    VIEW_ITEM_XY_Y_RANGE = 56,
    VIEW_ITEM_XY_CURVE_1 = 57,
};
// Entity kind of the points of a function curve.
constexpr int32_t XY_KIND_FUNCTION_POINT = 36;
// The unset ranges: min above max means nothing to plot.
constexpr double XY_RANGE_UNSET = 9.99e30;

// One point of a curve's table: keys X and Y in axis space, the entity, and carried along the point
// number, 0, the entity kind and 0.
using XyPointRecord = IdSortRecord;

struct XyRanges {
    double xMin = XY_RANGE_UNSET, xMax = -XY_RANGE_UNSET, yMin = XY_RANGE_UNSET, yMax = -XY_RANGE_UNSET;
};

bool View_XyLogAxis(int32_t plotType, bool xAxis);
// Whether a plain value has a place on the axis: every finite value on a linear axis, only values
// above 0 on a logarithmic one.
bool View_XyPlottable(const ViewDrawState* ds, double value, bool xAxis);
// The value in axis space: log10 on a logarithmic axis. A value without a place there
// (View_XyPlottable false) gives 1e-15; callers leave such values out.
double View_XyToAxis(const ViewDrawState* ds, double value, bool xAxis);
// Fills the record of one point and widens the ranges by it. False, with nothing filled or widened,
// when X or Y has no place on its axis.
bool View_XyStorePoint(const ViewDrawState* ds, XyPointRecord* record, int32_t pointNumber, int32_t entityId,
                       int32_t entityKind, double x, double y, XyRanges* ranges);
// Pixel of an axis-space point in the plot rectangle; Y grows upwards. Results stay in the 16-bit
// window range; a range of zero width (or height) puts every point in the middle.
void View_XyToPixel(int32_t left, int32_t top, int32_t right, int32_t bottom, const XyRanges& r, double x, double y,
                    int32_t* px, int32_t* py);
// Tick k of an axis starting at start (axis space): start + k x step on a linear axis, the decade
// ticks 1, 2, ..., 9, 10 x 10^d on a logarithmic one.
double View_XyTickValue(const ViewDrawState* ds, double start, int32_t k, double step, bool xAxis);
void View_XyCheckRanges(int32_t viewStyle, int32_t plotType, double* xMin, double* xMax, double* yMin, double* yMax);
// frameAndRanges: the XY plot frame (left, top, right, bottom in percent) and the drawn ranges
// (X min, X max, Y min, Y max in axis space) as stored in the view record.
void View_XyPercentToValue(int32_t plotType, const float frameAndRanges[8], double xPercent, double yPercent, double* x,
                           double* y);

// Gathers curve `curve` (0 to 8) of the draw state's view into the point table `tableSet` and
// widens the ranges. The node and element flags are set (never cleared) by the vector's entity
// kind. False only when a point cannot be written; a cancel ends it with true.
bool View_GatherXyCurve(ViewDrawState* ds, int32_t curve, int32_t tableSet, XyRanges* ranges, bool* nodeFlag,
                        bool* elementFlag);
