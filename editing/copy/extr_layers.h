// Sweeps of elements into layers: node copies per layer (each layer its own ID map, set k for
// layer k, set layers + k for the half layer of a parabolic sweep), the new elements assembled
// between consecutive layers (Line2 -> Quad4, Tria3 -> Wedge6, Quad4 -> Brick8, Tria6 -> Wedge15,
// Quad8 -> Brick20) and the collapse of edges that a revolution leaves on its axis.
#pragma once
#include <cstdint>

struct ElementRecord;

// Copies the nodes of the list into layers 1..layers: along the unit direction by k/layers of the
// length, or (revolve) turned about the axis through base by k/layers of the angle and moved by
// k/layers of the distance. With halfList (0 none) its nodes also go to the half layers
// layers + k at (k - 1/2)/layers, before layer k. False at the first failed copy.
bool Extr_CopyLayers(bool revolve, int32_t nodeList, const double base[3], const double direction[3], double length,
                     double angle, double distance, int32_t layers, bool useCurrent, int32_t halfList = 0);

// The vertical edge between slots a and b: when both nodes lie within 1e-8, both join the collapse
// list (none when it is 0) and slot b is emptied. True when it collapsed.
bool Extr_CollapseEdge(ElementRecord* record, int32_t slotA, int32_t slotB, int32_t collapseList);
// Reshapes a swept element whose edges lie on the axis; skip: nothing is to be stored. Shapes
// beyond the first (four tetrahedra of a brick with one edge on the axis) are stored here.
bool Extr_CollapseAtAxis(int32_t collapseList, ElementRecord* record, bool* skip, int32_t sourceId);

// New elements for every listed element and layer from the layer maps; property gives the new
// element type. Prints how many were created. False when the property is missing or a store fails.
bool Extr_MakeElementLayers(bool advanced, bool revolve, int32_t collapseList, int32_t listType, int32_t elementList,
                            bool useCurrent, int32_t layers, int32_t property);
// Plates swept from meshed curves: for every pair of consecutive nodes of the node order (orderSet,
// the curve mesher's entry-order list) that continue one chain, a Quad4 per layer between the
// layer maps, with the property's type, the active layer and colour. Prints how many were created.
bool Extr_MakeCurveElements(bool advanced, int32_t orderSet, bool revolve, int32_t collapseList, int32_t layers,
                            int32_t property);
