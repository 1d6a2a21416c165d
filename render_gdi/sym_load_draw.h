// Draw callbacks of loads and temperatures: the entity walks of the renderers call them once per
// record of the view's load set. They choose where a symbol stands and which way it points and
// hand over to the load figures. A record, node, element or face that does not read is skipped.
#pragma once
#include <cstdint>

struct ViewDrawState;

// Whether any item of loads on nodes and elements is drawn (the gate of the load walks).
bool Sym_AnyMeshLoadDrawn(const ViewDrawState* ds);
// Loads on nodes and elements; false only when a node of a nonlinear force cannot be projected.
bool Sym_DrawLoad(ViewDrawState* ds, int32_t loadId, int32_t piece);
// Loads on points, curves and surfaces; piece 0 draws at every place, n > 0 only at place n of a
// curve (from 1) or at the place record n of a surface. Always true.
bool Sym_DrawGeomLoad(ViewDrawState* ds, int32_t loadId, int32_t piece);
// The most symbol places of a curve.
constexpr int32_t SYM_GEOM_LOAD_PLACES = 10;
// Symbol places of a surface (its cached table, in the set of the surface ID): the record ID of
// the first place (0 when there are none), and the position of one place (false past the last).
int32_t Sym_FirstSurfacePlace(int32_t surfaceId);
bool Sym_SurfacePlace(int32_t surfaceId, int32_t place, double p[3]);
bool Sym_DrawNodalTemperature(ViewDrawState* ds, int32_t nodeId, int32_t extra);
bool Sym_DrawElementTemperature(ViewDrawState* ds, int32_t elementId, int32_t extra);
