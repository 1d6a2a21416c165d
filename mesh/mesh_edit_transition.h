// Transition meshing: a planar region walked node by node (dialog 177), nodes placed along every
// edge by count or size with a bias, and the closed loop handed to the boundary mesher.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// One run's state, shown and read by dialog 177.
struct TransitionState {
    int32_t startNode;
    int32_t edge;        // the edge being entered, from 1
    int32_t fromNode;    // 0: placed by coordinates
    int32_t toNode;
    int32_t count;       // elements along the edge, 0: by size
    double bias;
    double size;
};

// Elements along an edge of the given length: the count when given, else the size corrected
// for the bias (the mean of the first and last element), at least 1.
int32_t Mesh_TransitionEdgeCount(double length, int32_t count, double size, double bias);

bool Mesh_TransitionCmd(HWND parent);
intptr_t Mesh_TransitionDlgProc(HWND dlg, UINT msg, WPARAM w, LPARAM l);
// Reads dialog 177 into the state; closing or going on (button) adds the checks of that button.
bool Mesh_ReadTransitionDlg(HWND dlg, TransitionState* s, int32_t button);
