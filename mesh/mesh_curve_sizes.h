// Mesh sizes on curves and points: the curve's own size word and bias, its custom mesh intervals
// (add, delete, equal steps, checked reads), the model's default size and the sizes at points.
// The node distribution itself is the curve division service of geometry/.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/curve_mesh_segments_record.h"

// Writes word and bias into the curve and deletes its custom mesh. False when the curve cannot be
// read or written (nothing changed).
bool Mesh_SetCurveSize(int32_t curveId, int32_t word, double bias);

// Reads the curve's custom mesh; refuses (with a message) a record whose intervals do not end at
// 1.0, whose locations do not increase within 0..1, or whose counts are out of 1..65535.
bool Mesh_ReadCustomMesh(int32_t curveId, CurveMeshSegmentsRecord* rec);

// Adds or replaces the interval that ends at location x; index receives its slot.
bool Mesh_AddMeshPoint(int32_t curveId, double x, int32_t count, int32_t spacing, double bias, int32_t symmetric,
                       int32_t geometric, int32_t* index);
// Deletes an interval; the final one only when it is the only one (then the curve loses its size).
bool Mesh_DeleteMeshPoint(int32_t curveId, int32_t index);
// Rebuilds the custom mesh as n equal-length intervals of one element each (2 <= n <= 160).
bool Mesh_EqualCustomMesh(int32_t curveId, int32_t n);

// The parameters of the curve's mesh nodes (node 0 to the last) from its size word or custom
// mesh; false when the curve cannot be read.
bool Mesh_CurveNodeParams(int32_t curveId, std::vector<double>* params);
// One interval per element, each ending at a node parameter; refused (10999) beyond 160 nodes.
bool Mesh_ExpandCustomMesh(int32_t curveId);
// Each interval's count becomes round(L / h) (at least 1) of the curve length L it spans.
bool Mesh_FillCustomMesh(int32_t curveId, double h);
// Mesh points where the nodes of the sized source curves (a bit-set list) project onto the curve.
bool Mesh_MatchCurveMesh(int32_t curveId, int32_t sourceList);
// Converts every location between parameters and length fractions when the first interval's
// spacing differs from byLength (0 or CURVE_MESH_BY_LENGTH); true when it changed the record.
bool Mesh_ConvertCustomSpacing(int32_t curveId, int32_t byLength);

// Model default mesh size (0 = none) and minimum element count on curves sized by default.
void Mesh_GetDefaultSize(double* size, int32_t* minimum);
void Mesh_SetDefaultSize(double size, int32_t minimum);
// Writes the mesh size (0 = none) into each point; the count of points written.
int32_t Mesh_SetPointSizes(const int32_t* pointIds, int32_t count, double size);
