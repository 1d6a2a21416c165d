// Refining, remeshing and unrefining a patch of planar elements: the free edges of the selection
// chained into loops, boundary nodes inserted or dropped, the patch meshed again through its
// boundary nodes by the boundary mesher, the old elements and their unused nodes deleted.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;

constexpr int32_t REFINE_REFINE = 0, REFINE_REMESH = 1, REFINE_UNREFINE = 2;
// Bit-set lists (type 78) of the command.
constexpr int32_t REFINE_ELEMENTS = 1, REFINE_CHOSEN_NODES = 2, REFINE_BOUNDARY_NODES = 3, REFINE_NEW_NODES = 4,
                  REFINE_EXCLUDED = 5, REFINE_EDGE_NODES = 6;

// The options dialog 178 edits.
struct RefineOptions {
    int32_t mode;
    uint8_t deleteOld;
    uint8_t useBoundarySelection;
    uint8_t unrefine;
    int32_t ratio;      // 2 to 1000
    double breakAngle;  // degrees
    int32_t excludedList;
    int32_t freeEdgeSet;
};

void Refine_DefaultOptions(RefineOptions* o, int32_t mode);
// True when the boundary turns at node by more than the break angle (or a node is unreadable).
bool Refine_IsCorner(double breakAngle, int32_t previous, int32_t node, int32_t next);

// Remeshes the elements of list REFINE_ELEMENTS with the chosen boundary nodes of
// REFINE_CHOSEN_NODES and the excluded nodes of REFINE_EXCLUDED. mesher: the boundary mesher's
// options, or null to ask with dialog 175. On failure everything the run made is deleted again.
bool Refine_Remesh(HWND window, const RefineOptions& o, BoundaryMeshOptions* mesher);

// Splits every line element of the list into equal segments (segments 0: asked with dialog 164).
bool Refine_SplitLineElements(HWND window, int32_t listType, int32_t list, int32_t segments);
