// The development of a face's pole into the plane for the free mesher: the mesher's (x, y) are
// conformal coordinates of the face round its pole, so that triangles there keep their shape on
// the face. With z = psi + i angle (psi a table over the pole parameter, the angle in proportion to
// the other parameter), the plane is exp(z) about one pole, or tanh(z / 2) when the face closes to
// a point at both ends of the pole parameter (a whole sphere's face), which keeps both poles points.
#pragma once
#include <cstdint>

constexpr int32_t POLE_RADII = 129;

struct PoleDevelopment {
    double mid = 0;        // the other parameter at angle 0
    double pole = 0;       // the pole parameter at the pole
    double far = 0;        // the pole parameter at the table's far end (a pole too with bothEnds)
    double turn = 0;       // radians of angle per unit of the other parameter
    double scale = 1;      // with bothEnds: the plane's size
    uint8_t poleInU = 0;   // the pole parameter is u (else v)
    uint8_t bothEnds = 0;  // the far end is a pole as well
    uint8_t open = 0;      // pole is the face's end, a circle of radius exp(psi[0]) in the plane
    // psi at equal steps of the pole parameter from pole to far (entries 1 to POLE_RADII - 2, and
    // 0 when open); next to a pole it runs as nearLog (farLog) times the log of the distance to it.
    double psi[POLE_RADII] = {};
    double nearLog = 1, farLog = 1;
};

// Face parameters (u, v) to the plane of the development and back; the development keeps the
// turning sense of a loop in (u, v).
void Mesh_DevelopPole(const PoleDevelopment* d, double u, double v, double* x, double* y);
void Mesh_UndevelopPole(const PoleDevelopment* d, double x, double y, double* u, double* v);
