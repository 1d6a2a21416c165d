// The XY data listing of the List menu: the points of every shown curve of the active window's
// XY plot, gathered as the plot gathers them, or the table of the function the plot shows.
#pragma once
#include <cstdint>

struct ViewRecord;

int32_t Lst_XYDataCmd();
// The lines above one curve's points: its output set and vector, what X is, the scale and the
// column titles.
void Lst_XYCurveHeader(const ViewRecord* view, int32_t curve);
// One line per entry of sort list 1 (the gathered points) in entry order.
void Lst_XYCurvePoints();
