// XY plot drawing: a view in an XY style draws its curves as a graph instead of the model, on every
// device, through the draw state and the renderer's primitives: title and legend blocks, axes with
// ticks, grid and labels, each curve as markers, lines or both with optional data labels. A screen
// draw stores the plot frame and drawn ranges in the view record for the XY zoom and pan commands.
#pragma once
#include <cstdint>
#include <string>

#include "platform/win/win_defs.h"
#include "views/xy_data.h"

struct ViewDrawState;

// False when a curve point cannot be stored; true otherwise (also when nothing is drawn or the user
// cancelled).
bool View_DrawXyPlot(HWND window, ViewDrawState* ds);
// The blocks take their room from the plot rectangle (in and out).
void View_DrawXyTitles(HWND window, ViewDrawState* ds, RECT* plot);
void View_DrawXyLegend(HWND window, ViewDrawState* ds, RECT* plot);
// Ranges in axis space; the rectangle shrinks by the room of the tick labels and the X-axis title.
void View_DrawXyAxes(ViewDrawState* ds, RECT* plot, const XyRanges& ranges, bool nodeFlag, bool elementFlag);
void View_DrawXyMarkers(ViewDrawState* ds, int32_t curve, int32_t tableSet, const RECT& plot, const XyRanges& r);
void View_DrawXyLines(HWND window, ViewDrawState* ds, int32_t curve, int32_t tableSet, const RECT& plot,
                      const XyRanges& r);
void View_DrawXyLabels(ViewDrawState* ds, int32_t curve, int32_t tableSet, const RECT& plot, const XyRanges& r);
void View_DrawXyPointLabel(ViewDrawState* ds, int32_t curve, int32_t tableSet, int32_t point, int32_t x, int32_t y,
                           int32_t alignH, int32_t alignV);

// The legend lines and the X-axis title of the draw state's view, as drawn.
std::string View_XyLegendLine(const ViewDrawState* ds, int32_t curve);
std::string View_XyAxisTitle(const ViewDrawState* ds, bool nodeFlag, bool elementFlag);
