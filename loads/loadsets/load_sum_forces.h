// Tools > Check > Sum Forces: the resultant of the nodal forces and moments, distributed loads and
// pressures of a load set, and its moment about a location, listed in a coordinate system.
#pragma once
#include <cstdint>
#include <vector>

struct SumForcesTotals {
    double nodalForce[3];
    double nodalMoment[3];
    double pressureForce[3];
    double totalForce[3];
    double totalMoment[3];
};

// Sums the loads of the set about location (global). expand: loads on geometry are expanded for
// the sum and removed again. elements and nodes (may be null): only loads on them count (kinds
// 41, 42 by element, 1, 2 by node).
void Load_SumForces(int32_t loadSet, const double location[3], bool expand, const std::vector<int32_t>* elements,
                    const std::vector<int32_t>* nodes, SumForcesTotals* out);
// Lists the sums, every vector in system csys at the location.
void Load_ListSumForces(int32_t loadSet, int32_t csys, const double location[3], const SumForcesTotals& t);
