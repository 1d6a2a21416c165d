// Reading a closed surface triangulation from an ASCII mesh file of format 2 (nodes and 3-node
// triangles; other elements are skipped) and writing a tetrahedral mesh in the same format.
// Used by the tetrahedral mesher's developer tool, its checks and its benchmark.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct MshSurface {
    std::vector<float> xyz;     // 3 a node, in file order: the mesher's copy
    std::vector<double> exact;  // the same coordinates as the file gives them
    std::vector<int32_t> ids;   // the file's node numbers
    std::vector<int32_t> tri;   // 3 node positions from 1 a triangle
};

// False with the reason in error when the text is not a well-formed surface; out is then empty.
bool Msh_ReadSurface(const char* data, size_t size, MshSurface* out, std::string* error);
// Writes nodes 1..nodes (three doubles each) and count elements of one gmsh element type
// (1 line, 3 quadrangle, 5 hexahedron ...), each nodesPer node numbers from 1.
bool Msh_WriteElements(const char* path, int32_t nodes, const double* xyz, int32_t elementType, int32_t nodesPer,
                       int32_t count, const int32_t* elementNodes);
// Writes nodes 1..nodes and elements of mixed gmsh types (2 triangle, 3 quadrangle, 4 tetrahedron,
// 11 ten-node tetrahedron), their node
// numbers from 1 one element after the other.
bool Msh_WriteMixed(const char* path, int32_t nodes, const double* xyz, const std::vector<int32_t>& types,
                    const std::vector<int32_t>& elementNodes);
// Writes nodes 1..nodes and the tetrahedra (4 node numbers from 1) and the surface triangles. With
// input, its nodes (3 doubles each, the mesher's first nodes) are written from those doubles, so
// they come out as they went in; the nodes the mesher added follow from xyz.
bool Msh_WriteVolume(const char* path, int32_t nodes, const float* xyz, int32_t tets, const int32_t* tetNodes,
                     const std::vector<int32_t>& triangles, const std::vector<double>* input = nullptr);
