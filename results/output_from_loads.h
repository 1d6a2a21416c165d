// Output from loads: the loads of one type in the active load set turned into output vectors of
// the active output set; and the conversion of the active vector between nodes and elements.
#pragma once
#include <cstdint>
#include <vector>

// Makes the vectors of load type bit (one of the bits of the load type dialog) from the loads of
// loadSet on the listed entities into outputSet. Returns the number of vectors kept, -1 on
// failure (a missing output set or load set fails before anything is written).
int32_t Output_FromLoads(int32_t outputSet, int32_t loadSet, uint32_t typeBit, const std::vector<int32_t>& entities);
// Whether the vectors of a load type bit are elemental.
bool Output_FromLoadsElemental(uint32_t typeBit);
