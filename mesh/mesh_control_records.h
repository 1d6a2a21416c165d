// The records the mesh-control commands write: sizes along curves (by count or element size, with
// bias and spacing), mapped divisions of three- and four-sided surfaces, mesh points on surfaces
// and the meshing approach of surfaces. The commands and their dialogs are in mesh/cmd.
#pragma once
#include <cstdint>

struct SurfaceRecord;

// What the size dialogs edit: type 4 curves (first count and bias), 5 surfaces (first for the s
// direction, second for t).
struct MeshSizeRequest {
    int32_t entityType;
    int32_t count;    // 0: an element size is given instead
    int32_t spacing;  // 0 or CURVE_MESH_BY_LENGTH
    double bias;
    int32_t symmetric;  // 0 or CURVE_MESH_CENTER
    int32_t geometric;  // 0 or CURVE_MESH_GEOMETRIC
    double elementSize;
    int32_t minLines, minClosed, minOther;
    int32_t count2;
    double bias2;
};

// One whole record of the main set, read or written by ID.
bool MeshAttr_ReadMain(int32_t type, int32_t id, void* rec);
bool MeshAttr_WriteMain(int32_t type, int32_t id, void* rec);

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
// The three or four curves of a surface with their reversed flags; false when it has none such
// (silent, may be null, set when a solid face's curve list could not be had at all).
bool Mesh_MappedCurves(int32_t surfaceId, int32_t curves[4], bool reversed[4], int32_t* count, bool* silent = nullptr);

// Writes the approach block of edited into the surface (corners moved onto its boundary points
// for mapped approaches); skipped counts surfaces whose corners do not fit.
bool Mesh_SetApproach(int32_t surfaceId, const SurfaceRecord& edited, int32_t* skipped);
