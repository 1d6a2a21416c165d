// This engine's curve rules: whole knot ranges; every curve reported over 0 to 1; straight edges
// for lines; arcs by centre and points; at most 109 control points, no re-fit.
#include "engines/common/solid_curves.h"

extern const SolidCurveRules SOLID_ENGINE_CURVE_RULES = {
    /*readsRange*/ false,
    /*unitInterval*/ true, /*straightLine*/ true, /*maxPoles*/ 109, /*refitLarger*/ false,
    /*dimFromFlag*/ true, /*arcFromPoints*/ true};
