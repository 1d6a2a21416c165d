// The parameter record of the IGES translator front end (804 bytes, handed over in a file): the
// direction, the three paths and the read and write options.
#pragma once
#include <cstddef>
#include <cstdint>

struct IgesParams {
    uint8_t direction;          // 0: 1 into the solid engine's format
    char inputPath[260];        // 1
    char outputPath[260];       // 261
    char logPath[260];          // 521
    uint8_t readFreeCurves;     // 781: import only
    uint8_t readUntrimmed;      // 782
    uint8_t readTrimmed;        // 783
    uint8_t readSolids;         // 784
    uint8_t reserved785[3];     // 785
    int32_t customization;      // 788: 0 none, 1 AutoCAD, 2 JAMA-IS, 3 Orvessa
    int32_t trimCurves;         // 792: 0 both, 1 two-dimensional, 2 three-dimensional
    int32_t bodyType;           // 796: export: 0 solid, 1 trimmed surfaces, 2 wireframe
    uint8_t curvesAsSplines;    // 800
    uint8_t surfacesAsSplines;  // 801
    uint8_t trimmedAsBounded;   // 802
    uint8_t reserved803;        // 803
};
static_assert(sizeof(IgesParams) == 804);
static_assert(offsetof(IgesParams, inputPath) == 1);
static_assert(offsetof(IgesParams, outputPath) == 261);
static_assert(offsetof(IgesParams, logPath) == 521);
static_assert(offsetof(IgesParams, readFreeCurves) == 781);
static_assert(offsetof(IgesParams, customization) == 788);
static_assert(offsetof(IgesParams, trimCurves) == 792);
static_assert(offsetof(IgesParams, bodyType) == 796);
static_assert(offsetof(IgesParams, curvesAsSplines) == 800);
static_assert(offsetof(IgesParams, surfacesAsSplines) == 801);
static_assert(offsetof(IgesParams, trimmedAsBounded) == 802);
