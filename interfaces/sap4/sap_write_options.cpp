// The option record of one SAP4 deck write: its defaults, the pointer the section writers reach it
// by while a deck is written, and the clock of the heading card.
#include <cstring>

#include "core/analysis_codes.h"
#include "interfaces/sap4/sap_writer.h"

SapWriteOptions* SapActiveOptions = nullptr;

namespace {
time_t (*s_sapClock)() = nullptr;
}  // namespace

void Sap_ResetOptions(SapWriteOptions* o, int32_t analysisType)
{
    std::memset(o, 0, sizeof *o);
    o->analysisType = analysisType;
    o->ok = 1;
    o->massFactor = 1.0;
    o->weightFactor = SAP_DEFAULT_WEIGHT_FACTOR;
    const int32_t letters[SAP_LOAD_KINDS] = {4, 4, 4, 1, 2, 3};  // D, D, D, A, B, C
    std::memcpy(o->letters, letters, sizeof letters);
    o->frequencyCount = 10;
    o->maxIterations = 100;
    o->convergenceTolerance = 1e-5;
    o->sturmCheck = 1;
    o->cornerOutput = 1;
    o->spectrumDamping = 0.05;
}

void Sap_SetClock(time_t (*clock)()) { s_sapClock = clock; }

time_t Sap_Now() { return s_sapClock != nullptr ? s_sapClock() : std::time(nullptr); }

void SapWriter_Reset()
{
    s_sapClock = nullptr;
    SapActiveOptions = nullptr;
}
