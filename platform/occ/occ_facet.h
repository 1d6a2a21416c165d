// The geometry library layer's tessellation, in kernel units: triangles of faces with their nodes' normals and
// parameters, polylines of edges within a chord tolerance and iso-parameter lines clipped to faces.
// The engines turn them into the program's facet records (engines/common/solid_facet.h).
#pragma once
#include <cstdint>
#include <vector>

// One face's triangles. Sides of triangle t run node tri[3t] to tri[3t+1] (side 0), tri[3t+1] to
// tri[3t+2] (side 1) and tri[3t+2] to tri[3t] (side 2); nodes run counter-clockwise seen from the
// side the face's normal points to (out of a solid).
struct OccFaceMesh {
    std::vector<double> xyz;        // three per node
    std::vector<double> normal;     // three per node: unit normal oriented with the face
    std::vector<double> uv;         // two per node: the kit's surface parameters
    std::vector<int32_t> tri;       // three node indices (from 0) per triangle
    std::vector<uint8_t> boundary;  // three per triangle: 1 where the side lies on the face's boundary
};

// Meshes a body or a face: angular deflection in radians, linear deflection a length. A face this
// call meshed before with the same deflections, unchanged since, keeps its mesh (the one a fresh
// meshing would make); every other earlier mesh of the shape is dropped first.
bool Occ_Facet(int32_t entity, double angular, double linear);
// The triangles Occ_Facet made for a face (false when the face has none).
bool Occ_FaceMesh(int32_t face, OccFaceMesh* out);
// Polyline of an edge in its own direction: no chord further than chord from the curve and no turn
// above angular radians between chords; at most max points (false when more would be needed).
// params (may be null) receives each point's curve parameter.
bool Occ_EdgePolyline(int32_t edge, double angular, double chord, int32_t max, std::vector<double>* xyz,
                      std::vector<double>* params);
// Points of an edge at n curve parameters evenly spaced over its interval, in its own direction.
bool Occ_EdgeSample(int32_t edge, int32_t n, std::vector<double>* xyz, std::vector<double>* params);
// The smallest radius of curvature of an edge's curve over its interval (false for a straight
// curve or none).
bool Occ_EdgeMinRadius(int32_t edge, double* radius);
// Iso-parameter lines of a face: count[0] - 1 lines of constant u evenly inside the face's
// parameter box and count[1] - 1 of constant v, each clipped to the face into runs of at least two
// points (three doubles a point). A count below 2 gives no lines in that direction.
bool Occ_FaceIsolines(int32_t face, const int32_t count[2], std::vector<std::vector<double>>* lines);
