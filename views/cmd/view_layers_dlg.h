// The Layer Management dialog (231): which layers the front view shows, the moves between its
// hidden and visible lists, the model's active and no-pick layers, new layers, and the copy of
// the result to every view window.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// True after OK; false when it did not open or was cancelled.
bool View_LayersDialog(HWND parent);
intptr_t View_LayersDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
