// Sweeps along the normals of plate elements: the extrusion vector of every node (the mean unit
// normal of the elements around it, optionally corrected so that the offset surface keeps its
// distance at edges and corners), node copies along those vectors, and nodes moved in place.
// Owns the node vector table (type 71 records, see core/records/sweep_records.h).
#pragma once
#include <cstdint>

// The vector of every node of the listed elements of topology Tria3 to Quad8 (others passed over)
// into vectorSet; with thicknessCorrection each contributing element's normal is kept in
// vectorSet + c as well, and afterwards the vectors are stretched so that moving a node by
// thickness along its vector puts it where the offset planes of its elements meet. False when a
// record cannot be written.
bool Extr_NodeNormals(int32_t listType, int32_t elementList, int32_t vectorSet, bool thicknessCorrection,
                      double thickness);
// Unit mean of the corner normals at the two ends of a midside node's edge.
void Extr_MidsideNormal(const double a[3], const double b[3], double out[3]);
// Moves the listed nodes in place by length along direction, or along each node's vector from
// vectorSet (nodes without one stay). Always true.
bool Extr_OffsetNodes(int32_t listType, int32_t nodeList, bool useVectors, int32_t vectorSet, const double direction[3],
                      double length);
