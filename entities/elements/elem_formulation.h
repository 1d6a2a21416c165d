// Element formulation: one 32-bit word per element type in the model header (the DYNA choice in
// bits 0-12, the ABAQUS/MARC choice in bits 14-19, three option boxes in bits 20-22), copied into
// every stored element.
#pragma once
#include <cstdint>

int32_t Elem_FormulationWord(int32_t elemType);
void Elem_SetFormulationWord(int32_t elemType, int32_t word);

// The bit of ABAQUS/MARC choice m (1 to 18); 0 for choice 0.
int32_t Elem_AbaqusChoiceBit(int32_t choice);
