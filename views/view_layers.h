// The Layer Management dialog (231): which layers the front view shows, the moves between its
// hidden and visible lists, the model's active and no-pick layers, new layers, and the copy of
// the result to every view window. Owns the no-pick layer until the model header keeps it.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// True after OK; false when it did not open or was cancelled.
bool View_LayersDialog(HWND parent);
intptr_t View_LayersDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
int32_t View_NoPickLayer();  // 0 none
void View_SetNoPickLayer(int32_t layer);
void View_LayersReset();

struct ViewDrawState;
// Whether the view being drawn shows entities of the layer: every layer with Show All Layers,
// else the layers of the view's visible list.
bool View_LayerVisible(const ViewDrawState* ds, int32_t layer);
