// The ALGOR results reader: nodal displacements and rotations of a displacement output file
// (".do") and element stresses, forces and strains of a stress output file (".nso") read into
// output sets, one set per load case or mode. Its working record and scratch tables live for one
// reading only.
#pragma once
#include <cstdint>

// File Import, Analysis Results for ALGOR. *flag nonzero: the caller named the program, no
// confirmation questions (the file dialogs and the corner question still come). *flag is 0 after.
// False when a file chosen was not read to its end (the sets of the read are then removed).
bool Algor_ReadResults(uint8_t* flag);

// Reads the files given (either may be null or empty) without questions: corner values unless
// centroidsOnly. The sets made are cleaned up. True when every file given was read to its end;
// otherwise the sets the read made are removed again and refused (may be null) names the first file that was not.
bool Algor_ReadResultFiles(const char* displacementPath, const char* stressPath, bool centroidsOnly,
                           const char** refused = nullptr);

// Averages corner values into centroid values: for each point p and component k, target slot k
// gains source slot p x perPoint + k (or keeps the larger for maxComponent), then every target
// slot but maxComponent is divided by divisor. values holds 90 slots.
void Algor_AverageCorners(int32_t perPoint, int32_t points, int32_t divisor, int32_t firstSource, int32_t firstTarget,
                          int32_t maxComponent, double* values);
// The highest ply number (1 to 90) with a material in any laminate property; 0 when none.
int32_t Algor_CountLaminatePlies();
