// Mesh-location transfer between the paired runs of linked faces: where one run has fewer curves
// than the other, the longer run's curves get custom mesh points at the inner vertices of the
// shorter run, then each curve of the shorter run takes its locations from the longer run.
#pragma once
#include <cstdint>
#include <vector>

#include "mesh/mesh_autosize_groups.h"

constexpr int32_t MSG_TRANSFER_BLOCKED = 11217;

// One curve of a run: its end points, its element count and whether the chain passes it from its
// end to its start.
struct CurveChainEntry {
    int32_t curve, start, end, count;
    bool reversed;
};

// Orders the entries end to end from a free end; false when they do not form one open chain.
bool Mesh_ChainCurvePairs(std::vector<CurveChainEntry>* entries);
// Reverses the chain's order and flips every entry's direction.
void Mesh_ReverseCurveChain(std::vector<CurveChainEntry>* entries);

// Makes the mesh locations of the paired members (0 and 1, 2 and 3, ...) of the face-pair list
// coincide; pairs holding a copied solid member are passed over.
void Mesh_TransferCustomMeshPoints(const EdgeGroupList& list);
