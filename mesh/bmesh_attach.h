// Building the boundary mesher's loops from a stored boundary: one node at each mesh division of
// the boundary's curves, tied to its curve or end point, with mesh coordinates in the boundary's
// plane (whose frame is found here) or in the parameters of its mapping surface.
#pragma once
#include <cstdint>

struct BoundaryRecord;

// Loops from firstLoop on (outer loop first, then the holes); the new nodes go to boundaryNodes
// (type 78, cleared first). For a planar boundary the plane frame is written into *boundary; for a
// mapped one the mapping surface's definition is loaded into the current options when they hold
// none (the run frees it). False, with the nodes deleted and the loops freed, when a node, point or
// link cannot be stored, a division cannot be placed on the mapping surface, or no plane fits.
bool BMesh_AttachToGeometry(BoundaryRecord* boundary, int32_t boundaryId, int32_t firstLoop, int32_t boundaryNodes,
                            bool report, int32_t* loopCount);
