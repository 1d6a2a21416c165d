// An output command as one change to the model: the mark taken before the command writes
// anything, the copies of the older vectors it rewrites in place, and the taking back of all of
// it when the command is refused or fails part-way, so that a refused command leaves the output
// store, the next free output set ID and the active set and vector as they were. Owns no state
// beyond the mark the caller holds.
#pragma once
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "core/records/output_record.h"
#include "results/output_read_undo.h"

struct OutSavedVector {
    OutputVectorRecord record;
    std::vector<std::pair<int32_t, float>> values;
};

struct OutChangeMark {
    OutReadMark store{};
    int32_t nextFreeSet = 0;
    int32_t activeSet = 0;
    int32_t activeVector = 0;
    uint32_t writeStamp = 0;
    // Vectors of sets older than the mark that the command changed, as they were (by set, vector).
    std::map<std::pair<int32_t, int32_t>, OutSavedVector> saved;
};

OutChangeMark Out_MarkChange();
// Keeps a copy of a vector made before the mark (its record and values) before the command
// changes it; a vector made since, or one kept already, needs none. False when it could not be read.
bool Out_KeepVectorAsItWas(OutChangeMark* mark, int32_t setId, int32_t vectorId);
// Takes back everything since the mark, quietly: sets and vectors made since go with their values,
// the kept vectors get their records and values back, and the model header's next free output
// set ID, active set and active vector are as they were. Whether anything was taken back.
bool Out_TakeBackChange(const OutChangeMark& mark);
