// Comparison of output vectors or whole output sets (listing of the entities that differ) and the
// error estimate that measures how much the values around an element or node disagree. Owns the
// options of the run in progress.
#pragma once
#include <cstdint>

#include "platform/win/win_defs.h"

struct CompareOptions {
    uint8_t entireSet;
    uint8_t listDetails;
    double maxPercent;
    int32_t set1, vector1, set2, vector2;
};

struct ErrorEstimateOptions {
    int32_t method;  // 0 to 5
    double skipBelow;
    int32_t outputSet, outputVector;
    int32_t group;  // 0: the entire model
};

// Value statistics of one element or node.
struct OutValueStats {
    double minimum, maximum, sum, count;
};

// Lists one pair; true when no entity differs by more than maxPercent. A vector missing from
// one side is reported and counts as a difference.
bool Output_CompareVectors(bool listDetails, double maxPercent, int32_t set1, int32_t vector1, int32_t set2,
                           int32_t vector2);
// The listing of a whole run (an open listing is the caller's); true when nothing differed.
bool Output_CompareRun(const CompareOptions* options, bool* aborted);

double Output_ErrorMeasure(int32_t method, double skipBelow, double absMax, const OutValueStats* stats);
// The estimate vector of the options (written into the source set); its ID, 0 on failure.
int32_t Output_ErrorEstimate(const ErrorEstimateOptions* options);
