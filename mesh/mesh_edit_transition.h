// Transition meshing: a planar region walked node by node (dialog 177), nodes placed along every
// edge by count or size with a bias, and the closed loop handed to the boundary mesher.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;

// One run's state, shown and read by dialog 177.
struct TransitionState {
    int32_t startNode;
    int32_t edge;      // the edge being entered, from 1
    int32_t fromNode;  // 0: placed by coordinates
    int32_t toNode;
    int32_t count;  // elements along the edge, 0: by size
    double bias;
    double size;
};

// Elements along an edge of the given length: the count when given, else the size corrected
// for the bias (the mean of the first and last element), at least 1.
int32_t Mesh_TransitionEdgeCount(double length, int32_t count, double size, double bias);

// The steps of a walk. Start clears the edge and corner lists and the loop's points; PlaceEdge
// appends the nodes along the state's edge (from -> to) to the loop; CleanUp (cancel or failure)
// deletes the nodes placed along the edges, keeps the corners and returns false.
void Transition_Start();
bool Transition_NodeExists(int32_t id);
bool Transition_PlaceEdge(const TransitionState& s, int32_t* position);
bool Transition_CleanUp();
// Closes the loop of position - 1 points: its plane, the boundary mesher's dialog on options and
// the mesh. 1 meshed; 0 when the nodes span no plane (the loop is cleared, the nodes stay); -1
// when the dialog was cancelled or the mesher failed (the caller cleans up).
int32_t Transition_Close(HWND parent, BoundaryMeshOptions* options, int32_t position);
