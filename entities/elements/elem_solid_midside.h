// Midside nodes of parabolic solids (10-node tetrahedra, 15-node wedges, 20-node bricks) on the
// curved faces and edges of the volume they fill: whether an element stays valid (its Jacobian of
// one sign through the element), and the placement the solid meshers and element order conversion
// share: a node goes onto its face or curve as far as the distortion limit lets its edge bend
// (outwards onto a convex face as inwards onto a concave one), and moved nodes go back towards
// their edges wherever they fold an element.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// x[slot]: the positions of the node slots (20) of a parabolic solid of topology TOPO_TETRA10,
// TOPO_WEDGE15 or TOPO_BRICK20. True when the Jacobian's determinant has the sign of the element's
// straight-edged form at its corners, edge and face midpoints, centre and integration points;
// false for any other topology.
bool Elem_ParabolicSolidIsValid(int32_t topology, const double (*x)[3]);
// The volume of a parabolic tetrahedron (TOPO_TETRA10) of nodes x[slot] (its curved midside nodes
// as they stand), exact for its quadratic shape.
double Elem_Tetra10Volume(const double (*x)[3]);
// The volume of a parabolic solid of topology TOPO_TETRA10, TOPO_WEDGE15 or TOPO_BRICK20 (nodes
// x[slot], curved midside nodes as they stand), exact for its shape; 0 for any other topology.
double Elem_ParabolicSolidVolume(int32_t topology, const double (*x)[3]);

// A midside node of an edge on the boundary of the volume, the edge's corner nodes and the curve
// (type 4) or surface (type 5) it lies on.
struct ElemSolidMidside {
    int32_t node, a, b;
    int32_t geometryType, geometryId;
};

// Moves each listed midside node from where it stands (its edge's midpoint) onto its geometry: a
// move away from every element of `solids` (element IDs; only the parabolic solids count) round
// the edge goes the whole way; with limit, one towards any of them turns the edge by no more than
// limitAngle degrees. Then every element of `solids` that a moved node left invalid has its moved
// nodes pulled back, halfway a pass at first and onto the midpoint at last, until none is. The
// nodes are written; the run's one line names how many were left short of their geometry.
// *held and *pulled (may be null) get those counts. False when a node cannot be read or written.
bool Elem_PlaceSolidMidsideNodes(const std::vector<ElemSolidMidside>& nodes, const std::vector<int32_t>& solids,
                                 bool limit, double limitAngle, int32_t* held = nullptr, int32_t* pulled = nullptr);
