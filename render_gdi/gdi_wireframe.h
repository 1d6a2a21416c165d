// The wireframe renderer: the entity kinds of the model in one fixed order, each gated by its
// draw item and walked through the set, the shown group or the change log, with the draw
// callbacks of nodes, node marks, nodal constraints, constraint equations and points.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewDrawState;
struct NodeRecord;

bool Gdi_DrawWireframe(HWND window, ViewDrawState* ds);
bool Gdi_DrawNode(ViewDrawState* ds, int32_t id, int32_t extra);
bool Gdi_DrawNodeMark(ViewDrawState* ds, const NodeRecord* node, int32_t id, int32_t x, int32_t y, bool constraintMark,
                      bool permanent, uint16_t word, uint32_t color, int32_t style);
bool Gdi_DrawNodalConstraint(ViewDrawState* ds, int32_t id, int32_t extra);
bool Gdi_DrawConstraintEquation(ViewDrawState* ds, int32_t id, int32_t entry);
bool Gdi_DrawPoint(ViewDrawState* ds, int32_t id, int32_t extra);
// Whether an entity on this layer is drawn in the view (Show All Layers, else its layer list).
bool Gdi_LayerVisible(const ViewDrawState* ds, int32_t layer);
// The colour of a layer, or fallback when the layer does not read.
uint16_t Gdi_LayerColor(int32_t layer, uint16_t fallback);
// Installs the renderer entries into the views (start-up).
void Gdi_InstallRenderer();
