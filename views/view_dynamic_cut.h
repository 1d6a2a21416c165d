// The dynamic section cut (337) and isosurface (338) strips: a scroll bar that slides a section
// plane through the model or an isosurface through an output vector's range, the range and the
// mapping between scroll position and value, and what is stored in the view. The live frames
// are drawn by the OpenGL module's entry points.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ViewRecord;

constexpr int32_t DYN_SCROLL_RANGE = 10000;

struct DynamicCutState {
    bool section;
    double minimum, maximum, value, delta;
};
DynamicCutState* Dyn_State();

intptr_t View_DynamicCutDialog(HWND parent, bool section);
intptr_t View_DynamicCutDialogProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Dyn_ApplyCutValue(HWND dlg, bool moveScrollBox);
// Min and Max of the section plane of view over the model extents box (x min, x max, y min, ...).
void Dyn_SectionRange(const ViewRecord* view, const double extents[6], double* minimum, double* maximum);
void Dyn_CutScroll(HWND dlg, int32_t code, int32_t thumb, bool step);
// Tests: the record the strip works on.
void Dyn_SetView(int32_t viewId, const ViewRecord* view);
