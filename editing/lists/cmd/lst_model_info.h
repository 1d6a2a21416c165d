// Model Info of the List menu: file names and sizes, the statistics of each kind of entity from
// the model header, the workplane, snap, model extents and the views of the open windows.
#pragma once
#include <cstdint>

int32_t Lst_ModelInfoCmd();
void Lst_ModelInfo();
// One statistics row: minimum, maximum, count and next ID, with the active ID and default colour
// when asked for.
void Lst_ModelInfoTypeRow(int32_t entityType, bool showActive, bool showColor);
