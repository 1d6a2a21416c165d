// The geometry defaults of the model header that have no named field (the length of horizontal
// and vertical lines, the spline order, the default divisions): new geometry takes them and the
// Geometry Parameters dialog edits them. Owns no state; the header holds them.
#pragma once
#include <cstdint>

// Model defaults without a named header field.
struct GeomDefaults {
    double lineLength;  // horizontal and vertical lines
    uint8_t splineOrder;
    uint8_t divisions[4];  // linear s, linear t, curved per revolution s, t
};
void GeomParams_GetDefaults(GeomDefaults* out);
void GeomParams_SetDefaults(const GeomDefaults& in);
