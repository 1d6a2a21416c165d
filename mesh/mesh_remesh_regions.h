// AutoRemesh regions: the face table of a triangulated shell (type 98), its edges classified as
// flat or folded, the faces grouped into nearly flat regions on layers "Automesh Face %ld", and
// the commands that build the regions and move an element into a neighbouring region.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct RemeshFaceRecord;

// Lengths, corner angles, extremes, ratio and perimeter of a face from its corner nodes; false
// when a corner node cannot be read.
bool Remesh_FaceGeometry(RemeshFaceRecord* face);
// Sets the kind and angle of edge p of f and edge q of its neighbour g.
void Remesh_ClassifyEdge(RemeshFaceRecord* f, int32_t p, RemeshFaceRecord* g, int32_t q);
// The face table of the three-node triangles of the bit list (neighbours across shared edges
// within the list); *freeEdges counts the edges without a neighbour. False when a write fails.
bool Remesh_LoadFaces(int32_t elementList, int32_t* freeEdges);
// Groups the face table into regions (angle tolerance in degrees, perimeter ratio limit), puts
// each region's elements on its layer; the number of regions, -1 when a write failed.
int32_t Remesh_FindRegions(double tolerance, double ratioLimit);
// Checks a face table read from a model: every record keyed by its own element, its corners and
// neighbours plausible, its region set positive; the first bad record's ID, 0 when all fit.
int32_t Remesh_CheckFaceTable();

struct BoundaryMeshOptions;
// The initial mesh size: three times the shortest edge of the well-shaped flat faces, 0 when none.
double Remesh_DefaultMeshSize();
// Meshes every region with mesh size h; a region that fails is reported by number and keeps its
// elements (*failed counts them). The face records of the regions meshed are deleted.
bool Remesh_MeshRegions(HWND window, double h, BoundaryMeshOptions* options, int32_t* failed);

// Writes a face record (keyed by its element); false when the write fails.
bool Remesh_WriteFace(const RemeshFaceRecord& f);
