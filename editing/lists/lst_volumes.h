// The volume listing of the List menu: a table of the chosen volumes with their six faces and
// orientation flags, sorted by the listing options.
#pragma once
#include <cstdint>

// Lists the volumes of bit-set list 1 by the sort options.
void Lst_ListVolumes();
void Lst_VolumeHeading(int32_t first, int32_t second);
void Lst_VolumeBlock(int32_t set, int32_t volumeId);
