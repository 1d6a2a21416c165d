// What the IGES edge-loop tests' stand-in engine records of each best-fit face: the loop's
// entries in the order given, each with the end vertices of the engine curve it names.
#pragma once
#include <cstdint>

#include "engines/common/solid_sheets.h"

constexpr int32_t IGES_TRIM_ENGINE_MAX = 16;

struct IgesTrimEngineCurve {
    int32_t handle;
    double first[3], last[3];  // first and last control vertex
};

struct IgesTrimEngineEntry {
    TrimCurveEntry entry;
    IgesTrimEngineCurve curve;
};

struct IgesTrimEngineFits {
    int32_t calls;    // best-fit faces asked for
    int32_t surface;  // the surface of the last one, 0 when none was to be used
    int32_t outerLoops;
    int32_t count;
    IgesTrimEngineEntry entries[IGES_TRIM_ENGINE_MAX];
};

typedef IgesTrimEngineFits* (*IgesTrimEngineFitsFn)();
