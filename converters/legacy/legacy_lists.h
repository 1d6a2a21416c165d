// The old model files under the system's ID lists: the record store that core's bit-set lists use
// while a converter has an old model open, and the geometry link lists of such a file.
#pragma once
#include <cstdint>

namespace Legacy {

// Installs (or with false removes) the old model's database as the ID lists' record store.
void Lists_UseOldModel(bool on);

// Adds the node or element IDs linked to a geometry entity (point 3, curve 4, surface 5 or
// solid/volume 53; link types 49 to 52) to the bit-set list (listType, listSet); clear empties
// the list first and skip stops after that. True when the whole link list was read.
bool IdList_CollectGeomLinks(int32_t geomType, int32_t geomId, int32_t listType, int32_t listSet, bool clear,
                             bool through, bool skip);

}  // namespace Legacy
