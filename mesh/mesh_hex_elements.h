// "He&xMesh from Elements...": a swept hexahedral mesh between a base element mesh and a top or
// bounding element mesh, with the loop matching and side mesh of two equal caps.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/mesh_hex_sweep.h"
#include "platform/win/win_defs.h"

struct HexFreeEdge {
    int32_t a, b, owner;
};
// A loop of free-edge nodes: flag 1 when the two edges meeting there belong to one element, else 2.
// The last entry repeats the first.
struct HexLoopNode {
    int32_t node, flag;
};

// The command; true when the options dialog was confirmed.
bool Mesh_HexMeshFromElementsCmd(HWND parent);

// Replaces solid elements of the bit set by temporary plot-only elements on the faces whose nodes
// the user selects; other non-planar elements leave the set. False when the node pick is cancelled.
bool Hex_FacesFromSolidElements(HWND parent, int32_t selection);
void Hex_MergeAndDedupElements(int32_t list);
bool Hex_CloseBaseAndTop(HWND parent, int32_t baseList, int32_t boundList);
std::vector<HexFreeEdge> Hex_FreeEdges(const std::vector<int32_t>& elements);
bool Hex_ChainFreeEdges(std::vector<HexFreeEdge> edges, std::vector<HexLoopNode>* loop);
bool Hex_AlignLoops(const std::vector<HexLoopNode>& base, std::vector<HexLoopNode>* top);
bool Hex_RotateLoopTo(std::vector<HexLoopNode>* loop, int32_t node);
void Hex_ReverseLoop(std::vector<HexLoopNode>* loop);
bool Hex_BuildSideMesh(const std::vector<HexLoopNode>& base, const std::vector<HexLoopNode>& top, int32_t layers,
                       int32_t boundingList);
// Grid, layers, smoothing, checks (with the structured repair and the keep question), midside
// nodes and the clean-up of the surface elements; false when no mesh was kept.
bool Hex_SweepBetween(HWND parent, int32_t solidId, int32_t baseList, int32_t boundList, int32_t unionList,
                      HexSweepGrid* g);
