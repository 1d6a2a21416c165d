// Sliver removal on shell meshes: node feature weights (free and sharp edges), mesh statistics,
// and the edge collapse that merges an edge's two nodes into one, reconnecting every element that
// used the node that goes and refusing a collapse that would turn an element over.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/win/win_defs.h"

struct SliverOptions {
    int32_t elementList;    // 0
    int32_t weightSet;      // 4
    double shortest;        // 8
    double average;         // 16
    double longest;         // 24
    double smallestAngle;   // 32
    double largestAngle;    // 40
    uint8_t byLength;       // 48
    uint8_t byAngle;        // 49
    uint8_t pad50[6];       // 50
    double minLength;       // 56
    double minAngle;        // 64
    int32_t pickedElement;  // 72
    int32_t pickedEdge;     // 76
};
static_assert(sizeof(SliverOptions) == 80);
static_assert(offsetof(SliverOptions, byLength) == 48);
static_assert(offsetof(SliverOptions, minLength) == 56);
static_assert(offsetof(SliverOptions, pickedElement) == 72);

// Weights of the nodes of the list's shell elements (type-68 records in a free set, written to
// *weightSet): 3 per free edge and 1 per edge sharper than 30 degrees, counted from both sides.
bool Mesh_FeatureNodeWeights(HWND window, int32_t elementList, int32_t* weightSet);
// Drops from the list what is not a three-node triangle or four-node quadrilateral; gives the
// edge lengths and corner angles (degrees) of the rest.
bool Sliver_Statistics(int32_t elementList, double* longest, double* average, double* shortest, double* largest,
                       double* smallest);
// Edge lengths and corner angles of a triangle or quadrilateral; false when a corner is unreadable.
bool Sliver_ElementShape(int32_t elementId, int32_t* corners, double lengths[4], double angles[4]);
// Collapses edge `edge` of the element; *deleted counts the triangles deleted. False, with the
// model unchanged, when the collapse is refused.
bool Mesh_CollapseEdge(int32_t elementList, int32_t weightSet, int32_t elementId, int32_t edge, int32_t* deleted);
// Collapse passes over the list (at most 7); the number of triangles deleted.
int32_t Sliver_RemovePasses(HWND window, int32_t elementList, int32_t weightSet, bool byLength, bool byAngle,
                            double minLength, double minAngle);

// The element of the bit-set list with nodes a and b adjacent among its corners, and that edge's
// index; false when no shell element of the list has that edge.
bool Sliver_FindEdge(int32_t list, int32_t a, int32_t b, int32_t* element, int32_t* edge);
