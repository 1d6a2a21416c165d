// Surface facets of the OpenGL geometry cache: a program surface evaluated on a regular (u, v)
// grid and stored as facet records in its own set -- grid points with averaged normals,
// triangles with boundary flags, row and column lines -- the form solid faces keep theirs in.
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"

struct ViewDrawState;

// View option modes of the surface grid (the "Curve and Surface Accuracy" list).
enum : int32_t { GL_SURF_DIV_ENTITY = 0, GL_SURF_DIV_VIEW = 1, GL_SURF_DIV_MESH = 2 };

// Replaces the facet records of one surface and adds to the caller's counters the vertices its
// boundary edges, interior lines and triangles need. Nothing changes when the surface cannot be
// loaded. A division count of 0 is taken as 1.
void Gl_BuildSurfaceFacets(const ViewDrawState* ds, int32_t surfaceId, const SurfaceRecord* record,
                           int32_t* boundaryVertices, int32_t* lineVertices, int32_t* triangleVertices);

// The grid size the surface would get in this view: s divisions along u, r along v (both >= 1).
void Gl_SurfaceGridSize(const ViewDrawState* ds, const SurfaceRecord* record, int32_t meshU, int32_t meshV, int32_t* s,
                        int32_t* r);
