// The Vandor results reader: File, Import, Analysis Results (and the end of a queued run) read a
// run's printed listing (".out"), its binary displacement and mode-shape files (".lcd", ".lcm")
// or its heat-transfer file (".hto"; the thermal program's "*.sdb") into output sets.
#pragma once
#include <cstdint>

constexpr int32_t VND_RESULTS_HARNIK = 33;  // the program code of the thermal program's file

// Reads the results of a run; with no path (null or empty) the file dialog chooses the file.
// False when the read failed part-way (a file cut or damaged, a store that failed): the caller
// takes back what it made. Choosing no file is no failure.
bool Vnd_ReadResults(const char* givenPath, int32_t programCode);
void Vnd_ReadResultsReset();  // tests: no reading running

// The listing's line routines. Mode 0 keeps only decimal digits; mode 1 keeps what a number may
// hold (see the definition). Both blank the other characters in place.
void Vnd_CleanNumericLine(char* text, int32_t mode);
// Inserts a blank after every two-digit exponent ("E+01") that another character follows, so that
// numbers printed without a gap read as two; size is the buffer's size, never exceeded.
void Vnd_SplitExponents(char* text, int32_t size);
