// The steps of an ABAQUS deck as the deck defined them, kept in the model file (notes set
// NOTES_SET_ABAQUS_STEPS) for every later export of the same model: the reader keeps each step's
// procedure, its data line and parameters, the OP= its load and boundary keywords chose and the
// load and constraint sets it made for the step, and the load set of the model's initial
// conditions; the writer offers them as each step dialog's first choice.
#pragma once
#include <cstdint>
#include <vector>

// Load kinds by the keyword that gives them (bits of AbqDeckStep::newKinds).
enum : int32_t {
    ABQ_KIND_CLOAD = 0,
    ABQ_KIND_DLOAD,
    ABQ_KIND_CFLUX,
    ABQ_KIND_DFLUX,
    ABQ_KIND_FILM,
    ABQ_KIND_RADIATE,
    ABQ_KIND_TEMPERATURE,
    ABQ_KIND_COUNT
};

struct AbqDeckStep {
    int32_t step;           // 1, 2, ...; 0 holds the model data (its load set: the initial conditions)
    int32_t analysisType;   // ATYPE_* of the procedure; ATYPE_NONE: one the writer does not carry
    int32_t loadSet;        // the step's load set, 0 none
    int32_t constraintSet;  // the step's constraint set, 0 none
    uint8_t loadOp;         // the writer's "Loads" radio: 0 New, 1 Modify
    uint8_t constraintOp;   // the writer's "Constraints" radio: 0 New, 1 Modify
    // The load kinds (bits of ABQ_KIND_*) the step gave with OP=NEW; the others go on with OP=MOD.
    // newKindsKept is 0 for a step kept before the model held them: its loadOp serves every kind.
    uint8_t newKinds, newKindsKept;
    uint8_t nlgeom, perturbation;
    uint8_t amplitude;  // 0 the procedure's default, 1 STEP, 2 RAMP
    uint8_t direct;     // fixed increments (DIRECT)
    double timePeriod, initialIncrement, minIncrement, maxIncrement;
    int32_t eigenCount;
    double minFrequency, maxFrequency, shiftFrequency;
};

// Replaces the steps the model holds. False when the model file cannot take them.
bool Abq_KeepDeckSteps(const std::vector<AbqDeckStep>& steps);
// The steps the model holds, in step order (step 0 first when there is one); empty for none.
std::vector<AbqDeckStep> Abq_StoredDeckSteps();
// The kept step of the number; false when the model holds none.
bool Abq_StoredDeckStep(int32_t step, AbqDeckStep* out);
