// Midside nodes of 10-node tetrahedra moved onto curved faces: whether a tetrahedron stays valid
// (its Jacobian positive through the element, and nowhere near zero beside its largest) and pulling moved midside nodes back towards their
// edges' midpoints until every tetrahedron is.
#pragma once
#include <array>
#include <cstdint>
#include <vector>

using TetPoint = std::array<double, 3>;

// Corners c0..c3 of positive volume and the midside points of edges 0-1, 1-2, 2-0, 0-3, 1-3,
// 2-3: true when the Jacobian's determinant at the corners, the edge and face midpoints, the
// centre and the four integration points of the element is everywhere at least
// MESH_TET10_LEAST_JACOBIAN_RATIO of its largest there. A straight-edged element has one
// determinant throughout; one bent so far that it nearly vanishes somewhere (a rounding-error
// positive, or a few hundredths of the largest) is as unfit for analysis as a folded one.
constexpr double MESH_TET10_LEAST_JACOBIAN_RATIO = 0.05;
bool Mesh_Tet10IsValid(const TetPoint corner[4], const TetPoint midside[6]);

// at[u]: the position of unique edge u's midside node, straight[u] its edge's midpoint;
// edgeOf[6 t + k]: the unique edge of tetrahedron t's edge k (edge order as above); corners of
// tetrahedron t: library nodes tetNodes[4 t ..] (from 1) in coords. Every tetrahedron that a
// moved midside node left invalid has its moved nodes pulled back, halfway a pass at first, onto
// the midpoint at last, until none is invalid. Returns how many midside nodes were pulled back.
int32_t Mesh_KeepTet10Valid(const std::vector<double>& coords, const int32_t* tetNodes, int32_t tets,
                            const std::vector<int32_t>& edgeOf, const std::vector<TetPoint>& straight,
                            std::vector<TetPoint>* at);
