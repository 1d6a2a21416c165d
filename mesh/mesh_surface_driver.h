// The surface mesh driver for solid faces and boundary surfaces: boundary nodes at the mesh
// divisions of each loop's curves, recorded in the face's parameters (across seams and poles) or
// in a projection plane, then a mapped mesh when the loop's sides allow one, else the free mesher.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct BoundaryMeshOptions;
struct SurfaceRecord;

// Meshes one solid face (kind 5) or boundary surface (kind 7). newNodes (a bit-set list, 0 none)
// receives every boundary node made; done is the command's list of meshed surfaces. False (with
// the failure message) when the surface was not meshed; nodes stored before a failure remain.
bool Mesh_Surface(HWND parent, int32_t surfaceId, const SurfaceRecord* surface, BoundaryMeshOptions* options,
                  int32_t newNodes, int32_t done);
// Rotates a single loop (count entries, the closing 0 included) so that it starts at a corner and
// gives each curve entry its side number (0, 1, ...) in a table of count entries the caller frees
// with delete[]. Corners are the surface's corner points for the mapped approaches 3 to 5, else
// turns sharper than cornerDegrees; largestCosine (may be null) gets the largest |cos| among them.
bool Mesh_AssignLoopSides(int32_t surfaceId, const SurfaceRecord* surface, int32_t count, double cornerDegrees,
                          int32_t* list, int32_t** sides, double* largestCosine);
// Removes every loop none of whose curves can be read unsuppressed; false when the outer loop went.
bool Mesh_DropSuppressedLoops(int32_t* loops, int32_t* count, int32_t* list);
