// Reading and writing a planar boundary in a small subset of the gmsh .geo language: Point with an
// optional spacing, Line, Curve Loop (or Line Loop) of signed line numbers, and Plane Surface whose
// first loop is the outline and the others holes. The reader skips everything else statement by
// statement.
#pragma once
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

struct GeoBoundary {
    std::vector<std::vector<double>> loops;    // x, y pairs along each loop; loop 0 the outline
    std::vector<std::vector<double>> spacing;  // the points' spacing (0 when not given)
};

// False with the reason in error when the text holds no well-formed surface; out is then empty.
bool Geo_ReadBoundary(const char* data, size_t size, GeoBoundary* out, std::string* error);

// One Point per boundary point (its spacing, else h), one Line per segment, a Curve Loop per loop,
// one Plane Surface with the holes, and "Transfinite Curve{:} = 2" so that a mesher given the file
// keeps exactly these boundary points. False when a loop has fewer than 3 points.
bool Geo_WriteBoundary(const GeoBoundary& boundary, double h, std::ostream& out);
