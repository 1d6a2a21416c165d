// This engine's curve rules (a record's range cut out, kernel intervals, a long edge re-fitted
// to at most 110 control points) and its own bare line.
#include "engines/common/solid_curves.h"
#include "engines/paraengine/para_internal.h"
#include "platform/kernel/kernel.h"

extern const SolidCurveRules SOLID_ENGINE_CURVE_RULES = {
    /*readsRange*/ true,
    /*unitInterval*/ false, /*straightLine*/ false, /*maxPoles*/ 110, /*refitLarger*/ true,
    /*dimFromFlag*/ false, /*arcFromPoints*/ false};

// A straight segment from start to end over the parameters 0 to its length.
PARA_EXPORT bool Solid_MakeLine(int32_t* curve, const double start[3], const double end[3]) {
    if (curve == nullptr || start == nullptr || end == nullptr) return false;
    int32_t made = 0;
    if (Kn_MakeLineCurve(start, end, &made) != KN_OK) return false;
    *curve = made;
    return true;
}
