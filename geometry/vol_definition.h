// Volume definitions: the face surfaces of a volume loaded as the faces of a unit parameter cube
// and a point at (u, v, w) by transfinite blending of faces, edges and corners; wedges, pyramids
// and tetrahedra are bricks with collapsed faces.
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"
#include "geometry/surf_definition.h"

struct VolumeDefinition {
    int32_t kind;                   // VOL_BRICK .. VOL_TETRA
    uint8_t orient[6][3];           // per cube slot: reverse first, reverse second, swap
    SurfaceDefinition* surface[6];  // per cube slot: 0 bottom, 1 top, 2 front, 3 right, 4 back, 5 left
};

// A face's surface parameters (s, t) at its spanning parameters (p, q) through its orientation
// triple (reverse first, reverse second, swap).
void Vol_FaceParams(const uint8_t orient[3], double p, double q, double* s, double* t);
bool Vol_LoadDefinition(const VolumeRecord* record, VolumeDefinition* definition);
void Vol_EvalPoint(const VolumeDefinition* definition, double u, double v, double w, double out[3]);
void Vol_FreeDefinition(VolumeDefinition* definition);
