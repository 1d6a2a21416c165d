// stepconv: STEP files into the engine's part file and part files into STEP, over the kit's STEP
// reader and writer. The record names the direction, the three paths and the read options.
#pragma once
#include "core/records/translator_params_record.h"

// Exit codes of the program.
constexpr int STEPCONV_FAILED = 0;
constexpr int STEPCONV_CONVERTED = 1;

// Runs one conversion the record describes; the output appears only when the result is 1.
int Stepconv_Run(const StepParams& p);
