// The Mesh Control commands that set mesh sizes: the model's default size, sizes at points, sizes
// along curves (by count or element size, with bias and spacing), interactive sizing, custom
// spacing along a curve, mapped divisions on three- and four-sided surfaces and mesh points on
// surfaces. Each returns true when records were written.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

// What the size dialogs edit: type 4 curves (first count and bias), 5 surfaces (first for the s
// direction, second for t).
struct MeshSizeRequest {
    int32_t entityType;
    int32_t count;        // 0: an element size is given instead
    int32_t spacing;      // 0 or CURVE_MESH_BY_LENGTH
    double bias;
    int32_t symmetric;    // 0 or CURVE_MESH_CENTER
    int32_t geometric;    // 0 or CURVE_MESH_GEOMETRIC
    double elementSize;
    int32_t minLines, minClosed, minOther;
    int32_t count2;
    double bias2;
};

bool Mesh_DefaultSizeCmd(HWND parent);
bool Mesh_SizeAtPointCmd(HWND parent);
bool Mesh_SizeAlongCurveCmd(HWND parent);
bool Mesh_InteractiveSizeCmd(HWND parent);
bool Mesh_CustomSizeAlongCurveCmd(HWND parent);
bool Mesh_MappedDivisionsCmd(HWND parent);
bool Mesh_PointsOnSurfaceCmd(HWND parent);

// Writes a size request into one curve: an element size becomes a count by the curve's length and
// kind; the word joins count and flags, the custom mesh is deleted. False when the curve cannot be
// read or written.
bool Mesh_ApplySizeRequest(int32_t curveId, const MeshSizeRequest& request);
// Writes s and t divisions into the three or four curves of a surface; false (11055) when the
// surface cannot take mapped divisions.
bool Mesh_SetMappedDivisions(int32_t surfaceId, const MeshSizeRequest& request);
// Replaces a surface's mesh points (increasing IDs; none deletes the record); refused (11030)
// above 150.
bool Mesh_SetSurfaceMeshPoints(int32_t surfaceId, const int32_t* pointIds, int32_t count);
