// Output written by hand or by formula: Define (one value at a time into the active vector),
// Fill (an equation over selected nodes or elements of the active vector) and Calculate (a new
// vector in each of several output sets). Owns the dialog state of the run in progress.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"

// Stores the variable name with value and its decimal text as equation; false for a bad name.
bool Output_StoreIdVariable(const char* name, double value);
// Fill: the equation at every ID (ascending) into the vector. overwrite: 1 replaces existing
// values, 0 keeps them, -1 asks at the first one. A failed or non-finite evaluation stops the
// loop; the vector is finished with what was stored. False when a store fails.
bool Output_FillVector(int32_t setId, int32_t vectorId, const std::vector<int32_t>& ids, const char* idVariable,
                       const char* equation, int32_t overwrite);
// The ID of a vector free in every set from 300000 up; 0 when it would reach 100000000.
int32_t Output_CalculateVectorId(const std::vector<int32_t>& sets);
// Calculate: one new vector of the kind (7 nodal, 8 elemental) in every set; its ID, 0 on failure.
int32_t Output_CalculateSets(const std::vector<int32_t>& sets, const std::vector<int32_t>& ids, int32_t kind,
                             const char* title, const char* idVariable, const char* setVariable, const char* equation);
