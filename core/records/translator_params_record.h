// The parameter records of the translator front ends (a flat little-endian block handed over in a
// file): the common head of direction and three paths, then each front end's options. The IGES
// variant is in iges_params_record.h.
#pragma once
#include <cstddef>
#include <cstdint>

#include "core/records/iges_params_record.h"

// Fixes the byte layout in which options reach the translator front ends, so that writer and
// reader agree on every offset. The UG, ACIS, VDA and STEP records embed the common head as their
// first member, so direction and paths can be read alike from any of the four, and each format's
// own bytes start at 781. The block holds no format tag or length, so the reader must already know
// which record it has been given.
constexpr int32_t XLATE_PATH_SIZE = 260;  // a NUL-ended path of at most 259 characters

#pragma pack(push, 1)
// Takes 1 + 3 * 260 = 781 bytes, however short the paths are. The size is odd, so a wider option
// placed after the head needs reserved bytes in front of it to be aligned.
struct TranslatorParams {
    uint8_t direction;                 // 0: 1 into the first engine's format (ACIS: nonzero ACIS to it)
    char inputPath[XLATE_PATH_SIZE];   // 1
    char outputPath[XLATE_PATH_SIZE];  // 261
    char logPath[XLATE_PATH_SIZE];     // 521
};

struct UgParams {
    TranslatorParams head;        // 0
    uint8_t readBlanked;          // 781
    uint8_t readInvisibleLayers;  // 782
};

struct AcisParams {
    TranslatorParams head;   // 0
    // Brings scale to 781 + 3 = 784 = 8 * 98. Under pack(1) the compiler adds no gap itself, so
    // without these bytes scale would start at 781.
    uint8_t reserved781[3];  // 781
    double scale;            // 784
    uint8_t cleanup;         // 792
    uint8_t heal;            // 793
    uint8_t check;           // 794
    uint8_t fullCheck;       // 795
    uint8_t deleteInvalid;   // 796
    uint8_t facesIfNoSolid;  // 797
    uint8_t reserved798[2];  // 798
};

struct VdaParams {
    TranslatorParams head;     // 0
    // As long as one path field: 781 + 260 = 1041, the first flag. Only single bytes follow, so no
    // alignment is needed.
    uint8_t reserved781[260];  // 781
    uint8_t readFreeCurves;    // 1041
    uint8_t readUntrimmed;     // 1042
    uint8_t readTrimmed;       // 1043
    uint8_t readSolids;        // 1044
    uint8_t heal;              // 1045
};

constexpr int32_t STEP_ADVANCED_OPTIONS = 16;
struct StepParams {
    TranslatorParams head;                    // 0
    // 781 + 267 = 1048 = 8 * 131, which aligns both tolerances.
    uint8_t reserved781[267];                 // 781
    double tolerance1;                        // 1048
    double tolerance2;                        // 1056
    uint8_t advanced[STEP_ADVANCED_OPTIONS];  // 1064
};
#pragma pack(pop)

static_assert(sizeof(TranslatorParams) == 781);
static_assert(offsetof(TranslatorParams, inputPath) == 1);
static_assert(offsetof(TranslatorParams, outputPath) == 261);
static_assert(offsetof(TranslatorParams, logPath) == 521);
static_assert(sizeof(UgParams) == 783);
static_assert(offsetof(UgParams, readBlanked) == 781);
static_assert(offsetof(UgParams, readInvisibleLayers) == 782);
static_assert(sizeof(AcisParams) == 800);
static_assert(offsetof(AcisParams, scale) == 784);
static_assert(offsetof(AcisParams, cleanup) == 792);
static_assert(offsetof(AcisParams, heal) == 793);
static_assert(offsetof(AcisParams, check) == 794);
static_assert(offsetof(AcisParams, fullCheck) == 795);
static_assert(offsetof(AcisParams, deleteInvalid) == 796);
static_assert(offsetof(AcisParams, facesIfNoSolid) == 797);
static_assert(offsetof(AcisParams, reserved798) == 798);
static_assert(sizeof(VdaParams) == 1046);
static_assert(offsetof(VdaParams, readFreeCurves) == 1041);
static_assert(offsetof(VdaParams, readUntrimmed) == 1042);
static_assert(offsetof(VdaParams, readTrimmed) == 1043);
static_assert(offsetof(VdaParams, readSolids) == 1044);
static_assert(offsetof(VdaParams, heal) == 1045);
static_assert(sizeof(StepParams) == 1080);
static_assert(offsetof(StepParams, tolerance1) == 1048);
static_assert(offsetof(StepParams, tolerance2) == 1056);
static_assert(offsetof(StepParams, advanced) == 1064);
// IgesParams comes from the included header, so this checks that its log path also starts at 1 + 2
// * 260 = 521, as in the common head.
static_assert(sizeof(IgesParams) == 804 && offsetof(IgesParams, logPath) == 521);
