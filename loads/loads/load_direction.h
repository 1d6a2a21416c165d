// Directions of directional loads: a magnitude with a direction method (vector, along a curve,
// normal to a plane, normal to a surface) turned into X, Y, Z components at a node or location.
// No state.
#pragma once
#include <cstdint>

struct GeometryLoadRecord;
struct SurfaceDefinition;

// Resolves the direction method of the record (byte 144) at the location, or at the node in byte 0
// when location is null, into values 1 to 3 with all three component flags set; the magnitude is
// value 1. Components (method 0) and unknown methods leave the record as it is. surface may carry
// a definition of the direction surface loaded once by the caller. False when the node, curve or
// surface it needs is missing or the tangent or projection fails.
bool Load_ResolveDirection(GeometryLoadRecord* record, const double* location, const SurfaceDefinition* surface);
