// Reading a planar boundary from a small subset of the gmsh .geo language: Point with an optional
// spacing, Line, Curve Loop (or Line Loop) of signed line numbers, and Plane Surface whose first
// loop is the outline and the others holes. Everything else is skipped statement by statement.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

struct GeoBoundary {
    std::vector<std::vector<double>> loops;   // x, y pairs along each loop; loop 0 the outline
    std::vector<std::vector<double>> spacing; // the points' spacing (0 when not given)
};

// False with the reason in error when the text holds no well-formed surface; out is then empty.
bool Geo_ReadBoundary(const char* data, size_t size, GeoBoundary* out, std::string* error);
