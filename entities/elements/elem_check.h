// Element definition checks run on every element before it is stored: type against property,
// node slots of the topology, coincident nodes, solid faces, twist and line orientation, with the
// node-order repairs they may make; also the element centroid and two shape measures of meshers.
#pragma once
#include <cstdint>

#include "core/records/element_record.h"

// Positions of the 20 node slots of one element (global); empty or unreadable slots are (0, 0, 0).
struct SlotPositions {
    double x[ELEM_NODE_SLOTS];
    double y[ELEM_NODE_SLOTS];
    double z[ELEM_NODE_SLOTS];
};

// Two nodes coincide when their positions differ by less than this in each of X, Y and Z.
constexpr double ELEM_COINCIDENT_TOL = 1e-8;
// What Elem_TriangleRadiusRatio gives when the ratio cannot be formed.
constexpr double ELEM_RATIO_UNDEFINED = 9.99e30;

// The whole check. window: the calling dialog (0 = none), used to offer creating a missing node.
// reportFailure: print a failed face switch or twist fixup; box: errors in a message box; fix:
// allow repairs and write the repaired slots into the record; reportInfo: print coincident nodes
// and the repair notices; ask: questions allowed (with fix); checkProperty: type against property.
bool Elem_CheckDefinition(uint32_t window, int32_t elemId, ElementRecord* record, bool reportFailure, bool box,
                          bool fix, bool reportInfo, bool ask, bool checkProperty);

// True when both codes are equal or are the linear and parabolic twins; else 10050 unless quiet.
bool Elem_TypesCompatible(int32_t propType, int32_t elemType, bool box, bool quiet);

// Reads the position of every non-zero slot; with fill, every empty midside slot of a parabolic
// topology takes the midpoint of its edge.
void Elem_SlotPositions(const int32_t slots[ELEM_NODE_SLOTS], SlotPositions* pos, int32_t topology, bool fill);

// Mean of the element's corner positions (or node-list nodes, or contact segment centres); record
// may be null to read element elemId. False when no position was found.
bool Elem_Centroid(int32_t elemId, const ElementRecord* record, double* x, double* y, double* z);

// Quad4 and Quad8: false when a corner normal opposes the first; true for other topologies.
bool Elem_QuadIsConvex(const ElementRecord* record);

// Tria3 and Tria6: circumradius over inradius (2 for an equilateral triangle); else ELEM_RATIO_UNDEFINED.
double Elem_TriangleRadiusRatio(const ElementRecord* record);

// Holds the positions of every node of the model for the checks that follow, until released: for a
// run of checks during which no node is moved or deleted (a deck read's element pass). A node made
// after the hold is read from its record. False (nothing held) for an empty model or IDs too sparse.
bool Elem_HoldNodePositions();
void Elem_ReleaseNodePositions();
// The held position of a node; false when none is held for it.
bool Elem_HeldNodePosition(int32_t nodeId, double p[3]);
