// The development of a face's pole into the plane for the free mesher: the mesher's (x, y) are
// polar coordinates about the pole, the radius a table over the pole parameter and the angle in
// proportion to the other parameter, so that triangles round the pole keep their shape on the face.
#pragma once
#include <cstdint>

constexpr int32_t POLE_RADII = 129;

struct PoleDevelopment {
    double mid = 0;                  // the other parameter at angle 0
    double pole = 0;                 // the pole parameter at radius 0
    double far = 0;                  // the pole parameter at the table's last radius
    double turn = 0;                 // radians of angle per unit of the other parameter
    uint8_t poleInU = 0;             // the pole parameter is u (else v)
    double radius[POLE_RADII] = {};  // at equal steps of the pole parameter from pole to far; radius[0] 0
};

// Face parameters (u, v) to the plane of the development and back; the development keeps the
// turning sense of a loop in (u, v).
void Mesh_DevelopPole(const PoleDevelopment* d, double u, double v, double* x, double* y);
void Mesh_UndevelopPole(const PoleDevelopment* d, double x, double y, double* u, double* v);
