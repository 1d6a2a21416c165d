// Mappings between the boundary mesher's mesh coordinates and the model: the boundary's plane
// frame, surface parameters, edge-length coordinates and the one-direction stretch.
#pragma once
#include <cstdint>

struct BoundaryMeshOptions;
struct BoundaryRecord;

// Model point of a mesh location of the current run; false for a mapping kind with no point.
bool BMesh_PlaneToModel(const BoundaryRecord* boundary, double x, double y, double point[3]);
void BMesh_ParamToLength(const BoundaryMeshOptions* options, double* u, double* v);
void BMesh_LengthToParam(const BoundaryMeshOptions* options, double* x, double* y);
void BMesh_StretchParam(const BoundaryMeshOptions* options, double* u, double* v);
// Every point of count loops from firstLoop: surface parameters to plane coordinates; the
// boundary's mapping kind becomes planar.
bool BMesh_ParamLoopsToPlane(const BoundaryMeshOptions* options, BoundaryRecord* boundary, int32_t firstLoop,
                             int32_t count);
// The nodes of nodeList that are not in boundaryNodes, projected onto the projection surface of
// the options (its loaded definition gives the points) with their (u, v) kept as parameter records
// of parameterSet; the boundary's mapping kind becomes parametric again.
void BMesh_ProjectNodesToSurface(const BoundaryMeshOptions* options, BoundaryRecord* boundary, int32_t parameterSet,
                                 int32_t nodeList, int32_t boundaryNodes);
