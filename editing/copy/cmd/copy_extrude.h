// The sweep command: elements or curves extruded along a vector or the normals or revolved about an
// axis in layers, or elements offset in place, with its options dialogs; owns ExtrudeOptions and
// the shared pointer its dialogs fill.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct ExtrudeOptions {
    int32_t kind;
    uint8_t useNormals;
    uint8_t normalsAllowed;
    uint8_t thicknessCorrection;
    uint8_t useCurrent;
    uint8_t deleteSource;
    int32_t layers;
    int32_t property;
    int32_t requiredClass;  // default topology the property's type must have
    int32_t sweep;          // 0 extrude, 1 revolve, 2 offset in place
    // The advanced extrusion's steps.
    double bias;           // spacing ratio of the elements along the vector (1 even)
    double distance;       // with distanceMode 2
    int32_t distanceMode;  // 0 the vector's length, 1 to a location, 2 a distance
    int32_t followCurve;   // 0: along the vector
    double alongBase[3], alongVector[3];
    double offsetBase[3], offsetVector[3];
};

intptr_t Extr_OptionsDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// "New Property..." of the sweep dialogs: the property editor makes a new property, which the
// property combo then lists and shows. False when the editor was cancelled or stored nothing.
bool Extr_NewProperty(HWND dlg, int32_t comboId);
// mode 0 extrude elements, 1 revolve elements, 2 extrude curves, 3 revolve curves, 4 offset elements
// in place (along a vector or the normals).
bool Copy_ExtrudeRevolveCmd(HWND parent, int32_t mode, int32_t titleId);
// The advanced extrusion (dialog 371, repeated steps) of the selection in bit list 1; halfList holds
// the corners of parabolic sources. Always false, as the command answers after it.
intptr_t Extr_AdvancedDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
void Extr_ShowAdvancedVectors(HWND dlg);
void Extr_EnableDistanceGroup(HWND dlg, bool enable);
bool Extr_AdvancedExtrusion(HWND parent, ExtrudeOptions* options, bool parabolic, int32_t halfList);
