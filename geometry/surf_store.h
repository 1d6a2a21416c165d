// Surface, volume and boundary stores: the initialiser of new surfaces with their display
// divisions, the stores that write the records and raise the counters of what they refer to, the
// boundary release, the boundary mapping dialog reader, the volume face check and edge rotation.
#pragma once
#include <cstdint>

#include "core/records/surface_record.h"
#include "platform/win/win_defs.h"

// Header bytes of the display division settings: linear s, linear t, curved per turn s, t.
constexpr int32_t SURF_HEADER_DIVISIONS = 4600;

void Surf_InitFromCurves(SurfaceRecord* record, int32_t kind, const int32_t curves[6], const uint8_t reversed[6]);
// The display divisions of edges a and b (0/2 for s, 1/3 for t); linear and curved are the settings.
int32_t Surf_DisplayDivisions(int32_t edgeA, int32_t edgeB, int32_t linear, int32_t curved);
bool Surf_Store(int32_t id, const SurfaceRecord* record, int32_t pointListSet, bool announce);
bool Surf_StoreBoundary(int32_t id, const BoundaryRecord* record, bool announce);
void Surf_ReleaseBoundary(const BoundaryRecord* record);
bool Vol_StoreVolume(int32_t id, const VolumeRecord* record, bool announce);
bool Vol_CheckSurfaceKind(int32_t surfaceId, int32_t kind, bool box);
bool Surf_RotateEdges(int32_t surfaceId);
