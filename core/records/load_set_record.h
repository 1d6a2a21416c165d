// Load sets (DBT_LOAD_SET, 12, main set, keyed by load set ID): the container of one loading case.
// Its loads live in the set of the same number; this record holds the title, body loads, heat
// transfer constants and the nonlinear and dynamic analysis options.
#pragma once
#include "core/entity_types.h"
#include <cstddef>
#include <cstdint>

// Holds the settings of one loading case as a flat 576-byte block of plain data, with no methods
// and no default values, so code that makes a record must fill in each field itself. Members run
// by size: two leading integers, the doubles, the title, the 32-bit integers and then mostly
// single bytes. A setting's value, its function ID and its switch can therefore sit far apart and
// have to be read together. The asserts after the struct tie the layout to the byte offsets in the
// margin, so a change that moves a checked field stops the build.
struct LoadSetRecord {
    // Static, so it takes no space in the record and the first stored field stays at offset 0.
    static constexpr int32_t DB_TYPE = DBT_LOAD_SET;
    // Together with psdFunction this fills the first 8 bytes, so the doubles start at 8, already
    // aligned, with no hidden padding.
    int32_t reserved0;                // 0
    // One slot with two meanings: which function it names depends on whether the analysis is in
    // frequency or in time.
    int32_t psdFunction;              // 4: PSD (frequency) or spectrum damping (transient) function
    double defaultTemperature;        // 8
    double accel[3];                  // 16: translational acceleration X, Y, Z
    double rotAccel[3];               // 40: rotational acceleration
    double rotCenter[3];              // 64: centre of rotation
    // Revolutions, not radians: 60 revolutions per minute is 1 per second, or about 6.283 rad/s. A
    // formula that needs radians has to multiply by 2 pi.
    double rotVelocity[3];            // 88: rotational velocity, revolutions per time
    double stefanBoltzmann;           // 112
    // In a model that uses Celsius, thermodynamic zero lies 273.15 degrees below the scale's zero,
    // so 20 degrees is 293.15 absolute. Radiation depends on the fourth power of absolute
    // temperature, so it can't work from the model's own scale.
    double absoluteOffset;            // 120: temperature offset from the thermodynamic zero
    double freeConvExponent;          // 128
    double fluidConductivity;         // 136
    double fluidSpecificHeat;         // 144
    double fluidDensity;              // 152
    double fluidViscosity;            // 160
    double forcedConvCoefficient;     // 168
    double forcedConvReynolds;        // 176
    double forcedConvPrandtlIn;       // 184
    double forcedConvPrandtlOut;      // 192
    double arcScale;                  // 200: nonlinear arc length: constraint load scale
    double arcMaxAdjust;              // 208
    double arcMinAdjust;              // 216
    double nlBounds;                  // 224: nonlinear transient: bounds to maintain the step
    double nlDispTol;                 // 232
    double nlLoadTol;                 // 240
    double nlWorkTol;                 // 248
    double nlStressFraction;          // 256
    double nlLineSearchTol;           // 264
    double nlMaxAdjusted;             // 272
    double nlMaxRotation;             // 280
    double nlMinStability;            // 288
    double nlTimeIncrement;           // 296
    double structuralDamping;         // 304: G
    double dampingW3;                 // 312
    double dampingW4;                 // 320
    double modesLowFreq;              // 328
    double modesHighFreq;             // 336
    double transientTimeStep;         // 344
    double freqMin;                   // 352
    double freqMax;                   // 360
    double freqCluster;               // 368
    uint8_t reserved376[24];          // 376
    // 26 bytes hold 25 characters and a terminating zero.
    char title[26];                   // 400
    // Takes the end of the title from 426 to 432, a multiple of 4, where the 32-bit integers
    // begin.
    uint8_t reserved426[6];           // 426
    int32_t carriedEntity;            // 432: carried through the neutral file
    // These four slots follow the order of the fluid doubles from 136: conductivity 436, specific
    // heat 440, viscosity 448. The slot at 444, which would match fluidDensity, is reserved.
    int32_t conductivityFunction;     // 436
    int32_t specificHeatFunction;     // 440
    int32_t reserved444;              // 444
    int32_t viscosityFunction;        // 448
    int32_t arcConstraintType;        // 452
    int32_t arcDesiredIterations;     // 456
    int32_t arcMaxIncrements;         // 460
    int32_t nlMaxDiverging;           // 464
    int32_t nlDominantPeriodSteps;    // 468
    int32_t nlIncrements;             // 472
    int32_t nlIntermediateOutput;     // 476
    int32_t nlStiffnessIterations;    // 480
    int32_t nlMaxBisections;          // 484
    int32_t nlMaxIterations;          // 488
    int32_t nlMaxLineSearches;        // 492
    int32_t nlOutputEvery;            // 496
    int32_t nlQuasiNewtonVectors;     // 500
    // A switch stored in four bytes, unlike the one-byte switches from 544 on, so it must be read
    // and written at full width.
    int32_t nlArcLengthOn;            // 504
    int32_t nlStiffnessMethod;        // 508
    int32_t nlSkipFactor;             // 512
    int32_t nlStrategy;               // 516
    // Separate from psdFunction at offset 4; a record can name both.
    int32_t freqFunction;             // 520: frequencies or response/shock spectrum
    int32_t modalDampingFunction;     // 524
    int32_t modesCount;               // 528
    int32_t transientSteps;           // 532
    int32_t transientOutputInterval;  // 536
    int32_t freqPerMode;              // 540
    uint8_t thermalBodyLoad;          // 544
    uint8_t accelBodyLoad;            // 545
    uint8_t velocityBodyLoad;         // 546
    uint8_t freeConvAlternate;        // 547
    uint8_t forcedConvAlternate;      // 548
    uint8_t forcedConvExclude;        // 549
    uint8_t nlSolutionType;           // 550
    // This flag and the next two stand in the same order as the tolerances nlDispTol, nlLoadTol
    // and nlWorkTol.
    uint8_t nlUseDispTol;             // 551
    uint8_t nlUseLoadTol;             // 552
    uint8_t nlUseWorkTol;             // 553
    // This switch and the next two are named for the off state, the reverse of the nlUse flags
    // above: a zero here means not switched off, while a zero there means not used.
    uint8_t nlLineSearchOff;          // 554
    uint8_t nlQuasiNewtonOff;         // 555
    uint8_t nlBisectionOff;           // 556
    uint8_t dynFormulation;           // 557
    uint8_t dynKind;                  // 558
    uint8_t modesOption;              // 559
    uint8_t massFormulation;          // 560
    uint8_t dataRecovery;             // 561
    uint8_t freqLogInterpolation;     // 562
    uint8_t freqInputType;            // 563
    uint8_t psdTypeAnsys;             // 564
    // Fills 565 to 567 so that the integer after it falls on a multiple of 4.
    uint8_t reserved565[3];           // 565
    int32_t enclosureAmbient;         // 568: radiation enclosure ambient element
    uint8_t psdInterpolation;         // 572
    // Brings the size to 576, a multiple of the 8-byte alignment that the doubles impose, so the
    // tail has no unnamed padding.
    uint8_t reserved573[3];           // 573
};

// Catches a field added or widened at the end, which would leave the offsets before it unchanged.
static_assert(sizeof(LoadSetRecord) == 576);
// Not every field has its own check. Swapping fluidSpecificHeat and fluidDensity, for example,
// would keep 136 and 160 true and still compile, so the order of unchecked neighbours must be kept
// by hand.
static_assert(offsetof(LoadSetRecord, psdFunction) == 4);
static_assert(offsetof(LoadSetRecord, defaultTemperature) == 8);
static_assert(offsetof(LoadSetRecord, accel) == 16);
static_assert(offsetof(LoadSetRecord, rotAccel) == 40);
static_assert(offsetof(LoadSetRecord, rotCenter) == 64);
static_assert(offsetof(LoadSetRecord, rotVelocity) == 88);
static_assert(offsetof(LoadSetRecord, stefanBoltzmann) == 112);
static_assert(offsetof(LoadSetRecord, absoluteOffset) == 120);
static_assert(offsetof(LoadSetRecord, freeConvExponent) == 128);
static_assert(offsetof(LoadSetRecord, fluidConductivity) == 136);
static_assert(offsetof(LoadSetRecord, fluidViscosity) == 160);
static_assert(offsetof(LoadSetRecord, forcedConvCoefficient) == 168);
static_assert(offsetof(LoadSetRecord, forcedConvPrandtlOut) == 192);
static_assert(offsetof(LoadSetRecord, arcScale) == 200);
static_assert(offsetof(LoadSetRecord, nlBounds) == 224);
static_assert(offsetof(LoadSetRecord, nlDispTol) == 232);
static_assert(offsetof(LoadSetRecord, nlTimeIncrement) == 296);
static_assert(offsetof(LoadSetRecord, structuralDamping) == 304);
static_assert(offsetof(LoadSetRecord, dampingW3) == 312);
static_assert(offsetof(LoadSetRecord, modesLowFreq) == 328);
static_assert(offsetof(LoadSetRecord, transientTimeStep) == 344);
static_assert(offsetof(LoadSetRecord, freqMin) == 352);
static_assert(offsetof(LoadSetRecord, freqCluster) == 368);
static_assert(offsetof(LoadSetRecord, reserved376) == 376);
static_assert(offsetof(LoadSetRecord, title) == 400);
static_assert(offsetof(LoadSetRecord, reserved426) == 426);
static_assert(offsetof(LoadSetRecord, carriedEntity) == 432);
static_assert(offsetof(LoadSetRecord, conductivityFunction) == 436);
static_assert(offsetof(LoadSetRecord, specificHeatFunction) == 440);
static_assert(offsetof(LoadSetRecord, reserved444) == 444);
static_assert(offsetof(LoadSetRecord, viscosityFunction) == 448);
static_assert(offsetof(LoadSetRecord, arcConstraintType) == 452);
static_assert(offsetof(LoadSetRecord, nlIncrements) == 472);
static_assert(offsetof(LoadSetRecord, nlStrategy) == 516);
static_assert(offsetof(LoadSetRecord, freqFunction) == 520);
static_assert(offsetof(LoadSetRecord, modalDampingFunction) == 524);
static_assert(offsetof(LoadSetRecord, modesCount) == 528);
static_assert(offsetof(LoadSetRecord, freqPerMode) == 540);
// 28 integers of 4 bytes run from 432, and 432 + 112 = 544, so an integer added among them fails
// here at the latest.
static_assert(offsetof(LoadSetRecord, thermalBodyLoad) == 544);
static_assert(offsetof(LoadSetRecord, nlSolutionType) == 550);
static_assert(offsetof(LoadSetRecord, nlBisectionOff) == 556);
static_assert(offsetof(LoadSetRecord, dynFormulation) == 557);
static_assert(offsetof(LoadSetRecord, dynKind) == 558);
static_assert(offsetof(LoadSetRecord, modesOption) == 559);
static_assert(offsetof(LoadSetRecord, freqInputType) == 563);
static_assert(offsetof(LoadSetRecord, psdTypeAnsys) == 564);
static_assert(offsetof(LoadSetRecord, reserved565) == 565);
static_assert(offsetof(LoadSetRecord, enclosureAmbient) == 568);
static_assert(offsetof(LoadSetRecord, psdInterpolation) == 572);
static_assert(offsetof(LoadSetRecord, reserved573) == 573);
