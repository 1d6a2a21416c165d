// Complex output: conversion of magnitude/phase pairs into real/imaginary pairs and back in their
// own set, and expansion of pairs into ordinary output at phase angles, one new set per angle.
// Owns the options of the run in progress.
#pragma once
#include <cstdint>
#include <set>

#include "platform/win/win_defs.h"

struct ComplexConvertOptions {
    uint8_t entireSet;
    int32_t outputSet, outputVector;
    uint8_t allSets;
};

struct ComplexExpandOptions {
    uint8_t entireSet;
    int32_t outputSet, outputVector;
    double firstPhase, lastPhase, increment;  // degrees
    int32_t firstNewSet;                      // 0 until the first set is made
};

bool Output_ConvertComplexSets(const ComplexConvertOptions* options);
// Converts the pair of vectorId; pending (may be null) loses the ID; count rises per conversion.
bool Output_ConvertComplex(bool components, int32_t setId, int32_t vectorId, std::set<int32_t>* pending,
                           int32_t* count);

bool Output_ExpandComplexSets(ComplexExpandOptions* options);
bool Output_ExpandComplex(bool components, int32_t setId, int32_t vectorId, std::set<int32_t>* pending,
                          int32_t* firstNewSet, double firstPhase, double lastPhase, double increment, int32_t* count);
