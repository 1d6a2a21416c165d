// The surface listing of the List menu: a table of the chosen surfaces with their edge curves and
// mesh attributes, boundary surfaces with their loops, sorted by the listing options.
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"

// Lists the surfaces of bit-set list 1 by the sort options.
void Lst_ListSurfaces();
void Lst_SurfaceHeading(int32_t first, int32_t second);
void Lst_SurfaceBlock(int32_t set, int32_t surfaceId);
void Lst_BoundarySurfaceBlock(int32_t set, int32_t surfaceId, const SurfaceRecord& s);
void Lst_SurfaceMeshLocations(int32_t set, int32_t surfaceId);
// The start of the first boundary curve that can be evaluated (its end when reversed); the origin
// when there is none.
void Lst_BoundaryReferencePoint(const BoundaryRecord& b, double out[3]);
