// The layers of the views: the no-pick layer that picking skips and whether the view being drawn
// shows a layer. The Layer Management dialog that sets them is views/cmd/view_layers_dlg.h. The
// no-pick layer lives in the model header.
#pragma once
#include <cstdint>

int32_t View_NoPickLayer();  // 0 none
void View_SetNoPickLayer(int32_t layer);

struct ViewDrawState;
// Whether the view being drawn shows entities of the layer: every layer with Show All Layers,
// else the layers of the view's visible list.
bool View_LayerVisible(const ViewDrawState* ds, int32_t layer);
