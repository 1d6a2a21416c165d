// Steps of the group generators that tests and the commands share.
#pragma once
#include <cstdint>

#include "core/records/element_record.h"
#include "editing/groups/group_generate.h"

void Grp_GrowAcrossEdge(const SegmentOptions* options, int32_t selection, int32_t frontier, int32_t seedMaterial,
                        const double normal[3], const ElementRecord* current, int32_t i, int32_t j);
// One group per segment list first..last (each list deleted after use).
bool Grp_MakeSegmentGroups(const SegmentOptions* options, int32_t first, int32_t last);
// One group per member of bit list 78/1 (element types, materials or properties).
bool Grp_GenerateByType(int32_t entityType);
// Peel groups from the elements in bit list 78/1.
bool Grp_Peel(int32_t layers, bool outer, bool core);
// Curves (or surfaces) of a solid or volume: the geometry hooks for solids, the face surfaces
// and their curves for volumes. Count of IDs written.
int32_t Grp_SolidTopology(bool curves, int32_t ownerType, int32_t id, int32_t* ids, int32_t capacity);
void Grp_GenerateReset();
