// Deleting output: whole vectors chosen by output set and by vector or category, and values of the
// active vector for listed entities. Owns no state.
#pragma once
#include <cstdint>

// The choice of dialog 395, in its exchange-block layout.
struct OutputVectorDeleteChoice {
    int32_t outputSet;
    int32_t vector;
    uint8_t allSets;
    uint8_t byVector;     // 1 "Output Vector", 0 "Output Category"
    uint8_t category[9];  // Displacement, Velocity / Acceleration, Force, Temperature, Others,
                          // Stress - All, Stress - Components Only, Strain - All, Strain - Components Only
    uint8_t spare;
};
static_assert(sizeof(OutputVectorDeleteChoice) == 20);

// The vectors of the choice deleted with their values; the number deleted.
int32_t Del_OutputVectors(const OutputVectorDeleteChoice& choice);
// Values of the active vector for the IDs of bit-set list listSet; the vector goes when none is left.
void Del_OutputEntries(int32_t listSet);
