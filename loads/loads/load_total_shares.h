// Shares of a total load given on several curves or surfaces at once: each entity's part of the
// whole length or area, so that the loads stored per entity add up to the total asked for.
#pragma once
#include <cstdint>
#include <vector>

// True for the total kinds on curves and surfaces (force, moment, heat flux).
bool Load_IsGeometricTotalKind(int32_t kind);
// The length of a curve or the area of a surface; 0 when it cannot be measured.
double Load_EntityMeasure(int32_t entityType, int32_t id);
// shares[i] = measure of ids[i] over the measures of all ids. False (shares left empty) when an
// entity cannot be measured or the sum is not positive.
bool Load_TotalShares(int32_t entityType, const std::vector<int32_t>& ids, std::vector<double>* shares);
