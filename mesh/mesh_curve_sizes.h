// Mesh sizes on curves and points: the curve's own size word and bias, its custom mesh intervals
// (add, delete, equal steps, checked reads), the model's default size and the sizes at points.
// The node distribution itself is the curve division service of geometry/.
#pragma once
#include <cstdint>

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

// Model default mesh size (0 = none) and minimum element count on curves sized by default.
void Mesh_GetDefaultSize(double* size, int32_t* minimum);
void Mesh_SetDefaultSize(double size, int32_t minimum);
// Writes the mesh size (0 = none) into each point; the count of points written.
int32_t Mesh_SetPointSizes(const int32_t* pointIds, int32_t count, double size);
