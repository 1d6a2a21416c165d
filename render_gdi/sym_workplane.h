// The workplane as a view shows it: a rectangle sized to the model or to its fixed size, rulers
// along two of its edges with ticks and value labels, and the snap grid as dots or lines. Owns the
// workplane extents the last drawing computed and the window boxes of its ruler labels.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/geom_types.h"

struct ViewDrawState;

bool Sym_DrawWorkplane(ViewDrawState* ds, uint32_t color, int32_t style);
bool Sym_DrawRuler(ViewDrawState* ds, const double start[3], const double end[3], const double opposite[3], bool xRuler,
                   bool letterAtEnd);
bool Sym_DrawSnapGrid(ViewDrawState* ds);
// x min, x max, y min, y max in workplane coordinates.
void Sym_WorkplaneExtents(double out[4]);
// Works the extents out anew: the planar surface the workplane was placed on, the model's size
// or the fixed size, as the snap options ask.
void Sym_ComputeWorkplaneExtents();

// The window boxes of the ruler value labels the last Sym_DrawWorkplane drew; no two touch.
const std::vector<RECT>& Sym_RulerLabelBoxes();
// Whether two label boxes touch or come closer than the gap the rulers keep between labels.
bool Sym_LabelBoxesTouch(const RECT& a, const RECT& b);

void Sym_WorkplaneReset();
