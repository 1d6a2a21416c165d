// The bias controls shared by the size dialogs: Equal / Biased / Geometric, the four directions
// and the bias factor, shown from a size word and bias and read back into bias and flags.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

constexpr int32_t IDC_BIAS_EQUAL = 14101, IDC_BIAS_LINEAR = 14102, IDC_BIAS_GEOMETRIC = 14103;
constexpr int32_t IDC_DIR_START = 14201, IDC_DIR_END = 14202, IDC_DIR_CENTER = 14203, IDC_DIR_BOTH = 14204;
constexpr int32_t IDC_BIAS_LABEL = 17000, IDC_BIAS_FACTOR = 11406;
constexpr int32_t IDC_SPACING_PARAM = 14301, IDC_SPACING_LENGTH = 14302;

void MeshBias_Show(HWND dlg, int32_t word, double bias);
void MeshBias_Enable(HWND dlg);
// Bias and flags from the controls; false (field refocused) on a bad factor.
bool MeshBias_Read(HWND dlg, double* bias, int32_t* symmetric, int32_t* geometric);
