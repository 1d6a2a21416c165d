// Copy, linear combination and envelope of output: one worker for the three commands of the
// output menu and the dialog procedure they share. Owns the options of the run in progress.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/win/win_defs.h"
#include "results/output_change_mark.h"

enum : int32_t { OUT_COMBINE_COPY = 0, OUT_COMBINE_LINEAR = 1, OUT_COMBINE_ENVELOPE = 2 };
// Operations of a pass: copy overwrite, copy skip, linear, envelope max, min, max absolute value.
enum : int32_t {
    OUT_OP_OVERWRITE = 0,
    OUT_OP_SKIP = 1,
    OUT_OP_LINEAR = 2,
    OUT_OP_MAX = 3,
    OUT_OP_MIN = 4,
    OUT_OP_ABSMAX = 5,
};

struct CombineOptions {
    int32_t mode;
    int32_t operation;
    int32_t passes;  // passes done
    uint8_t entireSet;
    double factor;
    int32_t sourceSet, sourceVector;
    int32_t targetSet;     // 0: a new set
    int32_t targetVector;  // fixed by the first pass of a single-vector run
    int32_t summarySet;
    uint8_t plySummary, setInfo;
    // A linear combination of whole sets: the derived vectors of the sources it passed over, for
    // the closing step to rebuild or name.
    std::vector<int32_t> derivedPassed;
    // The command as one change: the mark the first pass takes, the target the user asked for
    // (0 a new set), and whether a pass was refused (its vectors mean other things than the
    // target's, or a write failed): then everything the command made is taken back.
    OutChangeMark change;
    int32_t askedTarget;
    uint8_t refused;
    uint8_t declined;  // the pass was declined at its question (a derived vector combined linearly)
};

// One pass for the options; the first pass fixes the target (and summary) set and vector. A
// refused pass takes back everything the passes before it made (refused set, passes 0 again).
bool Output_CombineVectors(CombineOptions* options);
// Combines one vector (with components, their component vectors too) into the target.
bool Output_CombineOneVector(bool components, int32_t operation, double factor, int32_t sourceSet, int32_t sourceVector,
                             int32_t targetSet, int32_t targetVector, int32_t summarySet);
// The closing step after the last pass: a linear combination of whole sets gets the set cleanup.
bool Output_CombineClose(const CombineOptions* options);
