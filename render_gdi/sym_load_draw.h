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
// Loads on points (the symbol of the point); always true.
bool Sym_DrawGeomLoad(ViewDrawState* ds, int32_t loadId, int32_t piece);
bool Sym_DrawNodalTemperature(ViewDrawState* ds, int32_t nodeId, int32_t extra);
bool Sym_DrawElementTemperature(ViewDrawState* ds, int32_t elementId, int32_t extra);
