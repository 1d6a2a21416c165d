// Section values from a plane mesh: exact area, centroid and inertias, and the torsion constant,
// shear areas, shear centre and warping constant from three finite-element solutions (torsion
// warping function and the two flexural shear functions) on linear sub-triangles.
#pragma once
#include <cstdint>
#include <vector>

// The mesh handed in: node coordinates yz (2 per node, node i at yz[2(i-1)]) and four 1-based
// corner indices per element (a triangle repeats its first corner as the fourth).
struct SectionMesh {
    int32_t nodes = 0;
    int32_t elements = 0;
    std::vector<double> yz;
    std::vector<int32_t> corners;
};

// Fills result (25 values) from the mesh. True at once for an empty mesh; true without filling it
// when the area is below 1e-15 (message). On success the coordinates are left relative to the
// centroid and nodes may be renumbered; false (coordinates restored) when the solution failed.
bool Section_IntegrateMesh(SectionMesh* mesh, double* result);

// Band-width reduction by breadth-first renumbering from the extreme nodes; renumbers the mesh
// when a start node beats the given numbering and returns the band width.
int32_t SectFE_ReduceBandwidth(SectionMesh* mesh);
// Gaussian elimination of a symmetric band matrix (row i: entries (i, i) .. (i, i+b-1)) with three
// right-hand sides per row, then back substitution; false on an exactly zero pivot.
bool SectFE_BandSolve(std::vector<double>& band, std::vector<double>& rhs, int32_t n, int32_t b);
