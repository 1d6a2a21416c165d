// The Pondrel results reader: the unit factors of the command file's first UNIT line, the mode
// frequencies of the .anl listing, and the binary plot files (.dis, .mod, .ben, .str) read into
// output sets. Members and plate elements are matched by their order in the model.
#pragma once
#include <cstdint>

#include "interfaces/pondrel/pnd_plot_records.h"

// The scale factors: length, force, moment, stress; all 1 without a UNIT line.
struct PndUnitFactors {
    double length, force, moment, stress;
};

// Factors from the words of a UNIT line ("UNIT FEET KIP": length 1/12, stress 144).
void Pnd_SetUnitFactors(const char* unitLine, PndUnitFactors* f);
// value times the factor of its kind: 0 length, 1 force, 2 moment, 3 stress.
double Pnd_ScaleResult(const PndUnitFactors& f, int32_t kind, float value);

// File Import, Analysis Results: asks for the command file (unless path is given), then each plot
// file that exists beside it (question 15051 unless *noQuestions), and reads them. *noQuestions
// is cleared before the return. True when at least one file was read to its end and none failed
// part-way (a plot file cut or damaged, a store that failed: the caller takes back what was made).
bool Pnd_ReadResults(uint8_t* noQuestions, const char* path = nullptr);

// Answers to question 15051 for tests and tools, in order (1 Yes, 0 No, -1 Cancel); with none
// left, the question is asked.
void Pnd_PresetFileAnswers(const int32_t* answers, int32_t count);
void PondrelResults_Reset();
