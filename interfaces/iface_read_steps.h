// The steps the two-pass command-file readers share around their own commands: the passes over
// one file, and the closing steps after the last pass (the counts of what the read made, the
// database update and the closing reports).
#pragma once
#include <cstddef>
#include <cstdint>

// What one read made, as the closing counts report it.
struct IfaceReadCounts {
    int32_t csys;
    int32_t nodes;
    int32_t properties;
    int32_t materials;
    int32_t elements;
    int32_t loadSets;
    int32_t constraintSets;
};

// One pass over the file at path; false when the file cannot be opened.
using IfaceReadPassFn = bool (*)(const char* path, int32_t pass);

// Runs the passes 0 to passes-1 in turn: stops when a pass cannot open the file, or when *ok is 0
// after a pass. True when at least one pass opened it: what was read is then to be completed.
bool IfaceRead_RunPasses(const char* path, int32_t passes, IfaceReadPassFn readPass, const uint8_t* ok);

// A generation line of a model file that would make records records of recordBytes bytes each:
// refused (false, with a message naming the line) when they would not fit the free space of the
// folder of the model's storage or what the storage itself may still grow by (its format holds
// 2 GB of pages), checked before the first is made. True when neither can be told.
bool IfaceRead_GenerationFits(int64_t records, int32_t recordBytes, const char* line);
// The progress meter of one long generation line: shown while it makes records records when they
// are at least IFACE_GENERATION_METER_RECORDS and no meter runs already, moved by Step as they are
// made, switched off when the scope ends (on every way out of the generation).
constexpr int64_t IFACE_GENERATION_METER_RECORDS = 100000;
class IfaceGenerationMeter {
public:
    explicit IfaceGenerationMeter(int64_t records);
    ~IfaceGenerationMeter();
    IfaceGenerationMeter(const IfaceGenerationMeter&) = delete;
    IfaceGenerationMeter& operator=(const IfaceGenerationMeter&) = delete;
    void Step(int64_t made)
    {
        if (scale_ > 0 && (made & 4095) == 0) Update(made);
    }

private:
    void Update(int64_t made);
    int64_t scale_ = 0;  // 0: no meter of this generation
};
// Whether the first n bytes of a title read from a file (up to a zero byte) are text: printable
// characters, spaces and tabs only. A title that is not is not shown: random bytes would print as
// garbage in the messages and the set list.
bool IfaceRead_IsText(const char* title, size_t n);
// Tests: the free bytes the check above takes instead of the file system's (-1: the file system's).
void IfaceRead_SetFreeBytesForTest(int64_t bytes);

// The closing steps: one "translated" line a kind of entity, the database update, then the box on
// failed element corrections and the box on errors during the read.
void IfaceRead_Finish(const IfaceReadCounts& counts, bool correctionsFailed);
