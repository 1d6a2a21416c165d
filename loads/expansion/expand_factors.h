// Multipliers of loads on geometry: the factor at each receiving node, element or face from an
// equation in the place's coordinates, a function over the length or parameter of a curve, or a
// straight-line interpolation between two places on a curve. No state beyond the caller's cache.
#pragma once
#include <cstdint>

struct GeometryLoadRecord;

// The interpolation's curve lengths at its two corners, computed on first use per load.
struct ExpandFactorCache {
    bool firstUse = true;
    double s1 = 0.0;
    double s2 = 0.0;
};

// The factor of the load's multiplier at the entity (a node, or an element with its face); 0 and
// false with the message when the place or the factor cannot be found.
bool Expand_VariableFactor(int32_t entityId, int32_t geomId, ExpandFactorCache* cache, const GeometryLoadRecord* load,
                           int32_t face, double* factor);
// The equation at the place (global) seen in coordinate system csys as x, y, z; the model keeps
// the variables x, y and z with the place's coordinates.
bool Expand_EquationFactor(int32_t csys, double x, double y, double z, const char* equation, double* factor);
// The function (vs. curve length or vs. curve parameter) at the point of the curve nearest the
// place, interpolated in its table and 0 outside it.
bool Expand_FunctionFactor(int32_t curveId, int32_t functionId, const double position[3], double* factor);
// Linear interpolation between factor1 at curve length s1 and factor2 at s2, 0 outside them.
double Expand_TwoPointFactor(int32_t curveId, const double position[3], double factor1, double factor2, double s1,
                             double s2);
