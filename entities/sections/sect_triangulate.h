// The planar triangulation the section values mesh general outlines with: closed loops of points
// in the section plane into triangles. The meshers own the triangulator and install it
// (mesh/section_triangulator.cpp); without it no outline is meshed.
#pragma once
#include <cstdint>
#include <vector>

// loops: each loop its points as x, y pairs (loop 0 the outer one, the others holes). Triangles no
// longer than maxEdge; xy receives every vertex of the triangulation (pairs, by vertex index) and
// triangles the corners of each triangle inside the outline (three vertex indices each).
using SectionTriangulator = bool (*)(const std::vector<std::vector<double>>& loops, double maxEdge,
                                     std::vector<double>* xy, std::vector<int32_t>* triangles);
void Section_InstallTriangulator(SectionTriangulator triangulator);
// Through the installed triangulator; false when it fails or none is installed.
bool Section_Triangulate(const std::vector<std::vector<double>>& loops, double maxEdge, std::vector<double>* xy,
                         std::vector<int32_t>* triangles);
