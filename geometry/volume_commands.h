// Volumes: the builder that checks, orders, aligns and orients the faces of a brick, wedge,
// pyramid or tetra; faces from corners, volumes between surfaces and extruded or revolved ones.
// Volumes take their IDs from the shared solid and volume counter. Commands: geometry/cmd/volume_cmd.h.
#pragma once
#include <cstdint>
#include <vector>

#include "core/records/surface_record.h"
#include "platform/win/win_defs.h"

// The triple that maps a face's spanning parameters onto its surface: the surface corner at corner
// and a quarter along its edge at quarter, within 0.0004 of their distance. False when none matches.
bool Vol_FaceOrientation(int32_t surfaceId, const double corner[3], const double quarter[3], uint8_t triple[3]);
// In: the kind and the face IDs; out: the faces in their slots with their triples. Prints its own
// messages; noQuestion answers the triangle update question Yes without asking.
bool Vol_BuildFromSurfaces(VolumeRecord* volume, bool noQuestion);
// Lines joining 3 or 4 corners (new points) and the bilinear surface on them.
bool Vol_CornerSurface(int32_t count, const double corners[4][3], int32_t* surfaceId);
void Vol_NewRecord(VolumeRecord* volume, int32_t kind);
// Stores a built volume under the next solid and volume ID.
bool Vol_Store(const VolumeRecord* volume);
// A tetra, pyramid, wedge or brick from 4, 5, 6 or 8 corners (bottom first, then top or apex).
bool Vol_ApplyCorners(int32_t count, const double corners[][3]);
// Of the cyclic pairings of the far corners with the near ones, the one with the smallest sum of
// distances (the first on a tie): order[i] is the far corner paired with near corner i.
void Vol_PairCorners(const double from[4][3], const double to[4][3], int32_t count, int32_t order[4]);
// A Coons surface on three or four curves that close a loop (the fourth 0 for a triangle).
bool Vol_SideSurface(const int32_t curves[4], int32_t* surfaceId);
// The volume between two surfaces (to nonzero) or from a surface to a point.
bool Vol_ApplyBetween(int32_t from, int32_t to, int32_t pointId);
// One volume per surface: the surface, its moved copy (itself for a full revolution) and a side
// face on each edge, shared between surfaces that share the edge; revolutions leave out sides
// of edges on the axis.
bool Vol_ApplyExtrudeRevolve(bool extrude, const std::vector<int32_t>& surfaces, const double base[3],
                             const double direction[3], double value);
